/*
 * Exercises the path between the 44-digit bar code of a utility bill or tax guide and the fields
 * of a payment. DecodificaCodBarFEBRABAN returns either a filled TCodBarFEBRABAN or the message to
 * show, and GravacaoCodBarConta turns the filled record into column writes for one bank.
 * SaidaBlocoLinhaDigitavel goes the other way, from four typed blocks to a code, which must still
 * pass through the decoder. The sample codes are shared by several tests, and altering a digit in
 * one can also alter its check digits and the expected blocks.
 */
#include "payment_methods/codbar/CodBarFEBRABAN.h"
#include "framework/DigitosVerificadores.h"
#include "payment_methods/codbar/SecoesCodBar.h"

#include <gtest/gtest.h>

namespace {

// Earlier than the due dates inside Energia and Segmento6, so both of those dates are accepted.
const QDate Emissao(2025, 1, 10);
// Reads as 8368, the value 00000012345 in positions 5-15 (123.45), 0048, then the date 20250315
// from position 20. The third digit, 6, selects modulo 10 for the check digits.
const QString Energia = QStringLiteral("83680000001234500482025031512345678901234567");
// With 6 as second digit the date starts later: 8680, the value 00000054321, eight more digits,
// then 20251231 from position 24. The third digit, 8, selects modulo 11.
const QString Segmento6 = QStringLiteral("86800000005432112345678202512311234567890123");
// Position 20 starts with 11630001, whose month would be 00, so no due date can be read there.
const QString Guia = QStringLiteral("85820000001669802701163000128001867222025113");

}  // namespace

