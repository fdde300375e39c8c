#pragma once
// A payment part's row and its title read straight from the database, for
// tests that drive the payment-method editor alone, without the title's
// detail form: the parts of one title (parameter :t) with the payee's and the
// paying bank's names and the paying bank's layout, and the title with what
// the payee defaults read of it. The row's cached updates write nothing.
// Both queries are opened by the test.
#include "platform/db/Query.h"


inline TQuery* NovaLinhaModalidade(QObject* owner)
{
    auto* q = new TQuery(owner);
    q->SetName(QStringLiteral("Q_Titulo_Modalidade"));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().SetText(QStringLiteral(
        "select m.*, b.nome as banco_credito, bm.nome as banco_modalidade, bm.leiaute_pagfor"
        "  from zorva_fin.titulo_pagar_modalidade m"
        "  left join zorva_fin.banco b on b.codigo_banco = m.codigo_banco_fornecedor"
        "  left join zorva_fin.banco bm on bm.codigo_banco = m.codigo_banco_modalidade"
        " where m.sequencial_titulo_pagar = :t order by m.id_titulo_pagar_modalidade /*PRG #6018*/"));
    q->SetUpdateObject(new TUpdateSQL(q));
    q->SetCachedUpdates(true);
    return q;
}

inline TQuery* NovoTituloDaModalidade(QObject* owner)
{
    auto* q = new TQuery(owner);
    q->SetName(QStringLiteral("Q_TituloModalidade"));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().SetText(QStringLiteral(
        "select t.sequencial_titulo_pagar, t.codigo_fornecedor,"
        "       coalesce(t.codigo_empresa_local, t.codigo_empresa) as codigo_empresa_local,"
        "       coalesce(t.codigo_favorecido, 0) as codigo_favorecido,"
        "       f.razao_social as razao_social_fornecedor, f.tipo_pessoa as tipo_pessoa_fornecedor,"
        "       f.cgc as cgc_fornecedor, fav.cgc as cgc_favorecido, fav.razao_social as razao_favorecido,"
        "       fav.codigo_banco as codigo_banco_favorecido_cce, fav.codigo_agencia as agencia_favorecido_cce,"
        "       fav.conta_corrente_fornecedor as conta_favorecido_cce, fav.digito_agencia as digito_agencia_cce,"
        "       fav.digito_conta_corrente as digito_conta_favorecido_cce"
        "  from zorva_fin.titulo_pagar t"
        "  join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
        "  left join zorva_mat.fornecedor fav on fav.codigo_fornecedor = t.codigo_favorecido and t.codigo_favorecido > 0"
        " where t.sequencial_titulo_pagar = :t /*PRG #6018*/"));
    return q;
}
