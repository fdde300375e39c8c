/*
 * Checks a captured code, cuts it into columns and converts grid values in both directions. A
 * capture goes first through VerificaCapturaCodBar, whose digits feed PlanoDivisaoCodBar and whose
 * bar code feeds CamposFebrabanCodBar. The functions share no mutable state: they return either a
 * result or the message to show. Column names are matched through colunaPermitida both for the cut
 * and for values typed in the grid, so both accept the same set.
 */
#include "payment_methods/codbar/CodBarBoleto.h"

#include "framework/DigitosVerificadores.h"
#include "platform/app/Digitos.h"
#include "platform/app/FormatFloat.h"

#include <algorithm>
#include <QDate>
#include <QSet>

namespace {

const QString MsgQuantidadeBarra = QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
const QString MsgQuantidadeLinha = QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!");
const QString MsgDigitoBarra =
    QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!");
const QString MsgDigitoLinha = QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!");
const QString MsgDigitoGeralLinha = QStringLiteral("Atenção! Linha Digitável Incorreta!\rDígito verificador geral não confere!");

// The third digit selects the modulus: a code starting "826" uses modulo 10, one starting "828"
// modulo 11. Codes too short to have a third digit fall to 11.
int moduloConta(const QString& codigo) { return codigo.size() > 2 && (codigo[2] == u'6' || codigo[2] == u'7') ? 10 : 11; }

// Needs 48 digits, which the caller has already checked. Each block is 11 digits plus its own
// check digit: block 1 takes indexes 12 to 22 and compares with index 23. The modulus comes from
// the start of the line and serves all four blocks.
bool blocosConferem(const QString& linha)
{
    const int modulo = moduloConta(linha);
    for (int bloco = 0; bloco < 4; ++bloco)
        if (DigitoModulo(linha.mid(bloco * 12, 11), modulo) != linha[bloco * 12 + 11].unicode() - u'0')
            return false;
    return true;
}

}  // namespace

std::variant<CodBarCapturado, QString> VerificaCapturaCodBar(int TipoLayout, const QString& Texto)
{
    const bool linha = TipoLayout == LayoutLinhaDigitavel;
    CodBarCapturado c;
    // Only blanks and dots are dropped; a hyphen or a tab stays in and makes the code fail the
    // digit test below.
    for (QChar ch : Texto)
        if (ch != u' ' && ch != u'.')
            c.digitos += ch;
    // Comes before the length and check-digit steps because those subtract u'0' from characters
    // and need real digits.
    if (!SoDigitosOuVazio(c.digitos))
        return linha ? MsgDigitoLinha : MsgDigitoBarra;
    c.conta = c.digitos.startsWith(u'8');
    // A bar code has 44 digits whatever its kind; only the typed line differs, 48 for a bill and
    // 47 for a boleto.
    const qsizetype esperado = !linha ? 44 : c.conta ? 48 : 47;
    if (c.digitos.size() != esperado)
        return linha ? MsgQuantidadeLinha : MsgQuantidadeBarra;

    if (!linha) {
        // linhaDigitavel stays empty on this path; CamposFebrabanCodBar derives the line when it
        // finds it so.
        c.codigoBarras = c.digitos;
        const bool confere = c.conta ? ValidaCodigoBarrasArrecadacao(c.codigoBarras) : ValidaCodigoBarras(c.codigoBarras);
        if (!confere)
            return MsgDigitoBarra;
        return c;
    }
    c.linhaDigitavel = c.digitos;
    if (c.conta) {
        // The blocks' own digits are tested before the conversion, which drops them. An error in
        // one block thus gets the line message, and the general-digit message is left for a line
        // whose blocks agree but whose whole does not.
        if (!blocosConferem(c.linhaDigitavel))
            return MsgDigitoLinha;
        c.codigoBarras = LinhaDigitavelContaParaCodBarra(c.linhaDigitavel);
        if (!ValidaCodigoBarrasArrecadacao(c.codigoBarras))
            return MsgDigitoGeralLinha;
        return c;
    }
    if (!ValidaLinhaDigitavel(c.linhaDigitavel))
        return MsgDigitoLinha;
    // The converted bar code is checked too, because the general digit covers the whole code while
    // the line's field digits cover only their own parts.
    c.codigoBarras = LinhaDigitavelParaCodBarra(c.linhaDigitavel);
    if (!ValidaCodigoBarras(c.codigoBarras))
        return MsgDigitoGeralLinha;
    return c;
}

