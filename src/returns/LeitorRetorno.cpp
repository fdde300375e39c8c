#include "returns/LeitorRetorno.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Cp1252.h"
#include "platform/app/Digitos.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>

#include <QFile>
#include <QVarLengthArray>
#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include <emmintrin.h>

namespace retorno {

const char* const kLegendaPagamentos = "Confirmação de Pagamentos";
const char* const kLegendaAgendamento = "Confirmação de Agendamento";
const char* const kLegendaConsistencia = "Consistência de Arquivo";
const char* const kSituacaoAmbigua = "NÃO IDENTIFICADO";

namespace {

const QString kNomeColuna[NumeroColunas] = {
    QStringLiteral("ID"), QStringLiteral("SITUACAO"), QStringLiteral("CGC"), QStringLiteral("FORNECEDOR"),
    QStringLiteral("BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("DIGITO_AGENCIA"),
    QStringLiteral("CONTA_CORRENTE"), QStringLiteral("DIGITO_CONTA_CORRENTE"), QStringLiteral("CAMPO_TOTAL"),
    QStringLiteral("NUMERO_PAGAMENTO"), QStringLiteral("VALOR_DOCUMENTO"), QStringLiteral("VALOR_PAGAMENTO"),
    QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("FORMA_PAGAMENTO"), QStringLiteral("DATA_VENCIMENTO"),
    QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("IR1"), QStringLiteral("IR2"), QStringLiteral("IR3"),
    QStringLiteral("IR4"), QStringLiteral("IR5"), QStringLiteral("NUMERO_TITULO"), QStringLiteral("TIPO"),
    QStringLiteral("CODIGO_BANCO"), QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), QStringLiteral("PROCESSAR"),
    QStringLiteral("AGENDAMENTO"),
};

// A column's character, as text or as a byte of the line.
char16_t unidade(QChar c) { return c.unicode(); }
char16_t unidade(QLatin1Char c) { return c.unicode(); }
char16_t unidade(char c) { return static_cast<unsigned char>(c); }

QString semZerosEsquerda(const QString& digitos)
{
    int i = 0;
    while (i < digitos.size() - 1 && digitos[i] == u'0')
        ++i;
    return digitos.mid(i);
}

// A number's text up to its decimal point.
QStringView semDecimais(QStringView t)
{
    // (A key is a few characters: looked at in line.)
    const char16_t* d = t.utf16();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (d[i] == u'.')
            return t.first(i);
    return t;
}

// A key as the database returned it, as decimal text without decimals.
QString textoChave(const Variant& v)
{
    if (VarIsNull(v))
        return QString();
    // The database's keys come as text: cut in place, without a conversion.
    const int tipo = VarTypeId(v);
    if (tipo == CurrencyTypeId())
        return QString::number(v.value<Currency>().truncatedUnits());
    QString s = tipo == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString();
    const qsizetype inteira = semDecimais(s).size();
    return inteira == s.size() ? s : s.left(inteira);
}

// A field as an error shows it: a line's bytes in Windows-1252.
QString comoTexto(QStringView t) { return t.toString(); }
QString comoTexto(QUtf8StringView t) { return t.toString(); }
QString comoTexto(QLatin1StringView t) { return Texto(t); }

const char* const kUmValor = "um valor (só algarismos)";

// A line's bytes are kept as a view, for the reading to say where they lie.
template <class Vista>
[[noreturn]] void erroValor(Vista texto)
{
    const QString t = comoTexto(texto);
    const QString mensagem = QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(t);
    if constexpr (std::is_same_v<Vista, QLatin1StringView>)
        throw ECampoInvalido(mensagem, kUmValor, texto);
    else
        throw ECampoInvalido(mensagem, kUmValor, t);
}

// The digits of a view as a number, when it is only digits and fits.
template <class Vista>
std::optional<qint64> digitos(Vista t, qsizetype maximo)
{
    if (t.isEmpty() || t.size() > maximo)
        return std::nullopt;
    qint64 n = 0;
    for (auto c : t) {
        const char16_t u = unidade(c);
        if (u < u'0' || u > u'9')
            return std::nullopt;
        n = n * 10 + (u - u'0');
    }
    return n;
}

// Centavos of a digit text, checked against the range of an amount; read
// in place, as most fields of a line are amounts.
template <class Vista>
qint64 centavos(Vista texto)
{
    const Vista t = SemBrancos(texto);
    if (t.isEmpty())
        erroValor(texto);
    qsizetype zeros = 0;
    while (zeros < t.size() - 1 && unidade(t[zeros]) == u'0')
        ++zeros;
    if (t.size() - zeros > 16)
        erroValor(texto);
    qint64 n = 0;
    for (auto c : t) {
        const char16_t u = unidade(c);
        if (u < u'0' || u > u'9')
            erroValor(texto);
        n = n * 10 + (u - u'0');
    }
    return n;
}
qint64 centavos(QAnyStringView texto)
{
    return texto.visit([](auto t) { return centavos(t); });
}

QString tagPrograma(int programa)
{
    return programa > 0 ? QStringLiteral(" /*PRG #%1*/").arg(programa) : QString();
}

}  // namespace

// ------------------------------------------------------------ texts

QString Texto(QLatin1StringView bytes) { return fromCp1252(QByteArray::fromRawData(bytes.data(), bytes.size())); }

QString Copia(const LinhaRetorno& linha, int inicio, int fim) { return Texto(Trecho(linha, inicio, fim)); }
// The blanks cut from the view, so a field costs one text, not three.
QString Campo(const LinhaRetorno& linha, int inicio, int fim) { return Texto(Fatia(linha, inicio, fim)); }
QString Campo(const LinhaRetorno& linha, Faixa f) { return Campo(linha, f.inicio, f.fim); }

QString SomenteNumerosValor(const QString& texto)
{
    const QString d = ::SomenteNumeros(texto);
    return d.isEmpty() ? QStringLiteral("0") : semZerosEsquerda(d);
}

QString Digitos(QLatin1StringView bytes)
{
    if (SoDigitos(bytes))
        return Texto(bytes);
    QString r;
    r.reserve(bytes.size());
    for (char c : bytes)
        if (c >= '0' && c <= '9')
            r += QLatin1Char(c);
    return r;
}

namespace {

// The item number's digits without blanks and leading zeros, in the text.
std::optional<QStringView> numeroDoItem(QStringView t)
{
    t = SemBrancos(t);
    if (t.isEmpty())
        return std::nullopt;
    // The leading zeros (a number of zeros keeps its last one), then every
    // other character a digit.
    const char16_t* c = t.utf16();
    const qsizetype n = t.size();
    qsizetype primeiro = 0;
    while (primeiro < n && c[primeiro] == u'0')
        ++primeiro;
    for (qsizetype i = primeiro; i < n; ++i)
        if (char16_t(c[i] - u'0') > 9)
            return std::nullopt;
    t = t.sliced(primeiro == n ? n - 1 : primeiro);
    if (t.size() > 20)
        return std::nullopt;
    return t;
}

}  // namespace

std::optional<QString> NumeroItem(const QString& texto)
{
    const std::optional<QStringView> t = numeroDoItem(texto);
    if (!t)
        return std::nullopt;
    // A number already in its form is the same text, not a copy.
    return t->size() == texto.size() ? texto : t->toString();
}

// ------------------------------------------------------------ values

Currency ValorCentavos(QAnyStringView texto) { return Currency::fromCents(centavos(texto)); }

namespace {

template <class Vista>
Currency unidades(Vista texto)
{
    const Vista u = SemBrancos(texto);
    qsizetype zeros = 0;
    while (zeros < u.size() - 1 && unidade(u[zeros]) == u'0')
        ++zeros;
    if (!SoDigitos(u) || u.size() - zeros > 14)
        erroValor(texto);
    return Currency::fromInteger(*digitos(u.sliced(zeros), 14));
}

template <class Vista>
std::optional<QDate> leData(Vista texto, FormatoData formato)
{
    const bool seis = formato == FormatoData::DDMMAA || formato == FormatoData::AAMMDD
                      || formato == FormatoData::DDMMAA2000;
    if (texto.size() != (seis ? 6 : 8) || !SoDigitos(texto))
        return std::nullopt;
    auto n = [&](int pos, int len) { return int(*digitos(texto.sliced(pos, len), len)); };
    int d = 0, m = 0, a = 0;
    switch (formato) {
    case FormatoData::DDMMAAAA: d = n(0, 2); m = n(2, 2); a = n(4, 4); break;
    case FormatoData::AAAAMMDD: a = n(0, 4); m = n(4, 2); d = n(6, 2); break;
    case FormatoData::DDMMAA: d = n(0, 2); m = n(2, 2); a = n(4, 2); break;
    case FormatoData::AAMMDD: a = n(0, 2); m = n(2, 2); d = n(4, 2); break;
    case FormatoData::DDMMAA2000: d = n(0, 2); m = n(2, 2); a = 2000 + n(4, 2); break;
    }
    if (formato == FormatoData::DDMMAA || formato == FormatoData::AAMMDD) {
        // The hundred years that begin 50 years before this one.
        const int inicio = QDate::currentDate().year() - 50;
        a += inicio - inicio % 100;
        if (a < inicio)
            a += 100;
    }
    QDate data(a, m, d);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

template <class Vista>
bool soZeros(Vista texto)
{
    if (texto.isEmpty())
        return false;
    for (auto c : texto)
        if (unidade(c) != u'0')
            return false;
    return true;
}

}  // namespace

Currency ValorUnidadesDecimais(QAnyStringView unidades, QAnyStringView decimais)
{
    return unidades.visit([](auto u) { return retorno::unidades(u); }) + Currency::fromCents(centavos(decimais));
}

std::optional<QDate> LeData(QAnyStringView texto, FormatoData formato)
{
    return texto.visit([formato](auto t) { return leData(t, formato); });
}
bool SoZeros(QAnyStringView texto)
{
    return texto.visit([](auto t) { return soZeros(t); });
}

// ------------------------------------------------------------ the reading

LeituraRetorno::LeituraRetorno(TF_Processar_Retorno& form, int programa, const FormatoArquivo& leiaute)
    : form_(form), programa_(programa), leiaute_(leiaute), sqlTitulos_(sqlTitulos()),
      sqlTransferencias_(sqlTransferencias()), registro_(*form.Q_Retorno)
{
}

LeituraRetorno::~LeituraRetorno()
{
    // A lookup sent ahead is read before the session is anyone else's.
    descartaAdiantados();
    TDataSet* q = form_.Q_Retorno;
    if (q->State() == TDataSetState::Insert || q->State() == TDataSetState::Edit)
        q->Cancel();
    if (controlesDesligados_)
        q->EnableControls();
}

namespace {

// What a line is read by its sum against: it is as it was checked. Each
// eight bytes are mixed into one of two sums by steps that lose nothing (a
// xor, an odd multiplier, a shift folded back), and the second sum into the
// first the same way, so a change within any one of them always changes the
// sum; a few steps a line, where a general hash costs more than the rest of
// the line's reading.
quint32 somaDaLinha(const char* p, qsizetype n)
{
    auto mistura = [](quint64 h, quint64 w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 32);
    };
    auto palavra = [p](qsizetype i) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        return w;
    };
    quint64 a = 0x9E3779B97F4A7C15ull ^ quint64(n), b = 0xC2B2AE3D27D4EB4Full;
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        a = mistura(a, palavra(i));
        b = mistura(b, palavra(i + 8));
    }
    if (i + 8 <= n) {
        a = mistura(a, palavra(i));
        i += 8;
    }
    if (i < n) {
        quint64 resto = 0;
        std::memcpy(&resto, p + i, size_t(n - i));
        b = mistura(b, resto);
    }
    const quint64 h = mistura(a, b);
    return quint32(h ^ (h >> 32));
}

}  // namespace

