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

namespace {

QString semCaracteres(const QString& texto, QStringView retirar)
{
    QString s;
    for (QChar c : texto)
        if (!retirar.contains(c))
            s += c;
    return s;
}

const QString MsgEmail = QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");

}  // namespace

ChavePixGravada ChavePixParaGravar(const QString& TipoChave, const QString& Chave)
{
    const QString tipo = TipoChave.trimmed();
    const QString chave = Chave.trimmed();
    if (chave.isEmpty())
        return {chave, std::nullopt};
    if (tipo == u"01") {
        QString numero = semCaracteres(chave, u" ()-.");
        const bool comPais = numero.startsWith(u'+');
        if (comPais)
            numero.remove(0, 1);
        if (digitos(numero) && numero.size() == 13 && numero.startsWith(QStringLiteral("55")))
            numero.remove(0, 2);
        else if (comPais)
            numero.clear();
        if (!digitos(numero) || numero.size() != 11)
            return {Chave, QStringLiteral("Tipo Chave Telefone precisa conter o DDD e o número, 11 dígitos!\r\nFavor verificar.")};
        return {QStringLiteral("+55") + numero, std::nullopt};
    }
    if (tipo == u"02") {
        const QString email = chave.toLower();
        if (!chave.contains(u'@') || !::email(email))
            return {Chave, MsgEmail};
        if (email.size() > TamanhoMaximoChavePix(tipo))
            return {Chave, QStringLiteral("Chave PIX com mais de %1 caracteres!").arg(TamanhoMaximoChavePix(tipo))};
        return {email, std::nullopt};
    }
    if (tipo == u"03") {
        const QString documento = semCaracteres(chave, u" .-/");
        if (!digitos(documento) || (documento.size() != 11 && documento.size() != 14))
            return {Chave, QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.")};
        if (!(documento.size() == 11 ? TCheckCPF::IsValid(documento) : TCheckCGC::IsValid(documento)))
            return {Chave, QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador incorreto!\r\nFavor verificar.")};
        return {documento, std::nullopt};
    }
    if (tipo == u"04") {
        const QString aleatoria = chave.toLower();
        if (!::aleatoria(aleatoria))
            return {Chave, QStringLiteral("Tipo Chave Aleatória precisa conter 36 caracteres, no formato 8-4-4-4-12!\r\nFavor verificar.")};
        return {aleatoria, std::nullopt};
    }
    return {Chave, std::nullopt};
}

QString TipoChavePixDoIndice(int Indice)
{
    return Indice >= 0 && Indice <= 4 ? QStringLiteral("0%1").arg(Indice + 1) : QString();
}

int IndiceDoTipoChavePix(const QString& TipoChave)
{
    for (int i = 0; i <= 4; ++i)
        if (TipoChave.trimmed() == TipoChavePixDoIndice(i))
            return i;
    return -1;
}

TeclaChavePix FiltraTeclaChavePix(const QString& TipoChave, const QString& TextoAtual, QChar Tecla)
{
    const QString tipo = TipoChave.trimmed();
    TeclaChavePix r;
    if ((tipo == u"01" || tipo == u"03") && !(Tecla >= u'0' && Tecla <= u'9') && Tecla != QChar(8))
        r.descarta = true;
    if (tipo == u"01" && TextoAtual.size() == 1 && digitos(TextoAtual))
        r.novoTexto = QStringLiteral("+55") + TextoAtual;
    return r;
}
