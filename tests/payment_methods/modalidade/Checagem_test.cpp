// The checks before a payment part is stored, over a title of 1.000,00 whose
// other open parts hold 400,00: the first failure (text, box, focus) or the
// columns the checks write.
#include "payment_methods/modalidade/ChecagemModalidade.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Amounts are written as text with a decimal point, so 600.005 arrives exactly and not as the
// nearest binary fraction, which the tests of ties depend on.
Currency reais(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// A new part that passes every check and writes no column. Each case changes only what it is
// about, so a failure can be put down to that change.
ContextoChecagemModalidade base()
{
    ContextoChecagemModalidade c;
    c.nova = true;
    // Total less settled is 500 - 100 = 400, what the other open parts hold. Of the title's 1000
    // this leaves 600 for a new part, the limit the first cases probe from both sides.
    c.valorTotal = reais("500");
    c.valorBaixado = reais("100");
    c.valorTitulo = reais("1000");
    // The open, updated and net values differ on purpose (950, 1010, 1000). A boleto of 950
    // matches one of them and passes, while 951 matches none and fails.
    c.valorAberto = reais("950");
    c.valorAtualizado = reais("1010");
    c.valorLiquido = reais("1000");
    // Turns on the check of the payee's document. The CPF in the row below has correct check
    // digits, so the base row passes with the check active.
    c.validarCnpjCpf = true;
    c.leiautePagfor = QStringLiteral("CNAB 240");
    // The row has no VALOR_DOCUMENTO, bar code, PIX or account type columns. Cases that need them
    // add them, so the checks also have to cope with columns that are absent.
    c.linha = {
        {QStringLiteral("VALOR"), Variant::fromValue(reais("100"))},
        {QStringLiteral("MODALIDADE_PAGAMENTO"), QStringLiteral("01")},
        {QStringLiteral("CODIGO_BANCO_MODALIDADE"), qint64(1)},
        {QStringLiteral("CODIGO_BANCO_FORNECEDOR"), qint64(341)},
        {QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), QStringLiteral("445")},
        {QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("78901")},
        {QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), QStringLiteral("João Antônio Ribeiro")},
        {QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("F")},
        {QStringLiteral("CNPJ_CPF_FAVORECIDO"), QStringLiteral("529.982.247-25")},
    };
    return c;
}

using Ajuste = std::function<void(ContextoChecagemModalidade&)>;

// Makes a change that overwrites one column, or adds it when the base row lacks it. An empty
// Variant stands for a null column.
Ajuste coluna(const char* nome, Variant valor)
{
    // The change runs later, inside the test's loop, so it captures copies. The name is copied as
    // a bare pointer only, so it has to be a string literal or something else that lives as long.
    return [nome, valor](ContextoChecagemModalidade& c) { c.linha[QString::fromLatin1(nome)] = valor; };
}

// Joins several changes into one and applies them in the order given, so a later one wins. The
// Itaú case uses this: pix() sets the service type and the next change empties it again.
Ajuste junta(std::initializer_list<Ajuste> ajustes)
{
    // The list's elements live only as long as the call's expression, so they are copied into a
    // vector that the returned function owns.
    std::vector<Ajuste> v(ajustes);
    return [v](ContextoChecagemModalidade& c) {
        for (const Ajuste& a : v)
            a(c);
    };
}

// The failure texts are compared character by character, line feeds and trailing spaces included,
// so a change of wording in the checks has to be made here as well.
const char* const kMaior = "O valor a pagar não pode ser maior que o valor do título!";
const char* const kBoleto = "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!";
const char* const kCpf = "CPF do Favorecido inválido !";
// This text and the next belong to opposite rules. At HSBC, modality 01 demands that the payee's
// bank be the paying bank, and modality 03 demands that it be another.
const char* const kMesmo = "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco";
const char* const kDiferentes = "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes";
const char* const kPix45Bradesco =
    "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 45.\nFavor Verificar!";
const char* const kCpfCnpj = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\nFavor verificar.";
const char* const kSemCodigo = "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.";
// A bar code of 44 digits whose fifth digit is the modulo 11 check of the other 43. Weighted 2 to
// 9 from the right they add up to 610, which leaves 5 when divided by 11, and 11 - 5 gives the 6.
// One case puts a 5 in that place and expects the code to be refused.
const QString kBarra = QStringLiteral("00196100000000123450000001234567890123456789");
const char* const kDataPagamento = "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.";