void LeituraRetorno::Abre()
{
    nome_ = form_.Edit2->text();
    arquivo_ = std::make_unique<QFile>(nome_);
    QString erro, falha;
    bool vazio = true;
    if (!arquivo_->open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(nome_, arquivo_->errorString());
    } else {
        divideLinhas(falha, vazio);
        // The NULs a copy pads the file with after its last text are no
        // record: neither a fault nor a line.
        if (falhaNaLinha_ > ultimaComTexto_ && falhaDeControle_) {
            falha.clear();
            falhaNaLinha_ = -1;
            linhas_.resize(size_t(ultimaComTexto_ + 1));
            vazio = vazio || linhas_.empty();
        }
        if (arquivo_->error() != QFileDevice::NoError)
            erro = QStringLiteral("Erro ao ler o arquivo \"%1\": %2").arg(nome_, arquivo_->errorString());
    }
    if (!erro.isEmpty()) {
        arquivo_.reset();
        esvaziaGrade();
        throw EInOutError(erro);
    }
    confereArquivo(falha, vazio);
    leOrigem();
    esvaziaGrade();
    // At most a row per line: the grid's row list grows once.
    form_.Q_Retorno->ReserveRecords(NumeroLinhas());

    form_.repaint();
    form_.Q_Retorno->DisableControls();
    controlesDesligados_ = true;
}

void LeituraRetorno::esvaziaGrade()
{
    // A failed reading must not leave the previous reading's button on.
    form_.b_processa->setEnabled(false);

    TDataSet* q = form_.Q_Retorno;
    q->Close();
    q->Open();
    if (!q->IsEmpty())
        q->Delete();
    for (int c = 0; c < NumeroColunas; ++c)
        campos_[c] = q->FieldByName(kNomeColuna[c]);
}

namespace {

// Length of the well-formed UTF-8 sequence of two to four bytes at p, or 0.
// Windows-1252 text almost never holds one: an accented letter of a file
// saved in UTF-8 does, and read as Windows-1252 it would shift every column
// after it.
int sequenciaUtf8(const unsigned char* p, int resta)
{
    auto cont = [&](int i, unsigned char minimo = 0x80, unsigned char maximo = 0xBF) {
        return i < resta && p[i] >= minimo && p[i] <= maximo;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char minimo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char maximo = c == 0xED ? 0x9F : 0xBF;
        return cont(1, minimo, maximo) && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char minimo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char maximo = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, minimo, maximo) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

bool temUtf8(const char* linha, int tamanho)
{
    const auto* p = reinterpret_cast<const unsigned char*>(linha);
    int i = 0;
    while (i < tamanho) {
        // Plain ASCII, the whole of most lines, passed sixteen bytes at a time.
        if (i + 16 <= tamanho) {
            const __m128i dezesseis = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(dezesseis) == 0) {
                i += 16;
                continue;
            }
        }
        if (p[i] >= 0x80 && sequenciaUtf8(p + i, tamanho - i) > 0)
            return true;
        ++i;
    }
    return false;
}

// The place of the line's first byte below 0x20 (its end and the 0x1A end
// mark are not in it), or -1: no bank writes one in a record, and a NUL read
// as data would shift or blank the fields it falls in.
qsizetype primeiroControle(const char* linha, qsizetype tamanho)
{
    const auto* p = reinterpret_cast<const unsigned char*>(linha);
    const __m128i maior = _mm_set1_epi8(0x1F);
    qsizetype i = 0;
    for (; i + 16 <= tamanho; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // A byte is below 0x20 when the least of it and 0x1F is itself.
        if (const int abaixo = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, maior), v)))
            return i + __builtin_ctz(unsigned(abaixo));
    }
    for (; i < tamanho; ++i)
        if (p[i] < 0x20)
            return i;
    return -1;
}

}  // namespace

void LeituraRetorno::divideLinhas(QString& falha, bool& vazio)
{
    // Read to its end, as it is when read, a block at a time. Lines end in
    // CR LF, LF or CR; a Ctrl+Z ends the text, as in DOS files.
    constexpr qsizetype kBloco = qsizetype(1) << 20;
    QByteArray buf(kBloco, Qt::Uninitialized);
    qint64 base = 0;         // the file's place of buf[0]
    qsizetype cheio = 0;     // bytes read into buf
    qsizetype inicio = 0;    // the current line's start in buf
    bool fimDoArquivo = false;
    // The next CR and the next LF after inicio, each kept until passed (-1:
    // to be looked for; cheio: none in what was read).
    qsizetype cr = -1, lf = -1;
    auto proximo = [&](char c) {
        const void* achado = std::memchr(buf.constData() + inicio, c, size_t(cheio - inicio));
        return achado ? qsizetype(static_cast<const char*>(achado) - buf.constData()) : cheio;
    };
    auto enche = [&] {
        // The line begun moves to the front; a line longer than the block
        // makes it grow.
        if (inicio > 0) {
            std::memmove(buf.data(), buf.constData() + inicio, size_t(cheio - inicio));
            base += inicio;
            cheio -= inicio;
            inicio = 0;
        }
        if (cheio == buf.size())
            buf.resize(buf.size() * 2);
        const qint64 n = arquivo_->read(buf.data() + cheio, buf.size() - cheio);
        if (n <= 0)
            fimDoArquivo = true;
        else
            cheio += qsizetype(n);
        cr = lf = -1;
    };
    // The file trailer ends the records: what follows it is not split.
    bool depoisDoTrailer = false;
    auto linha = [&](qsizetype tamanho) {
        const int i = int(linhas_.size());
        const char* p = buf.constData() + inicio;
        linhas_.push_back({base + inicio, int(tamanho), somaDaLinha(p, tamanho)});
        const QLatin1StringView bytes(p, tamanho);
        if (i == 0)
            primeira_ = QByteArray(p, tamanho);
        if (vazio)
            vazio = SemBrancos(bytes).isEmpty();
        for (qsizetype k = 0; k < tamanho; ++k)
            if (static_cast<unsigned char>(p[k]) > 0x20) {
                ultimaComTexto_ = i;
                break;
            }
        const int trailer = leiaute_.colunaTrailer;
        depoisDoTrailer = i > 0 && trailer > 0 && tamanho >= trailer && p[trailer - 1] == '9';
        if (!falha.isEmpty())
            return;
        qsizetype controle = -1;
        if (temUtf8(p, int(tamanho))) {
            falha = QStringLiteral("Atenção! A linha %1 do arquivo de retorno tem caracteres gravados em UTF-8; "
                                   "o arquivo deve estar em ANSI (Windows-1252), como o banco o envia. "
                                   "Nada foi lido do arquivo.")
                        .arg(i + 1);
        } else if ((controle = primeiroControle(p, tamanho)) >= 0) {
            falhaDeControle_ = true;
            falha = QStringLiteral("Atenção! A linha %1 do arquivo de retorno tem, na coluna %2, um caractere de "
                                   "controle (código %3), que nenhum arquivo do banco traz: o arquivo foi "
                                   "danificado. Peça o arquivo ao banco de novo. Nada foi lido do arquivo.")
                        .arg(i + 1)
                        .arg(controle + 1)
                        .arg(int(static_cast<unsigned char>(p[controle])));
        } else if (tamanho > leiaute_.largura) {
            falha = QStringLiteral("Atenção! A linha %1 do arquivo de retorno tem %2 caracteres, mais que os %3 "
                                   "do leiaute deste banco. Nada foi lido do arquivo.")
                        .arg(i + 1)
                        .arg(tamanho)
                        .arg(leiaute_.largura);
        }
        if (!falha.isEmpty())
            falhaNaLinha_ = i;
    };
    falhaNaLinha_ = -1;
    falhaDeControle_ = false;
    ultimaComTexto_ = -1;
    textoDepoisDoTrailer_ = -1;
    while (true) {
        if (cr < 0 || (cr < inicio && cr != cheio))
            cr = proximo('\r');
        if (lf < 0 || (lf < inicio && lf != cheio))
            lf = proximo('\n');
        const qsizetype fim = std::min(cr, lf);
        // A CR as the last byte read may have its LF still to come.
        if (!fimDoArquivo && (fim == cheio || (fim == cr && cr + 1 == cheio))) {
            enche();
            continue;
        }
        if (const void* z = std::memchr(buf.constData() + inicio, '\x1A', size_t(fim - inicio))) {
            const qsizetype corte = qsizetype(static_cast<const char*>(z) - buf.constData());
            if (corte > inicio)
                linha(corte - inicio);
            return;
        }
        if (fim >= cheio)
            break;
        linha(fim - inicio);
        if (depoisDoTrailer) {
            // Padding after the trailer (blanks, control bytes) is nothing;
            // text there is said not to have been read.
            qsizetype de = fim;
            while (true) {
                for (; de < cheio; ++de) {
                    const auto c = static_cast<unsigned char>(buf[de]);
                    if (c == 0x1A)
                        return;
                    if (c > 0x20) {
                        textoDepoisDoTrailer_ = int(linhas_.size()) + 1;
                        return;
                    }
                }
                if (fimDoArquivo)
                    return;
                inicio = cheio;
                enche();
                de = 0;
            }
        }
        inicio = fim + (fim == cr && lf == fim + 1 && lf < cheio ? 2 : 1);
    }
    if (inicio < cheio)
        linha(cheio - inicio);
}

namespace {

// The bank a header of the layouts of 400 or 500 columns names: "RETORNO" or
// "REMESSA" in columns 3-9, the bank in 77-79 or, before its name, in 67-69.
std::optional<QString> bancoDoCabecalhoComRetorno(const LinhaRetorno& primeira)
{
    const QLatin1StringView tipo = Trecho(primeira, 3, 9);
    if (Trecho(primeira, 1, 1) != u"0" || (tipo != u"RETORNO" && tipo != u"REMESSA"))
        return std::nullopt;
    for (const auto& [inicio, fim] : {std::pair{77, 79}, std::pair{67, 69}}) {
        const QLatin1StringView banco = Trecho(primeira, inicio, fim);
        if (banco.size() == 3 && SoDigitos(banco))
            return Texto(banco);
    }
    return QString();
}

// The bank of a CNAB 240 file header: a bank's digits in 1-3, lot "0000" (or
// blank), record "0" and the file's kind, remittance or return, in column 143.
std::optional<QString> bancoDoCabecalhoCnab240(const LinhaRetorno& primeira)
{
    const QLatin1StringView banco = Trecho(primeira, 1, 3);
    const QLatin1StringView tipo = Trecho(primeira, 143, 143);
    const QLatin1StringView lote = Trecho(primeira, 4, 7);
    if (banco.size() != 3 || !SoDigitos(banco) || (lote != u"0000" && lote != u"    ")
        || Trecho(primeira, 8, 8) != u"0" || (tipo != u"1" && tipo != u"2"))
        return std::nullopt;
    return Texto(banco);
}

}  // namespace

