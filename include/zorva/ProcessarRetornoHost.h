#pragma once
// The host's side of a return reading: the bank's export, called with the
// host's own return screen the way the ERP's screen calls it; the settlement
// of the payments the file confirms; and the rows listed as a text table.
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "platform/db/Database.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// The banks a return file can be read for, as the exports name them.
inline QStringList BancosRetorno()
{
    QStringList chaves;
    for (const BancoRetorno& b : BancosDeRetorno())
        chaves << QString::fromLatin1(b.chave);
    return chaves;
}

// The name of the bank's return export; Exception for a bank without one.
inline QByteArray ExportRetorno(const QString& banco)
{
    const QString nome = banco.trimmed().toLower();
    if (!BancosRetorno().contains(nome))
        throw Exception(QStringLiteral("Banco de retorno desconhecido: %1 (use %2)")
                            .arg(banco, BancosRetorno().join(QStringLiteral(", "))));
    return "ex_processar_retorno_" + nome.toLatin1();
}

// Reads the file into the screen through the bank's export, as the host's
// screen calls it: the address of the variable that holds the screen. The
// library's errors reach the caller unchanged.
inline void ProcessarArquivoRetorno(ProcessarRetornoProc exportacao, const QString& arquivo,
                                    TF_Processar_Retorno& tela)
{
    tela.Edit2->setText(arquivo);
    TF_Processar_Retorno* variavel = &tela;
    exportacao(&variavel);
}

// Reads the file of Edit2 with the reader of the bank and shows the rows as
// that bank's. A refused or failed reading leaves the bank of the rows shown.
inline void LeRetorno(TF_Processar_Retorno& tela, const QString& banco,
                      const std::function<void(TF_Processar_Retorno&)>& leitor)
{
    leitor(tela);
    tela.MostraLeitura(banco.trimmed().toLower());
}

// ------------------------------------------------------------ settlement

// Whether a row of a reading confirms a payment the bank made. An "OK" row
// may also confirm a scheduling or only the file's consistency, which settle
// nothing; each bank's reader says which by its own columns and mode.
inline bool ConfirmaPagamento(const QString& banco, int modoRetorno, const TRetornoDataSet& q, int linha)
{
    auto texto = [&](const char* coluna) {
        return VarToStr(q.StoredValue(linha, QString::fromLatin1(coluna))).trimmed();
    };
    if (texto("SITUACAO") != u"OK" || VarIsNull(q.StoredValue(linha, QStringLiteral("DATA_PAGAMENTO"))))
        return false;
    auto ocorrencia = [&](std::initializer_list<const char*> codigos) {
        for (const char* coluna : {"IR1", "IR2", "IR3", "IR4", "IR5"})
            for (const char* codigo : codigos)
                if (texto(coluna) == QLatin1String(codigo))
                    return true;
        return false;
    };
    if (banco == u"brasil" || banco == u"cnab240" || banco == u"bradescocnab240")
        return texto("AGENDAMENTO") == u"0";
    if (banco == u"real")
        return texto("IR1") == u"00";
    if (banco == u"hsbc")
        return modoRetorno != 1;  // mode 1 is the file's consistency
    if (banco == u"itau" || banco == u"santander")
        return ocorrencia({"00"});
    if (banco == u"bradesco")
        return ocorrencia({"BW", "HF"});  // "BD" and "HA" are schedulings
    // Unibanco and Safra set no mode: their "OK" is a payment made.
    return banco == u"unibanco" || banco == u"safra";
}

namespace retorno_host {

// An item number as the database key takes it, or empty.
inline QString chave(const Variant& v)
{
    const QString t = VarToStr(v).trimmed();
    if (t.isEmpty() || t.size() > 20)
        return QString();
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return QString();
    return t;
}

inline const char* const kLiquidaTitulo =
    "update zorva_fin.item_pagamento_eletronico /*PRG #3756*/\n"
    "   set retorno = 'O', data_retorno = :data_retorno\n"
    " where sequencial_item_pagamento = cast(:numero as numeric)\n"
    "   and coalesce(id_titulo_pagar_modalidade, 0) = cast(:parcela as numeric)\n"
    "   and (retorno <> 'O' or retorno is null)";
inline const char* const kLiquidaTransferencia =
    "update zorva_fin.item_pagamento_transferencia /*PRG #3756*/\n"
    "   set retorno = 'O', data_retorno = :data_retorno\n"
    " where id_item_pagamento_transf = cast(:numero as numeric)\n"
    "   and (retorno <> 'O' or retorno is null)";
// Safra shows a transfer as a row of kind "X" without a payment part, as it
// shows a title item without one: such a row settles only when one of the
// two open items has its number.
inline const char* const kSoTransferencia =
    "\n   and not exists (select 1 from zorva_fin.item_pagamento_eletronico i"
    "\n                    where i.sequencial_item_pagamento = cast(:outro as numeric)"
    "\n                      and coalesce(i.id_titulo_pagar_modalidade, 0) = 0"
    "\n                      and (i.retorno <> 'O' or i.retorno is null))";
inline const char* const kSoTitulo =
    "\n   and not exists (select 1 from zorva_fin.item_pagamento_transferencia t"
    "\n                    where t.id_item_pagamento_transf = cast(:outro as numeric)"
    "\n                      and (t.retorno <> 'O' or t.retorno is null))";

}  // namespace retorno_host