// A PIX part of modality 45 with its service type already filled. The cases leave a field blank by
// passing an empty text, which the checks must treat as missing just as they treat a null.
Ajuste pix(const char* banco, const char* tipoChave, const char* chave, const char* tipoConta)
{
    // The bank goes in as text here and as a number in other cases, so the checks have to
    // recognise the paying bank in both forms.
    return junta({coluna("CODIGO_BANCO_MODALIDADE", QString::fromLatin1(banco)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("45")),
                  coluna("TIPO_CHAVE", QString::fromLatin1(tipoChave)), coluna("CHAVE_PIX", QString::fromLatin1(chave)),
                  coluna("TIPO_CONTA", QString::fromLatin1(tipoConta)), coluna("FINALIDADE_DOC", QStringLiteral("01"))});
}

}  // namespace

// Runs the checks over the base row with one change per case. A passing case must return exactly
// the listed column writes, and a failing one the text, the box type, the focus and no writes at
// all.
TEST(ChecagemModalidade, FirstFailureOrTheColumnsWritten)
{
    struct Caso {
        const char* nome;
        Ajuste ajuste;
        const char* falha;  // nullptr: passes
        // Box type and focus are compared for failing cases only. Passing cases that expect writes
        // still spell them out, because the fields are filled by position and the list of writes
        // comes last.
        TMsgDlgType tipo = TMsgDlgType::Warning;
        FocoModalidade foco = FocoModalidade::Nenhum;
        // Left empty, the list is still an expectation: a passing case without it demands that the
        // checks write nothing.
        std::vector<std::pair<QString, Variant>> escritas = {};
    };
    // Two cases are worth working out. With agency 3381 the weights 5, 4, 3, 2 give 15 + 12 + 24 +
    // 2 = 53, which leaves 9 modulo 11, so the digit is 11 - 9 = 2 and replaces the typed 9.
    // Account 12345 gives 50, which leaves 6, so its digit is 5. Where two columns are written,
    // their order in the list matters too.
    const std::vector<Caso> casos = {
        {"the exact remaining amount passes", coluna("VALOR", Variant::fromValue(reais("600"))), nullptr},
        {"one cent more fails", coluna("VALOR", Variant::fromValue(reais("600.01"))), kMaior, TMsgDlgType::Warning, FocoModalidade::Valor},
        {"a half cent more rounds to even and passes", coluna("VALOR", Variant::fromValue(reais("600.005"))), nullptr},
        {"a change counts only the difference",
         [](ContextoChecagemModalidade& c) {
             c.nova = false;
             // The total already holds this part with its old 300, so only the difference counts:
             // 400 - 300 + 900 = 1000, exactly the title's value, and the part passes.
             c.valorAntigoNoTotal = reais("300");
             c.linha[QStringLiteral("VALOR")] = Variant::fromValue(reais("900"));
         },
         nullptr},
        {"a changed part the total does not hold counts whole",
         [](ContextoChecagemModalidade& c) {
             // The same 900, but no old amount is declared as part of the total. It counts whole,
             // 400 + 900 = 1300 against 1000, and is refused.
             c.nova = false;
             c.linha[QStringLiteral("VALOR")] = Variant::fromValue(reais("900"));
         },
         kMaior, TMsgDlgType::Warning, FocoModalidade::Valor},
        {"boleto value equal to the open value passes", coluna("VALOR_DOCUMENTO", Variant::fromValue(reais("950"))), nullptr},
        {"boleto value unlike the title's three fails", coluna("VALOR_DOCUMENTO", Variant::fromValue(reais("951"))), kBoleto,
         TMsgDlgType::Warning, FocoModalidade::DescricaoModalidade},
        {"boleto value of a payee at Santander is not compared",
         junta({coluna("VALOR_DOCUMENTO", Variant::fromValue(reais("951"))), coluna("CODIGO_BANCO_FORNECEDOR", qint64(33))}), nullptr},
        {"bad CPF at Banco do Brasil", coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("529.982.247-24")), kCpf, TMsgDlgType::Error},
        {"bad CPF of a tax modality at Banco do Brasil passes",
         junta({coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("529.982.247-24")), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("16"))}), nullptr},
        {"bad CPF with the check off passes",
         [](ContextoChecagemModalidade& c) {
             // With the check off even a document of three digits passes, so the setting skips the
             // length as well as the check digits.
             c.validarCnpjCpf = false;
             c.linha[QStringLiteral("CNPJ_CPF_FAVORECIDO")] = QStringLiteral("111");
         },
         nullptr},
        {"blank name and document are not checked",
         junta({coluna("CNPJ_CPF_FAVORECIDO", Variant()), coluna("RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("  "))}), nullptr},
        {"a name without document fails", coluna("CNPJ_CPF_FAVORECIDO", Variant()), kCpf, TMsgDlgType::Error},
        {"bad CNPJ", junta({coluna("TIPO_PESSOA_FAVORECIDO", QStringLiteral("J")), coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("12.345.678/0001-96"))}),
         "CNPJ do Favorecido inválido !", TMsgDlgType::Error},
        {"CNPJ with letters typed in lower case is read, checked and stored as the capitals",
         junta({coluna("TIPO_PESSOA_FAVORECIDO", QStringLiteral("J")), coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("12.abc.345/01de-35"))}),
         nullptr, TMsgDlgType::Warning, FocoModalidade::Nenhum,
         {{QStringLiteral("CNPJ_CPF_FAVORECIDO"), QStringLiteral("12.ABC.345/01DE-35")}}},
        {"CNPJ in lower case with a wrong digit",
         junta({coluna("TIPO_PESSOA_FAVORECIDO", QStringLiteral("J")), coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("12abc34501de36"))}),
         "CNPJ do Favorecido inválido !", TMsgDlgType::Error},
        {"Real 356 with a bad CPF",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(356)), coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("529.982.247-24"))}), kCpf,
         TMsgDlgType::Error},
        {"Real 275 with a bad CPF",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(275)), coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("529.982.247-24"))}), kCpf,
         TMsgDlgType::Error},
        {"Real 356 tax modality 22 with a bad CPF passes",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(356)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("22")),
                coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("529.982.247-24"))}),
         nullptr},
        {"HSBC purpose 22 skips the document",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(399)), coluna("CODIGO_BANCO_FORNECEDOR", qint64(399)),
                coluna("FINALIDADE_DOC", QStringLiteral("22")), coluna("CNPJ_CPF_FAVORECIDO", QStringLiteral("1"))}),
         nullptr},
        {"Bradesco 45 without account type", pix("237", "01", "+5511987654321", ""), kPix45Bradesco},
        {"Bradesco 45 with account type 1 stores 01", pix("237", "01", "+5511987654321", "1"), nullptr, TMsgDlgType::Warning,
         FocoModalidade::Nenhum, {{QStringLiteral("TIPO_CONTA"), QStringLiteral("01")}, {QStringLiteral("CODIGO_BANCO"), qint64(237)}}},
        {"Bradesco 45 key type without key", pix("237", "01", "", "1"), "O tipo de chave está marcado, necessário informar a chave pix."},
        {"Bradesco 45 e-mail without at sign", pix("237", "02", "fornecedor.exemplo.com", "1"),
         "O padrão do Tipo Chave E-mail está incorreto\nFavor verificar.", TMsgDlgType::Error},
        {"CPF/CNPJ key of 12 characters", pix("237", "03", "123456789012", "1"), kCpfCnpj, TMsgDlgType::Error},
        {"CPF/CNPJ key of 11 characters", pix("237", "03", "52998224725", "1"), nullptr, TMsgDlgType::Warning, FocoModalidade::Nenhum,
         {{QStringLiteral("TIPO_CONTA"), QStringLiteral("01")}, {QStringLiteral("CODIGO_BANCO"), qint64(237)}}},
        {"CPF/CNPJ key of 14 characters", pix("341", "03", "12345678000195", ""), nullptr},
        {"Itaú 45 needs no account type but a service type",
         junta({pix("341", "01", "+5511987654321", ""), coluna("FINALIDADE_DOC", Variant())}),
         "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\nFavor Verificar!"},
        {"Bradesco 47 without QR code",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(237)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("47")),
                coluna("TIPO_CONTA", QStringLiteral("2")), coluna("FINALIDADE_DOC", QStringLiteral("01"))}),
         "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\nFavor Verificar!"},
        {"no paying bank", coluna("CODIGO_BANCO_MODALIDADE", Variant()), "É necessário informar o Banco! ", TMsgDlgType::Error},
        {"HSBC 03 with the payee at HSBC",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(399)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("03")),
                coluna("CODIGO_BANCO_FORNECEDOR", qint64(399))}),
         kDiferentes},
        {"HSBC 01 with the payee at another bank", junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(399))}), kMesmo},
        {"Unibanco 02 with the payee at another bank",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(409)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("02"))}),
         "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."},
        {"Santander 01 stores no bar code",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(33)), coluna("CODIGO_BARRA_BOLETO", QStringLiteral("34191790010104351004791020150008291070026000"))}),
         nullptr, TMsgDlgType::Warning, FocoModalidade::Nenhum, {{QStringLiteral("CODIGO_BARRA_BOLETO"), Variant()}}},
        {"Bradesco 31 account with a dash",
         junta({coluna("CODIGO_BANCO_FORNECEDOR", qint64(237)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("31")),
                coluna("CONTA_CORRENTE_FORNECEDOR", QStringLiteral("12345-6"))}),
         "Atenção! A Conta Corrente informada(12345-6) possui caracteres especiais. Verifique o cadastro de Entidades!"},
        {"Bradesco 31 digits recomputed",
         junta({coluna("CODIGO_BANCO_FORNECEDOR", qint64(237)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("31")),
                coluna("CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("3381")), coluna("CONTA_CORRENTE_FORNECEDOR", QStringLiteral("12345")),
                coluna("DIGITO_AGENCIA_FORNECEDOR", QStringLiteral("9")), coluna("CODIGO_BARRA_BOLETO", kBarra)}),
         nullptr, TMsgDlgType::Warning, FocoModalidade::Nenhum,
         {{QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("2")}, {QStringLiteral("DIGITO_CONTA_FORNECEDOR"), QStringLiteral("5")}}},
        {"Banco do Brasil 31 boleto without its bar code", coluna("MODALIDADE_PAGAMENTO", QStringLiteral("31")), kSemCodigo,
         TMsgDlgType::Error},
        {"Banco do Brasil 31 boleto whose bar code does not check",
         junta({coluna("MODALIDADE_PAGAMENTO", QStringLiteral("31")),
                coluna("CODIGO_BARRA_BOLETO", QString(kBarra).replace(4, 1, u'5'))}),
         "Atenção! Código de barras 00195100000000123450000001234567890123456789 incorreto: capture de novo o código de barras "
         "ou a linha digitável.",
         TMsgDlgType::Error},
        {"Banco do Brasil 30 boleto with its bar code",
         junta({coluna("MODALIDADE_PAGAMENTO", QStringLiteral("30")), coluna("CODIGO_BARRA_BOLETO", kBarra)}), nullptr},
        {"Itaú 13 bill with its bar code",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(341)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("13")),
                coluna("CODIGO_BARRA_BOLETO", QStringLiteral("83680000001234500482025031512345678901234567"))}),
         nullptr},
        {"Itaú 01 needs no bar code", coluna("CODIGO_BANCO_MODALIDADE", qint64(341)), nullptr},
        {"Bradesco CNAB 240 boleto without bar code",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(237)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("11")),
                coluna("CNPJ_CPF_FAVORECIDO", Variant()), coluna("RAZAO_SOCIAL_FAVORECIDO", Variant())}),
         "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.", TMsgDlgType::Error},
        {"Bradesco CNAB 240 defaults the boleto bank", coluna("CODIGO_BANCO_MODALIDADE", qint64(237)), nullptr, TMsgDlgType::Warning,
         FocoModalidade::Nenhum, {{QStringLiteral("CODIGO_BANCO"), qint64(237)}}},
        {"Bradesco PAG-FOR leaves the boleto bank",
         [](ContextoChecagemModalidade& c) {
             // With the same bank 237 under CNAB 240 the checks write CODIGO_BANCO. Here the
             // expected list is empty, so the default depends on the layout and not on the bank
             // alone.
             c.leiautePagfor = QStringLiteral("PAGFOR");
             c.linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = qint64(237);
         },
         nullptr},
        {"Sicoob boleto without payment date",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(756)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("11")),
                coluna("CODIGO_BARRA_BOLETO", QStringLiteral("84670000001435900240200240500024384221010811")),
                coluna("DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2026, 6, 20), QTime()))}),
         kDataPagamento, TMsgDlgType::Error},
        {"Sicoob 02 stores the social-security fields empty",
         junta({coluna("CODIGO_BANCO_MODALIDADE", qint64(756)), coluna("MODALIDADE_PAGAMENTO", QStringLiteral("02")),
                coluna("CODIGO_BANCO", qint64(756)), coluna("NUMERO_REFERENCIA_TRIBUTO", QStringLiteral("123")),
                coluna("ID_PARAMETRO_PAGAMENTO_INSS", qint64(5))}),
         nullptr, TMsgDlgType::Warning, FocoModalidade::Nenhum,
         {{QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"), Variant()}, {QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS"), Variant()}}},
    };
    for (const Caso& caso : casos) {
        // A fresh context for each case, so that no change carries over into the next.
        ContextoChecagemModalidade c = base();
        caso.ajuste(c);
        const ResultadoChecagemModalidade r = ChecaModalidade(c);
        if (!caso.falha) {
            // The text is read only when there is a failure. The condition is needed because the
            // message is built from the same object the expectation hopes to find empty.
            EXPECT_FALSE(r.falha) << caso.nome << ": " << (r.falha ? r.falha->texto.toStdString() : "");
            // The sizes must agree before the loop indexes both lists. This assertion ends the
            // whole test, so the cases after a mismatch do not run.
            ASSERT_EQ(r.alteracoes.size(), caso.escritas.size()) << caso.nome;
            for (size_t i = 0; i < caso.escritas.size(); ++i) {
                // Compared position by position, so the checks must return their writes in a fixed
                // order, for example TIPO_CONTA before CODIGO_BANCO.
                EXPECT_EQ(r.alteracoes[i].first, caso.escritas[i].first) << caso.nome;
                // Compared as text, so a number and its digits count as equal, and a null expected
                // here is met by an empty text too.
                EXPECT_EQ(VarToStr(r.alteracoes[i].second), VarToStr(caso.escritas[i].second)) << caso.nome;
            }
            continue;
        }
        // Stops before the failure is dereferenced below when a case that should fail has passed.
        ASSERT_TRUE(r.falha) << caso.nome;
        EXPECT_EQ(r.falha->texto, QString::fromUtf8(caso.falha)) << caso.nome;
        EXPECT_EQ(r.falha->tipo, caso.tipo) << caso.nome;
        EXPECT_EQ(r.falha->foco, caso.foco) << caso.nome;
        // A refused part must return no column writes, not even those of checks that had already
        // succeeded before the failing one.
        EXPECT_TRUE(r.alteracoes.empty()) << caso.nome;
    }
}

