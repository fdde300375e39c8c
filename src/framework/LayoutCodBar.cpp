/*
 * Reads bar-code layouts from the database and cuts codes by them. LayoutCodBarDoBanco chooses the
 * bank's layout type and gets its rows from CamposLayoutCodBar, while FatiasLayoutCodBar needs no
 * database and works on any list of such rows.
 */
#include "framework/LayoutCodBar.h"

#include "framework/AbreConsulta.h"

#include <algorithm>

std::vector<CampoLayoutCodBar> CamposLayoutCodBar(const Variant& IdTipoCodBar, int TipoLayout)
{
    // Rows without a type count as type 0. The second sort key settles rows of equal ordem.
    auto q = AbreConsulta("select ordem, descricao, nome_campo, posicao, tamanho from zorva_fin.v_config_boleto"
                  " where coalesce(id_tipo_codbar, 0) = :id_tipo_codbar and tipo = :tipo"
                  " order by ordem, sequencial_config_boleto",
                  {{QStringLiteral("id_tipo_codbar"), IdTipoCodBar}, {QStringLiteral("tipo"), TipoLayout}});
    std::vector<CampoLayoutCodBar> campos;
    for (q->First(); !q->Eof(); q->Next())
        campos.push_back({int(VarToInt(q->Field(0)->Value())), q->Field(1)->AsString(), q->Field(2)->AsString(),
                          int(VarToInt(q->Field(3)->Value())), int(VarToInt(q->Field(4)->Value()))});
    return campos;
}

LayoutCodBarBanco LayoutCodBarDoBanco(int CodigoBanco)
{
    // The exists clause passes over types that have no bar-code rows, so a preferred type without
    // fields gives way to the next one.
    auto q = AbreConsulta("select t.id_tipo_codbar from zorva_fin.tipo_codbar t"
                          " where t.codigo_banco = :codigo_banco"
                          "   and exists (select 1 from zorva_fin.config_boleto c"
                          "                where c.id_tipo_codbar = t.id_tipo_codbar and c.tipo = :tipo)"
                          " order by t.codigo_barra_padrao desc, t.id_tipo_codbar limit 1",
                          {{QStringLiteral("codigo_banco"), CodigoBanco}, {QStringLiteral("tipo"), int(LayoutCodigoBarra)}});
    if (q->IsEmpty())
        return {};
    const Variant id = q->Field(0)->Value();
    return {VarToFloat(id), CamposLayoutCodBar(id, LayoutCodigoBarra)};
}

QHash<QString, QString> FatiasLayoutCodBar(std::vector<CampoLayoutCodBar> Campos, const QString& Codigo)
{
    // Campos is a copy, so the caller's list keeps its order. The stable sort leaves rows of equal
    // ordem as they came.
    std::stable_sort(Campos.begin(), Campos.end(),
                     [](const CampoLayoutCodBar& a, const CampoLayoutCodBar& b) { return a.ordem < b.ordem; });
    QHash<QString, QString> fatias;
    // Rows of one column are appended: over "1234567", position 1 size 3 and then position 5 size
    // 2 give "12356". Rows without a valid position or size add nothing.
    for (const CampoLayoutCodBar& c : Campos)
        if (c.posicao >= 1 && c.tamanho >= 1)
            fatias[c.nomeCampo.trimmed().toUpper()] += Codigo.mid(c.posicao - 1, c.tamanho);
    return fatias;
}