GravacaoCodBar CamposFebrabanCodBar(const CodBarCapturado& Codigo)
{
    const QString& c = Codigo.codigoBarras;
    GravacaoCodBar g;
    if (!Codigo.conta) {
        // The bank is stored as a number, so "001" becomes 1; the currency, digit, due factor and
        // free field stay text and keep their leading zeros.
        g.emplace_back(QStringLiteral("CODIGO_BANCO"), c.mid(0, 3).toLongLong());
        g.emplace_back(QStringLiteral("MOEDA"), c.mid(3, 1));
        g.emplace_back(QStringLiteral("DIGITO_CODIGO_BARRA"), c.mid(4, 1));
        g.emplace_back(QStringLiteral("FATOR_VENCIMENTO"), c.mid(5, 4));
        // Ten digits of centavos: "0000012345" becomes 123.45.
        g.emplace_back(QStringLiteral("VALOR_DOCUMENTO"), QVariant::fromValue(Currency::fromCents(c.mid(9, 10).toLongLong())));
        g.emplace_back(QStringLiteral("CAMPO_LIVRE"), c.mid(19, 25));
    }
    g.emplace_back(QStringLiteral("CODIGO_BARRA_BOLETO"), c);
    g.emplace_back(QStringLiteral("LINHA_DIGITAVEL_BOLETO"),
                   Codigo.linhaDigitavel.isEmpty() ? CodBarParaLinhaDigitavel(c) : Codigo.linhaDigitavel);
    return g;
}

QString MensagemCampoInexistente(const QString& NomeCampo, const Variant& IdTipoCodBar)
{
    return QStringLiteral("Campo %1 do tipo de CodBar %2 não existe na modalidade!").arg(NomeCampo, VarToStr(IdTipoCodBar));
}

namespace {

void ordenaPorOrdem(std::vector<CampoLayoutCodBar>& campos)
{
    // A stable sort keeps rows of equal ORDEM in the order received, which matters because slices
    // of one column are joined in this order.
    std::stable_sort(campos.begin(), campos.end(),
                     [](const CampoLayoutCodBar& a, const CampoLayoutCodBar& b) { return a.ordem < b.ordem; });
}

// The column a field names, when the layout may fill it.
const ColunaCodBar* colunaPermitida(const ColunasCodBar& colunas, const QString& nome)
{
    // The result points into the caller's hash, so it holds only while that hash is unchanged.
    // Keys must be upper case, as the name is trimmed and raised before the lookup.
    const auto it = colunas.constFind(nome.trimmed().toUpper());
    return it == colunas.constEnd() ? nullptr : &it.value();
}

}  // namespace

std::variant<GravacaoCodBar, QString> PlanoDivisaoCodBar(std::vector<CampoLayoutCodBar> Campos, const QString& Codigo,
                                                         const Variant& IdTipoCodBar, const ColunasCodBar& Colunas)
{
    if (Campos.empty())
        return GravacaoCodBar{};
    ordenaPorOrdem(Campos);
    // The last position a field reaches: one starting at 20 with 25 characters ends at 20 + 25 - 1
    // = 44, so a 44-digit code is just long enough.
    int posicaoMaxima = 0;
    for (const CampoLayoutCodBar& c : Campos)
        posicaoMaxima = std::max(posicaoMaxima, c.posicao + c.tamanho - 1);
    if (Codigo.size() < posicaoMaxima)
        return QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
                              "Existem campos parametrizados que vão até a posição %1 e o código de barras informado possui "
                              "apenas %2 posições.")
            .arg(posicaoMaxima)
            .arg(Codigo.size());

    // The slices of each column, joined, in the order of its first field.
    QStringList nomes;
    // Slices gathered by column: two rows naming the same column with slices "12" and "345" give
    // "12345". nomes keeps the order of first appearance, which the hash does not.
    QHash<QString, QString> juntos;
    for (const CampoLayoutCodBar& c : Campos) {
        const QString nome = c.nomeCampo.trimmed().toUpper();
        if (!colunaPermitida(Colunas, nome))
            return MensagemCampoInexistente(c.nomeCampo.trimmed(), IdTipoCodBar);
        // Positions count from 1, so zero or less has no place in the code. With this test and the
        // length test above, each slice is complete and not empty.
        if (c.posicao < 1 || c.tamanho < 1)
            return QStringLiteral("Campo %1 do tipo de CodBar %2 com posição ou tamanho inválido!")
                .arg(nome, VarToStr(IdTipoCodBar));
        // A repeated VALOR_DOCUMENTO is refused instead of joined, since two amounts run together
        // would make a different amount.
        if (!juntos.contains(nome))
            nomes << nome;
        else if (nome == u"VALOR_DOCUMENTO")
            return QStringLiteral("Campo VALOR_DOCUMENTO informado mais de uma vez no tipo de CodBar %1!").arg(VarToStr(IdTipoCodBar));
        juntos[nome] += Codigo.mid(c.posicao - 1, c.tamanho);
    }

    GravacaoCodBar gravacao;
    for (const QString& nome : nomes) {
        // Safe to dereference: the loop above returned early for any name not found in Colunas.
        const ColunaCodBar& coluna = *colunaPermitida(Colunas, nome);
        const QString& valor = juntos[nome];
        switch (coluna.tipo) {
        case TipoColunaCodBar::Texto:
            // The limit applies to the joined text, so two slices that fit separately can still be
            // refused together.
            if (coluna.tamanho > 0 && valor.size() > coluna.tamanho)
                return QStringLiteral("Campo %1 recebe %2 caracteres do código de barras e comporta apenas %3!")
                    .arg(nome)
                    .arg(valor.size())
                    .arg(coluna.tamanho);
            gravacao.emplace_back(nome, valor);
            break;
        case TipoColunaCodBar::Numero: {
            // 18 digits still fit a whole number of centavos.
            if (!SoDigitosOuVazio(valor) || valor.size() > 18)
                return QStringLiteral("Campo %1 recebe \"%2\" do código de barras, que não é um número!").arg(nome, valor);
            const qint64 n = valor.toLongLong();
            // The same digits "0000012345" give 123.45 here and the plain number 12345 in any
            // other numeric column.
            if (nome == u"VALOR_DOCUMENTO")
                gravacao.emplace_back(nome, QVariant::fromValue(Currency::fromCents(n)));
            else
                gravacao.emplace_back(nome, n);
            break;
        }
        case TipoColunaCodBar::Data:
            return QStringLiteral("Campo %1 é uma data e não recebe parte do código de barras!").arg(nome);
        }
    }
    return gravacao;
}