void LeituraRetorno::confereArquivo(const QString& falha, bool vazio)
{
    if (vazio)
        recusa(QStringLiteral("O arquivo de retorno está vazio. Confira se é o arquivo que o banco enviou. "
                              "Nada foi lido do arquivo."));
    // What the file is comes first, from its first line (unless UTF-8 shifted
    // its columns): another bank's file, or a remittance, is said to be so,
    // not taken for a damaged one because its lines are of another width.
    if (falhaNaLinha_ != 0 || !temUtf8(primeira_.constData(), int(primeira_.size())))
        confereCabecalho();
    // The columns a line must reach may depend on the number of lines: they
    // are checked now, up to the first line found at fault while reading.
    const int ate = falhaNaLinha_ < 0 ? NumeroLinhas() : falhaNaLinha_;
    for (int i = 0; i < ate && leiaute_.colunasExigidas; ++i) {
        const LinhaRetorno linha = linhaDoArquivo(i);
        const int tamanho = int(linha.size());
        if (SemBrancos(linha.Bytes()).isEmpty())
            continue;
        if (const int exigidas = leiaute_.colunasExigidas(i, linha); exigidas > tamanho)
            recusa(QStringLiteral("Atenção! A linha %1 do arquivo de retorno termina na coluna %2, antes da "
                                  "coluna %3, até onde o leiaute deste banco traz os dados do pagamento "
                                  "(códigos, valores, datas e número do item): o arquivo foi cortado ou "
                                  "danificado. Peça o arquivo ao banco de novo. Nada foi lido do arquivo.")
                       .arg(i + 1)
                       .arg(tamanho)
                       .arg(exigidas));
    }
    if (!falha.isEmpty())
        recusa(falha);
}

void LeituraRetorno::confereCabecalho()
{
    const LinhaRetorno primeira = linhaDoArquivo(0);
    const QString banco = QLatin1String(leiaute_.banco);
    const QString esperado = *leiaute_.nome             ? QStringLiteral("do ") + QString::fromUtf8(leiaute_.nome)
                             : !leiaute_.cabecalhoCnab240 ? QStringLiteral("do banco ") + banco
                             : banco.isEmpty()            ? QStringLiteral("CNAB 240")
                                                          : QStringLiteral("CNAB 240 do banco ") + banco;
    auto outroArquivo = [&](const QString& qual) {
        recusa(QStringLiteral("Atenção! O arquivo não é um retorno %1: a primeira linha é o cabeçalho de %2. "
                              "Confira o banco escolhido e o arquivo. Nada foi lido do arquivo.")
                   .arg(esperado, qual));
    };
    // Only a header of another layout that names its bank is told: the
    // layouts' own checks below say the rest.
    if (!leiaute_.cabecalhoCnab240) {
        if (const std::optional<QString> banco = bancoDoCabecalhoCnab240(primeira))
            outroArquivo(QStringLiteral("um arquivo CNAB 240 do banco %1").arg(*banco));
    }
    if (const std::optional<QString> outro = bancoDoCabecalhoComRetorno(primeira)) {
        if (!leiaute_.cabecalhoComRetorno)
            outroArquivo(outro->isEmpty() ? QStringLiteral("um arquivo de outro leiaute")
                                          : QStringLiteral("um arquivo do banco %1, de outro leiaute").arg(*outro));
        if (!outro->isEmpty() && !banco.isEmpty() && *outro != banco)
            outroArquivo(QStringLiteral("um arquivo do banco %1").arg(*outro));
    }
    const QString remessa =
        QStringLiteral("Atenção! Não pode ser processado no Retorno um arquivo de Remessa!");
    if (leiaute_.colunaRemessa > 0
        && Copia(primeira, leiaute_.colunaRemessa, leiaute_.colunaRemessa) == QLatin1String(leiaute_.marcaRemessa))
        recusa(remessa);
    if (leiaute_.cabecalhoCnab240 && Copia(primeira, 8, 8) == u"0") {
        const QString doArquivo = Copia(primeira, 1, 3);
        // Columns 1-3 left blank name no bank.
        if (!banco.isEmpty() && !RetiraEspacos(doArquivo).isEmpty() && doArquivo != banco)
            recusa(QStringLiteral("Atenção! O arquivo de retorno é do banco %1, não do banco %2. "
                                  "Nada foi lido do arquivo.")
                       .arg(doArquivo, banco));
        if (Copia(primeira, 143, 143) == u"1")
            recusa(remessa);
    }
    if (leiaute_.colunaModo > 0) {
        const QLatin1StringView modo = Trecho(primeira, leiaute_.colunaModo, leiaute_.colunaModo);
        if (modo.isEmpty() || modo.front() < QLatin1Char('0') || modo.front() > QLatin1Char('9'))
            recusa(QStringLiteral("O arquivo não é um retorno do %1: a primeira linha não traz, na coluna %2, "
                                  "o dígito do tipo de retorno. Confira o banco escolhido e o arquivo. "
                                  "Nada foi lido do arquivo.")
                       .arg(QString::fromUtf8(leiaute_.nome))
                       .arg(leiaute_.colunaModo));
    }
}

void LeituraRetorno::recusa(const QString& mensagem) const
{
    MessageDlg(mensagem, TMsgDlgType::Warning, mbOK);
    Abort();
}

LinhaRetorno LeituraRetorno::LeLinha()
{
    if (Fim())
        return LinhaRetorno();
    atual_ = linhaDoArquivo(proxima_++);
    return atual_;
}

LinhaRetorno LeituraRetorno::linhaDoArquivo(int i)
{
    if (i == 0)
        return LinhaRetorno(QLatin1StringView(primeira_.constData(), primeira_.size()));
    const Linha l = linhas_[size_t(i)];
    // Lines are mostly asked in order: the next ones are read with this one.
    if (l.inicio < inicioJanela_ || l.inicio + l.tamanho > inicioJanela_ + janela_.size()) {
        constexpr qsizetype kBloco = qsizetype(1) << 20;
        janela_.resize(std::max<qsizetype>(kBloco, l.tamanho));
        qint64 lido = 0;
        if (arquivo_->seek(l.inicio)) {
            while (lido < janela_.size()) {
                const qint64 n = arquivo_->read(janela_.data() + lido, janela_.size() - lido);
                if (n <= 0)
                    break;
                lido += n;
            }
        }
        janela_.truncate(qsizetype(lido));
        inicioJanela_ = l.inicio;
        if (lido < l.tamanho)
            arquivoMudou(i);
    }
    const char* p = janela_.constData() + (l.inicio - inicioJanela_);
    if (somaDaLinha(p, l.tamanho) != l.soma)
        arquivoMudou(i);
    return LinhaRetorno(QLatin1StringView(p, l.tamanho));
}

void LeituraRetorno::arquivoMudou(int linha)
{
    falhaDaLeitura();
    throw EInOutError(QStringLiteral("O arquivo \"%1\" foi alterado enquanto era lido (linha %2). "
                                     "Nada foi lido do arquivo; leia-o de novo.")
                          .arg(nome_)
                          .arg(linha + 1));
}

void LeituraRetorno::NaLinha(const std::function<void()>& trabalho)
{
    try {
        trabalho();
    } catch (const EConvertError& e) {
        if (registro_.HeldApart() || form_.Q_Retorno->State() == TDataSetState::Insert)
            registro_.Cancel();
        if (const auto* campo = dynamic_cast<const ECampoInvalido*>(&e); campo && proxima_ > 0)
            throw EConvertError(campoInvalido(*campo));
        if (NumeroLinhas() == 0)
            throw EConvertError(QStringLiteral("%1 (o arquivo de retorno está vazio)").arg(e.Message()));
        throw EConvertError(QStringLiteral("%1 (linha %2 do arquivo)").arg(e.Message()).arg(proxima_));
    }
}

QString LeituraRetorno::campoInvalido(const ECampoInvalido& e) const
{
    // The field's columns, by its place among the line's bytes (or, for a
    // field made a text, where the text lies in the line).
    const QLatin1StringView linha = atual_.Bytes();
    const QLatin1StringView campo = e.Campo();
    const QString texto = campo.data() ? Texto(campo) : e.TextoDoCampo();
    qsizetype inicio = -1;
    if (campo.data() && campo.data() >= linha.data() && campo.data() + campo.size() <= linha.data() + linha.size())
        inicio = campo.data() - linha.data();
    else if (!campo.data() && !texto.isEmpty())
        inicio = Texto(linha).indexOf(texto);
    QString onde;
    if (texto.isEmpty() && inicio >= 0)
        onde = QStringLiteral("o campo em branco que termina na coluna %1").arg(inicio);
    else if (texto.isEmpty())
        onde = QStringLiteral("um campo em branco");
    else if (inicio < 0)
        onde = QStringLiteral("\"%1\"").arg(texto);
    else if (texto.size() == 1)
        onde = QStringLiteral("\"%1\" na coluna %2").arg(texto).arg(inicio + 1);
    else
        onde = QStringLiteral("\"%1\" nas colunas %2 a %3").arg(texto).arg(inicio + 1).arg(inicio + texto.size());
    return QStringLiteral("A linha %1 do arquivo de retorno traz %2, onde o leiaute deste banco põe %3: o arquivo "
                          "foi cortado ou danificado. Peça o arquivo ao banco de novo. A leitura foi interrompida.")
        .arg(proxima_)
        .arg(onde, QString::fromUtf8(e.Esperado()));
}

// ------------------------------------------------------------ lookups

// Open items among the announced numbers, a block of numbers per query, read
// straight from the result (the rows are only looked at once).
namespace {
BuscaDeBloco& buscaDeBloco()
{
    static BuscaDeBloco busca;
    return busca;
}
}  // namespace

BuscaDeBloco DefineBuscaDeBloco(BuscaDeBloco busca)
{
    std::swap(buscaDeBloco(), busca);
    return busca;
}

template <class Vista>
std::optional<LeituraRetorno::ChaveItem> LeituraRetorno::chaveDe(Vista numero)
{
    // Only a number in NumeroItem's form: another text of the same value
    // names no item.
    if (numero.size() > 20 || !SoDigitos(numero) || (numero.size() > 1 && numero[0] == u'0'))
        return std::nullopt;
    return chaveDosDigitos(numero);
}

