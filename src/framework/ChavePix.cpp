#include "framework/ChavePix.h"

#include "framework/CheckCGC.h"
#include "framework/CheckCPF.h"
#include "platform/app/Digitos.h"

namespace {

bool hexadecimais(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

// The area codes of the national numbering plan.
bool dddExistente(int ddd)
{
    static const int ddds[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 27, 28, 31, 32, 33, 34, 35, 37, 38,
                               41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 53, 54, 55, 61, 62, 63, 64, 65, 66, 67, 68,
                               69, 71, 73, 74, 75, 77, 79, 81, 82, 83, 84, 85, 86, 87, 88, 89, 91, 92, 93, 94, 95,
                               96, 97, 98, 99};
    for (int d : ddds)
        if (d == ddd)
            return true;
    return false;
}

bool repetidos(QStringView s)
{
    for (QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

// Letters and digits of ASCII, whatever their case.
bool letraOuDigito(char16_t u) { return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'); }

// Lower-case letters and digits of ASCII: an e-mail key as the central
// bank's directory holds it.
bool minusculaOuDigito(char16_t u) { return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z'); }

// A label of an e-mail key's domain as the directory reads it: 1 to 63
// letters, digits and "-", neither first nor last a "-".
bool rotuloDeDominio(QStringView r)
{
    if (r.isEmpty() || r.size() > 63 || r.front() == u'-' || r.back() == u'-')
        return false;
    for (QChar c : r)
        if (!minusculaOuDigito(c.unicode()) && c != u'-')
            return false;
    return true;
}

// The directory's e-mail form and no other rule: a name of letters, digits
// and the signs below (dots anywhere), an "@", and a domain of one or more
// such labels joined by dots, with no rule for the last one; lower case
// throughout (the length is checked with every kind's).
bool email(const QString& k)
{
    const qsizetype arroba = k.indexOf(u'@');
    if (arroba <= 0 || k.indexOf(u'@', arroba + 1) >= 0)
        return false;
    static const QString sinais = QStringLiteral(".!#$&'*+/=?^_`{|}~-");
    for (QChar c : QStringView(k).left(arroba))
        if (!minusculaOuDigito(c.unicode()) && !sinais.contains(c))
            return false;
    for (QStringView rotulo : QStringView(k).mid(arroba + 1).split(u'.'))
        if (!rotuloDeDominio(rotulo))
            return false;
    return true;
}

// A CNPJ as the key carries it: 14 characters, the first twelve digits or
// capital letters (issued so since July 2026), the last two digits;
// whatever the case, as keys stored before.
bool formaDeCnpj(const QString& k)
{
    if (k.size() != 14)
        return false;
    for (qsizetype i = 0; i < 14; ++i) {
        const char16_t u = k[i].unicode();
        const bool digito = u >= u'0' && u <= u'9';
        if (!digito && (i >= 12 || !letraOuDigito(u)))
            return false;
    }
    return true;
}

// The signs a document is printed with, never part of a key.
bool pontuado(const QString& k)
{
    for (QChar c : k)
        if (c == u'.' || c == u'-' || c == u'/' || c == u' ')
            return true;
    return false;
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

// What keeps a key from being anyone's key: one rule, told on the screen and
// in the writers' log each in its own words.
enum class Defeito {
    Nenhum,
    Telefone,         // not "+55", the area code and the number
    SemPais,          // the area code and the number without "+55"
    DddInexistente,   // an area code the numbering plan does not have
    SemNoveCelular,   // not a mobile number of 9 digits starting with 9
    Email,
    Documento,        // neither a CPF's 11 digits nor a CNPJ's 14 characters
    Pontuacao,        // the document with its printed signs
    DigitosIguais,
    DigitoVerificador,
    Aleatoria,
};

Defeito defeito(const QString& tipo, const QString& k)
{
    if (tipo == u"01") {
        // "+55", or nothing before the area code (keys stored so before).
        const QStringView numero = k.startsWith(QStringLiteral("+55")) ? QStringView(k).mid(3) : QStringView(k);
        if (k.startsWith(u'+') && !k.startsWith(QStringLiteral("+55")))
            return Defeito::Telefone;
        if (!SoDigitos(numero) || (numero.size() != 10 && numero.size() != 11))
            return Defeito::Telefone;
        if (!dddExistente(numero.left(2).toInt()))
            return Defeito::DddInexistente;
        if (numero.size() != 11 || numero[2] != u'9')
            return Defeito::SemNoveCelular;
        // The directory holds a telephone key with its country.
        if (!k.startsWith(u'+'))
            return Defeito::SemPais;
    }
    if (tipo == u"02" && !email(k))
        return Defeito::Email;
    if (tipo == u"03") {
        const bool cpf = k.size() == 11 && SoDigitos(k);
        if (!cpf && !formaDeCnpj(k))
            return pontuado(k) ? Defeito::Pontuacao : Defeito::Documento;
        if (repetidos(k))
            return Defeito::DigitosIguais;
        if (!(cpf ? TCheckCPF::IsValid(k) : TCheckCGC::IsValid(k.toUpper())))
            return Defeito::DigitoVerificador;
    }
    if (tipo == u"04" && !aleatoria(k))
        return Defeito::Aleatoria;
    return Defeito::Nenhum;
}

// A control character (NUL, a line end, a tab...) is in no kind of key.
bool temControle(const QString& k)
{
    for (QChar c : k)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

const char* const kControle = "Chave PIX com caractere de controle (quebra de linha, tabulação ou outro que não se imprime)!";

QString dddDe(const QString& k) { return k.mid(k.startsWith(u'+') ? 3 : 0, 2); }

QString documentoDe(const QString& k) { return k.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"); }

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
    // A document printed with its signs is told so, whatever its length.
    const bool documentoPontuado = tipo == u"03" && pontuado(Chave);
    if (Chave.size() > TamanhoMaximoChavePix(tipo) && !documentoPontuado)
        return QStringLiteral("Chave PIX com mais de %1 caracteres!").arg(TamanhoMaximoChavePix(tipo));
    if (tipo == u"05")
        return temControle(Chave) ? std::optional<QString>(QString::fromUtf8(kControle)) : std::nullopt;
    if (Chave.isEmpty())
        return QStringLiteral("Chave PIX não informada!");
    switch (documentoPontuado ? Defeito::Pontuacao : defeito(tipo, Chave)) {
    case Defeito::Nenhum: break;
    case Defeito::Telefone:
        return QStringLiteral("Chave PIX de telefone inválida: informe +55, o DDD e o número, só com dígitos!");
    case Defeito::SemPais:
        return QStringLiteral("Chave PIX de telefone sem o +55 à frente: o PIX guarda a chave de telefone com o país, o DDD e o número!");
    case Defeito::DddInexistente:
        return QStringLiteral("Chave PIX de telefone com o DDD %1, que não existe!").arg(dddDe(Chave));
    case Defeito::SemNoveCelular:
        return QStringLiteral("Chave PIX de telefone sem o número de celular: 9 dígitos começando por 9 depois do DDD!");
    case Defeito::Email: return QStringLiteral("O padrão do Tipo Chave E-mail está incorreto!");
    case Defeito::Documento:
        return QStringLiteral("Chave PIX CPF/CNPJ precisa conter o CPF (11 dígitos) ou o CNPJ (14 caracteres)!");
    case Defeito::Pontuacao:
        return QStringLiteral("Chave PIX CPF/CNPJ gravada com pontuação (ponto, hífen, barra ou branco): a chave é o CPF ou o CNPJ sem pontuação!");
    case Defeito::DigitosIguais:
        return QStringLiteral("Chave PIX %1 com todos os dígitos iguais, que não existe!").arg(documentoDe(Chave));
    case Defeito::DigitoVerificador:
        return QStringLiteral("Chave PIX %1 com dígito verificador incorreto!").arg(documentoDe(Chave));
    case Defeito::Aleatoria:
        return QStringLiteral("Chave PIX aleatória fora do padrão (32 dígitos hexadecimais no formato 8-4-4-4-12)!");
    }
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

QString paraTela(const QString& texto) { return texto + QStringLiteral("\r\nFavor verificar."); }

// The editor's words for what keeps the key it would store from passing.
std::optional<QString> problemaNaTela(const QString& tipo, const QString& k)
{
    switch (defeito(tipo, k)) {
    case Defeito::Nenhum: return std::nullopt;
    case Defeito::Telefone:
    case Defeito::SemPais: return paraTela(QStringLiteral("Tipo Chave Telefone precisa conter o DDD e o número, 11 dígitos!"));
    case Defeito::DddInexistente:
        return paraTela(QStringLiteral("Tipo Chave Telefone com o DDD %1, que não existe!").arg(dddDe(k)));
    case Defeito::SemNoveCelular:
        return paraTela(QStringLiteral("Tipo Chave Telefone precisa conter um número de celular: 9 dígitos começando por 9 depois do DDD!"));
    case Defeito::Email: return paraTela(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto"));
    case Defeito::Documento:
    case Defeito::Pontuacao: return paraTela(QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!"));
    case Defeito::DigitosIguais: return paraTela(QStringLiteral("Tipo Chave CPF/CNPJ com todos os dígitos iguais!"));
    case Defeito::DigitoVerificador: return paraTela(QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador incorreto!"));
    case Defeito::Aleatoria:
        return paraTela(QStringLiteral("Tipo Chave Aleatória precisa conter 36 caracteres, no formato 8-4-4-4-12!"));
    }
    return std::nullopt;
}

}  // namespace

ChavePixGravada ChavePixParaGravar(const QString& TipoChave, const QString& Chave)
{
    const QString tipo = TipoChave.trimmed();
    const QString chave = Chave.trimmed();
    if (chave.isEmpty())
        return {chave, std::nullopt};
    QString gravada = chave;
    if (tipo == u"01") {
        // Typed or pasted with or without the country, as printed or not.
        QString numero = semCaracteres(chave, u" ()-.");
        const bool comPais = numero.startsWith(u'+');
        if (comPais)
            numero.remove(0, 1);
        if (SoDigitos(numero) && numero.size() == 13 && numero.startsWith(QStringLiteral("55")))
            numero.remove(0, 2);
        else if (comPais)
            numero.clear();
        if (!SoDigitos(numero) || numero.size() != 11)
            return {Chave, problemaNaTela(tipo, QString())};
        gravada = QStringLiteral("+55") + numero;
    } else if (tipo == u"02" || tipo == u"04") {
        gravada = chave.toLower();
    } else if (tipo == u"03") {
        gravada = semCaracteres(chave, u" .-/").toUpper();
    } else {
        // Bank details: kept as typed, but never with a control character.
        if (temControle(Chave))
            return {Chave, paraTela(QString::fromUtf8(kControle))};
        return {Chave, std::nullopt};
    }
    if (gravada.size() > TamanhoMaximoChavePix(tipo))
        return {Chave, QStringLiteral("Chave PIX com mais de %1 caracteres!").arg(TamanhoMaximoChavePix(tipo))};
    if (const std::optional<QString> problema = problemaNaTela(tipo, gravada))
        return {Chave, problema};
    return {gravada, std::nullopt};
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
    const bool digito = Tecla >= u'0' && Tecla <= u'9';
    // A CNPJ may carry letters in its first twelve characters.
    const bool letra = (Tecla >= u'A' && Tecla <= u'Z') || (Tecla >= u'a' && Tecla <= u'z');
    if (((tipo == u"01" && !digito) || (tipo == u"03" && !digito && !letra)) && Tecla != QChar(8))
        r.descarta = true;
    if (tipo == u"01" && TextoAtual.size() == 1 && SoDigitos(TextoAtual))
        r.novoTexto = QStringLiteral("+55") + TextoAtual;
    return r;
}
