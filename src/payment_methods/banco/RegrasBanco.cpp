/*
 * Answers the bank register's rule questions with one parameterised SQL statement per call through
 * AbreConsulta and keeps no state between calls. The yes-or-no functions select a constant and
 * look only at whether a row came back, while the others read the first field of the result.
 * CopiaTipoCodBar is the exception to plain reading, since its select runs a database function
 * that makes the copy.
 */
#include "payment_methods/banco/RegrasBanco.h"

#include "framework/AbreConsulta.h"

#include <memory>

bool BancoPossuiHomologacaoBoleto(const Variant& CodigoBanco)
{
    // The first branch finds homologated accounts held at the bank's own agencies. The second
    // starts from the bank's accounts and looks for a homologated account that names one of them
    // as correspondent, so that account may belong to another bank.
    auto q = AbreConsulta(
        "select 1 from zorva_fin.homologacao_boleto hb"
        "  join zorva_fin.conta_corrente cc on cc.sequencial_conta_corrente = hb.sequencial_conta_corrente"
        "  join zorva_fin.agencia ag on ag.sequencial_agencia = cc.sequencial_agencia"
        " where ag.codigo_banco = :codigo_banco"
        " union all "
        "select 1 from zorva_fin.conta_corrente cc"
        "  join zorva_fin.agencia ag on ag.sequencial_agencia = cc.sequencial_agencia"
        " where ag.codigo_banco = :codigo_banco"
        "   and exists (select 1 from zorva_fin.conta_corrente co"
        "                 join zorva_fin.homologacao_boleto hb on hb.sequencial_conta_corrente = co.sequencial_conta_corrente"
        "                where co.seq_conta_correspondente = cc.sequencial_conta_corrente)"
        " /*PRG #3467*/",
        {{QStringLiteral("codigo_banco"), CodigoBanco}});
    return !q->IsEmpty();
}

bool BancoPossuiReferencias(const Variant& CodigoBanco)
{
    // The select has no table of its own, so it gives one row when at least one of the exists
    // tests holds and none otherwise, however many references there are.
    auto q = AbreConsulta(
        "select 1 where exists (select 1 from zorva_fin.agencia where codigo_banco = :codigo_banco)"
        " or exists (select 1 from zorva_fin.tipo_codbar where codigo_banco = :codigo_banco)"
        " or exists (select 1 from zorva_fin.config_boleto where codigo_banco = :codigo_banco)"
        " or exists (select 1 from zorva_fin.historico_conciliacao_extrato where codigo_banco = :codigo_banco)"
        " or exists (select 1 from zorva_fin.banco_produto_financeiro where codigo_banco = :codigo_banco)"
        " or exists (select 1 from zorva_fin.titulo_pagar_modalidade"
        "             where codigo_banco_modalidade = :codigo_banco or codigo_banco_fornecedor = :codigo_banco)"
        " /*PRG #3466*/",
        {{QStringLiteral("codigo_banco"), CodigoBanco}});
    return !q->IsEmpty();
}

QString ColunaModalidade(const QString& Nome)
{
    const QString nome = Nome.trimmed();
    // A blank name is answered without a query. Otherwise " valor " is looked up as VALOR, and the
    // result is the view's spelling of the column, not the caller's.
    if (nome.isEmpty())
        return QString();
    auto q = AbreConsulta("select column_name from zorva_fin.v_coluna_titulo_pagar_modalidade"
                  " where column_name = upper(:nome_campo) /*PRG #3467*/",
                  {{QStringLiteral("nome_campo"), nome}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString();
}

bool ExisteTipoCodBarPadrao(const Variant& CodigoBanco, const Variant& IdTipoCodBar)
{
    // A layout not yet stored has a null id, and comparing with null would match no row. The
    // coalesce turns it into -1, so the bank's stored layouts are all considered.
    auto q = AbreConsulta("select 1 from zorva_fin.tipo_codbar"
                  " where codigo_banco = :codigo_banco and id_tipo_codbar <> coalesce(:id_tipo_codbar, -1)"
                  "   and codigo_barra_padrao = 1 /*PRG #3467*/",
                  {{QStringLiteral("codigo_banco"), CodigoBanco}, {QStringLiteral("id_tipo_codbar"), IdTipoCodBar}});
    return !q->IsEmpty();
}

int ProximaOrdemConfigBoleto(const Variant& IdTipoCodBar, int Tipo)
{
    // An aggregate without grouping gives one row even when no field exists, so the result is read
    // without an empty test. Orders 1, 2 and 5 give 6, and no fields give 1: gaps are not
    // refilled.
    auto q = AbreConsulta("select coalesce(max(ordem), 0) + 1 from zorva_fin.config_boleto"
                  " where id_tipo_codbar = :id_tipo_codbar and tipo = :tipo /*PRG #3467*/",
                  {{QStringLiteral("id_tipo_codbar"), IdTipoCodBar}, {QStringLiteral("tipo"), Tipo}});
    return int(q->Field(0)->AsInteger());
}

bool ValorDocumentoJaInformado(const Variant& IdTipoCodBar, int Tipo, const Variant& SequencialConfigBoleto)
{
    // The field being edited is left out by its key, so saving it again does not count as a
    // duplicate. The name is compared in upper case, whatever case was stored.
    auto q = AbreConsulta("select 1 from zorva_fin.config_boleto"
                  " where id_tipo_codbar = :id_tipo_codbar and tipo = :tipo"
                  "   and upper(nome_campo) = 'VALOR_DOCUMENTO'"
                  "   and sequencial_config_boleto <> coalesce(:sequencial_config_boleto, -1) /*PRG #3467*/",
                  {{QStringLiteral("id_tipo_codbar"), IdTipoCodBar}, {QStringLiteral("tipo"), Tipo},
                   {QStringLiteral("sequencial_config_boleto"), SequencialConfigBoleto}});
    return !q->IsEmpty();
}

Variant CopiaTipoCodBar(const Variant& IdTipoCodBarOrigem, const Variant& CodigoBancoDestino)
{
    auto q = AbreConsulta("select zorva_fin.copia_tipo_codbar(:id_tipo_codbar_origem, :codigo_banco_destino) as id_tipo_codbar"
                  " /*PRG #3564*/",
                  {{QStringLiteral("id_tipo_codbar_origem"), IdTipoCodBarOrigem},
                   {QStringLiteral("codigo_banco_destino"), CodigoBancoDestino}});
    return q->Field(0)->Value();
}