// Settles, in one transaction, the open items whose payment the rows of the
// screen confirm: RETORNO "O" and DATA_RETORNO the row's payment date, so a
// later reading of the file finds them no more. Returns how many were
// settled; an item already settled (by an earlier press, another screen or a
// second row of the same item) counts once.
inline int LiquidaRetorno(TF_Processar_Retorno& tela)
{
    using namespace retorno_host;
    const TRetornoDataSet& q = *tela.Q_Retorno;
    TDatabase* db = tela.Q_LocalizaPagamento->Database();
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
    auto consulta = [&](const char* sql, const char* guarda) {
        auto c = std::make_unique<TQuery>();
        c->SetDatabase(db);
        c->SQL().SetText(QString::fromUtf8(sql) + QString::fromUtf8(guarda));
        return c;
    };
    const auto titulo = consulta(kLiquidaTitulo, "");
    const auto transferencia = consulta(kLiquidaTransferencia, "");
    const auto soTitulo = consulta(kLiquidaTitulo, kSoTitulo);
    const auto soTransferencia = consulta(kLiquidaTransferencia, kSoTransferencia);
    auto liquida = [](TQuery& c, const QString& numero, const QString& parcela, const QDate& data) {
        c.ParamByName(QStringLiteral("numero")).SetAsString(numero);
        c.ParamByName(QStringLiteral("data_retorno")).SetValue(Variant(data));
        if (TParam* p = c.Params().FindParam(QStringLiteral("parcela")))
            p->SetAsString(parcela);
        if (TParam* p = c.Params().FindParam(QStringLiteral("outro")))
            p->SetAsString(numero);
        c.ExecSQL();
        return c.RowsAffected();
    };

    TLocalTransaction t(*db);
    int liquidados = 0;
    for (int r = 0; r < q.StoredRowCount(); ++r) {
        if (!ConfirmaPagamento(tela.BancoLido, tela.ModoRetorno, q, r))
            continue;
        const QString numero = chave(q.StoredValue(r, QStringLiteral("NUMERO_PAGAMENTO")));
        if (numero.isEmpty())
            continue;
        QString parcela = chave(q.StoredValue(r, QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")));
        if (parcela.isEmpty())
            parcela = QStringLiteral("0");
        const QDate data = q.StoredValue(r, QStringLiteral("DATA_PAGAMENTO")).toDate();
        const QString tipo = VarToStr(q.StoredValue(r, QStringLiteral("TIPO")));
        if (tipo == u"T")
            liquidados += liquida(*transferencia, numero, QString(), data);
        else if (tela.BancoLido == u"safra" && parcela == u"0")
            liquidados += liquida(*soTransferencia, numero, QString(), data)
                          + liquida(*soTitulo, numero, parcela, data);
        else
            liquidados += liquida(*titulo, numero, parcela, data);
    }
    t.Commit();
    return liquidados;
}

// "Processa Retorno": the settlement and what it did.
inline void ProcessaRetorno(TF_Processar_Retorno& tela)
{
    const int n = LiquidaRetorno(tela);
    // The rows are settled: pressing again would only say so.
    tela.b_processa->setEnabled(false);
    MessageDlg(n == 0   ? QStringLiteral("Nenhum pagamento foi baixado: o arquivo não confirma pagamento de "
                                         "item em aberto.")
               : n == 1 ? QStringLiteral("1 pagamento baixado.")
                        : QStringLiteral("%1 pagamentos baixados.").arg(n),
               TMsgDlgType::Information, mbOK);
}

// The screen's buttons on a reader: the bank chosen on the screen names it.
inline void PreparaTelaRetorno(
    TF_Processar_Retorno& tela,
    const std::function<void(const QString& banco, TF_Processar_Retorno&)>& leitorDoBanco)
{
    tela.AoLer = [leitorDoBanco](TF_Processar_Retorno& t) {
        const QString banco = t.BancoEscolhido();
        LeRetorno(t, banco, [&](TF_Processar_Retorno& tt) { leitorDoBanco(banco, tt); });
    };
    tela.AoProcessar = ProcessaRetorno;
}

// The screen's mode, caption and button, then its rows as an aligned table.
inline QString TabelaRetorno(const TF_Processar_Retorno& tela)
{
    const TRetornoDataSet& q = *tela.Q_Retorno;
    QString out = QStringLiteral("Modo: %1 (%2)  Processa Retorno: %3\n")
                      .arg(tela.ModoRetorno)
                      .arg(tela.Label8->text(), tela.b_processa->isEnabled() ? QStringLiteral("habilitado")
                                                                            : QStringLiteral("desabilitado"));
    if (!q.Active())
        return out;
    const int colunas = q.FieldCount();
    std::vector<QStringList> linhas(1);
    for (int c = 0; c < colunas; ++c)
        linhas[0] << q.Field(c)->FieldName();
    for (int r = 0; r < q.StoredRowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < colunas; ++c) {
            const Variant& v = q.StoredValue(r, c);
            const TFieldType t = q.Field(c)->DataType();
            if (VarIsNull(v))
                l << QString();
            else if (t == TFieldType::Date)
                l << v.toDate().toString(formatSettings().qtDateFormat());
            else if (t == TFieldType::BCD)
                l << VarToCurrency(v).toString(2, formatSettings().DecimalSeparator);
            else
                l << VarToStr(v);
        }
        linhas.push_back(l);
    }
    std::vector<int> larguras(size_t(colunas), 0);
    for (const QStringList& l : linhas)
        for (int c = 0; c < colunas; ++c)
            larguras[size_t(c)] = qMax(larguras[size_t(c)], int(l[c].size()));
    for (const QStringList& l : linhas) {
        QString s;
        for (int c = 0; c < colunas; ++c)
            s += (c ? QStringLiteral("  ") : QString()) + l[c].leftJustified(larguras[size_t(c)]);
        while (s.endsWith(u' '))
            s.chop(1);
        out += s + u'\n';
    }
    out += QStringLiteral("%1 linha(s)\n").arg(q.StoredRowCount());
    return out;
}
