/*
 * Checks a payment part held as a map of column values and gathers the column changes the checks
 * ask for. Both check entry points copy the row into a Linha, raise the payee document to
 * capitals, run their chain on that copy and let resultado hand back either the failure or the
 * changes. A change is written to the copy as it is recorded, so later checks of the same run see
 * it. The second chain expects a row that already carries the first chain's changes:
 * ChecaModalidade merges them itself, while a caller of the two halves must apply them in between.
 */
#include "payment_methods/modalidade/ChecagemModalidade.h"

#include "framework/CheckCGC.h"
#include "framework/CheckCPF.h"
#include "framework/DigitosVerificadores.h"
#include "payment_methods/codbar/CodBarBoleto.h"
#include "payment_methods/codbar/SecoesCodBar.h"

#include <QDateTime>
#include <initializer_list>

namespace {

// The row as the checks change it.
class Linha {
public:
    explicit Linha(const ValoresModalidade& v) : v_(v) {}
    // A column absent from the map reads as a default-constructed Variant, not as a failure.
    Variant valor(const char* c) const { return v_.value(QString::fromLatin1(c)); }
    QString texto(const char* c) const { return VarToStr(valor(c)).trimmed(); }
    // Text of spaces alone counts as blank, because texto trims first.
    bool vazio(const char* c) const { return texto(c).isEmpty(); }
    Currency dinheiro(const char* c) const
    {
        const Variant x = valor(c);
        return VarIsNull(x) ? Currency() : VarToCurrency(x);
    }
    // A code column read as a number; -1 when it holds none.
    qint64 numero(const char* c) const
    {
        // "01" reads as 1, so the numeric comparisons do not depend on leading zeros; blank text
        // gives -1, which matches no bank or modality listed in the checks.
        bool ok = false;
        const qint64 n = texto(c).toLongLong(&ok);
        return ok ? n : -1;
    }
    void escreve(const char* c, const Variant& x)
    {
        const QString nome = QString::fromLatin1(c);
        // The copy and the list are written together: the copy serves the checks still to run, the
        // list is what the caller replays on its row.
        v_[nome] = x;
        alteracoes.emplace_back(nome, x);
    }
    const ValoresModalidade& valores() const { return v_; }
    // A column may appear more than once; replayed in order, the last value wins.
    std::vector<std::pair<QString, Variant>> alteracoes;

private:
    ValoresModalidade v_;
};

bool em(qint64 n, std::initializer_list<qint64> lista)
{
    for (qint64 x : lista)
        if (n == x)
            return true;
    return false;
}

// Codes are compared as exact text here: "1" does not match "01", unlike in the numeric overload,
// whose callers pass a parsed number.
bool em(const QString& s, std::initializer_list<const char*> lista)
{
    for (const char* x : lista)
        if (s == QLatin1String(x))
            return true;
    return false;
}

FalhaModalidade aviso(const QString& texto, FocoModalidade foco = FocoModalidade::Nenhum)
{
    return {texto, TMsgDlgType::Warning, foco};
}

FalhaModalidade erro(const QString& texto) { return {texto, TMsgDlgType::Error, FocoModalidade::Nenhum}; }

const QString kQuebra = QStringLiteral("\n");

void alargaTipoConta(Linha& l)
{
    // "1" becomes "01" and "2" becomes "02"; blank or already widened text is left alone, so a
    // repeated run records no further change.
    const QString t = l.texto("TIPO_CONTA");
    if (t == u"1" || t == u"2")
        l.escreve("TIPO_CONTA", QString(u'0' + t));
}

// PIX by key (modality 45), Bradesco or Itaú.
std::optional<FalhaModalidade> checaPix(Linha& l, bool bradesco)
{
    const QString tipo = l.texto("TIPO_CHAVE");
    const QString chave = VarToStr(l.valor("CHAVE_PIX"));
    // A kind without a key gets its own message, ahead of the general list of required fields
    // below.
    if (!tipo.isEmpty() && chave.trimmed().isEmpty())
        return aviso(QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix."));
    if (tipo == u"02" && !chave.contains(u'@'))
        return erro(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto") + kQuebra + QStringLiteral("Favor verificar."));
    // The length is that of the trimmed text, 11 for a CPF and 14 for a CNPJ; the check digits are
    // not tested at this step.
    if (tipo == u"03" && chave.trimmed().size() != 11 && chave.trimmed().size() != 14)
        return erro(QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!") + kQuebra + QStringLiteral("Favor verificar."));
    alargaTipoConta(l);
    // Bradesco also demands the account type; for Itaú it may stay blank.
    if (bradesco) {
        if (l.vazio("TIPO_CHAVE") || l.vazio("CHAVE_PIX") || l.vazio("TIPO_CONTA") || l.vazio("FINALIDADE_DOC"))
            return aviso(QStringLiteral("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 45.") +
                         kQuebra + QStringLiteral("Favor Verificar!"));
    } else if (l.vazio("TIPO_CHAVE") || l.vazio("CHAVE_PIX") || l.vazio("FINALIDADE_DOC")) {
        return aviso(QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.") + kQuebra +
                     QStringLiteral("Favor Verificar!"));
    }
    return std::nullopt;
}

// PIX by QR code (modality 47), Bradesco or Itaú.
std::optional<FalhaModalidade> checaQrCode(Linha& l, bool bradesco)
{
    alargaTipoConta(l);
    if (bradesco) {
        if (l.vazio("PIX_QRCODE") || l.vazio("TIPO_CONTA") || l.vazio("FINALIDADE_DOC"))
            return aviso(QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.") + kQuebra +
                         QStringLiteral("Favor Verificar!"));
    } else if (l.vazio("PIX_QRCODE") || l.vazio("FINALIDADE_DOC")) {
        return aviso(QStringLiteral("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.") + kQuebra +
                     QStringLiteral("Favor Verificar!"));
    }
    return std::nullopt;
}

bool dataInformada(const Variant& v)
{
    if (VarIsNull(v))
        return false;
    // Text or a value that gives no valid date counts as missing, the same as null.
    const QDateTime d = VarToDateTime(v);
    // The zero date of the host's calendar counts as no date.
    return d.isValid() && d.date() != QDate(1899, 12, 30);
}

// The bar code and the two dates a boleto paid through CNAB 240 needs.
std::optional<FalhaModalidade> checaBoleto(const Linha& l)
{
    // The tests stop at the first missing item, so the user is told of the bar code before the
    // dates.
    if (l.vazio("CODIGO_BARRA_BOLETO"))
        return erro(QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."));
    if (!dataInformada(l.valor("DATA_VENCIMENTO_BOLETO")))
        return erro(QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."));
    if (!dataInformada(l.valor("DATA_PAGAMENTO_BOLETO")))
        return erro(QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."));
    return std::nullopt;
}

// The Receita writes a CNPJ's letters in capitals only: typing in lower case
// is read, checked and stored as the capitals, as the PIX key box reads it.
void documentoEmMaiusculas(Linha& l)
{
    // Compared first, so a document of digits or of capitals alone records no change.
    const QString documento = VarToStr(l.valor("CNPJ_CPF_FAVORECIDO"));
    if (documento != documento.toUpper())
        l.escreve("CNPJ_CPF_FAVORECIDO", documento.toUpper());
}

ResultadoChecagemModalidade resultado(Linha& l, std::optional<FalhaModalidade> falha)
{
    // Moves the list out of the row on success, so the row's changes must not be read after this
    // call; on failure they are simply dropped.
    ResultadoChecagemModalidade r;
    if (falha)
        r.falha = std::move(falha);
    else
        r.alteracoes = std::move(l.alteracoes);
    return r;
}

std::optional<FalhaModalidade> checaBanco(Linha& l, bool validar)
{
    // The paying bank picks the rules. A blank or non-numeric code gives -1 and falls to the
    // default, leaving the missing bank to be reported by checaGravacao.
    const qint64 banco = l.numero("CODIGO_BANCO_MODALIDADE");
    const qint64 m = l.numero("MODALIDADE_PAGAMENTO");
    auto documento = [&] { return ValidaDocumentoFavorecido(l.valores(), validar); };
    switch (banco) {
    case 237:
        // For Bradesco the PIX tests come before the payee document, so a PIX failure is the one
        // shown; modalities 45 and 47 still need a good document afterwards.
        if (m == 45)
            if (auto f = checaPix(l, true))
                return f;
        if (m == 47)
            if (auto f = checaQrCode(l, true))
                return f;
        return documento();
    case 399:
        // Purpose 22 is exempt from the document check; a blank purpose reads as -1 and is
        // checked.
        if (l.numero("FINALIDADE_DOC") != 22)
            return documento();
        return std::nullopt;
    case 1:
        // For this bank and the two cases below, the listed modalities skip the document check and
        // the others go through it.
        if (!em(m, {11, 16, 17, 18, 21, 22, 23, 24}))
            return documento();
        return std::nullopt;
    case 275:
    case 356:
        if (!em(m, {16, 17, 18, 22, 23, 24, 25, 26, 27}))
            return documento();
        return std::nullopt;
    case 409:
        if (!em(m, {5, 6, 7}))
            return documento();
        return std::nullopt;
    case 341:
        // Itaú runs in the reverse order of Bradesco: document first, then PIX. Modalities 45 and
        // 47 are not in the exempt list, so they pass through both.
        if (!em(m, {16, 17, 18, 19, 22, 25, 27, 28}))
            if (auto f = documento())
                return f;
        if (m == 45)
            return checaPix(l, false);
        if (m == 47)
            return checaQrCode(l, false);
        return std::nullopt;
    // Other banks have no check at this stage; bank 756 has its document checked in checaGravacao
    // instead.
    default: return std::nullopt;
    }
}

std::optional<FalhaModalidade> checaGravacao(Linha& l, const ContextoChecagemModalidade& c)
{
    // Amount: what other open, not rejected parts hold plus this one.
    const Currency comprometido = c.valorTotal - c.valorBaixado;
    const Currency valor = l.dinheiro("VALOR");
    // With a total of 1000 and 300 settled, 700 is committed. A new part of 250 makes 950; a
    // stored part of 200 changed to 250 makes 700 - 200 + 250 = 750.
    const Currency novoTotal = c.nova ? comprometido + valor : comprometido - c.valorAntigoNoTotal + valor;
    // Both sides are rounded to cents, so 100.004 against a net value of 100.00 passes; an equal
    // amount passes too.
    if (ArredondaValor(2, novoTotal) > ArredondaValor(2, c.valorLiquido))
        return aviso(QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"), FocoModalidade::Valor);

    // The boleto's value must be one of the title's.
    const Currency documento = l.dinheiro("VALOR_DOCUMENTO").roundedToCents();
    // A blank or zero document value is not compared, nor is a payee at bank 33; otherwise
    // matching one of the three title values is enough.
    if (l.numero("CODIGO_BANCO_FORNECEDOR") != 33 && documento > Currency() && documento != c.valorTitulo.roundedToCents() &&
        documento != c.valorAberto.roundedToCents() && documento != c.valorAtualizado.roundedToCents())
        return aviso(QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!"),
                     FocoModalidade::DescricaoModalidade);

    const QString modalidade = l.texto("MODALIDADE_PAGAMENTO");
    if (l.numero("CODIGO_BANCO_FORNECEDOR") == 237 && modalidade == u"31") {
        // Read untrimmed for the message; a dot or hyphen stops here, before the digits are
        // computed from the number.
        const QString conta = VarToStr(l.valor("CONTA_CORRENTE_FORNECEDOR"));
        if (conta.contains(u'.') || conta.contains(u'-'))
            return aviso(QStringLiteral("Atenção! A Conta Corrente informada(") + conta +
                         QStringLiteral(") possui caracteres especiais. Verifique o cadastro de Entidades!"));
        // Both digits are recomputed from agency and account and replace whatever the row held.
        l.escreve("DIGITO_AGENCIA_FORNECEDOR", DigitoAgenciaConta(l.texto("CODIGO_AGENCIA_FORNECEDOR")));
        l.escreve("DIGITO_CONTA_FORNECEDOR", DigitoAgenciaConta(conta.trimmed()));
    }

    // Tested after the amounts, so an amount failure is reported first; the bank rules below need
    // a real code.
    if (l.vazio("CODIGO_BANCO_MODALIDADE"))
        return erro(QStringLiteral("É necessário informar o Banco! "));

    const qint64 banco = l.numero("CODIGO_BANCO_MODALIDADE");
    const qint64 bancoFavorecido = l.numero("CODIGO_BANCO_FORNECEDOR");
    if (banco == 399) {
        // These lists hold two-character codes and compare as text, so the modality must be stored
        // as "01", not "1".
        if (em(modalidade, {"01", "02", "05", "07", "34", "30"}) && bancoFavorecido != banco)
            return aviso(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"));
        if (em(modalidade, {"03", "31"}) && bancoFavorecido == banco)
            return aviso(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"));
    } else if (banco == 409) {
        if (em(modalidade, {"02", "03", "04"}) && bancoFavorecido != 409)
            return aviso(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."));
    }

    // A bar code left over from another modality is dropped. This has to come before the section
    // check below, which must see the cleared value.
    if (banco == 33 && !em(modalidade, {"11", "30", "31"}) && !VarIsNull(l.valor("CODIGO_BARRA_BOLETO")))
        l.escreve("CODIGO_BARRA_BOLETO", Variant());

    if (banco == 237 && c.leiautePagfor == u"CNAB 240") {
        // Filled only when blank; a bank already taken from a boleto is kept.
        if (l.vazio("CODIGO_BANCO"))
            l.escreve("CODIGO_BANCO", Variant(qint64(237)));
        if (modalidade == u"11")
            if (auto f = checaBoleto(l))
                return f;
    }

    // A boleto the section checks on capture is never saved without its code.
    if (const SecaoBoleto* secao = SecaoBoletoDe(int(banco), c.leiautePagfor); secao && secao->ValidaModalidade(modalidade)) {
        // Reached only when the bank and layout have a boleto section and that section claims the
        // modality. A blank code and one that fails CodBarConfere get different messages.
        const QString codigo = l.texto("CODIGO_BARRA_BOLETO");
        if (codigo.isEmpty())
            return erro(QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."));
        if (!CodBarConfere(codigo))
            return erro(QStringLiteral("Atenção! Código de barras %1 incorreto: capture de novo o código de barras ou a linha digitável.")
                            .arg(codigo));
    }

    if (banco == 756) {
        // The document check for this bank happens here because checaBanco has no case for it.
        if (auto f = ValidaDocumentoFavorecido(l.valores(), c.validarCnpjCpf))
            return f;
        if (l.vazio("CODIGO_BANCO"))
            l.escreve("CODIGO_BANCO", Variant(qint64(756)));
        if (modalidade == u"11")
            if (auto f = checaBoleto(l))
                return f;
        // The reference number and the INSS parameter columns are kept for modality 16 alone.
        // Columns already null are skipped, so they add nothing to the changes.
        if (modalidade != u"16")
            for (const char* coluna :
                 {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
                if (!VarIsNull(l.valor(coluna)))
                    l.escreve(coluna, Variant());
    }
    return std::nullopt;
}

}  // namespace

std::optional<FalhaModalidade> ValidaDocumentoFavorecido(const ValoresModalidade& Valores, bool ValidarCnpjCpf)
{
    // With the setting off, whatever the document holds is accepted.
    if (!ValidarCnpjCpf)
        return std::nullopt;
    const Linha l(Valores);
    const QString documento = l.texto("CNPJ_CPF_FAVORECIDO");
    // A part with neither name nor document passes; a name on its own already makes the document
    // compulsory.
    if (l.vazio("RAZAO_SOCIAL_FAVORECIDO") && documento.isEmpty())
        return std::nullopt;
    // Any type other than "J", blank included, is checked as a CPF.
    if (l.texto("TIPO_PESSOA_FAVORECIDO") == u"J") {
        if (documento.isEmpty() || !TCheckCGC::IsValid(documento))
            return erro(QStringLiteral("CNPJ do Favorecido inválido !"));
    } else if (documento.isEmpty() || !TCheckCPF::IsValid(documento)) {
        return erro(QStringLiteral("CPF do Favorecido inválido !"));
    }
    return std::nullopt;
}

QString TipoPessoaDoDocumento(const Variant& Documento, const QString& Padrao)
{
    // A CNPJ may carry letters among its 14 characters (read as capitals,
    // whatever the typing); a CPF is digits.
    int digitos = 0, letras = 0;
    for (QChar c : VarToStr(Documento)) {
        if (c >= u'0' && c <= u'9')
            ++digitos;
        else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            ++letras;
    }
    // Punctuation is not counted: "12.345.678/0001-95" has 14 digits and gives "J",
    // "123.456.789-01" has 11 and gives "F", "12345" gives the default.
    return digitos + letras == 14 ? QStringLiteral("J") : digitos == 11 && letras == 0 ? QStringLiteral("F") : Padrao;
}

ResultadoChecagemModalidade ChecaBancoModalidade(const ContextoChecagemModalidade& c)
{
    Linha l(c.linha);
    documentoEmMaiusculas(l);
    auto f = checaBanco(l, c.validarCnpjCpf);
    return resultado(l, std::move(f));
}

ResultadoChecagemModalidade ChecaGravacaoModalidade(const ContextoChecagemModalidade& c)
{
    Linha l(c.linha);
    documentoEmMaiusculas(l);
    auto f = checaGravacao(l, c);
    return resultado(l, std::move(f));
}

ResultadoChecagemModalidade ChecaModalidade(const ContextoChecagemModalidade& c)
{
    // The bank checks come first and their failure ends the run, so the amount and boleto checks
    // see only rows that passed them.
    ResultadoChecagemModalidade primeira = ChecaBancoModalidade(c);
    if (primeira.falha)
        return primeira;
    ContextoChecagemModalidade depois = c;
    // The first changes are laid over a copy of the context; the caller's row is not touched.
    for (const auto& [coluna, valor] : primeira.alteracoes)
        depois.linha[coluna] = valor;
    ResultadoChecagemModalidade segunda = ChecaGravacaoModalidade(depois);
    if (segunda.falha)
        return segunda;
    // Appended after the first list, so where both set a column the second value wins on replay.
    primeira.alteracoes.insert(primeira.alteracoes.end(), segunda.alteracoes.begin(), segunda.alteracoes.end());
    return primeira;
}

Currency ArredondaValor(int Casas, Currency Valor)
{
    // The factor is the number of raw units in one unit of the last place kept: with four stored
    // decimals, 2 places give 100 and 4 places give 1, which leaves the value as it is.
    qint64 fator = 1;
    for (int i = Casas; i < Currency::Decimals; ++i)
        fator *= 10;
    const qint64 raw = Valor.raw();
    qint64 q = raw / fator;
    const qint64 resto = raw % fator;  // same sign as raw
    // Doubling the remainder finds the tie without fractions. For 2 places, 10.0050 has quotient
    // 1000 and remainder 50, a tie on an even quotient, and stays 10.00; 10.0150 has the odd
    // quotient 1001 and becomes 10.02.
    const qint64 dobro = 2 * (resto < 0 ? -resto : resto);
    if (dobro > fator || (dobro == fator && q % 2 != 0))
        q += raw < 0 ? -1 : 1;
    // Scales the quotient back to raw units, so the result keeps the type's full number of
    // decimals.
    return Currency::fromRaw(q * fator);
}