template <class Vista>
LeituraRetorno::ChaveItem LeituraRetorno::chaveDosDigitos(Vista numero)
{
    const qsizetype corte = std::max<qsizetype>(0, numero.size() - 19);
    ChaveItem c;
    for (qsizetype i = 0; i < corte; ++i)
        c.alto = c.alto * 10 + (numero[i].unicode() - u'0');
    for (qsizetype i = corte; i < numero.size(); ++i)
        c.baixo = c.baixo * 10 + (numero[i].unicode() - u'0');
    return c;
}

std::optional<LeituraRetorno::ChaveItem> LeituraRetorno::chaveDoItem(QStringView numero)
{
    // numeroDoItem's digits are the number in chaveDe's form.
    const std::optional<QStringView> n = numeroDoItem(numero);
    if (!n)
        return std::nullopt;
    return chaveDosDigitos(*n);
}

QString LeituraRetorno::textoDaChave(ChaveItem chave)
{
    // The number's digits without leading zeros, as chaveDe read them.
    char16_t digitos[20];
    int n = 20;
    quint64 baixo = chave.baixo;
    do {
        digitos[--n] = char16_t(u'0' + baixo % 10);
        baixo /= 10;
    } while (baixo != 0);
    if (chave.alto != 0) {
        // The last 19 digits in full, then the one before them.
        while (n > 1)
            digitos[--n] = u'0';
        digitos[0] = char16_t(u'0' + chave.alto);
        n = 0;
    }
    return QString(reinterpret_cast<const QChar*>(digitos + n), 20 - n);
}

size_t LeituraRetorno::IndiceDeChaves::inicio(ChaveItem chave) const
{
    // A multiplicative hash of the number less its last four bits, whose
    // high bits pick a run of 16 places; the last four bits are the place in
    // the run. A file's numbers mostly follow one another, so a line's
    // number lies beside the one before it in memory, while the runs spread
    // over the whole index.
    const quint64 h = (chave.baixo >> 4) * 0x9E3779B97F4A7C15ull ^ (chave.alto + 1) * 0xC2B2AE3D27D4EB4Full;
    return size_t((h >> (64 - bits_)) & ~size_t(15)) | size_t(chave.baixo & 15);
}

void LeituraRetorno::IndiceDeChaves::Reserva(size_t numeros)
{
    if (2 * numeros > entradas_.size())
        cresce(numeros);
}

void LeituraRetorno::IndiceDeChaves::cresce(size_t numeros)
{
    int bits = 4;
    while ((size_t(1) << bits) < 2 * numeros)
        ++bits;
    std::vector<Entrada, BigAllocator<Entrada>> antigas(size_t(1) << bits);
    antigas.swap(entradas_);
    bits_ = bits;
    for (const Entrada& e : antigas) {
        if (e.lugar < 0)
            continue;
        entradas_[sonda(ChaveItem{e.alto, e.baixo})] = e;
    }
}

size_t LeituraRetorno::IndiceDeChaves::sonda(ChaveItem chave) const
{
    const size_t mascara = entradas_.size() - 1;
    size_t i = inicio(chave);
    while (entradas_[i].lugar >= 0 && !(entradas_[i].baixo == chave.baixo && entradas_[i].alto == chave.alto))
        i = (i + 1) & mascara;
    return i;
}

int LeituraRetorno::IndiceDeChaves::Lugar(ChaveItem chave) const
{
    return entradas_.empty() ? -1 : entradas_[sonda(chave)].lugar;
}

int LeituraRetorno::IndiceDeChaves::LugarOuNovo(ChaveItem chave, int lugarNovo)
{
    if (2 * (tomadas_ + 1) > entradas_.size())
        cresce(std::max<size_t>(2 * tomadas_, tomadas_ + 1));
    Entrada& e = entradas_[sonda(chave)];
    if (e.lugar < 0) {
        e = Entrada{chave.baixo, quint32(chave.alto), lugarNovo};
        ++tomadas_;
    }
    return e.lugar;
}

void LeituraRetorno::Antecipados::refazIndice()
{
    if (!indice.Vazio() || buscas.empty())
        return;
    indice.Reserva(buscas.size());
    for (size_t i = 0; i < buscas.size(); ++i)
        indice.LugarOuNovo(buscas[i].chave(), int(i));
}

int LeituraRetorno::Antecipados::lugar(ChaveItem chave)
{
    refazIndice();
    return indice.Lugar(chave);
}

namespace {

// The whole number a key's text is, when the text is exactly that number's
// decimal form (what QString::number gives back).
template <class Vista>
std::optional<qint64> inteiroExato(Vista t)
{
    const qsizetype n = t.size();
    const qsizetype sinal = n > 0 && t[0] == u'-' ? 1 : 0;
    if (n == sinal || n - sinal > 18 || (t[sinal] == u'0' && (n - sinal > 1 || sinal)))
        return std::nullopt;
    qint64 v = 0;
    for (qsizetype i = sinal; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return sinal ? -v : v;
}

}  // namespace

void LeituraRetorno::Antecipados::guarda(Busca& b, ItemEncontrado item)
{
    const std::optional<qint64> titulo = inteiroExato(QStringView(item.titulo)),
                                modalidade = inteiroExato(QStringView(item.modalidade));
    b.estado |= Busca::kAchado;
    if (item.liquidado)
        b.estado |= Busca::kLiquidado;
    b.lote = item.lote;
    notaLote(item.lote);
    if (!titulo || !modalidade || (item.valor && *modalidade != 0)) {
        b.estado |= Busca::kAparte;
        b.aparte = quint32(achadosAparte.size());
        achadosAparte.push_back(std::move(item));
        return;
    }
    b.titulo = *titulo;
    b.modalidade = *modalidade;
    if (item.valor) {
        b.estado |= Busca::kComValor;
        b.modalidade = item.valor->raw();
    }
}

ItemEncontrado LeituraRetorno::Antecipados::achado(const Busca& b) const
{
    if (b.estado & Busca::kAparte)
        return achadosAparte[b.aparte];
    const bool liquidado = b.estado & Busca::kLiquidado;
    if (b.estado & Busca::kComValor)
        return ItemEncontrado{QString::number(b.titulo), QStringLiteral("0"), Currency::fromRaw(b.modalidade), b.lote,
                              liquidado};
    return ItemEncontrado{QString::number(b.titulo), QString::number(b.modalidade), std::nullopt, b.lote, liquidado};
}

int LeituraRetorno::Antecipados::deChave(ChaveItem chave)
{
    refazIndice();
    const int onde = indice.LugarOuNovo(chave, int(buscas.size()));
    if (onde == int(buscas.size()))
        buscas.push_back(Busca::De(chave));
    return onde;
}

std::optional<int> LeituraRetorno::anuncia(Antecipados& a, const QString& numero)
{
    const std::optional<ChaveItem> chave = chaveDoItem(numero);
    if (!chave)
        return std::nullopt;
    const size_t antes = a.buscas.size();
    const int onde = a.deChave(*chave);
    if (a.buscas.size() != antes)
        a.pedidosBuscas.push_back(onde);
    return onde;
}

// What the rows of one block's lookup found, for its numbers (places in
// buscas, in the order asked): each row goes to its number, first tried at
// the place that order gives; a block answered in another order is looked up
// among its own numbers, sorted once.
class LeituraRetorno::Achados {
public:
    Achados(Antecipados& a, const int* lugares, int n, bool soDoBloco = false)
        : a_(a), lugares_(lugares), n_(n), soDoBloco_(soDoBloco)
    {
    }

