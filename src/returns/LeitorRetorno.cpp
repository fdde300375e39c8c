#include "returns/LeitorRetorno.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Cp1252.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>

#include <QFile>

namespace retorno {

const char* const kLegendaPagamentos = "Confirmação de Pagamentos";
const char* const kLegendaAgendamento = "Confirmação de Agendamento";
const char* const kLegendaConsistencia = "Consistência de Arquivo";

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

bool soDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString semZerosEsquerda(const QString& digitos)
{
    int i = 0;
    while (i < digitos.size() - 1 && digitos[i] == u'0')
        ++i;
    return digitos.mid(i);
}

// A key as the database returned it, as decimal text without decimals.
QString textoChave(const Variant& v)
{
    if (VarIsNull(v))
        return QString();
    if (VarKindOf(v) == VarKind::Currency)
        return QString::number(v.value<Currency>().truncatedUnits());
    QString s = v.toString();
    const int ponto = int(s.indexOf(u'.'));
    return ponto < 0 ? s : s.left(ponto);
}

[[noreturn]] void erroValor(const QString& texto)
{
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto));
}

// Centavos of a digit text, checked against the range of an amount.
qint64 centavos(const QString& texto)
{
    const QString t = RetiraEspacos(texto);
    if (!soDigitos(t) || semZerosEsquerda(t).size() > 16)
        erroValor(texto);
    return t.toLongLong();
}

QString tagPrograma(int programa)
{
    return programa > 0 ? QStringLiteral(" /*PRG #%1*/").arg(programa) : QString();
}

}  // namespace

// ------------------------------------------------------------ texts

QString Copia(const QString& linha, int inicio, int fim)
{
    if (inicio < 1 || fim < inicio)
        return QString();
    return linha.mid(inicio - 1, fim - inicio + 1);
}

QString Campo(const QString& linha, int inicio, int fim) { return RetiraEspacos(Copia(linha, inicio, fim)); }

QString SomenteNumerosValor(const QString& texto)
{
    const QString d = ::SomenteNumeros(texto);
    return d.isEmpty() ? QStringLiteral("0") : semZerosEsquerda(d);
}

std::optional<QString> NumeroItem(const QString& texto)
{
    const QString t = RetiraEspacos(texto);
    if (!soDigitos(t))
        return std::nullopt;
    QString n = semZerosEsquerda(t);
    if (n.size() > 20)
        return std::nullopt;
    return n;
}

// ------------------------------------------------------------ values

Currency ValorCentavos(const QString& texto) { return Currency::fromCents(centavos(texto)); }

Currency ValorUnidadesDecimais(const QString& unidades, const QString& decimais)
{
    const QString u = RetiraEspacos(unidades);
    if (!soDigitos(u) || semZerosEsquerda(u).size() > 14)
        erroValor(unidades);
    return Currency::fromInteger(u.toLongLong()) + Currency::fromCents(centavos(decimais));
}

std::optional<QDate> LeData(const QString& texto, FormatoData formato)
{
    const bool seis = formato == FormatoData::DDMMAA || formato == FormatoData::AAMMDD
                      || formato == FormatoData::DDMMAA2000;
    if (texto.size() != (seis ? 6 : 8) || !soDigitos(texto))
        return std::nullopt;
    auto n = [&](int pos, int len) { return texto.mid(pos, len).toInt(); };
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

bool SoZeros(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c != u'0')
            return false;
    return true;
}

// ------------------------------------------------------------ the reading

LeituraRetorno::LeituraRetorno(TF_Processar_Retorno& form, int programa) : form_(form), programa_(programa) {}

LeituraRetorno::~LeituraRetorno()
{
    TDataSet* q = form_.Q_Retorno;
    if (q->State() == TDataSetState::Insert || q->State() == TDataSetState::Edit)
        q->Cancel();
    if (controlesDesligados_)
        q->EnableControls();
}

