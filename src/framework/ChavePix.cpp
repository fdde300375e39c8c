#include "framework/ChavePix.h"

#include "framework/CheckCGC.h"
#include "framework/CheckCPF.h"

namespace {

bool digitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool hexadecimais(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

bool telefone(const QString& k)
{
    if (k.startsWith(u'+'))
        return digitos(QStringView(k).mid(1)) && (k.size() == 13 || k.size() == 14);
    return digitos(k) && (k.size() == 10 || k.size() == 11);
}

bool email(const QString& k)
{
    const qsizetype arroba = k.indexOf(u'@');
    if (arroba <= 0 || k.indexOf(u'@', arroba + 1) >= 0)
        return false;
    for (QChar c : k)
        if (c.isSpace() || c.unicode() < 0x21)
            return false;
    const QStringView dominio = QStringView(k).mid(arroba + 1);
    const qsizetype ponto = dominio.indexOf(u'.');
    return ponto > 0 && !dominio.endsWith(u'.') && !dominio.contains(QStringLiteral(".."));
}

bool aleatoria(const QString& k)
{
    static const int grupos[] = {8, 4, 4, 4, 12};
    if (k.size() != 36)
        return false;
    qsizetype i = 0;
    for (int n : grupos) {
        if (i > 0) {
            if (k[i] != u'-')
                return false;
            ++i;
        }
        if (!hexadecimais(QStringView(k).mid(i, n)))
            return false;
        i += n;
    }
    return true;
}

}  // namespace

int TamanhoMaximoChavePix(const QString& TipoChave)
{
    if (TipoChave == u"01" || TipoChave == u"03")
        return 14;
    if (TipoChave == u"02")
        return 77;
    return 40;
}

std::optional<QString> ProblemaChavePix(const QString& TipoChave, const QString& Chave)
{
    const QString tipo = TipoChave.trimmed();
    if (tipo.isEmpty())
        return QStringLiteral("Tipo da chave PIX não informado!");
    if (tipo != u"01" && tipo != u"02" && tipo != u"03" && tipo != u"04" && tipo != u"05")
        return QStringLiteral("Tipo da chave PIX %1 inválido!").arg(tipo);
    if (Chave.size() > TamanhoMaximoChavePix(tipo))
        return QStringLiteral("Chave PIX com mais de %1 caracteres!").arg(TamanhoMaximoChavePix(tipo));
    if (tipo == u"05")
        return std::nullopt;
    if (Chave.isEmpty())
        return QStringLiteral("Chave PIX não informada!");
    if (tipo == u"01" && !telefone(Chave))
        return QStringLiteral("Chave PIX de telefone inválida: informe o DDD e o número, só com dígitos (com +55 à frente, se houver)!");
    if (tipo == u"02" && !email(Chave))
        return QStringLiteral("O padrão do Tipo Chave E-mail está incorreto!");
    if (tipo == u"03" && !(digitos(Chave) && (Chave.size() == 11 || Chave.size() == 14)))
        return QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 dígitos!");
    if (tipo == u"03" && !(Chave.size() == 11 ? TCheckCPF::IsValid(Chave) : TCheckCGC::IsValid(Chave)))
        return QStringLiteral("Chave PIX %1 com dígito verificador incorreto!").arg(Chave.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    if (tipo == u"04" && !aleatoria(Chave))
        return QStringLiteral("Chave PIX aleatória fora do padrão (32 dígitos hexadecimais no formato 8-4-4-4-12)!");
    return std::nullopt;
}
