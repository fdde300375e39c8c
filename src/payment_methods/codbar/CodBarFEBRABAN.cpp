/*
 * Parses bill and tax collection codes, checks their typed line block by block and lists the
 * columns to write. Typed blocks pass through SaidaBlocoLinhaDigitavel, which rebuilds the
 * 44-digit code; DecodificaCodBarFEBRABAN then validates it and GravacaoCodBarConta turns the
 * parsed result into columns. The modulus chosen from the third digit is common to the general
 * digit and the block digits.
 */
#include "payment_methods/codbar/CodBarFEBRABAN.h"

#include "framework/DigitosVerificadores.h"
#include "platform/app/Digitos.h"

#include <algorithm>

namespace {

const QString MsgDigito = QStringLiteral("Atenção! Dígito Verificador não confere!");
const QString MsgDigitoBloco = QStringLiteral("Atenção! Dígito Verificardo não confere!");

int modulo(const QString& codigo) { return codigo.size() > 2 && (codigo[2] == u'6' || codigo[2] == u'7') ? 10 : 11; }

QString semSeparadores(const QString& texto)
{
    QString s;
    for (QChar c : texto)
        if (c != u' ' && c != u'.')
            s += c;
    return s;
}

// Reads the date from the free field: "20240315" gives 15 March 2024. Returns a null date when the
// eight characters are not digits, form no real day or fall before the emission. A due date equal
// to the emission is accepted, and a null emission skips that comparison.
QDate vencimento(const QString& codigo, const QDate& emissao)
{
    const QString campoLivre = codigo.mid(1, 1) == u"6" ? codigo.mid(23, 21) : codigo.mid(19, 25);
    const QString ano = campoLivre.mid(0, 4), mes = campoLivre.mid(4, 2), dia = campoLivre.mid(6, 2);
    // The total of 8 rejects a free field cut short, where one of the parts would have fewer
    // digits.
    if (!SoDigitos(ano) || !SoDigitos(mes) || !SoDigitos(dia) || ano.size() + mes.size() + dia.size() != 8)
        return {};
    const QDate data(ano.toInt(), mes.toInt(), dia.toInt());
    if (!data.isValid() || (emissao.isValid() && emissao > data))
        return {};
    return data;
}

}  // namespace

std::variant<TCodBarFEBRABAN, QString> DecodificaCodBarFEBRABAN(const QString& Codigo, const QDate& DataEmissao)
{
    const QString codigo = semSeparadores(Codigo);
    if (codigo.size() != 44)
        return QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
    // Must precede the check-digit comparison, which subtracts u'0' from a character.
    if (!SoDigitos(codigo))
        return MsgDigito;
    if (codigo[0] != u'8')
        return QStringLiteral("Atenção! Código de barras não é de conta ou tributo!");
    const int m = modulo(codigo);
    // The general digit at index 3 is left out of its own calculation, which runs over the other
    // 43 digits.
    if (DigitoModulo(codigo.left(3) + codigo.mid(4), m) != codigo[3].unicode() - u'0')
        return MsgDigito;

    TCodBarFEBRABAN r;
    r.codigoBarra = codigo;
    QString* blocos[] = {&r.linhaDigitavelBloco1, &r.linhaDigitavelBloco2, &r.linhaDigitavelBloco3, &r.linhaDigitavelBloco4};
    // The 44 digits split into four groups of 11, and each gains a computed check digit to make
    // 12. The typed line is thus always derived from the bar code.
    for (int b = 0; b < 4; ++b) {
        const QString digitos = codigo.mid(b * 11, 11);
        *blocos[b] = digitos + QString::number(DigitoModulo(digitos, m));
    }
    // Eleven digits of centavos: "00000012345" is 123.45. It is filled even when the code carries
    // a quantity; GravacaoCodBarConta decides whether it is used.
    r.Valor = Currency::fromCents(codigo.mid(4, 11).toLongLong());
    r.DataVencimento = vencimento(codigo, DataEmissao);
    return r;
}