std::vector<std::pair<QString, QString>> CamposGradeCodBar(std::vector<CampoLayoutCodBar> Campos)
{
    ordenaPorOrdem(Campos);
    std::vector<std::pair<QString, QString>> pares;
    QSet<QString> vistos;
    for (const CampoLayoutCodBar& c : Campos) {
        // The null character separates the two parts, so "AB" with "C" and "A" with "BC" remain
        // different keys. As the rows are already sorted, the first of each pair kept is the one
        // with the lowest ORDEM.
        const QString chave = c.descricao + QChar(0) + c.nomeCampo;
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        pares.emplace_back(c.descricao, c.nomeCampo);
    }
    return pares;
}

// The single blank shown for an empty text is turned back into an empty one by
// ValorDigitadoGradeCodBar. A null number shows as zero, though an emptied numeric cell is read
// back as null.
QString ValorCampoGradeCodBar(const Variant& Valor, TipoColunaCodBar Tipo)
{
    if (Tipo == TipoColunaCodBar::Numero)
        return FormatFloat(QStringLiteral("0.##"), VarIsNull(Valor) ? Currency() : VarToCurrency(Valor));
    const QString texto = VarToStr(Valor);
    return texto.isEmpty() ? QStringLiteral(" ") : texto;
}

std::variant<Variant, QString> ValorDigitadoGradeCodBar(const QString& NomeCampo, const QString& Texto,
                                                        const Variant& IdTipoCodBar, const ColunasCodBar& Colunas)
{
    const ColunaCodBar* coluna = colunaPermitida(Colunas, NomeCampo);
    if (!coluna)
        return MensagemCampoInexistente(NomeCampo.trimmed(), IdTipoCodBar);
    const QString texto = Texto.trimmed();
    switch (coluna->tipo) {
    case TipoColunaCodBar::Numero: {
        if (texto.isEmpty())
            return Null();
        // Typed numbers are in units, not centavos: "123,45" is 123.45, unlike a slice of the
        // code.
        const auto valor = Currency::parse(texto, u',');
        if (!valor)
            return QStringLiteral("\"%1\" não é um valor válido para o campo %2!").arg(Texto, NomeCampo.trimmed().toUpper());
        return QVariant::fromValue(*valor);
    }
    case TipoColunaCodBar::Texto:
        // Measured on the untrimmed text, because that is what gets returned for storage.
        if (coluna->tamanho > 0 && Texto.size() > coluna->tamanho)
            return QStringLiteral("Campo %1 comporta apenas %2 caracteres!").arg(NomeCampo.trimmed().toUpper()).arg(coluna->tamanho);
        return Texto == u" " ? Variant(QString()) : Variant(Texto);
    case TipoColunaCodBar::Data:
        break;
    }
    // Only date columns get here; the other cases have returned. An empty cell clears the date,
    // and anything else must be a real day such as 31/12/2024.
    if (texto.isEmpty())
        return Null();
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return QStringLiteral("\"%1\" não é uma data válida para o campo %2!").arg(Texto, NomeCampo.trimmed().toUpper());
    return Variant(data);
}