    void Linha(const Variant& chave, const Variant& titulo, const Variant* modalidade, const Variant* valor,
               const Variant* lote = nullptr, const Variant* liquidado = nullptr)
    {
        // The number as textoChave gives it, read in the text itself.
        std::optional<ChaveItem> c;
        if (VarTypeId(chave) == QMetaType::QString) {
            c = chaveDe(semDecimais(*static_cast<const QString*>(chave.constData())));
        } else {
            c = chaveDe(QStringView(textoChave(chave)));
        }
        if (!c)
            return;  // no number a line can name
        const int onde = lugar(*c);
        if (onde < 0)
            return;  // a number of the range the block did not ask
        Busca& b = a_.buscas[size_t(onde)];
        if (b.achado())
            return;  // the first row, as the single lookup takes it
        ItemEncontrado item{textoChave(titulo), modalidade ? textoChave(*modalidade) : QStringLiteral("0"), std::nullopt};
        if (valor && !VarIsNull(*valor))
            item.valor = Currency::parse(VarToStr(*valor));
        if (lote && !VarIsNull(*lote))
            item.lote = inteiroExato(QStringView(textoChave(*lote))).value_or(0);
        if (liquidado) {
            const QString l = VarToStr(*liquidado);
            item.liquidado = l == u"t" || l == u"1" || l == u"true";
        }
        a_.guarda(b, std::move(item));
    }
    // A row of whole numbers, as the titles' lookup gives them: what
    // Linha keeps of the same texts, without them.
    void Inteiros(ChaveItem chave, qint64 titulo, qint64 modalidade, qint64 lote, bool liquidado)
    {
        const int onde = lugar(chave);
        if (onde < 0)
            return;
        Busca& b = a_.buscas[size_t(onde)];
        if (b.achado())
            return;
        b.estado |= liquidado ? Busca::kAchado | Busca::kLiquidado : Busca::kAchado;
        b.titulo = titulo;
        b.modalidade = modalidade;
        b.lote = lote;
        a_.notaLote(lote);
    }
    // Nothing found for the numbers no row had.
    void Fim()
    {
        for (int k = 0; k < n_; ++k)
            a_.buscas[size_t(lugares_[k])].estado |= Busca::kBuscado;
    }

private:
    struct Ordenado {
        quint64 alto, baixo;
        int lugar;
        int k;  // in lugares_
        bool operator<(const Ordenado& o) const { return alto != o.alto ? alto < o.alto : baixo < o.baixo; }
    };
    int lugar(ChaveItem c)
    {
        if (esperado_ < n_ && a_.buscas[size_t(lugares_[esperado_])].chave() == c)
            return lugares_[esperado_++];
        if (ordenados_.empty() && n_ > 0) {
            ordenados_.reserve(size_t(n_));
            for (int k = 0; k < n_; ++k) {
                const ChaveItem d = a_.buscas[size_t(lugares_[k])].chave();
                ordenados_.push_back({d.alto, d.baixo, lugares_[k], k});
            }
            std::sort(ordenados_.begin(), ordenados_.end());
        }
        const Ordenado procurado{c.alto, c.baixo, 0, 0};
        const auto i = std::lower_bound(ordenados_.begin(), ordenados_.end(), procurado);
        if (i != ordenados_.end() && i->alto == c.alto && i->baixo == c.baixo) {
            // The rows after it mostly follow the order asked from there
            // (the numbers a query found none for are skipped).
            esperado_ = i->k + 1;
            return i->lugar;
        }
        return soDoBloco_ ? -1 : a_.deChave(c);  // a number the block did not ask
    }
    Antecipados& a_;
    const int* lugares_;
    int n_;
    bool soDoBloco_;
    int esperado_ = 0;
    std::vector<Ordenado> ordenados_;
};

namespace {

constexpr int NumerosPorBloco = 5000;

// A block's numbers as the lookup's array ("{1,2,3}").
QByteArray arrayDeChaves(const QStringList& bloco)
{
    qsizetype tamanho = 2;
    for (const QString& k : bloco)
        tamanho += k.size() + 1;
    QByteArray t;
    t.reserve(tamanho);
    t += '{';
    for (qsizetype i = 0; i < bloco.size(); ++i) {
        if (i > 0)
            t += ',';
        for (const QChar c : bloco[i])
            t += char(c.unicode());
    }
    t += '}';
    return t;
}

// PQgetResult until the statement's end, keeping the first result.
TPgResult resultadoAte(PGconn* conn)
{
    TPgResult primeiro;
    while (PGresult* r = PQgetResult(conn)) {
        if (!primeiro.get())
            primeiro = TPgResult(r);
        else
            PQclear(r);
    }
    return primeiro;
}

}  // namespace

QStringList LeituraRetorno::textosDoBloco(const Antecipados& a, const int* lugares, int n)
{
    QStringList bloco;
    bloco.reserve(n);
    for (int k = 0; k < n; ++k)
        bloco << textoDaChave(a.buscas[size_t(lugares[k])].chave());
    return bloco;
}

std::optional<std::pair<LeituraRetorno::ChaveItem, LeituraRetorno::ChaveItem>>
LeituraRetorno::faixaDoBloco(const Antecipados& a, const int* lugares, int n)
{
    if (n <= 0)
        return std::nullopt;
    ChaveItem menor = a.buscas[size_t(lugares[0])].chave(), maior = menor;
    for (int k = 1; k < n; ++k) {
        const ChaveItem c = a.buscas[size_t(lugares[k])].chave();
        if (c.alto != menor.alto)
            return std::nullopt;
        if (c.baixo < menor.baixo)
            menor = c;
        else if (c.baixo > maior.baixo)
            maior = c;
    }
    // A block's numbers are all different: the range holds n of them and at
    // most as many others.
    if (maior.baixo - menor.baixo >= 2 * quint64(n))
        return std::nullopt;
    return std::pair{menor, maior};
}

void LeituraRetorno::guardaResultado(Antecipados& a, const int* lugares, int n, const PGresult* res, bool soDoBloco)
{
    Achados achados(a, lugares, n, soDoBloco);
    const int colunas = PQnfields(res);
    for (int linha = 0; linha < PQntuples(res); ++linha) {
        // Rows of whole numbers without an amount (the titles') are read in
        // place: the number, the title, the payment part, the batch and
        // whether the item is settled.
        if (colunas >= 3 && !PQgetisnull(res, linha, 0) && !PQgetisnull(res, linha, 1)
            && !PQgetisnull(res, linha, 2) && (colunas < 4 || PQgetisnull(res, linha, 3))) {
            auto valor = [&](int coluna) {
                return QLatin1StringView(PQgetvalue(res, linha, coluna), PQgetlength(res, linha, coluna));
            };
            const std::optional<ChaveItem> chave = chaveDe(valor(0));
            const std::optional<qint64> titulo = inteiroExato(valor(1)), modalidade = inteiroExato(valor(2));
            const std::optional<qint64> lote =
                colunas > 4 && !PQgetisnull(res, linha, 4) ? inteiroExato(valor(4)) : std::optional<qint64>(0);
            if (chave && titulo && modalidade && lote) {
                achados.Inteiros(*chave, *titulo, *modalidade, *lote, colunas > 5 && valor(5) == u"t");
                continue;
            }
        }
        auto texto = [&](int coluna) {
            return coluna >= colunas || PQgetisnull(res, linha, coluna)
                       ? Variant()
                       : Variant(QString::fromUtf8(PQgetvalue(res, linha, coluna)));
        };
        const Variant modalidade = texto(2), valor = texto(3), lote = texto(4), liquidado = texto(5);
        achados.Linha(texto(0), texto(1), colunas > 2 ? &modalidade : nullptr, colunas > 3 ? &valor : nullptr, &lote,
                      &liquidado);
    }
    achados.Fim();
}

void LeituraRetorno::buscaNoBanco(TDatabase& db, Antecipados& a, const SqlDaLista& sql, const int* lugares, int n)
{
    if (const auto faixa = faixaDoBloco(a, lugares, n)) {
        TParam de, ate;
        de.SetAsString(textoDaChave(faixa->first));
        ate.SetAsString(textoDaChave(faixa->second));
        const TPgResult r = db.Execute(sql.faixa, {&de, &ate});
        guardaResultado(a, lugares, n, r.get(), true);
        return;
    }
    TParam chaves;
    chaves.SetAsString(u'{' + textosDoBloco(a, lugares, n).join(u',') + u'}');
    const TPgResult r = db.Execute(sql.lista, {&chaves});
    guardaResultado(a, lugares, n, r.get(), false);
}

void LeituraRetorno::busca(Antecipados& a, const SqlDaLista& sql)
{
    if (a.pedidosBuscas.empty())
        return;
    const BuscaDeBloco& emMemoria = buscaDeBloco();
    TDatabase* db = emMemoria ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!emMemoria && !db)
        throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
    const int pedidos = int(a.pedidosBuscas.size());
    for (int i = 0; i < pedidos; i += NumerosPorBloco) {
        const int n = std::min(NumerosPorBloco, pedidos - i);
        const int* lugares = a.pedidosBuscas.data() + i;
        if (emMemoria) {
            Achados achados(a, lugares, n);
            const LinhasAchadas achadas = emMemoria(sql.lista, textosDoBloco(a, lugares, n));
            const size_t colunas = size_t(std::max(achadas.colunas, 2));
            for (size_t l = 0; l + colunas <= achadas.valores.size(); l += colunas) {
                const Variant* v = &achadas.valores[l];
                achados.Linha(v[0], v[1], colunas > 2 ? &v[2] : nullptr, colunas > 3 ? &v[3] : nullptr,
                              colunas > 4 ? &v[4] : nullptr, colunas > 5 ? &v[5] : nullptr);
            }
            achados.Fim();
        } else {
            buscaNoBanco(*db, a, sql, lugares, n);
        }
    }
    // With their buffers, which the rest of the reading does not need.
    a.pedidosBuscas = decltype(a.pedidosBuscas)();
}

// The lookups of the announced numbers go to the database while the lines
// are read: a block at a time, in the order the lines will ask them (a block
// of titles, then the transfers of the same numbers), each read when a line
// asks for one of its numbers, or as soon as it is answered, so that the
// server looks up the next block while the lines of this one are read. Only
// outside a transaction of the session's: inside one, each lookup runs under
// a savepoint of its own, as a statement of the session does, all of them
// before the lines.
void LeituraRetorno::adianta(std::initializer_list<std::pair<Antecipados*, const SqlDaLista*>> listas)
{
    const BuscaDeBloco& emMemoria = buscaDeBloco();
    TDatabase* db = emMemoria ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (std::all_of(listas.begin(), listas.end(), [](const auto& l) { return l.first->pedidosBuscas.empty(); }))
        return;
    PGconn* conn = db ? db->Connection() : nullptr;
    if (!conn || db->HasStatementAhead() || PQtransactionStatus(conn) != PQTRANS_IDLE
        || PQpipelineStatus(conn) != PQ_PIPELINE_OFF) {
        for (const auto& [a, sql] : listas)
            busca(*a, *sql);
        return;
    }
    descartaAdiantados();
    dbAdiantado_ = db;
    conexaoAdiantada_ = conn;
    // Each list's numbers are moved once into a vector its blocks share.
    std::vector<std::shared_ptr<const Pedidos>> pedidos;
    for (const auto& [a, sql] : listas)
        pedidos.push_back(std::make_shared<const Pedidos>(std::exchange(a->pedidosBuscas, Pedidos())));
    for (int bloco = 0;; ++bloco) {
        bool algum = false;
        for (size_t l = 0; l < listas.size(); ++l) {
            const auto& [a, sql] = listas.begin()[l];
            const int inicio = bloco * NumerosPorBloco;
            const int total = int(pedidos[l]->size());
            if (inicio >= total)
                continue;
            algum = true;
            adiantados_.push_back(Adiantado{a, sql, pedidos[l], inicio, std::min(NumerosPorBloco, total - inicio)});
        }
        if (!algum)
            break;
    }
    enviaProximo();
}

void LeituraRetorno::enviaProximo()
{
    if (noAr_ || recebido_.get() || adiantados_.empty())
        return;
    // A statement another sent ahead on the session is read first; a session
    // that changed hands or went into a transaction meanwhile takes the rest
    // of the blocks as statements of its own.
    if (dbAdiantado_)
        dbAdiantado_->FinishStatementAhead();
    PGconn* conn = dbAdiantado_ ? dbAdiantado_->Handle() : nullptr;
    if (!conn || conn != conexaoAdiantada_ || PQtransactionStatus(conn) != PQTRANS_IDLE) {
        buscaOsAdiantados();
        return;
    }
    Adiantado& b = adiantados_.front();
    const int n = b.n;
    const auto faixa = faixaDoBloco(*b.de, b.lugares(), n);
    b.porFaixa = faixa.has_value();
    QByteArray chaves, ate;
    if (faixa) {
        chaves = textoDaChave(faixa->first).toLatin1();
        ate = textoDaChave(faixa->second).toLatin1();
    } else {
        chaves = arrayDeChaves(textosDoBloco(*b.de, b.lugares(), n));
    }
    const char* valores[] = {chaves.constData(), ate.constData()};
    const QByteArray& sql = faixa ? b.sql->faixaUtf8 : b.sql->listaUtf8;
    if (!PQsendQueryParams(conn, sql.constData(), faixa ? 2 : 1, nullptr, valores, nullptr, nullptr, 0)) {
        descartaAdiantados();
        falhaDaLeitura();
        RaiseDatabaseError(conn, nullptr);
    }
    noAr_ = true;
    dbAdiantado_->SetStatementAhead([this] { recebe(); });
}

void LeituraRetorno::recebe() noexcept
{
    if (!noAr_)
        return;
    noAr_ = false;
    if (dbAdiantado_)
        dbAdiantado_->SetStatementAhead({});
    recebido_ = resultadoAte(conexaoAdiantada_);
}

void LeituraRetorno::buscaOsAdiantados()
{
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    try {
        if (!db)
            throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
        while (!adiantados_.empty()) {
            const Adiantado b = std::move(adiantados_.front());
            adiantados_.pop_front();
            buscaNoBanco(*db, *b.de, *b.sql, b.lugares(), b.n);
        }
    } catch (...) {
        descartaAdiantados();
        falhaDaLeitura();
        throw;
    }
}

void LeituraRetorno::guardaRecebido()
{
    recebe();
    if (adiantados_.empty())
        return;
    const TPgResult r = std::move(recebido_);
    const Adiantado b = std::move(adiantados_.front());
    adiantados_.pop_front();
    const ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK) {
        PGconn* conn = conexaoAdiantada_;
        descartaAdiantados();
        falhaDaLeitura();
        RaiseDatabaseError(conn, r.get());
    }
    guardaResultado(*b.de, b.lugares(), b.n, r.get(), b.porFaixa);
}

