#include "returns/LeitorRetorno.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Cp1252.h"
#include "platform/app/Digitos.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "returns/busca/Chaves.h"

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

std::optional<QString> NumeroItem(const QString& texto)
{
    const std::optional<QStringView> t = DigitosDoItem(texto);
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
    : form_(form), programa_(programa), leiaute_(leiaute), busca_(tagPrograma(programa), [this] { falhaDaLeitura(); }),
      registro_(*form.Q_Retorno)
{
}

LeituraRetorno::~LeituraRetorno()
{
    // A lookup sent ahead is read before the session is anyone else's.
    busca_.Descarta();
    TDataSet* q = form_.Q_Retorno;
    if (q->State() == TDataSetState::Insert || q->State() == TDataSetState::Edit)
        q->Cancel();
    if (controlesDesligados_)
        q->EnableControls();
}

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
            linhas_.Corta(size_t(ultimaComTexto_ + 1));
            vazio = vazio || linhas_.Vazia();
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
    bool fimDasLinhas = false;
    trailerVisto_ = false;
    // The line list grows once, if at all.
    linhas_.Reserva(arquivo_->size(), leiaute_.largura);
    auto linha = [&](qsizetype tamanho) {
        const int i = int(linhas_.Tamanho());
        const char* p = buf.constData() + inicio;
        linhas_.Nota(base + inicio, int(tamanho), p);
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
        const bool ehTrailer = i > 0 && trailer > 0 && tamanho >= trailer && p[trailer - 1] == '9';
        if (ehTrailer)
            trailerVisto_ = true;
        depoisDoTrailer = ehTrailer && !leiaute_.registrosDepoisDoTrailer;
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
        if (!falha.isEmpty() && leiaute_.registrosDepoisDoTrailer && trailerVisto_ && !ehTrailer
            && ultimaComTexto_ == i) {
            // After the trailer a line of text that is no record of the
            // layout is no fault of the file: it and what follows are
            // named, not read. (Padding without text is as elsewhere.)
            falha.clear();
            falhaDeControle_ = false;
            linhas_.TiraUltima();
            textoDepoisDoTrailer_ = i + 1;
            fimDasLinhas = true;
            return;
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
            // The old end mark ends the text only after the last record (or
            // after the trailer, whatever follows it): a record after it
            // means the file was damaged, and reading up to it would drop
            // the records after it without a word.
            if (depoisDoTrailer || !falha.isEmpty())
                return;
            // Where records may follow the trailer, what follows the mark
            // there is named as after the trailer, as any line there that is
            // no record.
            const bool aposTrailer = leiaute_.registrosDepoisDoTrailer && trailerVisto_;
            const int linhaDaMarca = int(linhas_.Tamanho()) + (corte > inicio ? 0 : 1);
            const qsizetype colunaDaMarca = corte - inicio + 1;
            for (qsizetype de = corte + 1;; ++de) {
                if (de >= cheio) {
                    if (fimDoArquivo)
                        return;
                    inicio = cheio;
                    enche();
                    de = 0;
                    if (cheio == 0)
                        return;
                }
                const auto c = static_cast<unsigned char>(buf[de]);
                if (c > 0x20 && c != 0x1A && aposTrailer) {
                    textoDepoisDoTrailer_ = linhaDaMarca + (corte > inicio ? 1 : 0);
                    return;
                }
                if (c > 0x20 && c != 0x1A) {
                    falha = QStringLiteral("Atenção! A linha %1 do arquivo de retorno tem, na coluna %2, o "
                                           "caractere de fim de arquivo (Ctrl+Z, código 26), e há registros depois "
                                           "dele: o arquivo foi danificado. Peça o arquivo ao banco de novo. Nada "
                                           "foi lido do arquivo.")
                                .arg(linhaDaMarca)
                                .arg(colunaDaMarca);
                    falhaNaLinha_ = linhaDaMarca - 1;
                    return;
                }
            }
        }
        if (fim >= cheio)
            break;
        linha(fim - inicio);
        if (fimDasLinhas)
            return;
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
                        textoDepoisDoTrailer_ = int(linhas_.Tamanho()) + 1;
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
    // A header of the exact width of the layouts of 400 or 500 columns, that
    // names no bank: the file is of that layout, not one of this layout cut
    // or damaged.
    if (Trecho(primeira, 1, 1) == u"0" && primeira.size() != leiaute_.largura) {
        struct Largura {
            int colunas;
            const char* leiaute;
        };
        for (const Largura& l : {Largura{400, "Safra"}, Largura{500, "Bradesco (PAG-FOR) ou Unibanco"}})
            if (primeira.size() == l.colunas)
                outroArquivo(QStringLiteral("um arquivo de outro leiaute, de %1 colunas (%2), não dos %3 do "
                                            "leiaute deste banco")
                                 .arg(l.colunas)
                                 .arg(QString::fromUtf8(l.leiaute))
                                 .arg(leiaute_.largura));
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

void LeituraRetorno::recusa(const QString& mensagem)
{
    // The rows of the file read before are not this file's: they go, and
    // the button with them, before the clerk is told.
    esvaziaGrade();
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
    const std::optional<QLatin1StringView> bytes = linhas_.Le(*arquivo_, i);
    if (!bytes)
        arquivoMudou(i);
    return LinhaRetorno(*bytes);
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

void LeituraRetorno::falhaDaLeitura()
{
    TDataSet* q = form_.Q_Retorno;
    if (registro_.HeldApart() || q->State() == TDataSetState::Insert)
        registro_.Cancel();
    if (q->State() == TDataSetState::Insert || q->State() == TDataSetState::Edit)
        q->Cancel();
    esvaziaGrade();
}

void LeituraRetorno::Antecipa(int primeira, const std::function<Anuncio(const LinhaRetorno& linha)>& anuncioDaLinha)
{
    // The lines seen here move the bytes the line read last was a view of.
    atual_ = LinhaRetorno();
    for (int i = primeira; i < NumeroLinhas(); ++i) {
        const Anuncio a = anuncioDaLinha(linhaDoArquivo(i));
        if (a.consulta == Consulta::Nenhuma)
            continue;
        const size_t linhas = size_t(NumeroLinhas() - i);
        busca_.Anuncia(a.consulta == Consulta::Titulo ? BuscaDeItens::Lista::Titulos
                                                      : BuscaDeItens::Lista::Transferencias,
                       a.numero, linhas);
        if (a.tambemTransferencia)
            busca_.Anuncia(BuscaDeItens::Lista::Transferencias, a.numero, linhas);
    }
    busca_.Adianta();
}

// An open item (an item already settled matches only when asked for),
// as the lookups give it.
std::optional<ItemEncontrado> LeituraRetorno::localiza(BuscaDeItens::Lista lista, const QString& numero,
                                                       bool comChave, bool comLiquidado)
{
    BuscaDeItens::Resposta r = busca_.Procura(lista, numero, comLiquidado);
    if (r.invalido) {
        // A number damaged (a blank within, a sign) matches nothing, and the
        // clerk is told, not left to think the item was settled.
        NumeroInvalido(numero);
        return std::nullopt;
    }
    if (!r.item)
        return std::nullopt;
    achadoDaLinha_ = {r.lugar, proxima_};
    if (!comChave)
        r.item->titulo.clear();
    return std::move(r.item);
}

std::optional<ItemEncontrado> LeituraRetorno::ItemTitulo(const QString& numero, bool comTitulo)
{
    return localiza(BuscaDeItens::Lista::Titulos, numero, comTitulo);
}

std::optional<ItemEncontrado> LeituraRetorno::ItemTransferencia(const QString& numero, bool comChave)
{
    return localiza(BuscaDeItens::Lista::Transferencias, numero, comChave);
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
    const std::optional<ItemEncontrado> titulo = localiza(BuscaDeItens::Lista::Titulos, numero, comChave, true);
    if (marcado)
        return daLinha(TipoItem::Titulo, titulo);
    const AchadoDaLinha doTitulo = achadoDaLinha_;
    const std::optional<ItemEncontrado> transferencia =
        localiza(BuscaDeItens::Lista::Transferencias, numero, comChave, true);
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
    TDatabase* db = BuscaDeBlocoDefinida() ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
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
// A company's identification as the file and the account compare: digits
// without leading zeros, any other text as it stands.
QString identificacaoEmpresa(const QString& texto)
{
    const QString t = texto.trimmed();
    return !t.isEmpty() && SoDigitos(t) ? semZerosEsquerda(t) : t;
}
}  // namespace

void LeituraRetorno::leOrigem()
{
    const LinhaRetorno primeira = linhaDoArquivo(0);
    const bool cabecalho = leiaute_.cabecalhoCnab240 && Copia(primeira, 8, 8) == u"0";
    // A line settles only an item of a batch sent through the file's bank.
    // Codes and numbers compare as digits without leading zeros ("001" and 1
    // are one bank).
    if (*leiaute_.banco)
        bancoDoArquivo_ = SomenteNumerosValor(QString::fromLatin1(leiaute_.banco));
    else if (cabecalho && !Campo(primeira, 1, 3).isEmpty())
        bancoDoArquivo_ = SomenteNumerosValor(Campo(primeira, 1, 3));
    // Blank columns name no account.
    if (cabecalho && leiaute_.contaPagadora != FormatoArquivo::Conta::NaoNomeia
        && !(Campo(primeira, 53, 57).isEmpty() && Campo(primeira, 59, 70).isEmpty())) {
        contaDoArquivo_ = std::pair{SomenteNumerosValor(Campo(primeira, 53, 57)), SomenteNumerosValor(Campo(primeira, 59, 70))};
        agenciaEmBranco_ = Campo(primeira, 53, 57).isEmpty();
        digitoEmBranco_ = Campo(primeira, 71, 71).isEmpty();
    }
    if (leiaute_.empresa.inicio > 0) {
        const QString empresa = Campo(primeira, leiaute_.empresa);
        if (!empresa.isEmpty() && !SoZeros(empresa))
            empresaDoArquivo_ = identificacaoEmpresa(empresa);
    }
}

int LeituraRetorno::contasComONumero(const QString& empresa, const QString& agencia, const QString& conta)
{
    TDatabase* db = BuscaDeBlocoDefinida() ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db || empresa.isEmpty())
        return 0;
    TParam pEmpresa, pBanco, pAgencia, pConta;
    pEmpresa.SetAsString(empresa);
    pBanco.SetAsString(bancoDoArquivo_);
    if (!agencia.isEmpty())
        pAgencia.SetAsString(agencia);
    pConta.SetAsString(conta);
    // Numbers compare as their digits without leading zeros, as the file's.
    const QString numero = leiaute_.contaPagadora == FormatoArquivo::Conta::Cnab240Hsbc
                               ? QStringLiteral("cc.numero_conta_hsbc")
                               : QStringLiteral("cc.numero_conta");
    const TPgResult r = db->Execute(
        QStringLiteral("select count(*)") + tagPrograma(programa_)
            + QStringLiteral("\n  from zorva_fin.conta_corrente cc"
                             "\n  join zorva_fin.agencia a on a.sequencial_agencia = cc.sequencial_agencia"
                             "\n where cc.codigo_empresa = cast($1 as numeric)"
                             "\n   and a.codigo_banco = cast($2 as numeric)"
                             "\n   and ($3::text is null or coalesce(nullif(ltrim(regexp_replace(a.codigo_agencia,"
                             " '[^0-9]', '', 'g'), '0'), ''), '0') = $3::text)"
                             "\n   and coalesce(nullif(ltrim(regexp_replace(")
            + numero + QStringLiteral(", '[^0-9]', '', 'g'), '0'), ''), '0') = $4::text"),
        {&pEmpresa, &pBanco, &pAgencia, &pConta});
    return r.rows() > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)).toInt() : 0;
}

bool LeituraRetorno::outraFormaDaConta(const std::vector<Variant>& lote, const QString& n, const QString& agencia,
                                       const QString& conta)
{
    const bool hsbc = leiaute_.contaPagadora == FormatoArquivo::Conta::Cnab240Hsbc;
    auto coluna = [&](size_t i) { return i < lote.size() ? VarToStr(lote[i]).trimmed() : QString(); };
    const QString digito = coluna(hsbc ? 9 : 8);
    const QString empresa = coluna(10);
    const auto& [agenciaDoArquivo, contaDoArquivo] = *contaDoArquivo_;
    QString forma;
    if (agenciaEmBranco_) {
        // The agency left blank: the number is the company's account at the
        // bank only when no other of its accounts there has it.
        if (conta == contaDoArquivo && contasComONumero(empresa, QString(), conta) == 1)
            forma = QStringLiteral("a agência está em branco e a conta %1 foi lida como a da agência %2, a única "
                                   "conta da empresa neste banco com esse número (pagamento %3)")
                        .arg(conta, agencia, n);
    } else if (digitoEmBranco_ && agencia == agenciaDoArquivo && digito.size() == 1 && SoDigitos(digito)
               && conta + digito == contaDoArquivo && contasComONumero(empresa, agencia, contaDoArquivo) == 0) {
        // The check digit written inside the account's columns, column 71
        // left blank, and no account of that number at the agency.
        forma = QStringLiteral("a conta %1 das colunas 59 a 70, com a coluna 71 em branco, foi lida como a conta %2 "
                               "com o dígito %3, da agência %4 (pagamento %5)")
                    .arg(contaDoArquivo, conta, digito, agencia, n);
    }
    if (forma.isEmpty())
        return false;
    formasDaConta_ << forma;
    return true;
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
    for (qint64 l : busca_.Lotes())
        pede(l);
    const QString sql = QStringLiteral("select sequencial_pagamento, codigo_banco, codigo_agencia, numero_conta,"
                                       " numero_conta_hsbc, enviado, arquivo_interrompido, identificacao_empresa,"
                                       " digito_conta, digito_conta_hsbc, codigo_empresa")
                        + tagPrograma(programa_)
                        + QStringLiteral("\n  from zorva_fin.v_lote_retorno"
                                         "\n where sequencial_pagamento = any (cast($1 as numeric[]))");
    std::vector<std::vector<Variant>> linhas;
    if (const BuscaDeBloco& emMemoria = BuscaDeBlocoDefinida()) {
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
        const qint64 numero = InteiroExato(QStringView(TextoDaChave(l[0]))).value_or(0);
        const QString n = QString::number(numero);
        const QString banco = SomenteNumerosValor(VarToStr(l[1]));
        const QString agencia = SomenteNumerosValor(VarToStr(l[2]));
        const QString conta = SomenteNumerosValor(VarToStr(leiaute_.contaPagadora == FormatoArquivo::Conta::Cnab240Hsbc ? l[4] : l[3]));
        const QString enviado = VarToStr(l[5]);
        Veredito v;
        if (bancoDoArquivo_.isEmpty())
            v.recusa = QStringLiteral("o arquivo não traz, no cabeçalho, o banco que o enviou");
        else if (VarIsNull(l[1]) || banco != bancoDoArquivo_)
            v.recusa = QStringLiteral("o pagamento %1 é de outro banco (%2), não do banco %3 deste arquivo")
                           .arg(n, VarIsNull(l[1]) ? QStringLiteral("sem banco") : banco, bancoDoArquivo_);
        else if (contaDoArquivo_ && (agencia != contaDoArquivo_->first || conta != contaDoArquivo_->second)
                 && !outraFormaDaConta(l, n, agencia, conta))
            v.recusa = QStringLiteral("o pagamento %1 foi enviado de outra conta (agência %2, conta %3), não da "
                                      "agência %4, conta %5 deste arquivo")
                           .arg(n, agencia, conta, contaDoArquivo_->first, contaDoArquivo_->second);
        else if (empresaDoArquivo_
                 && identificacaoEmpresa(l.size() > 7 ? VarToStr(l[7]) : QString()) != *empresaDoArquivo_) {
            const QString daConta = identificacaoEmpresa(l.size() > 7 ? VarToStr(l[7]) : QString());
            v.recusa = QStringLiteral("o pagamento %1 foi enviado com a identificação da empresa %2 no banco, não "
                                      "com a %3 deste arquivo (o arquivo é de outro contrato)")
                           .arg(n, daConta.isEmpty() ? QStringLiteral("em branco") : daConta, *empresaDoArquivo_);
        } else if (!VerdadeiroDoBanco(enviado)) {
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
        r = TextoDaChave(q.FieldByName(QStringLiteral("id_titulo_pagar_modalidade"))->Value());
    q.Close();
    return r;
}

LeituraRetorno::ItemDaParcela LeituraRetorno::ItemSemRespostaDaParcela(const QString& modalidade)
{
    ItemDaParcela r;
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
    if (!NumeroItem(modalidade))
        return r;
    TParam parcela, banco;
    parcela.SetAsString(modalidade);
    if (!bancoDoArquivo_.isEmpty())
        banco.SetAsString(bancoDoArquivo_);
    const TPgResult res = db->Execute(
        QStringLiteral("select i.sequencial_item_pagamento, a.sequencial_pagamento, a.arquivo") + tagPrograma(programa_)
            + QStringLiteral(
                "\n  from zorva_fin.item_pagamento_eletronico i"
                "\n  join zorva_fin.v_lote_retorno l on l.sequencial_pagamento = i.sequencial_pagamento"
                "\n  left join lateral (select r.sequencial_pagamento,"
                "\n                            coalesce(nullif(pe.nome_arquivo, ''), lr.arquivo_interrompido) as arquivo"
                "\n                       from zorva_fin.item_pagamento_eletronico r"
                "\n                       left join zorva_fin.pagamento_eletronico pe"
                "\n                              on pe.sequencial_pagamento = r.sequencial_pagamento"
                "\n                       left join zorva_fin.v_lote_retorno lr"
                "\n                              on lr.sequencial_pagamento = r.sequencial_pagamento"
                "\n                      where r.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade"
                "\n                        and r.retorno is not null"
                "\n                        and r.sequencial_pagamento < i.sequencial_pagamento"
                "\n                      order by r.sequencial_pagamento desc"
                "\n                      limit 1) a on true"
                "\n where i.id_titulo_pagar_modalidade = cast($1 as numeric)"
                "\n   and i.retorno is null"
                "\n   and (l.enviado or l.arquivo_interrompido is not null)"
                "\n   and (cast($2 as numeric) is null or l.codigo_banco = cast($2 as numeric))"
                "\n order by i.sequencial_pagamento desc, i.sequencial_item_pagamento desc"
                "\n limit 1"),
        {&parcela, &banco});
    if (res.rows() == 0)
        return r;
    auto texto = [&](int coluna) {
        return PQgetisnull(res.get(), 0, coluna) ? QString() : QString::fromUtf8(PQgetvalue(res.get(), 0, coluna));
    };
    r.numero = TextoDaChave(Variant(texto(0)));
    if (!texto(1).isEmpty())
        r.anterior = texto(2).isEmpty() ? QStringLiteral("lote %1").arg(TextoDaChave(Variant(texto(1))))
                                        : QStringLiteral("lote %1 (arquivo %2)")
                                              .arg(TextoDaChave(Variant(texto(1))), texto(2));
    return r;
}

void LeituraRetorno::RecusaDeLoteAnterior(const QString& codigo, const QString& anterior)
{
    recusasAnteriores_.nota(proxima_, QStringLiteral("rastreamento %1: pode ser a resposta do %2 já recusado")
                                          .arg(codigo, anterior));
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
    // Cut to the column here, so the grid keeps this text and not a copy.
    Escreve(c, ultimos_[c].Texto(campo, [&] {
        const bool corta = f->DataType() == TFieldType::String && f->Size() > 0 && campo.size() > f->Size();
        return Texto(corta ? campo.first(f->Size()) : campo);
    }));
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
    return ultimasDatas_[c == DATA_VENCIMENTO ? 0 : 1].Data(texto, formato, LeData);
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

RespostaBanco LeituraRetorno::Resposta(QLatin1StringView banco) const
{
    const BancoRetorno* b = BancoDeRetorno(banco);
    if (!b)
        return RespostaBanco::Desconhecida;
    return RespostaDasOcorrencias(*b->ocorrencias, form_.ModoRetorno, [&](int i) { return Le(Coluna(IR1 + i)); });
}

void LeituraRetorno::Situacao(RespostaBanco resposta, std::optional<QLatin1StringView> dataPagamento,
                              FormatoData formato, bool agendamentoZero)
{
    switch (resposta) {
    case RespostaBanco::Paga:
    case RespostaBanco::Agendada:
        if (!dataPagamento)
            return;
        if (resposta == RespostaBanco::Agendada)
            Escreve(AGENDAMENTO, QStringLiteral("1"));
        else if (agendamentoZero)
            Escreve(AGENDAMENTO, QStringLiteral("0"));
        aceita(*dataPagamento, formato);
        pagamentoMostrado_ = pagamentoMostrado_ || resposta == RespostaBanco::Paga;
        return;
    case RespostaBanco::Recusada:
        if (agendamentoZero)
            Escreve(AGENDAMENTO, QStringLiteral("0"));
        rejeita();
        recusaMostrada_ = true;
        return;
    case RespostaBanco::Desconhecida: {
        QStringList codigos;
        for (int c = IR1; c <= IR5; ++c)
            if (const QString codigo = Le(Coluna(c)); !codigo.isEmpty())
                codigos << u'"' + codigo + u'"';
        desconhecidas_.nota(proxima_, codigos.isEmpty() ? QStringLiteral("sem código")
                                      : codigos.size() == 1 ? QStringLiteral("código ") + codigos[0]
                                                            : QStringLiteral("códigos ") + codigos.join(QStringLiteral(", ")));
        return;
    }
    }
}

void LeituraRetorno::aceita(QLatin1StringView dataPagamento, FormatoData formato)
{
    Escreve(SITUACAO, QStringLiteral("OK"));
    Pagamento(dataPagamento, formato);
}

void LeituraRetorno::rejeita()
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
        if (busca_.Mostra(achadoDaLinha_.lugar))
            repetidas_.nota(proxima_, QStringLiteral("item %1").arg(Le(NUMERO_PAGAMENTO)));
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
    busca_.Descarta();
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
    if (desconhecidas_.numero > 0)
        MessageDlg(QStringLiteral("Atenção! As linhas abaixo trazem um código de ocorrência que a tabela deste banco "
                                  "não traz: %1. Esses itens não serão baixados nem marcados como rejeitados: "
                                  "continuam enviados ao banco e sem resposta. Pergunte ao banco se cada um foi "
                                  "pago, agendado ou recusado.")
                       .arg(desconhecidas_.texto()),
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
    if (!formasDaConta_.isEmpty())
        MessageDlg(QStringLiteral("Atenção! O cabeçalho do arquivo não traz a conta pagadora na forma do leiaute: "
                                  "%1. Os itens dessa conta foram identificados assim; confira com o banco se o "
                                  "arquivo é mesmo dessa conta antes de processar o retorno.")
                       .arg(formasDaConta_.join(QStringLiteral("; "))),
                   TMsgDlgType::Warning, mbOK);
    if (recusasAnteriores_.numero > 0)
        MessageDlg(QStringLiteral("Atenção! Cada linha abaixo recusa um pagamento que o banco identifica só pelo "
                                  "código de rastreamento, de uma parcela já recusada num lote anterior e enviada "
                                  "de novo: %1. Essas linhas não marcam nada: o pagamento enviado de novo continua "
                                  "sem resposta. Pergunte ao banco se ele recusou também o pagamento enviado de "
                                  "novo antes de enviá-lo outra vez.")
                       .arg(recusasAnteriores_.texto()),
                   TMsgDlgType::Warning, mbOK);
    if (!interrompidos_.isEmpty())
        MessageDlg(QStringLiteral("Atenção! O envio %1 foi interrompido depois de gravado o arquivo, e o "
                                  "pagamento não está registrado como enviado. O banco recebeu o arquivo: os itens "
                                  "que este retorno confirma serão baixados. Não envie esse pagamento de novo.")
                       .arg(interrompidos_.join(QStringLiteral(", "))),
                   TMsgDlgType::Warning, mbOK);
}

}  // namespace retorno