bool CodBarContaTrazQuantidade(const QString& Codigo)
{
    return Codigo.startsWith(u'8') && Codigo.size() > 2 && (Codigo[2] == u'7' || Codigo[2] == u'9');
}

bool CodBarTemVencimento(const QString& Codigo, const QDate& DataEmissao)
{
    // Separators are not dropped here, so a code with blanks or dots fails the length test.
    // Neither the leading "8" nor the general digit is checked.
    return Codigo.size() == 44 && vencimento(Codigo, DataEmissao).isValid();
}

SaidaBloco SaidaBlocoLinhaDigitavel(const std::array<QString, 4>& Blocos, int Indice)
{
    const QString& bloco = Blocos.at(size_t(Indice));
    // An empty block raises no message, so the user can leave it and come back.
    if (bloco.isEmpty())
        return {};
    if (bloco.size() != 12)
        return {SaidaBloco::Mensagem,
                QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique."), true};
    // Block 1 must be complete because its third digit sets the modulus for every block.
    if (Blocos[0].size() < 12)
        return {SaidaBloco::Mensagem,
                QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique."),
                true};
    if (!SoDigitos(bloco) || DigitoModulo(bloco.left(11), modulo(Blocos[0])) != bloco[11].unicode() - u'0')
        return {SaidaBloco::Mensagem, MsgDigitoBloco, false};
    QString codigo;
    for (const QString& b : Blocos) {
        // Another block is still incomplete, so there is no bar code yet and no message either.
        if (b.size() != 12)
            return {};
        // The twelfth digit is dropped, and 4 x 11 restores the 44 digits. Only the block being
        // left had its digit checked in this call.
        codigo += b.left(11);
    }
    return {SaidaBloco::CodigoBarras, codigo, false};
}

SaidaCodBarConta GravacaoCodBarConta(const TCodBarFEBRABAN& Codigo, int CodigoBancoModalidade)
{
    SaidaCodBarConta s;
    auto& g = s.gravacao;
    g.emplace_back(QStringLiteral("CODIGO_BARRA_BOLETO"), Codigo.codigoBarra);
    g.emplace_back(QStringLiteral("LINHA_DIGITAVEL_BLOCO1"), Codigo.linhaDigitavelBloco1);
    g.emplace_back(QStringLiteral("LINHA_DIGITAVEL_BLOCO2"), Codigo.linhaDigitavelBloco2);
    g.emplace_back(QStringLiteral("LINHA_DIGITAVEL_BLOCO3"), Codigo.linhaDigitavelBloco3);
    g.emplace_back(QStringLiteral("LINHA_DIGITAVEL_BLOCO4"), Codigo.linhaDigitavelBloco4);
    g.emplace_back(QStringLiteral("LINHA_DIGITAVEL_BOLETO"), Codigo.linhaDigitavelBloco1 + Codigo.linhaDigitavelBloco2 +
                                                                 Codigo.linhaDigitavelBloco3 + Codigo.linhaDigitavelBloco4);
    // For a quantity, neither VALOR nor VALOR_DOCUMENTO is in the list, so the number cannot be
    // stored as an amount in reais.
    if (CodBarContaTrazQuantidade(Codigo.codigoBarra)) {
        s.aviso = QStringLiteral("Atenção! Este código de barras traz uma quantidade em moeda de referência, não o valor em reais.\r"
                                 "Informe o valor a pagar.");
    } else {
        g.emplace_back(QStringLiteral("VALOR"), QVariant::fromValue(Codigo.Valor));
        if (CodigoBancoModalidade == 33)
            g.emplace_back(QStringLiteral("VALOR_DOCUMENTO"), QVariant::fromValue(Codigo.Valor));
    }
    // Without a usable date the column is left out of the list, not written as null, and the edit
    // stays open for typing.
    if (Codigo.DataVencimento.isValid())
        g.emplace_back(QStringLiteral("DATA_VENCIMENTO_BOLETO"), Codigo.DataVencimento);
    s.vencimentoSomenteLeitura = Codigo.DataVencimento.isValid();
    return s;
}
