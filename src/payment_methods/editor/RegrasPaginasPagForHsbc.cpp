/*
 * Works out what leaving or clicking a field on these pages should change, without touching a
 * control or the row. Each function reads the values it needs from the input and returns a fresh
 * state with column writes, visibility and, for most exits, the next focus. Nothing is kept
 * between calls, so a function depends only on its arguments.
 */
#include "payment_methods/editor/RegrasPaginasPagForHsbc.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

// Blanks count as empty, so "  " is replaced while a stored "10" stays. The focus is not moved.
RegraCampo FinalidadeSeVazia(const EntradaTela& e, const char* valor)
{
    RegraCampo r;
    if (Vazio(e.Valor(S("FINALIDADE_DOC"))))
        r.Estado.Grava(S("FINALIDADE_DOC"), S(valor));
    return r;
}

}  // namespace

EstadoTela KelvorRadioGroup2Click(const QString& CampoLivre)
{
    // The match is exact: "d" or an empty type shows the full list.
    const bool mesmaTitularidade = CampoLivre == QLatin1String("D");
    EstadoTela s;
    s.Mostra(S("KelvorRadioGroup3"), !mesmaTitularidade).Mostra(S("KelvorRadioGroup4"), mesmaTitularidade);
    return s;
}

RegraCampo KelvorRadioGroup2Exit(const EntradaTela& e, bool ListaCurtaVisivel)
{
    RegraCampo r;
    // A purpose already filled ends the rule before the focus is set, so the focus moves only
    // together with the default.
    if (!Vazio(e.Valor(S("FINALIDADE_DOC"))))
        return r;
    r.Estado.Grava(S("FINALIDADE_DOC"), S("1"));
    r.Foco = S(ListaCurtaVisivel ? "KelvorRadioGroup4" : "KelvorRadioGroup3");
    return r;
}

RegraCampo KelvorRadioGroup3Exit(const EntradaTela& e)
{
    RegraCampo r;
    const Variant tipo = e.Valor(S("TIPO_CONTA"));
    const QString t = VarToStr(tipo);
    // "2" also turns into "01", not "02"; a stored "02" matches nothing here and stays, with the
    // focus unmoved.
    if (Vazio(tipo) || t == QLatin1String("1") || t == QLatin1String("2")) {
        r.Estado.Grava(S("TIPO_CONTA"), S("01"));
        r.Foco = S("KelvorDBRadioGroup1");
    }
    return r;
}

RegraCampo KelvorDBDateTimeEdit4Exit(const EntradaTela& e)
{
    RegraCampo r;
    const QString tipo = VarToStr(e.Valor(S("CAMPO_LIVRE")));
    if (tipo != QLatin1String("C") && tipo != QLatin1String("D"))
        r.Estado.Grava(S("CAMPO_LIVRE"), S("C"));
    // The focus moves on whether or not the type had to be corrected.
    r.Foco = S("KelvorRadioGroup2");
    return r;
}

RegraCampo cxDBRadioGroup10Exit(const EntradaTela& e, bool TipoDocumentoVisivel)
{
    RegraCampo r;
    if (!TipoDocumentoVisivel)
        return r;
    if (Vazio(e.Valor(S("TIPO_DOCUMENTO"))))
        r.Estado.Grava(S("TIPO_DOCUMENTO"), S("01"));
    r.Foco = S("cxDBRadioGroup18");
    return r;
}

EstadoTela DBEdit115Exit(const EntradaTela& e, const Variant& NomeBanco)
{
    EstadoTela s;
    // Written even when null, so the name of the former bank does not linger.
    s.Grava(S("BANCO_CREDITO"), NomeBanco);
    const Variant banco = e.Valor(S("CODIGO_BANCO_FORNECEDOR"));
    // The empty test comes first, so only a filled value is converted. Bank 341 shows the panel,
    // 237 or an empty bank hides it.
    s.Mostra(S("Panel14"), !Vazio(banco) && VarToFloat(banco) != 237);
    return s;
}

RegraCampo KelvorDBRadioGroup6Exit(const EntradaTela& e) { return FinalidadeSeVazia(e, "20"); }

RegraCampo DBEdit5Exit(const EntradaTela& e) { return FinalidadeSeVazia(e, "20"); }

RegraCampo NomeFavorecidoExit(const EntradaTela& e)
{
    RegraCampo r;
    // Overwrites whatever type was there; an empty name leaves the type alone.
    if (!Vazio(e.Valor(S("RAZAO_SOCIAL_FAVORECIDO"))))
        r.Estado.Grava(S("TIPO_PESSOA_FAVORECIDO"), S("F"));
    return r;
}
