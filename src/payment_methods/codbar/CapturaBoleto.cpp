/*
 * Turns a boleto capture into one decision for the caller: nothing, a message, or a set of columns
 * to write. SetarCodBarraBoleto checks the text, plans the layout's cut, then lays that cut over
 * the standard fields. SaidaCapturaBoleto adds the checks made on leaving the edit and calls it
 * for the typed-line layout. Neither touches the row, so a refusal at any step leaves nothing half
 * written.
 */
#include "payment_methods/codbar/CapturaBoleto.h"

namespace {

AcaoCapturaBoleto mensagem(const QString& texto, const char* foco, bool advertencia = false)
{
    AcaoCapturaBoleto a;
    a.acao = AcaoCapturaBoleto::Mensagem;
    a.mensagem = texto;
    a.advertencia = advertencia;
    a.foco = QString::fromLatin1(foco);
    return a;
}

// Writes the column, replacing an earlier value of it.
void grava(GravacaoCodBar& g, const QString& coluna, const Variant& valor)
{
    // Erasing before appending keeps each column once in the list; a replaced column moves to the
    // end.
    std::erase_if(g, [&](const auto& p) { return p.first == coluna; });
    g.emplace_back(coluna, valor);
}

}  // namespace

AcaoCapturaBoleto SetarCodBarraBoleto(const CapturaBoleto& Captura)
{
    const QString texto = Captura.secao.aparaCaptura ? Captura.texto.trimmed() : Captura.texto;
    if (texto.isEmpty() || texto == u"!")
        return {};
    const auto verificado = VerificaCapturaCodBar(Captura.tipoLayout, texto);
    if (const QString* erro = std::get_if<QString>(&verificado)) {
        AcaoCapturaBoleto a = mensagem(*erro, Captura.secao.editCaptura);
        a.montaGrade = true;
        return a;
    }
    const CodBarCapturado& codigo = std::get<CodBarCapturado>(verificado);
    AcaoCapturaBoleto a;
    a.montaGrade = true;
    // Planned before anything goes into a.gravacao, so a refused cut returns a message with no
    // columns, not even the FEBRABAN ones.
    auto plano = PlanoDivisaoCodBar(Captura.campos, codigo.digitos, Captura.idTipoCodBar, Captura.colunas);
    if (const QString* erro = std::get_if<QString>(&plano)) {
        a.acao = AcaoCapturaBoleto::Mensagem;
        a.mensagem = *erro;
        a.foco = QString::fromLatin1(Captura.secao.editCaptura);
        return a;
    }
    // The code whole and its FEBRABAN fields first: a layout's columns replace them.
    for (const auto& [coluna, valor] : CamposFebrabanCodBar(codigo))
        grava(a.gravacao, coluna, valor);
    for (const auto& [coluna, valor] : std::get<GravacaoCodBar>(plano))
        grava(a.gravacao, coluna, valor);
    // A bill gets no warning, since it has no bank-specific free field to leave uncut.
    if (Captura.campos.empty() && !codigo.conta)
        a.aviso = QStringLiteral("Atenção! O banco do fornecedor não tem lay-out de código de barras para este tipo e lay-out:\r"
                                 "o boleto foi gravado com os campos padrão FEBRABAN e o campo livre inteiro.");
    if (!a.gravacao.empty())
        a.acao = AcaoCapturaBoleto::Grava;
    return a;
}

AcaoCapturaBoleto SaidaCapturaBoleto(const CapturaBoleto& Captura)
{
    const SecaoBoleto& secao = Captura.secao;
    if (secao.exigeBancoFornecedor && Captura.bancoFornecedorVazio && !Captura.texto.trimmed().isEmpty())
        return mensagem(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"), secao.editBancoFornecedor, true);
    GravacaoCodBar santander;
    if (secao.ValidaModalidade(Captura.modalidadePagamento) && !Captura.texto.isEmpty()) {
        const auto verificado = VerificaCapturaCodBar(Captura.tipoLayout, Captura.texto);
        if (const QString* erro = std::get_if<QString>(&verificado))
            return mensagem(*erro, secao.editCaptura);
        if (secao.gravaCodigoBarras)
            santander.emplace_back(QStringLiteral("CODIGO_BARRA_BOLETO"), std::get<CodBarCapturado>(verificado).codigoBarras);
    }
    AcaoCapturaBoleto a;
    // With the bar-code layout, leaving the edit does not split the code; a stays Nada and at most
    // the bar code itself is written.
    if (Captura.tipoLayout == LayoutLinhaDigitavel)
        a = SetarCodBarraBoleto(Captura);
    // A message from the split also discards the bar code collected above.
    if (a.acao == AcaoCapturaBoleto::Mensagem || santander.empty())
        return a;
    // The split's own columns win over the bar code kept beside them.
    GravacaoCodBar g = santander;
    for (const auto& [coluna, valor] : a.gravacao)
        grava(g, coluna, valor);
    // Only the columns and the action are replaced, so montaGrade and aviso from the split still
    // reach the caller.
    a.gravacao = g;
    a.acao = AcaoCapturaBoleto::Grava;
    return a;
}