// A date that is absent or earlier than the emission does not refuse the code: the record comes
// back filled, with an invalid DataVencimento. A wrong length, digit or kind of code does refuse
// it, each with its own text.
TEST(CodBarFEBRABAN, ParseChecksAndFillsEverything)
{
    struct Caso {
        const char* nome;
        QString codigo;
        QDate emissao;
        QString mensagem;  // empty: parsed
        // The four blocks joined. Each is 11 digits of the code plus a check digit: 83680000001
        // gives 7 in modulo 10, hence 836800000017.
        QString blocos = {};
        qint64 centavos = 0;
        QDate vencimento = {};
    };
    // replace() changes the string it is called on, so the rows work on copies of Energia. Index 3
    // is the general digit, the fourth position, and index 8 falls inside the value.
    const Caso casos[] = {
        {"electricity, modulo 10", Energia, Emissao, {},
         QStringLiteral("836800000017234500482026503151234567789012345672"), 12345, QDate(2025, 3, 15)},
        {"segment 6, modulo 11, date at 24", Segmento6, Emissao, {},
         QStringLiteral("868000000051432112345674820251231122345678901235"), 54321, QDate(2025, 12, 31)},
        {"guide without a date in its free field", Guia, Emissao, {},
         QStringLiteral("858200000015669802701162300012800189672220251130"), 16698, QDate()},
        {"date before the emission", Energia, QDate(2025, 4, 1), {},
         QStringLiteral("836800000017234500482026503151234567789012345672"), 12345, QDate()},
        {"blanks between its parts", QStringLiteral("8368000000123 45004820250315 12345678901234567"), Emissao, {},
         QStringLiteral("836800000017234500482026503151234567789012345672"), 12345, QDate(2025, 3, 15)},
        {"45 characters", Energia + u'1', Emissao, QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!")},
        {"43 characters", Energia.left(43), Emissao, QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!")},
        {"wrong general digit", QString(Energia).replace(3, 1, u'9'), Emissao, QStringLiteral("Atenção! Dígito Verificador não confere!")},
        {"a letter for the general digit", QString(Energia).replace(3, 1, u'X'), Emissao, QStringLiteral("Atenção! Dígito Verificador não confere!")},
        {"a letter in the value", QString(Energia).replace(8, 1, u'A'), Emissao, QStringLiteral("Atenção! Dígito Verificador não confere!")},
        {"a boleto", QStringLiteral("00196100000000123450000001234567890123456789"), Emissao,
         QStringLiteral("Atenção! Código de barras não é de conta ou tributo!")},
    };
    for (const Caso& c : casos) {
        const auto r = DecodificaCodBarFEBRABAN(c.codigo, c.emissao);
        if (!c.mensagem.isEmpty()) {
            // A fatal assertion, because std::get on the next line throws when the variant holds
            // the other type.
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.nome;
            EXPECT_EQ(std::get<QString>(r), c.mensagem) << c.nome;
            continue;
        }
        // The streamed std::get<QString> is evaluated just when the assertion fails, which is when
        // the variant holds the message.
        ASSERT_TRUE(std::holds_alternative<TCodBarFEBRABAN>(r)) << c.nome << ": " << qPrintable(std::get<QString>(r));
        const auto& f = std::get<TCodBarFEBRABAN>(r);
        EXPECT_EQ(f.linhaDigitavelBloco1 + f.linhaDigitavelBloco2 + f.linhaDigitavelBloco3 + f.linhaDigitavelBloco4, c.blocos) << c.nome;
        EXPECT_EQ(f.Valor, Currency::fromCents(c.centavos)) << c.nome;
        EXPECT_EQ(f.DataVencimento, c.vencimento) << c.nome;
        // The separate question about the due date must agree with the date the decoder filled in
        // for the same emission.
        EXPECT_EQ(CodBarTemVencimento(f.codigoBarra, c.emissao), c.vencimento.isValid()) << c.nome;
    }
}

TEST(CodBarFEBRABAN, BillExitWritesAllColumnsAtOnce)
{
    const auto f = std::get<TCodBarFEBRABAN>(DecodificaCodBarFEBRABAN(Energia, Emissao));
    const auto santander = GravacaoCodBarConta(f, 33);
    QStringList colunas;
    for (const auto& [coluna, valor] : santander.gravacao)
        colunas << coluna;
    // The order counts as well as the names: the check by index further down expects
    // LINHA_DIGITAVEL_BOLETO in sixth place.
    EXPECT_EQ(colunas, QStringList({"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                    "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "LINHA_DIGITAVEL_BOLETO", "VALOR",
                                    "VALOR_DOCUMENTO", "DATA_VENCIMENTO_BOLETO"}));
    // A due date taken from the code locks the field, while the guide below has none and leaves it
    // open.
    EXPECT_TRUE(santander.vencimentoSomenteLeitura);
    // Four blocks of 12 digits with no separators between them.
    EXPECT_EQ(VarToStr(santander.gravacao[5].second).size(), 48);

    // Only Santander writes VALOR_DOCUMENTO; no date keeps the row's own.
    const auto guia = GravacaoCodBarConta(std::get<TCodBarFEBRABAN>(DecodificaCodBarFEBRABAN(Guia, Emissao)), 756);
    for (const auto& [coluna, valor] : guia.gravacao) {
        EXPECT_NE(coluna, QStringLiteral("VALOR_DOCUMENTO"));
        EXPECT_NE(coluna, QStringLiteral("DATA_VENCIMENTO_BOLETO"));
    }
    EXPECT_FALSE(guia.vencimentoSomenteLeitura);
}

// Value types 7 and 9 carry a quantity of a reference currency in 5-15: the
// bill writes no value and asks for it, whatever the bank.
TEST(CodBarFEBRABAN, AReferenceQuantityIsNoValue)
{
    for (QChar tipo : {u'6', u'7', u'8', u'9'}) {
        // Builds 43 digits, everything but the general digit: 2 + 1 + 11 + 4 + 25. The digit is
        // calculated over these and then inserted as the fourth, so each value type gets a code
        // that parses.
        const QString semDigito = QStringLiteral("81") + tipo + QStringLiteral("00000012345") + QStringLiteral("0482") +
                                  QStringLiteral("2025031512345678901234567");
        const int modulo = tipo == u'6' || tipo == u'7' ? 10 : 11;
        const QString codigo = semDigito.left(3) + QString::number(DigitoModulo(semDigito, modulo)) + semDigito.mid(3);
        const auto f = DecodificaCodBarFEBRABAN(codigo, Emissao);
        ASSERT_TRUE(std::holds_alternative<TCodBarFEBRABAN>(f)) << qPrintable(codigo);
        const bool quantidade = tipo == u'7' || tipo == u'9';
        EXPECT_EQ(CodBarContaTrazQuantidade(codigo), quantidade) << qPrintable(codigo);
        // Both banks are needed because 33 has a second value column that could be written by
        // mistake.
        for (int banco : {33, 756}) {
            const auto s = GravacaoCodBarConta(std::get<TCodBarFEBRABAN>(f), banco);
            bool valor = false;
            for (const auto& [coluna, v] : s.gravacao)
                valor = valor || coluna == u"VALOR" || coluna == u"VALOR_DOCUMENTO";
            EXPECT_EQ(valor, !quantidade) << qPrintable(codigo) << " " << banco;
            EXPECT_EQ(s.aviso.isEmpty(), !quantidade) << qPrintable(codigo);
        }
    }
}

// The check of a block depends on the other three: block 1 must come first, and a code is produced
// once all four are right. Missing or short blocks give a warning, while a wrong digit gives a
// plain message.
TEST(CodBarFEBRABAN, BlocksOfTheTypedLine)
{
    using B = std::array<QString, 4>;
    const B certos = {QStringLiteral("836800000017"), QStringLiteral("234500482026"), QStringLiteral("503151234567"),
                      QStringLiteral("789012345672")};
    struct Caso {
        const char* nome;
        B blocos;
        // Zero-based, so 3 is the fourth block.
        int indice;
        SaidaBloco::Acao acao;
        QString texto;
        bool advertencia = false;
    };
    const QString msg12 = QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.");
    const QString msgBloco1 = QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique.");
    const QString msgDigito = QStringLiteral("Atenção! Dígito Verificardo não confere!");
    // The first row drops the twelfth digit of each block, and 4 x 11 digits give back Energia. In
    // the two wrong-digit rows the blocks are all filled, yet the message wins over the code.
    const Caso casos[] = {
        {"four right blocks", certos, 3, SaidaBloco::CodigoBarras, Energia},
        {"first block alone", B{certos[0], QString(), QString(), QString()}, 0, SaidaBloco::Nada, {}},
        {"empty block", B{certos[0], QString(), QString(), QString()}, 1, SaidaBloco::Nada, {}},
        {"block 2 before block 1", B{QString(), certos[1], QString(), QString()}, 1, SaidaBloco::Mensagem, msgBloco1, true},
        {"short block", B{certos[0], QStringLiteral("23450048202"), QString(), QString()}, 1, SaidaBloco::Mensagem, msg12, true},
        {"wrong block-3 digit", B{certos[0], certos[1], QStringLiteral("503151234568"), certos[3]}, 2, SaidaBloco::Mensagem, msgDigito},
        {"a letter for the digit", B{certos[0], certos[1], QStringLiteral("50315123456X"), certos[3]}, 2, SaidaBloco::Mensagem, msgDigito},
    };
    for (const Caso& c : casos) {
        const SaidaBloco r = SaidaBlocoLinhaDigitavel(c.blocos, c.indice);
        EXPECT_EQ(r.acao, c.acao) << c.nome;
        EXPECT_EQ(r.texto, c.texto) << c.nome;
        EXPECT_EQ(r.advertencia, c.advertencia) << c.nome;
    }
    // The blocks' own digits right, the general digit wrong: the parse refuses
    // the code they make, so nothing is written.
    const B geralErrado = {QStringLiteral("836900000016"), certos[1], certos[2], certos[3]};
    // Raising the general digit from 8 to 9 takes the modulo 10 sum of block 1 from 23 to 24, so
    // its own digit goes from 7 to 6 and the block passes.
    const SaidaBloco r = SaidaBlocoLinhaDigitavel(geralErrado, 3);
    ASSERT_EQ(r.acao, SaidaBloco::CodigoBarras);
    EXPECT_TRUE(std::holds_alternative<QString>(DecodificaCodBarFEBRABAN(r.texto, Emissao)));
}

// Layout B opens the bar code and locks the blocks; other text does the reverse. The value stays
// locked in both, and the due date is locked when the code supplied one.
TEST(CodBarFEBRABAN, BillSectionLayouts)
{
    struct Caso {
        const char* nome;
        int banco;
        const char* layout;
        bool temVencimento;
        std::optional<EstadoSecaoConta> esperado;
    };
    const Caso casos[] = {
        {"bar code typed", 237, "B", true, EstadoSecaoConta{false, true, true}},
        {"blocks typed", 33, "L", false, EstadoSecaoConta{true, false, false}},
        {"any other text is the line", 756, "x", false, EstadoSecaoConta{true, false, false}},
        {"no bill section", 1, "B", false, std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto e = AlternaLayoutContasTributos(c.banco, QString::fromLatin1(c.layout), c.temVencimento);
        // Fatal, since the expected state is dereferenced below and is empty for a bank with no
        // such section.
        ASSERT_EQ(e.has_value(), c.esperado.has_value()) << c.nome;
        if (!e)
            continue;
        EXPECT_EQ(e->codigoBarrasSomenteLeitura, c.esperado->codigoBarrasSomenteLeitura) << c.nome;
        EXPECT_EQ(e->blocosSomenteLeitura, c.esperado->blocosSomenteLeitura) << c.nome;
        EXPECT_EQ(e->vencimentoSomenteLeitura, c.esperado->vencimentoSomenteLeitura) << c.nome;
        EXPECT_TRUE(e->valorSomenteLeitura) << c.nome;
    }
}