void LeituraRetorno::recolhe(const Antecipados& a, int onde)
{
    auto pendente = [&] {
        return std::any_of(adiantados_.begin(), adiantados_.end(), [&](const Adiantado& b) { return b.de == &a; });
    };
    while (!a.buscas[size_t(onde)].buscado() && pendente()) {
        enviaProximo();
        guardaRecebido();
        enviaProximo();
    }
}

void LeituraRetorno::recolheProntos()
{
    if (!noAr_ && !recebido_.get())
        return;
    if (noAr_) {
        PGconn* conn = conexaoAdiantada_;
        // A lost connection is told when the block is read.
        if (PQconsumeInput(conn) && PQisBusy(conn))
            return;
    }
    guardaRecebido();
    enviaProximo();
}

void LeituraRetorno::descartaAdiantados() noexcept
{
    recebe();
    recebido_ = TPgResult();
    adiantados_.clear();
}

void LeituraRetorno::falhaDaLeitura()
{
    TDataSet* q = form_.Q_Retorno;
    if (registro_.HeldApart() || q->State() == TDataSetState::Insert)
        registro_.Cancel();
    if (q->State() == TDataSetState::Insert || q->State() == TDataSetState::Edit)
        q->Cancel();
    esvaziaGrade();
}

// The lookup of a block's numbers ($1, an array) and of the range they lie
// in ($1 to $2), of the columns and table given, settled items too (a bare
// number's kind is told among them; the lines of settled items give no
// row). A list is weighed number by number as the server plans it and each
// number is a descent of the index; a range is one descent, whatever its
// size.
LeituraRetorno::SqlDaLista LeituraRetorno::sqlDe(const QString& colunas, const QString& tabela, const QString& chave)
{
    const QString inicio = colunas + QStringLiteral("\n  from ") + tabela + QStringLiteral("\n where ") + chave;
    const QString fim;
    SqlDaLista c;
    c.lista = inicio + QStringLiteral(" = any (cast($1 as numeric[]))") + fim;
    c.faixa = inicio + QStringLiteral(" between cast($1 as numeric) and cast($2 as numeric)") + fim;
    c.listaUtf8 = c.lista.toUtf8();
    c.faixaUtf8 = c.faixa.toUtf8();
    return c;
}

LeituraRetorno::SqlDaLista LeituraRetorno::sqlTitulos() const
{
    return sqlDe(
        QStringLiteral("select sequencial_item_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade, null,"
                       " sequencial_pagamento, retorno is not distinct from 'O'")
            + tagPrograma(programa_),
        QStringLiteral("zorva_fin.item_pagamento_eletronico"), QStringLiteral("sequencial_item_pagamento"));
}

LeituraRetorno::SqlDaLista LeituraRetorno::sqlTransferencias() const
{
    return sqlDe(QStringLiteral("select id_item_pagamento_transf, id_item_pagamento_transf, 0, valor,"
                                " sequencial_pagamento, retorno is not distinct from 'O'")
                          + tagPrograma(programa_),
                      QStringLiteral("zorva_fin.item_pagamento_transferencia"),
                      QStringLiteral("id_item_pagamento_transf"));
}

void LeituraRetorno::Antecipa(int primeira, const std::function<Anuncio(const LinhaRetorno& linha)>& anuncioDaLinha)
{
    // The lines seen here move the bytes the line read last was a view of.
    atual_ = LinhaRetorno();
    for (int i = primeira; i < NumeroLinhas(); ++i) {
        const Anuncio a = anuncioDaLinha(linhaDoArquivo(i));
        if (a.consulta == Consulta::Nenhuma)
            continue;
        Antecipados& de = a.consulta == Consulta::Titulo ? titulos_ : transferencias_;
        if (de.ordem.empty()) {
            // Most lines are details of one kind.
            const size_t linhas = size_t(NumeroLinhas() - i);
            de.buscas.reserve(linhas);
            de.indice.Reserva(linhas);
            de.ordem.reserve(linhas);
            de.pedidosBuscas.reserve(linhas);
        }
        if (const std::optional<int> onde = anuncia(de, a.numero))
            de.ordem.push_back(*onde);
        if (a.tambemTransferencia) {
            if (transferencias_.ordem.empty()) {
                const size_t linhas = size_t(NumeroLinhas() - i);
                transferencias_.buscas.reserve(linhas);
                transferencias_.indice.Reserva(linhas);
                transferencias_.ordem.reserve(linhas);
                transferencias_.pedidosBuscas.reserve(linhas);
            }
            if (const std::optional<int> onde = anuncia(transferencias_, a.numero))
                transferencias_.ordem.push_back(*onde);
        }
    }
    adianta({{&titulos_, &sqlTitulos_}, {&transferencias_, &sqlTransferencias_}});
    titulos_.indice.Libera();
    transferencias_.indice.Libera();
}

// An open item (an item already settled matches only when asked for), from
// what was fetched or, for a number not announced, by a query of its own.
std::optional<ItemEncontrado> LeituraRetorno::localiza(Antecipados& a, const SqlDaLista& sql, const QString& numero,
                                                       bool comChave, bool comLiquidado)
{
    const std::optional<ChaveItem> lida = chaveDoItem(numero);
    if (!lida) {
        // A number damaged (a blank within, a sign) matches nothing, and the
        // clerk is told, not left to think the item was settled.
        NumeroInvalido(numero);
        return std::nullopt;
    }
    const ChaveItem chave = *lida;
    // The blocks the database has answered meanwhile are taken now and then,
    // and the next one sent.
    if ((++perguntas_ & 63) == 0)
        recolheProntos();
    // The next announcement, or one of the few after it (lines that asked
    // nothing).
    int onde = -1;
    for (size_t p = a.proxima; p < std::min(a.proxima + 4, a.ordem.size()); ++p)
        if (a.buscas[size_t(a.ordem[p])].chave() == chave) {
            onde = a.ordem[p];
            a.proxima = p + 1;
            break;
        }
    if (onde < 0)
        onde = a.lugar(chave);
    if (onde >= 0 && !a.buscas[size_t(onde)].buscado())
        recolhe(a, onde);
    if (onde < 0 || !a.buscas[size_t(onde)].buscado()) {
        onde = *anuncia(a, numero);
        busca(a, sql);
    }
    const Busca& b = a.buscas[size_t(onde)];
    if (!b.achado() || (!comLiquidado && (b.estado & Busca::kLiquidado)))
        return std::nullopt;
    achadoDaLinha_ = {&a, onde, proxima_};
    ItemEncontrado r = a.achado(b);
    if (!comChave)
        r.titulo.clear();
    return r;
}

std::optional<ItemEncontrado> LeituraRetorno::ItemTitulo(const QString& numero, bool comTitulo)
{
    return localiza(titulos_, sqlTitulos_, numero, comTitulo);
}

std::optional<ItemEncontrado> LeituraRetorno::ItemTransferencia(const QString& numero, bool comChave)
{
    return localiza(transferencias_, sqlTransferencias_, numero, comChave);
}

std::optional<ItemDaLinha> LeituraRetorno::ItemSemMarca(const QString& numero, bool comChave, bool marcado,
                                                       const std::function<std::pair<Currency, Currency>()>& valores)
{
    auto daLinha = [](TipoItem tipo, const std::optional<ItemEncontrado>& item) -> std::optional<ItemDaLinha> {
        // The line of an item already settled stays out, as a marked one does.
        if (!item || item->liquidado)
            return std::nullopt;
        return ItemDaLinha{tipo, *item};
    };
    const std::optional<ItemEncontrado> titulo = localiza(titulos_, sqlTitulos_, numero, comChave, true);
    if (marcado)
        return daLinha(TipoItem::Titulo, titulo);
    const AchadoDaLinha doTitulo = achadoDaLinha_;
    const std::optional<ItemEncontrado> transferencia =
        localiza(transferencias_, sqlTransferencias_, numero, comChave, true);
    auto comoTitulo = [&] {
        achadoDaLinha_ = doTitulo;
        return daLinha(TipoItem::Titulo, titulo);
    };
    if (!transferencia)
        return comoTitulo();
    // A transfer's line carries the transfer's amount; amounts of zero (a
    // payment refused) and an amount unknown tell nothing.
    bool outroValor = false, mesmoValor = false;
    std::pair<Currency, Currency> daLinhaLida;
    if (transferencia->valor) {
        daLinhaLida = valores();
        const auto [documento, pago] = daLinhaLida;
        mesmoValor = documento == *transferencia->valor || pago == *transferencia->valor;
        outroValor = !mesmoValor && (documento != Currency() || pago != Currency());
    }
    if (!titulo)
        return outroValor ? std::nullopt : daLinha(TipoItem::Transferencia, transferencia);
    if (titulo->liquidado && transferencia->liquidado)
        return std::nullopt;
    if (outroValor)
        return comoTitulo();
    // The transfer's amount: it is the transfer's unless the title's part
    // has that amount too.
    if (mesmoValor) {
        const std::vector<Currency> daParcela = valoresDaParcela(titulo->modalidade);
        const auto [documento, pago] = daLinhaLida;
        if (!daParcela.empty()
            && std::none_of(daParcela.begin(), daParcela.end(),
                            [documento = documento, pago = pago](Currency v) { return v == documento || v == pago; }))
            return daLinha(TipoItem::Transferencia, transferencia);
    }
    return ItemDaLinha{TipoItem::Ambiguo, ItemEncontrado{}};
}

void LeituraRetorno::NaoLida(const QString& motivo) { naoLidas_.nota(proxima_, motivo); }

void LeituraRetorno::NumeroInvalido(const QString& numero)
{
    NaoLida(SemBrancos(QStringView(numero)).isEmpty()
                ? QStringLiteral("sem número do item")
                : QStringLiteral("o número do item \"%1\" não é um número").arg(SemBrancos(QStringView(numero))));
}

void LeituraRetorno::Notadas::nota(int linha, const QString& texto)
{
    if (linha == ultimaLinha)
        return;
    ultimaLinha = linha;
    ++numero;
    // The warning names the first few.
    if (primeiras.size() < 10)
        primeiras << QStringLiteral("linha %1 (%2)").arg(linha).arg(texto);
}

QString LeituraRetorno::Notadas::texto() const
{
    return primeiras.join(QStringLiteral(", "))
           + (numero > primeiras.size() ? QStringLiteral(" e mais %1").arg(numero - primeiras.size()) : QString());
}

std::vector<Currency> LeituraRetorno::valoresDaParcela(const QString& modalidade)
{
    std::vector<Currency> r;
    TDatabase* db = buscaDeBloco() ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db || !NumeroItem(modalidade))
        return r;
    TParam parcela;
    parcela.SetAsString(modalidade);
    const TPgResult res = db->Execute(QStringLiteral("select valor, valor_documento") + tagPrograma(programa_)
                                          + QStringLiteral("\n  from zorva_fin.titulo_pagar_modalidade"
                                                           "\n where id_titulo_pagar_modalidade = cast($1 as numeric)"),
                                      {&parcela});
    for (int c = 0; res.rows() > 0 && c < res.columns(); ++c)
        if (!PQgetisnull(res.get(), 0, c))
            if (const std::optional<Currency> v = Currency::parse(QString::fromUtf8(PQgetvalue(res.get(), 0, c))))
                r.push_back(*v);
    return r;
}

