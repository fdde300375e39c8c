/*
 * Checks the rules that tie a row's bank, modality and layout to the editor's sections, and the
 * rules for Pix keys. SecaoBoletoDe finds the boleto section and EditDestinoLeitor builds on the
 * same inputs to say which edit a scanned code goes to. Pix keys are handled twice:
 * FiltraTeclaChavePix judges one key press at a time, and ChavePixParaGravar normalizes or refuses
 * the whole text, which covers pasted keys too. The functions are called directly with values,
 * without a window or a database.
 */
#include "framework/ChavePix.h"
#include "payment_methods/codbar/SecoesCodBar.h"
#include "payment_methods/codbar/SecoesPix.h"

#include <gtest/gtest.h>

// The two answers can differ. Modality 11 sends the reader to a separate tax edit for banks 33, 41
// and 756 and for 237 with CNAB 240, but bank 1 and 237 with CNAB 500 keep the boleto edit.
TEST(SecoesCodBar, SectionAndReaderTargetOfTheRow)
{
    struct Caso {
        int banco;
        const char* modalidade;
        const char* leiaute;
        const char* secao;    // capture edit of the boleto section, "" none
        const char* destino;  // the reader's edit, "" none
    };
    const Caso casos[] = {
        {1, "11", "", "edtCodBarBB", "edtCodBarBB"},
        {33, "30", "", "edtCodBarSantander", "edtCodBarSantander"},
        {33, "11", "", "edtCodBarSantander", "edtCodBarraSantanderCtaTriComCodigoBarra"},
        {237, "31", "CNAB 240", "edtCodBarBradesco", "edtCodBarBradesco"},
        {237, "11", "CNAB 240", "edtCodBarBradesco", "edtCodBarraBradescoCtaTriComCodigoBarra"},
        {237, "11", "CNAB 500", "ed_Codigo_Barra", "ed_Codigo_Barra"},
        {41, "11", "", "edtBanrisulCodBarraTT", "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
        {637, "30", "", "edtSofisaCodBarraTT", "edtSofisaCodBarraTT"},
        {756, "11", "", "EdtCodBarraSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
        {745, "081", "", "edtCodBarCtb", "edtCodBarCtb"},
        {104, "30", "", "", ""},
        {0, "30", "", "", ""},
    };
    for (const Caso& c : casos) {
        const QString nome = QStringLiteral("%1/%2").arg(c.banco).arg(QLatin1String(c.modalidade));
        const SecaoBoleto* s = SecaoBoletoDe(c.banco, QString::fromLatin1(c.leiaute));
        // A bank without a section gives a null pointer, turned here into a null QString, which
        // compares equal to the empty text expected.
        EXPECT_EQ(s ? QString::fromLatin1(s->editCaptura) : QString(), QString::fromLatin1(c.secao)) << qPrintable(nome);
        EXPECT_EQ(EditDestinoLeitor(c.banco, QString::fromLatin1(c.modalidade), QString::fromLatin1(c.leiaute)),
                  QString::fromLatin1(c.destino))
            << qPrintable(nome);
    }
    // Modalities are compared as text against the bank's own list: "1" does not pass for "13", and
    // bank 422 accepts letters.
    EXPECT_TRUE(SecaoBoletoDe(341, {})->ValidaModalidade(QStringLiteral("13")));
    EXPECT_FALSE(SecaoBoletoDe(341, {})->ValidaModalidade(QStringLiteral("1")));
    EXPECT_TRUE(SecaoBoletoDe(422, {})->ValidaModalidade(QStringLiteral("COB")));
    EXPECT_EQ(LampadasLeitor().size(), 16u);
}

// The default layout is looked up when the bank differs from the remembered one or when no layout
// is chosen. Otherwise a layout picked by the user would be lost each time the same bank is
// confirmed.
TEST(SecoesCodBar, TitleBankRuleDefaultsTheLayoutOncePerBank)
{
    // Bank 237 has layout 12 as its default; bank 999 has none.
    auto padrao = [](const Variant& banco) { return VarToInt(banco) == 237 ? 12.0 : 0.0; };
    struct Caso {
        const char* nome;
        const char* texto;
        // The supplier's bank, the bank remembered from the last run of the rule, and the layout
        // chosen so far; Null() means none.
        Variant fornecedor, novoCodBanco, idTipo;
        QString novoEsperado, idEsperado;
    };
    // In the second row 237 replaces the remembered 1, so layout 30 gives way to 12. In the third,
    // bank 999 answers 0, which counts as no default: the bank is remembered and 30 stays.
    const Caso casos[] = {
        {"same bank twice keeps the chosen layout", "237", 237, 237, 30, "237", "30"},
        {"another bank takes its default", "237", 237, 1, 30, "237", "12"},
        {"another bank without a default keeps the layout", "999", 999, 237, 30, "999", "30"},
        {"no layout yet takes the default", "237", 237, 237, Null(), "237", "12"},
        {"an empty bank edit keeps a chosen layout", " ", Null(), 237, 30, "237", "30"},
    };
    for (const Caso& c : casos) {
        const RegraBancoTitulo r = AplicaRegraBancoTitulo(QString::fromLatin1(c.texto), c.fornecedor, c.novoCodBanco, c.idTipo, padrao);
        EXPECT_EQ(VarToStr(r.NovoCodBanco), c.novoEsperado) << c.nome;
        EXPECT_EQ(VarToStr(r.IdTipoCodBar), c.idEsperado) << c.nome;
    }
    EXPECT_EQ(PaginasBancoTitulo().size(), 13u);
}

// An accepted key is stored in one form: telephone with +55, e-mail and random key in small
// letters, documents without punctuation and with capitals. A refused key brings a message and is
// left alone.
TEST(SecoesCodBar, PixKeyAsStored)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        QString chave;
        QString gravada;   // when accepted
        QString problema;  // when refused
    };
    const QString telefone = QStringLiteral("Tipo Chave Telefone precisa conter o DDD e o número, 11 dígitos!\r\nFavor verificar.");
    const QString documento = QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    const QString email = QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
    // "+55 (11) 98765-4321" loses its punctuation and becomes +5511987654321, the same as typing
    // 11987654321. A CPF must also have the right check digits, so 52998224724 fails where
    // 52998224725 passes. A random key needs its hyphens: 32 characters plus 4 make the 36
    // required.
    const Caso casos[] = {
        {"telephone typed", "01", "+5511987654321", "+5511987654321", {}},
        {"telephone pasted without the country", "01", "11987654321", "+5511987654321", {}},
        {"telephone pasted as printed", "01", "+55 (11) 98765-4321", "+5511987654321", {}},
        {"telephone of 10 digits", "01", "1133224455", {}, telefone},
        {"telephone of 12 digits", "01", "119876543210", {}, telefone},
        {"another country", "01", "+1 2025550123", {}, telefone},
        {"e-mail in capitals", "02", " Financeiro@ParanaAco.com.BR ", "financeiro@paranaaco.com.br", {}},
        {"e-mail without at sign", "02", "financeiro.paranaaco.com.br", {}, email},
        {"CPF", "03", "52998224725", "52998224725", {}},
        {"CNPJ pasted with its punctuation", "03", "11.222.333/0001-81", "11222333000181", {}},
        {"CNPJ with letters typed in small letters", "03", "12.abc.345/01de-35", "12ABC34501DE35", {}},
        {"e-mail whose domain starts with a hyphen", "02", "fulano@-empresa.com", {}, email},
        {"CPF with a wrong digit", "03", "52998224724", {}, QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador incorreto!\r\nFavor verificar.")},
        {"12 digits", "03", "529982247250", {}, documento},
        {"random key in capitals", "04", "123E4567-E89B-12D3-A456-426614174000", "123e4567-e89b-12d3-a456-426614174000", {}},
        {"random key without hyphens", "04", "123e4567e89b12d3a456426614174000", {},
         QStringLiteral("Tipo Chave Aleatória precisa conter 36 caracteres, no formato 8-4-4-4-12!\r\nFavor verificar.")},
        {"empty key passes", "02", "  ", "", {}},
        {"bank details", "05", "", "", {}},
    };
    for (const Caso& c : casos) {
        const ChavePixGravada r = ChavePixParaGravar(QString::fromLatin1(c.tipo), c.chave);
        // No problem is read as an empty text, so one comparison covers accepted and refused rows.
        EXPECT_EQ(r.problema.value_or(QString()), c.problema) << c.nome;
        if (c.problema.isEmpty()) {
            EXPECT_EQ(r.chave, c.gravada) << c.nome;
            // What the editor stores, the writers accept.
            if (!c.gravada.isEmpty()) {
                // Ties the editor to the check used when files are written: a stricter rule on one
                // side alone would let a stored key fail later. Empty keys are skipped because
                // there is nothing to write.
                EXPECT_FALSE(ProblemaChavePix(QString::fromLatin1(c.tipo), r.chave).has_value()) << c.nome;
            }
        } else {
            // The user must be able to correct what was typed, so no partial cleaning may show.
            EXPECT_EQ(r.chave, c.chave) << c.nome << ": a refused key stays as typed";
        }
    }
}

TEST(SecoesCodBar, PixKeyPressesAndKindChanges)
{
    // Typing 1, 1, 9, 8 as a telephone: "+55" comes by itself, letters never go in.
    QString texto;
    // The first 1 brings +55 and gives +551; the letter and the plus sign are dropped; 1, 9 and 8
    // are appended, ending in +551198.
    for (QChar tecla : QStringLiteral("1a19+8")) {
        const TeclaChavePix t = FiltraTeclaChavePix(QStringLiteral("01"), texto, tecla);
        // The replacement text goes in before the key is appended. In the opposite order it would
        // overwrite the key just typed.
        if (t.novoTexto)
            texto = *t.novoTexto;
        if (!t.descarta)
            texto += tecla;
    }
    EXPECT_EQ(texto, QStringLiteral("+551198"));
    // Punctuation is dropped while typing a document, although a pasted one may carry it and is
    // cleaned on storing.
    EXPECT_TRUE(FiltraTeclaChavePix(QStringLiteral("03"), QString(), u'.').descarta);
    // A CNPJ may carry letters; a telephone never.
    EXPECT_FALSE(FiltraTeclaChavePix(QStringLiteral("03"), QStringLiteral("12"), u'a').descarta);
    EXPECT_FALSE(FiltraTeclaChavePix(QStringLiteral("03"), QStringLiteral("12"), u'B').descarta);
    EXPECT_TRUE(FiltraTeclaChavePix(QStringLiteral("01"), QStringLiteral("+5511"), u'B').descarta);
    // Character 8 is backspace; discarding it would leave the user unable to delete.
    EXPECT_FALSE(FiltraTeclaChavePix(QStringLiteral("03"), QString(), QChar(8)).descarta);
    EXPECT_FALSE(FiltraTeclaChavePix(QStringLiteral("02"), QString(), u'@').descarta);
    // The country prefix belongs to telephones, so a document key never gets replacement text.
    EXPECT_FALSE(FiltraTeclaChavePix(QStringLiteral("03"), QStringLiteral("5"), u'2').novoTexto.has_value());

    // SecaoPixDe returns a pointer, dereferenced here without a check, so the banks used in this
    // test must have a Pix section.
    const SecaoPix& itau = *SecaoPixDe(341);
    EXPECT_TRUE(MudaTipoChavePix(itau, 2).limpaChave);
    EXPECT_EQ(MudaTipoChavePix(itau, 1).tamanhoMaximo, 77);
    // Clearing the key on a change of kind is a property of the bank's section: 341 clears it, 637
    // keeps it.
    EXPECT_FALSE(MudaTipoChavePix(*SecaoPixDe(637), 2).limpaChave);
    // Index -1 is no kind selected, and a length limit still applies then.
    EXPECT_EQ(MudaTipoChavePix(*SecaoPixDe(237), -1).tamanhoMaximo, 40);

    const SecaoPix& banrisul = *SecaoPixDe(41);
    // Banrisul adds bank details to the list, which Itaú's four kinds do not have.
    EXPECT_EQ(ItensTipoChavePix(banrisul).last(), QStringLiteral("Dados Bancários"));
    EXPECT_EQ(ItensTipoChavePix(itau).size(), 4);
    EXPECT_TRUE(BanrisulContaFornecedorEditavel(true, 4));
    EXPECT_TRUE(BanrisulContaFornecedorEditavel(true, -1));
    EXPECT_TRUE(BanrisulContaFornecedorEditavel(false, 1));
    // With the first argument true, a key kind such as index 1 locks the supplier's account, while
    // index 4 or no selection leaves it open. With false, index 1 does not lock it.
    EXPECT_FALSE(BanrisulContaFornecedorEditavel(true, 1));
}