void LeituraRetorno::Abre()
{
    // A failed or refused reading must not leave the previous reading's button on.
    form_.b_processa->setEnabled(false);

    TDataSet* q = form_.Q_Retorno;
    q->Close();
    q->Open();
    if (!q->IsEmpty())
        q->Delete();
    for (int c = 0; c < NumeroColunas; ++c)
        campos_[c] = q->FieldByName(kNomeColuna[c]);

    const QString nome = form_.Edit2->text();
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(nome, arquivo.errorString()));
    dados_ = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Erro ao ler o arquivo \"%1\": %2").arg(nome, arquivo.errorString()));
    arquivo.close();

    // Lines end in CR LF, LF or CR; a Ctrl+Z ends the text, as in DOS files.
    int fimTexto = int(dados_.indexOf('\x1A'));
    if (fimTexto < 0)
        fimTexto = int(dados_.size());
    const char* p = dados_.constData();
    int inicio = 0;
    for (int i = 0; i < fimTexto; ++i) {
        if (p[i] != '\n' && p[i] != '\r')
            continue;
        linhas_.emplace_back(inicio, i - inicio);
        if (p[i] == '\r' && i + 1 < fimTexto && p[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < fimTexto)
        linhas_.emplace_back(inicio, fimTexto - inicio);

    form_.repaint();
    q->DisableControls();
    controlesDesligados_ = true;
}

QString LeituraRetorno::LeLinha()
{
    if (Fim())
        return QString();
    const auto [inicio, tamanho] = linhas_[size_t(proxima_++)];
    return fromCp1252(QByteArray::fromRawData(dados_.constData() + inicio, tamanho));
}

void LeituraRetorno::NaLinha(const std::function<void()>& trabalho)
{
    try {
        trabalho();
    } catch (const EConvertError& e) {
        if (form_.Q_Retorno->State() == TDataSetState::Insert)
            form_.Q_Retorno->Cancel();
        throw EConvertError(QStringLiteral("%1 (linha %2 do arquivo)").arg(e.Message()).arg(proxima_));
    }
}

void LeituraRetorno::RecusaRemessa()
{
    MessageDlg(QStringLiteral("Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"),
               TMsgDlgType::Warning, mbOK);
    Abort();
}

// ------------------------------------------------------------ lookups

std::optional<ItemEncontrado> LeituraRetorno::localiza(std::unique_ptr<TQuery>& q, const QStringList& sql,
                                                       const QString& numero, const char* campoTitulo,
                                                       const char* campoModalidade)
{
    const std::optional<QString> chave = NumeroItem(numero);
    if (!chave)
        return std::nullopt;
    if (!q) {
        q = std::make_unique<TQuery>();
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL().SetLines(sql);
        q->ParamByName(QStringLiteral("sequencial")).SetDataType(TFieldType::FMTBcd);
    }
    q->Close();
    q->ParamByName(QStringLiteral("sequencial")).SetValue(*chave);
    q->Open();
    std::optional<ItemEncontrado> r;
    if (!q->IsEmpty()) {
        r.emplace();
        if (campoTitulo)
            r->titulo = textoChave(q->FieldByName(QLatin1String(campoTitulo))->Value());
        // A transfer has no payment part.
        r->modalidade = campoModalidade ? textoChave(q->FieldByName(QLatin1String(campoModalidade))->Value())
                                        : QStringLiteral("0");
    }
    q->Close();
    return r;
}

std::optional<ItemEncontrado> LeituraRetorno::ItemTitulo(const QString& numero, bool comTitulo)
{
    const QString tag = tagPrograma(programa_);
    if (comTitulo)
        return localiza(qTitulo_,
                        {QStringLiteral("select row_number() over () as rownum, sequencial_titulo_pagar, "
                                        "id_titulo_pagar_modalidade") + tag,
                         QStringLiteral("  from zorva_fin.item_pagamento_eletronico"),
                         QStringLiteral(" where sequencial_item_pagamento = :sequencial"),
                         QStringLiteral("   and (retorno <> 'O' or retorno is null)")},
                        numero, "sequencial_titulo_pagar", "id_titulo_pagar_modalidade");
    return localiza(qTituloSemChave_,
                    {QStringLiteral("select row_number() over () as rownum, id_titulo_pagar_modalidade") + tag,
                     QStringLiteral("  from zorva_fin.item_pagamento_eletronico"),
                     QStringLiteral(" where sequencial_item_pagamento = :sequencial"),
                     QStringLiteral("   and (retorno <> 'O' or retorno is null)")},
                    numero, nullptr, "id_titulo_pagar_modalidade");
}

std::optional<ItemEncontrado> LeituraRetorno::ItemTransferencia(const QString& numero, bool comChave)
{
    const QString tag = tagPrograma(programa_);
    if (comChave)
        return localiza(qTransferencia_,
                        {QStringLiteral("select row_number() over () as rownum, id_item_pagamento_transf") + tag,
                         QStringLiteral("  from zorva_fin.item_pagamento_transferencia"),
                         QStringLiteral(" where id_item_pagamento_transf = :sequencial"),
                         QStringLiteral("   and (retorno <> 'O' or retorno is null)")},
                        numero, "id_item_pagamento_transf", nullptr);
    return localiza(qTransferenciaSemChave_,
                    {QStringLiteral("select row_number() over () as rownum") + tag,
                     QStringLiteral("  from zorva_fin.item_pagamento_transferencia"),
                     QStringLiteral(" where id_item_pagamento_transf = :sequencial"),
                     QStringLiteral("   and (retorno <> 'O' or retorno is null)")},
                    numero, nullptr, nullptr);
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

void LeituraRetorno::NovaLinha(qint64 id)
{
    form_.Q_Retorno->Append();
    campos_[ID]->SetAsInteger(id);
}

void LeituraRetorno::Escreve(Coluna c, const QString& texto) { campos_[c]->SetAsString(texto); }
void LeituraRetorno::Escreve(Coluna c, Currency valor) { campos_[c]->SetAsCurrency(valor); }
void LeituraRetorno::Escreve(Coluna c, const QDate& data) { campos_[c]->SetValue(data); }
void LeituraRetorno::Limpa(Coluna c) { campos_[c]->Clear(); }
QString LeituraRetorno::Le(Coluna c) const { return campos_[c]->AsString(); }

void LeituraRetorno::Vencimento(const QString& texto, FormatoData formato)
{
    if (SoZeros(texto))
        return;
    if (const auto d = LeData(texto, formato))
        Escreve(DATA_VENCIMENTO, *d);
}

void LeituraRetorno::Pagamento(const QString& texto, FormatoData formato)
{
    const auto d = LeData(texto, formato);
    if (!d)
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(texto));
    Escreve(DATA_PAGAMENTO, *d);
}

void LeituraRetorno::ResumoConta()
{
    Escreve(CAMPO_TOTAL, Le(BANCO) + u'/' + Le(AGENCIA) + u'-' + Le(DIGITO_AGENCIA) + u'/' + Le(CONTA_CORRENTE)
                             + u'-' + Le(DIGITO_CONTA_CORRENTE));
}

void LeituraRetorno::ResumoNome() { Escreve(CAMPO_TOTAL, Le(BANCO) + u'/' + Le(FORNECEDOR)); }

void LeituraRetorno::Grava() { form_.Q_Retorno->Post(); }

void LeituraRetorno::Modo(int modo) { form_.ModoRetorno = modo; }

void LeituraRetorno::Legenda(const char* legenda) { form_.Label8->setText(QString::fromUtf8(legenda)); }

void LeituraRetorno::Termina(bool habilitaProcessa)
{
    form_.Q_Retorno->First();
    form_.b_processa->setEnabled(habilitaProcessa);
}

}  // namespace retorno