void LeituraRetorno::NotaAmbigua(const QString& numero)
{
    ++numeroAmbiguas_;
    // The warning names the first few; the rows show them all.
    if (ambiguas_.size() < 10)
        ambiguas_ << QStringLiteral("linha %1 (número %2)").arg(proxima_).arg(numero);
}

namespace {

// A code or number as digits without leading zeros ("001" and 1 are one bank);
// "0" when it has no digit but zeros.
QString semZeros(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    qsizetype i = 0;
    while (i < d.size() && d[i] == u'0')
        ++i;
    return i == d.size() ? QStringLiteral("0") : d.mid(i);
}

}  // namespace

void LeituraRetorno::leOrigem()
{
    const LinhaRetorno primeira = linhaDoArquivo(0);
    const bool cabecalho = leiaute_.cabecalhoCnab240 && Copia(primeira, 8, 8) == u"0";
    // A line settles only an item of a batch sent through the file's bank.
    if (*leiaute_.banco)
        bancoDoArquivo_ = semZeros(QString::fromLatin1(leiaute_.banco));
    else if (cabecalho && !Campo(primeira, 1, 3).isEmpty())
        bancoDoArquivo_ = semZeros(Campo(primeira, 1, 3));
    // Blank columns name no account.
    if (cabecalho && leiaute_.contaPagadora != FormatoArquivo::Conta::NaoNomeia
        && !(Campo(primeira, 53, 57).isEmpty() && Campo(primeira, 59, 70).isEmpty()))
        contaDoArquivo_ = std::pair{semZeros(Campo(primeira, 53, 57)), semZeros(Campo(primeira, 59, 70))};
}

// The batches met so far are judged together, in one query.
void LeituraRetorno::julgaLotes(qint64 lote)
{
    QStringList novos;
    QSet<qint64> pedidos;
    auto pede = [&](qint64 l) {
        if (l != 0 && !vereditos_.contains(l) && !pedidos.contains(l)) {
            pedidos.insert(l);
            novos << QString::number(l);
        }
    };
    pede(lote);
    for (Antecipados* a : {&titulos_, &transferencias_}) {
        for (qint64 l : a->lotes)
            pede(l);
        a->lotes.clear();
    }
    const QString sql = QStringLiteral("select sequencial_pagamento, codigo_banco, codigo_agencia, numero_conta,"
                                       " numero_conta_hsbc, enviado, arquivo_interrompido")
                        + tagPrograma(programa_)
                        + QStringLiteral("\n  from zorva_fin.v_lote_retorno"
                                         "\n where sequencial_pagamento = any (cast($1 as numeric[]))");
    std::vector<std::vector<Variant>> linhas;
    if (const BuscaDeBloco& emMemoria = buscaDeBloco()) {
        const LinhasAchadas achadas = emMemoria(sql, novos);
        const size_t colunas = size_t(std::max(achadas.colunas, 1));
        for (size_t i = 0; i + colunas <= achadas.valores.size(); i += colunas)
            linhas.emplace_back(achadas.valores.begin() + qsizetype(i), achadas.valores.begin() + qsizetype(i + colunas));
    } else {
        TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
        if (!db)
            throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
        TParam lotes;
        lotes.SetAsString(u'{' + novos.join(u',') + u'}');
        const TPgResult r = db->Execute(sql, {&lotes});
        for (int i = 0; i < r.rows(); ++i) {
            std::vector<Variant> l;
            for (int c = 0; c < r.columns(); ++c)
                l.push_back(PQgetisnull(r.get(), i, c) ? Variant()
                                                        : Variant(QString::fromUtf8(PQgetvalue(r.get(), i, c))));
            linhas.push_back(std::move(l));
        }
    }
    for (const std::vector<Variant>& l : linhas) {
        if (l.size() < 7)
            continue;
        const qint64 numero = inteiroExato(QStringView(textoChave(l[0]))).value_or(0);
        const QString n = QString::number(numero);
        const QString banco = semZeros(VarToStr(l[1]));
        const QString agencia = semZeros(VarToStr(l[2]));
        const QString conta = semZeros(VarToStr(leiaute_.contaPagadora == FormatoArquivo::Conta::Cnab240Hsbc ? l[4] : l[3]));
        const QString enviado = VarToStr(l[5]);
        Veredito v;
        if (bancoDoArquivo_.isEmpty())
            v.recusa = QStringLiteral("o arquivo não traz, no cabeçalho, o banco que o enviou");
        else if (VarIsNull(l[1]) || banco != bancoDoArquivo_)
            v.recusa = QStringLiteral("o pagamento %1 é de outro banco (%2), não do banco %3 deste arquivo")
                           .arg(n, VarIsNull(l[1]) ? QStringLiteral("sem banco") : banco, bancoDoArquivo_);
        else if (contaDoArquivo_ && (agencia != contaDoArquivo_->first || conta != contaDoArquivo_->second))
            v.recusa = QStringLiteral("o pagamento %1 foi enviado de outra conta (agência %2, conta %3), não da "
                                      "agência %4, conta %5 deste arquivo")
                           .arg(n, agencia, conta, contaDoArquivo_->first, contaDoArquivo_->second);
        else if (enviado != u"t" && enviado != u"1" && enviado != u"true") {
            if (VarIsNull(l[6]))
                v.recusa = QStringLiteral("o pagamento %1 não está registrado como enviado ao banco").arg(n);
            else
                v.interrompido = VarToStr(l[6]);
        }
        vereditos_.insert(numero, v);
    }
    // A batch the database does not have.
    for (qint64 l : pedidos)
        if (!vereditos_.contains(l))
            vereditos_.insert(l, {QStringLiteral("o pagamento %1 não está registrado como enviado ao banco").arg(l), {}});
}

bool LeituraRetorno::Identifica(const ItemEncontrado& item, const QString& numero)
{
    QString recusa;
    if (item.lote == 0) {
        recusa = QStringLiteral("o item não está em nenhum pagamento enviado ao banco");
    } else {
        if (!vereditos_.contains(item.lote))
            julgaLotes(item.lote);
        Veredito& v = vereditos_[item.lote];
        recusa = v.recusa;
        if (recusa.isEmpty() && !v.interrompido.isEmpty()) {
            interrompidos_ << QStringLiteral("do pagamento %1 (arquivo %2)").arg(item.lote).arg(v.interrompido);
            v.interrompido.clear();  // said once
        }
    }
    if (recusa.isEmpty())
        return true;
    Escreve(SITUACAO, QString::fromUtf8(kSituacaoAmbigua));
    ++numeroNaoIdentificadas_;
    // The warning names the first lines; the rows show them all.
    if (naoIdentificadas_.size() < 20)
        naoIdentificadas_ << QStringLiteral("linha %1 (item %2): %3").arg(proxima_).arg(numero, recusa);
    return false;
}

std::optional<QString> LeituraRetorno::ModalidadeRastreamento(const QString& codigo)
{
    if (!qRastreamento_) {
        qRastreamento_ = std::make_unique<TQuery>();
        qRastreamento_->SetDatabaseName(QStringLiteral("Data_Base"));
        // A payment part already settled stays out, as the item lookups keep
        // settled items out: reading the file again must not bring it back.
        qRastreamento_->SQL().SetLines({
            QStringLiteral("select row_number() over () as rownum, m.id_titulo_pagar_modalidade")
                + tagPrograma(programa_),
            QStringLiteral("  from zorva_fin.titulo_pagar_modalidade m"),
            QStringLiteral(" where m.codigo_rastreamento = :codigo_rastreamento"),
            QStringLiteral("   and not exists (select 1 from zorva_fin.item_pagamento_eletronico i"),
            QStringLiteral("                    where i.id_titulo_pagar_modalidade = m.id_titulo_pagar_modalidade"),
            QStringLiteral("                      and i.retorno = 'O')"),
        });
    }
    TQuery& q = *qRastreamento_;
    q.Close();
    q.ParamByName(QStringLiteral("codigo_rastreamento")).SetAsString(codigo);
    q.Open();
    std::optional<QString> r;
    if (!q.IsEmpty())
        r = textoChave(q.FieldByName(QStringLiteral("id_titulo_pagar_modalidade"))->Value());
    q.Close();
    return r;
}

// ------------------------------------------------------------ the grid row

// The row is filled apart and appended whole by Grava, each value taking
// its column's rules as it is written (the values as the fields' SetAsString,
// SetAsInteger, SetAsCurrency and SetValue give them).
void LeituraRetorno::NovaLinha(qint64 id)
{
    registro_.Begin();
    registro_.SetInteger(ID, id);
}

void LeituraRetorno::Escreve(Coluna c, const QString& texto)
{
    registro_.SetText(c, texto);
}
void LeituraRetorno::Escreve(Coluna c, Currency valor) { registro_.SetCurrency(c, valor); }
void LeituraRetorno::Escreve(Coluna c, const QDate& data) { registro_.SetDate(c, data); }
void LeituraRetorno::Escreve(Coluna c, QLatin1StringView campo)
{
    TField* f = campos_[c];
    if (campo.isEmpty()) {
        Escreve(c, QString());
        return;
    }
    try {
        escreve(c, f, campo);
    } catch (const EConvertError& e) {
        // A number column given what is not a number.
        throw ECampoInvalido(e.Message(), "um número (só algarismos)", campo);
    }
}

void LeituraRetorno::escreve(Coluna c, TField* f, QLatin1StringView campo)
{
    // Digits as the number column would convert them (up to 18 fit).
    if (f->DataType() == TFieldType::LargeInt) {
        if (const std::optional<qint64> n = digitos(campo, 18)) {
            registro_.SetInteger(c, *n);
            return;
        }
    }
    Ultimo& u = ultimos_[c];
    // Cut to the column here, so the grid keeps this text and not a copy.
    auto texto = [&] {
        const bool corta = f->DataType() == TFieldType::String && f->Size() > 0 && campo.size() > f->Size();
        return Texto(corta ? campo.first(f->Size()) : campo);
    };
    if (campo.size() <= 3) {
        quint32 chave = quint32(campo.size()) << 24;
        for (qsizetype i = 0; i < campo.size(); ++i)
            chave |= quint32(uchar(campo[i].toLatin1())) << (8 * i);
        for (const Ultimo::Curto& k : u.curtos)
            if (k.chave == chave) {
                Escreve(c, k.texto);
                return;
            }
        const QString novo = texto();
        if (u.curtos.size() < 16)
            u.curtos.push_back({chave, novo});
        Escreve(c, novo);
        return;
    }
    if (u.texto.isNull() || u.bytes.Vista() != campo) {
        u.bytes = campo;
        u.texto = texto();
    }
    Escreve(c, u.texto);
}

