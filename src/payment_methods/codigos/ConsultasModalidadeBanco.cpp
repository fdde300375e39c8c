/*
 * Answers the modality rules' questions about banks and suppliers from the database. Three answers
 * are one-column lookups by key through BuscaValor; the supplier's default bank needs a query of
 * its own with two bound parameters. No result is kept between calls, so each question reads the
 * database again.
 */
#include "payment_methods/codigos/ConsultasModalidadeBanco.h"

#include "framework/U_Rotinas_Banco.h"

#include <memory>

Variant ConsultasModalidadeBanco::NomeBanco(const Variant& CodigoBanco)
{
    return BuscaValor("zorva_fin.banco", "nome", QStringLiteral("codigo_banco"), "", CodigoBanco);
}

Variant ConsultasModalidadeBanco::BancoPadraoFornecedor(const Variant& SequencialTitulo,
                                                        const Variant& IdTituloModalidade)
{
    // The part as stored, else the supplier's bank, else that of an active
    // account of the supplier's entity.
    TQuery* q = nullptr;
    // Each branch is a scalar subquery and may yield one row at most: the first and the last end
    // in limit 1, the middle one relies on the title and supplier keys being unique. The outer
    // select has no table, so it gives a row even when the three branches are null.
    AbreQuery(q,
              "select coalesce("
              " (select m.codigo_banco_fornecedor from zorva_fin.titulo_pagar_modalidade m"
              "   where m.id_titulo_pagar_modalidade = :titulo_modalidade"
              "   order by m.id_titulo_pagar_modalidade limit 1),"
              " (select f.codigo_banco from zorva_fin.titulo_pagar t"
              "    join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
              "   where t.sequencial_titulo_pagar = :titulo),"
              " (select cce.codigo_banco from zorva_fin.titulo_pagar t"
              "    join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
              "    left join zorva_fin.conta_corrente_entidade cce on cce.id_entidade = f.id_entidade and cce.ativa = 1"
              "   where t.sequencial_titulo_pagar = :titulo"
              "   order by cce.id_conta_corrente_entidade limit 1)"
              ") as codigo_banco_fornecedor",
              {{QStringLiteral("titulo"), SequencialTitulo}, {QStringLiteral("titulo_modalidade"), IdTituloModalidade}});
    // Takes ownership of the query opened through the raw pointer; it is deleted only after the
    // return value has been read.
    std::unique_ptr<TQuery> dono(q);
    return q->IsEmpty() ? Null() : q->FieldByName(QStringLiteral("codigo_banco_fornecedor"))->Value();
}

Variant ConsultasModalidadeBanco::ChavePixFornecedor(const Variant& CodigoFornecedor)
{
    return BuscaValor("zorva_mat.fornecedor", "chave_pix", QStringLiteral("codigo_fornecedor"), "", CodigoFornecedor);
}

Variant ConsultasModalidadeBanco::TipoChaveFornecedor(const Variant& CodigoFornecedor)
{
    return BuscaValor("zorva_mat.fornecedor", "tipo_chave", QStringLiteral("codigo_fornecedor"), "", CodigoFornecedor);
}
