/*
 * Database lookups behind the bar-code capture: a bank's default layout, a warning for a boleto
 * that no layout could complete, and the columns a layout may fill. The column map is what
 * PlanoDivisaoCodBar and ValorDigitadoGradeCodBar take to accept names and convert values.
 */
#include "payment_methods/codbar/ConsultasCodBar.h"

#include "framework/AbreConsulta.h"

#include <memory>

// Returns 0 when the bank has no default layout. The ordering makes the lowest id win should more
// than one row match.
double TipoCodBarPadrao(const Variant& CodigoBanco)
{
    auto q = AbreConsulta("select id_tipo_codbar from zorva_fin.tipo_codbar"
                  " where codigo_banco = :codigo_banco and codigo_barra_padrao = :padrao"
                  " order by id_tipo_codbar /*PRG #6018*/",
                  {{QStringLiteral("codigo_banco"), CodigoBanco}, {QStringLiteral("padrao"), 1}});
    return q->IsEmpty() ? 0.0 : VarToFloat(q->Field(0)->Value());
}

QString AvisoBoletoSemLayout(const TDataSet& Parte)
{
    // A field absent from the dataset reads as empty text, so it counts as not filled in the tests
    // below.
    const auto texto = [&](const char* c) {
        const TField* f = Parte.FindField(QString::fromLatin1(c));
        return f ? f->AsString().trimmed() : QString();
    };
    const TField* banco = Parte.FindField(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    // The query runs only for modality 31 with supplier bank 237 and at least one of NOSSO_NUMERO
    // and CARTEIRA empty.
    if (texto("MODALIDADE_PAGAMENTO") != u"31" || !banco || VarToInt(banco->Value()) != 237 ||
        (!texto("NOSSO_NUMERO").isEmpty() && !texto("CARTEIRA").isEmpty()))
        return {};
    // A layout without field rows does not count, since it would cut nothing from the code.
    auto q = AbreConsulta("select 1 from zorva_fin.tipo_codbar t"
                          " where t.codigo_banco = :codigo_banco"
                          "   and exists (select 1 from zorva_fin.config_boleto c where c.id_tipo_codbar = t.id_tipo_codbar)",
                          {{QStringLiteral("codigo_banco"), 237}});
    if (!q->IsEmpty())
        return {};
    return QStringLiteral("Atenção! O banco 237 não tem lay-out de código de barras cadastrado (Cadastro de Bancos, aba "
                          "\"Tipos de Códigos de Barra\"): a carteira, o nosso número, a agência e a conta deste boleto "
                          "ficaram vazios.\rA parcela foi gravada, mas não poderá ser enviada ao banco até que esse "
                          "lay-out exista e o boleto seja capturado de novo.");
}

// The view decides which columns are allowed; information_schema adds their type and length. Names
// are compared in upper case, and the map's keys come from the view, matching the upper-case
// lookup in colunaPermitida.
ColunasCodBar ColunasModalidadeCodBar()
{
    auto q = AbreConsulta("select v.column_name, c.data_type, coalesce(c.character_maximum_length, 0)"
                  "  from zorva_fin.v_coluna_titulo_pagar_modalidade v"
                  "  join information_schema.columns c on c.table_schema = 'zorva_fin'"
                  "   and c.table_name = 'titulo_pagar_modalidade' and upper(c.column_name) = v.column_name",
                  {});
    ColunasCodBar colunas;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString tipo = q->Field(1)->AsString();
        ColunaCodBar c;
        // Types not listed here or below keep the default, Texto. The "time" prefix takes in
        // timestamps as well as times.
        if (tipo == u"numeric" || tipo == u"integer" || tipo == u"bigint" || tipo == u"smallint" ||
            tipo == u"double precision" || tipo == u"real")
            c.tipo = TipoColunaCodBar::Numero;
        else if (tipo.startsWith(u"date") || tipo.startsWith(u"time"))
            c.tipo = TipoColunaCodBar::Data;
        // A column without a declared character length arrives as 0 through the coalesce, which
        // the text checks read as no limit.
        c.tamanho = int(VarToInt(q->Field(2)->Value()));
        colunas.insert(q->Field(0)->AsString(), c);
    }
    return colunas;
}