void LeituraRetorno::Escreve(Coluna c, const LinhaRetorno& linha, Faixa f)
{
    if (f.inicio == kVazio.inicio)
        Escreve(c, QString());
    else if (f.inicio > 0)
        Escreve(c, Fatia(linha, f));
}

void LeituraRetorno::EscreveConta(const LinhaRetorno& linha, Faixa banco, Faixa agencia, Faixa digitoAgencia, Faixa conta,
                                  Faixa digitoConta)
{
    Escreve(BANCO, linha, banco);
    Escreve(AGENCIA, linha, agencia);
    Escreve(DIGITO_AGENCIA, linha, digitoAgencia);
    Escreve(CONTA_CORRENTE, linha, conta);
    Escreve(DIGITO_CONTA_CORRENTE, linha, digitoConta);
}

void LeituraRetorno::Limpa(Coluna c) { registro_.SetValue(c, Variant()); }
QString LeituraRetorno::Le(Coluna c) const
{
    if (!registro_.HeldApart())
        return campos_[c]->AsString();
    // The text AsString would give of the value (a text column's text as held).
    const Variant& v = registro_.Value(c);
    if (IsTextType(campos_[c]->DataType()) && v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    return campos_[c]->TextOf(v);
}

const std::optional<QDate>& LeituraRetorno::dataDaColuna(Coluna c, QLatin1StringView texto, FormatoData formato)
{
    // The lines of a file carry a few dates over and over.
    UltimaData& u = ultimasDatas_[c == DATA_VENCIMENTO ? 0 : 1];
    if (!u.lida || u.formato != formato || u.texto.Vista() != texto) {
        u.data = LeData(texto, formato);
        u.texto = texto;
        u.formato = formato;
        u.lida = true;
    }
    return u.data;
}

void LeituraRetorno::Vencimento(QLatin1StringView texto, FormatoData formato)
{
    if (SoZeros(texto))
        return;
    if (const auto& d = dataDaColuna(DATA_VENCIMENTO, texto, formato))
        Escreve(DATA_VENCIMENTO, *d);
}

void LeituraRetorno::Pagamento(QLatin1StringView texto, FormatoData formato)
{
    const auto& d = dataDaColuna(DATA_PAGAMENTO, texto, formato);
    if (!d) {
        // By FormatoData.
        static const char* const kData[] = {
            "uma data (dia, mês e ano: DDMMAAAA)", "uma data (ano, mês e dia: AAAAMMDD)",
            "uma data (dia, mês e ano: DDMMAA)",   "uma data (ano, mês e dia: AAMMDD)",
            "uma data (dia, mês e ano: DDMMAA)",
        };
        throw ECampoInvalido(QStringLiteral("'%1' não é uma data válida").arg(Texto(texto)), kData[int(formato)],
                             texto);
    }
    Escreve(DATA_PAGAMENTO, *d);
}

bool LeituraRetorno::AlgumaOcorrencia(std::initializer_list<const char*> codigos) const
{
    for (int c = IR1; c <= IR5; ++c) {
        const QString ocorrencia = Le(Coluna(c));
        for (const char* codigo : codigos)
            if (ocorrencia == QLatin1String(codigo))
                return true;
    }
    return false;
}

void LeituraRetorno::Aceita(QLatin1StringView dataPagamento, FormatoData formato)
{
    Escreve(SITUACAO, QStringLiteral("OK"));
    Pagamento(dataPagamento, formato);
}

void LeituraRetorno::Rejeita()
{
    Escreve(SITUACAO, QStringLiteral("REJEITADO"));
    Limpa(DATA_PAGAMENTO);
}

void LeituraRetorno::ResumoConta()
{
    resume(resumoConta_, {BANCO, AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE}, u"/-/-");
}

void LeituraRetorno::ResumoNome() { resume(resumoNome_, {BANCO, FORNECEDOR}, u"/"); }

namespace {
// Whether two values of a column give the same text: texts and whole numbers
// by their value, Null with Null; any other kind is taken as changed.
bool mesmoValor(const Variant& a, const Variant& b)
{
    const int tipo = VarTypeId(a);
    if (tipo != VarTypeId(b))
        return false;
    switch (tipo) {
    case QMetaType::UnknownType: return true;
    case QMetaType::QString:
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
    default: return false;
    }
}
}  // namespace

void LeituraRetorno::resume(Resumo& r, std::initializer_list<Coluna> colunas, std::u16string_view separadores)
{
    // Rows of one account or supplier keep one text, joined again only when
    // one of its parts changed.
    bool mesmo = r.partes.size() == colunas.size();
    size_t i = 0;
    for (auto c = colunas.begin(); mesmo && c != colunas.end(); ++c, ++i)
        mesmo = mesmoValor(r.partes[i], registro_.Value(*c));
    if (!mesmo) {
        r.partes.clear();
        // Joined in place, then made a text once.
        QVarLengthArray<char16_t, 128> texto;
        auto junta = [&](const char16_t* d, qsizetype n) { texto.append(d, n); };
        size_t j = 0;
        for (Coluna c : colunas) {
            const Variant& v = registro_.Value(c);
            r.partes.push_back(v);
            if (j++ > 0)
                texto.append(separadores[j - 2]);
            // Each part as Le gives it: a text as held, a whole number's
            // digits, anything else through the field.
            const int tipo = VarTypeId(v);
            if (registro_.HeldApart() && tipo == QMetaType::QString && IsTextType(campos_[c]->DataType())) {
                const QString& t = *static_cast<const QString*>(v.constData());
                junta(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
            } else if (registro_.HeldApart() && tipo == QMetaType::LongLong
                       && campos_[c]->DataType() == TFieldType::LargeInt) {
                char16_t digitos[21];
                const qlonglong n = *static_cast<const qlonglong*>(v.constData());
                quint64 m = n < 0 ? 0 - quint64(n) : quint64(n);
                int k = 21;
                do {
                    digitos[--k] = char16_t(u'0' + m % 10);
                    m /= 10;
                } while (m != 0);
                if (n < 0)
                    digitos[--k] = u'-';
                junta(digitos + k, 21 - k);
            } else {
                const QString t = Le(c);
                junta(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
            }
        }
        r.texto = QString(reinterpret_cast<const QChar*>(texto.constData()), texto.size());
    }
    Escreve(CAMPO_TOTAL, r.texto);
}

void LeituraRetorno::Grava()
{
    // A second row of one item: the bank sent its line twice.
    if (achadoDaLinha_.linha == proxima_) {
        Busca& b = achadoDaLinha_.de->buscas[size_t(achadoDaLinha_.lugar)];
        if (b.estado & Busca::kMostrado)
            repetidas_.nota(proxima_, QStringLiteral("item %1").arg(Le(NUMERO_PAGAMENTO)));
        b.estado |= Busca::kMostrado;
        achadoDaLinha_.linha = -1;
    }
    registro_.Post();
    ++linhasGravadas_;
}

void LeituraRetorno::Modo(int modo) { form_.ModoRetorno = modo; }

void LeituraRetorno::Legenda(const char* legenda) { form_.Label8->setText(QString::fromUtf8(legenda)); }

void LeituraRetorno::Termina(bool habilitaProcessa)
{
    // Blocks no line asked for (the transfers of a file that marks them) are
    // not waited for with the session busy while the reader speaks.
    descartaAdiantados();
    form_.Q_Retorno->First();
    // Rows this file may not settle leave nothing to process.
    form_.b_processa->setEnabled(habilitaProcessa && linhasGravadas_ > numeroNaoIdentificadas_);
    if (linhasGravadas_ == 0)
        MessageDlg(QStringLiteral("Nenhuma linha deste arquivo é de um pagamento em aberto: os pagamentos dele "
                                  "já foram baixados, ou o arquivo não é um retorno deste banco. "
                                  "Não há nada a processar."),
                   TMsgDlgType::Information, mbOK);
    if (!ambiguas_.isEmpty())
        MessageDlg(QStringLiteral("Atenção! O arquivo foi gravado sem a marca que distingue uma transferência "
                                  "de um título, e o número de cada linha abaixo é ao mesmo tempo de um título "
                                  "e de uma transferência em aberto, sem que o valor da linha os distinga: %1. "
                                  "Essas linhas aparecem como \"%2\" e não serão baixadas; confira-as com o "
                                  "banco e baixe o item certo à mão.")
                       .arg(ambiguas_.join(QStringLiteral(", "))
                                + (numeroAmbiguas_ > ambiguas_.size()
                                       ? QStringLiteral(" e mais %1").arg(numeroAmbiguas_ - ambiguas_.size())
                                       : QString()),
                            QString::fromUtf8(kSituacaoAmbigua)),
                   TMsgDlgType::Warning, mbOK);
    if (textoDepoisDoTrailer_ > 0)
        naoLidas_.nota(textoDepoisDoTrailer_, QStringLiteral("e as seguintes: vêm depois do trailer do arquivo, "
                                                             "que encerra os registros"));
    if (repetidas_.numero > 0)
        MessageDlg(QStringLiteral("Atenção! Cada linha abaixo repete o item de uma linha anterior do arquivo e "
                                  "aparece de novo na grade: %1. Confira com o banco se o arquivo veio com "
                                  "linhas repetidas.")
                       .arg(repetidas_.texto()),
                   TMsgDlgType::Warning, mbOK);
    if (naoLidas_.numero > 0)
        MessageDlg(QStringLiteral("Atenção! As linhas abaixo não foram lidas como pagamentos e não aparecem na "
                                  "grade: %1. Confira-as com o banco; um pagamento delas não será baixado.")
                       .arg(naoLidas_.texto()),
                   TMsgDlgType::Warning, mbOK);
    if (!naoIdentificadas_.isEmpty())
        MessageDlg(QStringLiteral("Atenção! Cada linha abaixo traz o número de um item que este arquivo não pode "
                                  "baixar: %1. Essas linhas aparecem como \"%2\" e não serão baixadas. Confira "
                                  "com o banco de onde veio o arquivo (o ambiente de testes do banco, outra "
                                  "empresa ou outra conta) antes de baixar qualquer item à mão.")
                       .arg(naoIdentificadas_.join(QStringLiteral("; "))
                                + (numeroNaoIdentificadas_ > naoIdentificadas_.size()
                                       ? QStringLiteral("; e mais %1 linha(s)")
                                             .arg(numeroNaoIdentificadas_ - naoIdentificadas_.size())
                                       : QString()),
                            QString::fromUtf8(kSituacaoAmbigua)),
                   TMsgDlgType::Warning, mbOK);
    if (!interrompidos_.isEmpty())
        MessageDlg(QStringLiteral("Atenção! O envio %1 foi interrompido depois de gravado o arquivo, e o "
                                  "pagamento não está registrado como enviado. O banco recebeu o arquivo: os itens "
                                  "que este retorno confirma serão baixados. Não envie esse pagamento de novo.")
                       .arg(interrompidos_.join(QStringLiteral(", "))),
                   TMsgDlgType::Warning, mbOK);
}

}  // namespace retorno