// The document decides the person type when its length is recognised: 14 characters give J and 11
// give F, whatever type was passed in. Otherwise the type passed in is kept.
TEST(ChecagemModalidade, PersonTypeOfThePayeesDocument)
{
    EXPECT_EQ(TipoPessoaDoDocumento(QStringLiteral("11444777000161"), QStringLiteral("F")), QStringLiteral("J"));
    // Dots, slash and dash do not count, so this is the same 14 characters as the line before.
    EXPECT_EQ(TipoPessoaDoDocumento(QStringLiteral("11.444.777/0001-61"), QStringLiteral("F")), QStringLiteral("J"));
    EXPECT_EQ(TipoPessoaDoDocumento(QStringLiteral("529.982.247-25"), QStringLiteral("J")), QStringLiteral("F"));
    // A CNPJ with letters also counts as 14 characters. Counting digits alone would find only 9
    // and keep the F.
    EXPECT_EQ(TipoPessoaDoDocumento(QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("F")), QStringLiteral("J"));
    EXPECT_EQ(TipoPessoaDoDocumento(Variant(), QStringLiteral("F")), QStringLiteral("F"));
    // Four digits are neither kind of document, so the J passed in survives.
    EXPECT_EQ(TipoPessoaDoDocumento(QStringLiteral("1234"), QStringLiteral("J")), QStringLiteral("J"));
}

// Halves go to the even cent, not always up, and the sign makes no difference. The limit on a
// part's amount rests on this: 600.005 becomes 600.00 and still fits.
TEST(ChecagemModalidade, RoundsToCentsTiesToEven)
{
    struct Caso {
        const char* valor;
        const char* arredondado;
    };
    // 0.125 lies halfway between 0.12 and 0.13 and takes the even 0.12, while 0.135 takes 0.14 for
    // the same reason. 0.1251 is past the half, so it goes up to 0.13.
    for (const Caso& c : {Caso{"0.125", "0.12"}, Caso{"0.135", "0.14"}, Caso{"0.1251", "0.13"}, Caso{"-0.125", "-0.12"},
                          Caso{"-0.135", "-0.14"}, Caso{"600.005", "600"}})
        EXPECT_EQ(ArredondaValor(2, reais(c.valor)), reais(c.arredondado)) << c.valor;
}
