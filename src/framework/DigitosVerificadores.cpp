/*
 * Computes and checks the modulo-10 and modulo-11 digits of boleto and collection bar codes, of
 * their typed lines and of agency or account numbers, and converts between bar code and typed
 * line. The checks of one family share a helper, so a bar code and its typed line are held to the
 * same rule. The converters only rearrange characters and add digits; they do not verify their
 * input.
 */
#include "framework/DigitosVerificadores.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Digitos.h"
#include "platform/app/StrToInt.h"

#include <zorva/errors.h>

namespace {

constexpr int TamanhoCodigoBarras = 44;
constexpr int TamanhoLinhaDigitavel = 47;

// The character at 1-based position p as a digit; missing positions are 0.
int digitoConvertido(const QString& texto, int p)
{
    if (p > texto.size())
        return 0;
    return int(StrToInt(QStringView(texto).mid(p - 1, 1)));
}

// Every character converted (a non-digit raises), the first N kept in d[1..N].
template <int N>
void converteDigitos(const QString& texto, int (&d)[N + 1])
{
    // Characters past N are converted too, so a letter at position 50 still raises.
    for (int p = 1; p <= texto.size(); ++p) {
        const int v = digitoConvertido(texto, p);
        if (p <= N)
            d[p] = v;
    }
}

// Weights 2..9 from the right over positions 44..1, position 5 skipped.
int digitoGeral(const int (&d)[TamanhoCodigoBarras + 1])
{
    int soma = 0;
    int peso = 2;
    for (int p = TamanhoCodigoBarras; p >= 1; --p) {
        // Skipped without advancing the weight: position 6 has weight 8 and position 4 goes on
        // with 9.
        if (p == 5)
            continue;
        soma += d[p] * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // A sum of 25 leaves 3 and gives 8. Remainders 0, 1 and 10 give 1, so the digit is never 0.
    return (resto == 0 || resto == 1 || resto == 10) ? 1 : 11 - resto;
}

// The weights alternate from the left, so primeiroPeso must make the last position weigh 2: it is
// 2 for a field of nine digits and 1 for one of ten.
int digitoCampoLinha(const int (&d)[TamanhoLinhaDigitavel + 1], int primeira, int ultima, int primeiroPeso)
{
    int soma = 0;
    int peso = primeiroPeso;
    for (int p = primeira; p <= ultima; ++p) {
        const int produto = d[p] * peso;
        // A product of two digits counts as their sum: 7 * 2 = 14 adds 5.
        soma += produto > 9 ? produto / 10 + produto % 10 : produto;
        peso = peso == 2 ? 1 : 2;
    }
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

}  // namespace

int DigitoCodigoBarras(const QString& CodigoBarras)
{
    const QString codigo = RetiraEspacos(CodigoBarras).left(TamanhoCodigoBarras);
    int d[TamanhoCodigoBarras + 1] = {};
    for (int p = 1; p <= codigo.size(); ++p) {
        const QChar c = codigo[p - 1];
        d[p] = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
    }
    return digitoGeral(d);
}

bool ValidaCodigoBarras(const QString& CodigoBarras)
{
    int d[TamanhoCodigoBarras + 1] = {};
    // Conversion comes before the length test, so a non-digit raises even in a text whose length
    // alone makes it invalid.
    converteDigitos<TamanhoCodigoBarras>(CodigoBarras, d);
    if (CodigoBarras.size() < 5 || CodigoBarras.size() > TamanhoCodigoBarras)
        return false;
    return d[5] == digitoGeral(d);
}

bool ValidaLinhaDigitavel(const QString& Linha)
{
    int d[TamanhoLinhaDigitavel + 1] = {};
    converteDigitos<TamanhoLinhaDigitavel>(Linha, d);
    if (Linha.size() < 32 || Linha.size() > TamanhoLinhaDigitavel)
        return false;
    return d[10] == digitoCampoLinha(d, 1, 9, 2) && d[21] == digitoCampoLinha(d, 11, 20, 1) &&
           d[32] == digitoCampoLinha(d, 22, 31, 1);
}

QString DigitoAgenciaConta(const QString& Numero)
{
    // "1234" becomes 0001234: 1 * 5 + 2 * 4 + 3 * 3 + 4 * 2 = 30, remainder 8, digit "3".
    static const int pesos[7] = {2, 7, 6, 5, 4, 3, 2};
    const QString numero = PreencheZerosEsquerda(Numero, 7);
    if (numero.size() > 7)
        throw EConvertError(QStringLiteral("Número de agência ou conta com mais de 7 dígitos: '%1'").arg(Numero));
    int soma = 0;
    for (int p = 1; p <= 7; ++p)
        soma += digitoConvertido(numero, p) * pesos[p - 1];
    const int resto = soma % 11;
    return QString::number(resto <= 1 ? 0 : 11 - resto);
}

// "1234" gives 4 by modulo 10 (8 + 3 + 4 + 1 = 16) and 3 by modulo 11 (8 + 9 + 8 + 5 = 30).
int DigitoModulo(const QString& Numero, int Modulo)
{
    if (Modulo != 10 && Modulo != 11)
        return 0;
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
        const QChar c = Numero[i];
        if (c < u'0' || c > u'9')
            continue;
        const int produto = (c.unicode() - u'0') * peso;
        if (Modulo == 10) {
            soma += produto / 10 + produto % 10;
            peso = peso == 2 ? 1 : 2;
        } else {
            soma += produto;
            peso = peso == 9 ? 2 : peso + 1;
        }
    }
    if (soma == 0)
        return 0;
    const int resto = soma % Modulo;
    if (resto == 0)
        return 0;
    if (Modulo == 10)
        return 10 - resto;
    // Remainder 1 would give 10, which is no single digit, so it becomes 0; digitoGeral gives 1
    // there.
    return resto == 1 ? 0 : 11 - resto;
}

namespace {

// Position 4 of a collection bar code of 44 digits: modulo 10 when position 3
// is 6 or 7, else modulo 11, over the other 43.
bool digitoGeralArrecadacaoConfere(const QString& codigoBarras)
{
    // The characters are indexed without a length test: one caller tests for 44 first, the other
    // joins four blocks of 11.
    const int modulo = codigoBarras[2] == u'6' || codigoBarras[2] == u'7' ? 10 : 11;
    return DigitoModulo(codigoBarras.left(3) + codigoBarras.mid(4), modulo) == codigoBarras[3].unicode() - u'0';
}

}  // namespace

bool ValidaCodigoBarrasArrecadacao(const QString& CodigoBarras)
{
    // The size is tested first because the later terms index the text.
    return CodigoBarras.size() == 44 && SoDigitos(CodigoBarras) && CodigoBarras[0] == u'8' &&
           digitoGeralArrecadacaoConfere(CodigoBarras);
}

bool ValidaLinhaDigitavelArrecadacao(const QString& Linha)
{
    if (Linha.size() != 48 || !SoDigitos(Linha))
        return false;
    const int modulo = Linha[2] == u'6' || Linha[2] == u'7' ? 10 : 11;
    QString codigoBarras;
    for (int bloco = 0; bloco < 4; ++bloco) {
        const QString digitos = Linha.mid(bloco * 12, 11);
        if (DigitoModulo(digitos, modulo) != Linha[bloco * 12 + 11].unicode() - u'0')
            return false;
        codigoBarras += digitos;
    }
    return digitoGeralArrecadacaoConfere(codigoBarras);
}

bool CodBarConfere(const QString& CodigoBarras)
{
    // With the digits tested here, ValidaCodigoBarras answers false or true instead of raising.
    if (CodigoBarras.size() != 44 || !SoDigitos(CodigoBarras))
        return false;
    return CodigoBarras.startsWith(u'8') ? ValidaCodigoBarrasArrecadacao(CodigoBarras) : ValidaCodigoBarras(CodigoBarras);
}

QString LinhaDigitavelParaCodBarra(const QString& LinhaDigitavel)
{
    const QString& l = LinhaDigitavel;
    // Offsets are 0-based: 9, 20 and 31, the fields' own digits, are left out, and 4 + 1 + 14 + 5
    // + 10 + 10 makes 44.
    return l.mid(0, 4) + l.mid(32, 1) + l.mid(33, 14) + l.mid(4, 5) + l.mid(10, 10) + l.mid(21, 10);
}

QString LinhaDigitavelContaParaCodBarra(const QString& LinhaDigitavel)
{
    QString codigo;
    for (int bloco = 0; bloco < 4; ++bloco)
        codigo += LinhaDigitavel.mid(bloco * 12, 11);
    return codigo;
}

QString CodBarParaLinhaDigitavel(const QString& CodigoBarras)
{
    const QString& c = CodigoBarras;
    if (c.startsWith(u'8')) {
        const int modulo = c.size() > 2 && (c[2] == u'6' || c[2] == u'7') ? 10 : 11;
        QString linha;
        for (int bloco = 0; bloco < 4; ++bloco)
            linha += c.mid(bloco * 11, 11) + QString::number(DigitoModulo(c.mid(bloco * 11, 11), modulo));
        return linha;
    }
    // The reverse of LinhaDigitavelParaCodBarra: fields of 9, 10 and 10 digits, three check
    // digits, then 1 and 14 make 47.
    const QString campo1 = c.mid(0, 4) + c.mid(19, 5), campo2 = c.mid(24, 10), campo3 = c.mid(34, 10);
    auto comDigito = [](const QString& campo) { return campo + QString::number(DigitoModulo(campo, 10)); };
    return comDigito(campo1) + comDigito(campo2) + comDigito(campo3) + c.mid(4, 1) + c.mid(5, 14);
}
