/*
 * Decides how the complement edit starts for an occurrence type and whether the typed complement
 * is accepted, working only on the values passed in. Where the user has nothing to type,
 * ComplementoDoTipo supplies a "." that gets past the empty test in RecusaComplemento.
 */
#include "payables/ocorrencias/RegrasOcorrencia.h"

#include "payables/ComplementoOcorrencia.h"
#include "platform/app/Digitos.h"

#include <QDate>

ComplementoInicial ComplementoDoTipo(const TipoOcorrencia& Tipo, const QString& NumeroTitulo, const QString& NumeroTituloBanco)
{
    ComplementoInicial c;
    // Comes first, so a type that asks for no complement ignores its TipoComplemento.
    if (!Tipo.PedeComplemento) {
        c.Texto = QStringLiteral(".");
        c.Habilitado = false;
        c.Fundo = ComplementoInicial::Cor::Menu;
        return c;
    }
    if (Tipo.TipoComplemento == u"D") {
        c.MascaraData = true;
    } else if (Tipo.TipoComplemento == u"C") {
        // The title's numbers are only a starting text that the user may change; another
        // CampoModificacao leaves the edit empty and enabled.
        if (Tipo.CampoModificacao == u"U") {
            c.Texto = NumeroTitulo;
        } else if (Tipo.CampoModificacao == u"R") {
            c.Texto = NumeroTituloBanco;
        } else if (Tipo.CampoModificacao == u"G") {
            c.Texto = QStringLiteral(".");
            c.Habilitado = false;
            c.Fundo = ComplementoInicial::Cor::FaceBotao;
        }
    } else if (Tipo.TipoComplemento == u"V") {
        c.Texto = QStringLiteral(".");
        c.Habilitado = false;
        c.Fundo = ComplementoInicial::Cor::FaceBotao;
    }
    return c;
}

std::optional<QString> RecusaComplemento(const QString& TipoComplemento, const QString& Complemento)
{
    if (Complemento.trimmed().isEmpty())
        return QStringLiteral("Por Favor informe o Complemento!");
    if (TipoComplemento == u"N" && !ComplementoNumerico(Complemento))
        return QStringLiteral("Informe um valor numérico no Complemento!");
    if (TipoComplemento == u"D") {
        const QString digitos = Complemento.trimmed();
        // Eight digits are not enough, the day must exist: 29022024 passes, 31022024 and 29022023
        // are refused.
        if (digitos.size() != 8 || !SoDigitos(digitos) || !QDate::fromString(digitos, QStringLiteral("ddMMyyyy")).isValid())
            return QStringLiteral("Informe uma data válida no Complemento!");
    }
    return std::nullopt;
}

QString MensagemSemPermissaoTipo(const QString& Usuario, const QString& DescricaoTipo)
{
    return QStringLiteral("Operação não permitida! Usuário: \"") + Usuario +
           QStringLiteral("\", não tem permissão na oocorrencia a pagar: \"") + DescricaoTipo +
           QStringLiteral("\".  Por favor, verifique!");
}
