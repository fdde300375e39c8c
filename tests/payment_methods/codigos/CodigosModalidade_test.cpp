/*
 * Compares the modality lists and the coded option sets with hand-typed oracle files, and with
 * short case tables for lookups that depend on exact text, bank, page or value type. LeOraculo
 * turns an oracle file into rows of fields, Final puts back the line ending that the file spells
 * out in words, and Anota renders a table's writes and steps in the oracle's notation, so the
 * comparison is between strings. For the option sets, one oracle file defines named sets and a
 * second assigns a set to a bank, page and column. The tests share no state and read their files
 * anew.
 */
#include "Anotacao.h"
#include "QtPrinters.h"
#include "payment_methods/codigos/CodigosModalidade.h"
#include "payment_methods/codigos/EscolhasCodificadas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTextStream>

namespace {

// Rows of a hand-typed oracle: '|' between fields, blanks kept, '#' comments.
std::vector<QStringList> LeOraculo(const QString& arquivo)
{
    // The macro is joined to "/" as adjacent literals, so the build must define ZORVA_TESTDATA_DIR
    // as a quoted string.
    QFile f(QStringLiteral(ZORVA_TESTDATA_DIR "/") + arquivo);
    // ADD_FAILURE marks the test as failed but does not leave the function, since the ASSERT
    // macros cannot be used where a value is returned. Reading the unopened file then gives no
    // bytes, and the caller receives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "oráculo não encontrado: " << arquivo.toStdString();
    std::vector<QStringList> linhas;
    for (const QByteArray& l : f.readAll().split('\n')) {
        // Nothing is trimmed, because blanks and tabs are part of what the oracle states. The file
        // is opened without text translation, so a CRLF line ending would leave a carriage return
        // in the last field.
        const QString linha = QString::fromUtf8(l);
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        // Empty fields are kept: "a||b" gives three fields. The size checks in the tests rely on
        // this, since a field with nothing to state is left empty, not dropped.
        linhas.push_back(linha.split(u'|'));
    }
    return linhas;
}

// Rebuilds an item's text from its visible part and a word for its ending, because a trailing tab
// could not be seen in the oracle file. "Tributo - IPVA" with "tab" becomes "Tributo - IPVA\t",
// and "branco+tab" adds a blank before the tab.
QString Final(const QString& texto, const QString& fim)
{
    if (fim == u"tab")
        return texto + u'\t';
    if (fim == u"branco+tab")
        return texto + QStringLiteral(" \t");
    // An empty word means the text ends as written. Another word is taken for a typing mistake in
    // the oracle: the test fails and the text comes back unchanged.
    EXPECT_TRUE(fim.isEmpty()) << fim.toStdString();
    return texto;
}

// Used to turn a bank name from the oracle back into its enum value. A bank left out here makes
// its rows in the page oracle stop at the assertion on the bank.
const BancoModalidade TodosOsBancos[] = {
    BancoModalidade::Brasil,   BancoModalidade::Real,     BancoModalidade::Santander, BancoModalidade::Itau,
    BancoModalidade::BradescoCnab240, BancoModalidade::BradescoPagFor, BancoModalidade::Hsbc,
    BancoModalidade::Unibanco, BancoModalidade::Citibank, BancoModalidade::Banrisul,  BancoModalidade::Safra,
    BancoModalidade::Sofisa,   BancoModalidade::Sicoob,
};

// Checks each fixed list against its own file, modalidades_<bank name>.csv. The first field tells
// the kind of row: "lista" for the list's properties, "pre", "nenhum" and "pos" for what surrounds
// the items, and otherwise the position of an item counted from zero.
TEST(CodigosModalidade, CadaListaConfereComSuaTabela)
{
    const struct {
        BancoModalidade Banco;
        // Typed apart from the oracle file, so that the table and the file are both held to it. An
        // item removed from both would still be noticed.
        int Itens;
    } casos[] = {
        {BancoModalidade::Brasil, 16},         {BancoModalidade::Real, 19},    {BancoModalidade::Santander, 18},
        {BancoModalidade::Itau, 23},           {BancoModalidade::BradescoCnab240, 33},
        {BancoModalidade::BradescoPagFor, 8},  {BancoModalidade::Hsbc, 9},     {BancoModalidade::Unibanco, 9},
        {BancoModalidade::Citibank, 5},
    };
    for (const auto& c : casos) {
        const QString nome = NomeBancoModalidade(c.Banco);
        SCOPED_TRACE(nome.toStdString());
        // Asserted before use, since a bank without a fixed list yields a null pointer.
        const TabelaModalidades* t = TabelaModalidadesDe(c.Banco);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(int(t->Itens.size()), c.Itens);

        // These stay empty when the file has no such row. Anota gives an empty string for no
        // writes and no steps, so a missing row states that the table must have nothing there.
        QString preludio, semItem, posludio;
        int itensVistos = 0;
        for (const QStringList& l : LeOraculo(QStringLiteral("modalidades_%1.csv").arg(nome))) {
            if (l[0] == u"lista") {
                // This row has three fields where the others have five, so it is handled and left
                // before the general size check.
                ASSERT_EQ(l.size(), 3);
                EXPECT_EQ(t->Controle, l[1]);
                // The marks are separated by commas, and skipping empty parts makes an empty field
                // mean no marks at all.
                const QStringList marcas = l[2].split(u',', Qt::SkipEmptyParts);
                EXPECT_EQ(t->Ordenada, marcas.contains(u"ordenada"));
                EXPECT_EQ(t->SoMouse, marcas.contains(u"somouse"));
                // This mark works the other way round from the other two: "semtela" states that
                // the screen is not adjusted, so its absence expects AjustaTela to be true.
                EXPECT_EQ(t->AjustaTela, !marcas.contains(u"semtela"));
                continue;
            }
            ASSERT_EQ(l.size(), 5) << l.join(u'|').toStdString();
            if (l[0] == u"pre") {
                preludio = l[4];
            } else if (l[0] == u"nenhum") {
                semItem = l[4];
            } else if (l[0] == u"pos") {
                posludio = l[4];
            } else {
                // A word that is not a number converts to 0. A misspelt row kind is therefore
                // compared with the first item and also raises the count of items seen.
                const int pos = l[0].toInt();
                // The table's size was already found equal to c.Itens, so this bound also keeps
                // the index below inside the table.
                ASSERT_LT(pos, c.Itens);
                ++itensVistos;
                const ItemModalidade& item = t->Itens[size_t(pos)];
                const QString texto = Final(l[1], l[2]);
                EXPECT_EQ(item.Texto, texto) << "posição " << pos;
                EXPECT_EQ(item.Codigo, l[3]) << "posição " << pos;
                // Writes, steps and the permission to send are compared as one string, so their
                // order counts too. A permitted send appears as "envio" at the front.
                EXPECT_EQ(Anota(item.Escritas, item.Passos, item.PermiteEnvio), l[4]) << "posição " << pos;
                // Searches back from the text to the position. Two items with the same text in one
                // list would fail here, because a single answer cannot equal both positions.
                EXPECT_EQ(PosicaoDoTexto(*t, texto), pos);
            }
        }
        // The loop checks only the rows it finds, so without this count an item missing from the
        // oracle would go unnoticed.
        EXPECT_EQ(itensVistos, c.Itens);
        EXPECT_EQ(Anota(t->Preludio, t->PassosPreludio), preludio);
        EXPECT_EQ(Anota(t->SemItem, {}), semItem);
        EXPECT_EQ(Anota({}, t->PassosPosludio), posludio);
    }
}

// A null pointer is the agreed answer for a bank without a fixed list. The total of nine matches
// the nine banks in the test above, so a newly added table fails here until it is covered there as
// well.
TEST(CodigosModalidade, BancosSemListaFixa)
{
    for (BancoModalidade b : {BancoModalidade::Banrisul, BancoModalidade::Safra, BancoModalidade::Sofisa,
                              BancoModalidade::Sicoob})
        EXPECT_EQ(TabelaModalidadesDe(b), nullptr) << NomeBancoModalidade(b).toStdString();
    EXPECT_EQ(TabelasModalidades().size(), 9u);
}

// An item is found only when the whole text agrees: a lost tab or blank, curly quotes or different
// letter case finds nothing. The bank's own table matters too, as "Tributo - DARF Simples" is 05
// at Unibanco and 18 at Brasil.
TEST(CodigosModalidade, EscolhaPeloTextoExato)
{
    const struct {
        const char* Caso;
        BancoModalidade Banco;
        QString Texto;
        const char* Codigo;  // nullptr: no item
    } casos[] = {
        {"IPVA do Bradesco com o tab", BancoModalidade::BradescoCnab240, QStringLiteral("Tributo - IPVA\t"), "25"},
        {"texto que perdeu o tab", BancoModalidade::BradescoCnab240, QStringLiteral("Tributo - IPVA"), nullptr},
        {"texto que perdeu o branco", BancoModalidade::BradescoCnab240, QStringLiteral("TED - Outra Titularidade\t"), nullptr},
        {"liquidação sem tab é a única assim", BancoModalidade::BradescoCnab240,
         QStringLiteral("Liquidação de Títulos do Próprio Banco"), "30"},
        {"aspas internas", BancoModalidade::Santander, QStringLiteral("Caixa \"Autenticação\""), "20"},
        {"aspas de outra forma", BancoModalidade::Santander, QStringLiteral("Caixa “Autenticação”"), nullptr},
        {"DOC \"D\" do Itaú", BancoModalidade::Itau, QStringLiteral("DOC \"D\""), "07"},
        {"outra caixa de letras", BancoModalidade::Brasil, QStringLiteral("crédito em conta corrente"), nullptr},
        {"o mesmo texto em outro banco", BancoModalidade::Unibanco, QStringLiteral("Tributo - DARF Simples"), "05"},
        {"o mesmo texto no Brasil", BancoModalidade::Brasil, QStringLiteral("Tributo - DARF Simples"), "18"},
        {"o item em branco do HSBC", BancoModalidade::Hsbc, QStringLiteral(" "), ""},
        {"nada escolhido", BancoModalidade::Hsbc, QString(), nullptr},
        {"código de três dígitos", BancoModalidade::Citibank, QStringLiteral("TED (novo)"), "083"},
    };
    for (const auto& c : casos) {
        const ItemModalidade* item = ItemPorTexto(*TabelaModalidadesDe(c.Banco), c.Texto);
        // No item and an item without a code are different results. The single blank in the HSBC
        // list finds an item whose code is empty, while an unset text finds none.
        if (!c.Codigo) {
            EXPECT_EQ(item, nullptr) << c.Caso;
            continue;
        }
        // Must stop the test here, because the pointer is dereferenced next.
        ASSERT_NE(item, nullptr) << c.Caso;
        EXPECT_EQ(item->Codigo, QString::fromLatin1(c.Codigo)) << c.Caso;
    }
}

// EscritasEmVigor drops the writes marked insert-only when the row is already stored. DARF Simples
// at Brasil gives three writes while inserting and none afterwards, whereas DPVAT at Real keeps
// its four because none carries the "i:" mark.
TEST(CodigosModalidade, EscritasSoNaInclusao)
{
    const struct {
        const char* Caso;
        BancoModalidade Banco;
        QString Texto;  // empty: the prelude
        bool Inserindo;
        QString Esperado;
    } casos[] = {
        {"DARF Simples novo", BancoModalidade::Brasil, QStringLiteral("Tributo - DARF Simples"), true,
         QStringLiteral("i:FINALIDADE_DOC=98; i:CODIGO_RECEITA_TRIBUTO=6106; i:VALOR_RECEITA_BRUTA_ACUMULADA=$0")},
        {"DARF Simples gravado", BancoModalidade::Brasil, QStringLiteral("Tributo - DARF Simples"), false, QString()},
        {"DPVAT gravado ainda escreve", BancoModalidade::Real, QStringLiteral("Tributo - DPVAT SP"), false,
         QStringLiteral("FINALIDADE_DOC=22; NUMERO_PARCELA_NOTIFICACAO=5; -RAZAO_SOCIAL_FAVORECIDO; "
                        "-TIPO_PESSOA_FAVORECIDO")},
        {"início do Real gravado", BancoModalidade::Real, QString(), false,
         QStringLiteral("-CODIGO_PARAMETRO_PAG_INSS; -ID_PARAMETRO_PAGAMENTO_INSS")},
        {"tributo do Unibanco gravado", BancoModalidade::Unibanco, QStringLiteral("Tributo - DARF Simples"), false,
         QStringLiteral("TIPO_CONTRIBUINTE=1; FINALIDADE_DOC=6")},
    };
    for (const auto& c : casos) {
        const TabelaModalidades& t = *TabelaModalidadesDe(c.Banco);
        // The item is dereferenced without a check, so a text in the cases must match an item of
        // that bank exactly, ending included.
        const auto& escritas = c.Texto.isEmpty() ? t.Preludio : ItemPorTexto(t, c.Texto)->Escritas;
        EXPECT_EQ(Anota(EscritasEmVigor(escritas, c.Inserindo), {}), c.Esperado) << c.Caso;
    }
}

// The bank number alone does not settle the list. For 237 the layout "CNAB 240" leads to one
// Bradesco list, while "CNAB 500" and an empty layout lead to the other. A number with no modality
// bank, such as 275 or 0, gives no value.
TEST(CodigosModalidade, BancoDaAba)
{
    const struct {
        qint64 Codigo;
        const char* Leiaute;
        std::optional<BancoModalidade> Esperado;
    } casos[] = {
        {237, "CNAB 240", BancoModalidade::BradescoCnab240},
        {237, "CNAB 500", BancoModalidade::BradescoPagFor},
        {237, "", BancoModalidade::BradescoPagFor},
        {356, "", BancoModalidade::Real},
        {1, "CNAB 240", BancoModalidade::Brasil},
        {756, "CNAB 240", BancoModalidade::Sicoob},
        {275, "", std::nullopt},
        {0, "", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BancoModalidadeDe(c.Codigo, QString::fromLatin1(c.Leiaute)), c.Esperado)
            << c.Codigo << " " << c.Leiaute;
}

// Works in two passes. The first compares the keys of bank, page and column in both directions,
// and the second looks up each key and compares its options with the named set.
TEST(EscolhasCodificadas, CadaPaginaConfereComSuaLista)
{
    // Option sets by name, built row by row in file order. Pages that offer the same options can
    // refer to one set.
    QMap<QString, ConjuntoOpcoes> conjuntos;
    for (const QStringList& l : LeOraculo(QStringLiteral("escolhas_conjuntos.csv"))) {
        ASSERT_EQ(l.size(), 3) << l.join(u'|').toStdString();
        conjuntos[l[0]].push_back({l[1], l[2]});
    }
    QSet<QString> esperadas;
    for (const QStringList& l : LeOraculo(QStringLiteral("escolhas_paginas.csv"))) {
        ASSERT_EQ(l.size(), 4) << l.join(u'|').toStdString();
        // Needed because the lookup in the second pass uses operator[], which would create an
        // empty set for an unknown name.
        ASSERT_TRUE(conjuntos.contains(l[3])) << l[3].toStdString();
        esperadas.insert(l[0] + u'|' + l[1] + u'|' + l[2]);
    }
    QSet<QString> presentes;
    for (const EscolhaDaPagina& e : EscolhasCodificadas()) {
        const QString chave = NomeBancoModalidade(e.Banco) + u'|' + NomePaginaBanco(e.Pagina) + u'|' + e.Coluna;
        // Checked before inserting, since a set silently absorbs a repeated key and the comparison
        // below could not show it.
        EXPECT_FALSE(presentes.contains(chave)) << "repetida: " << chave.toStdString();
        presentes.insert(chave);
    }
    // Equality catches both a page missing from the program's choices and one that the oracle does
    // not know.
    EXPECT_EQ(presentes, esperadas);

    for (const QStringList& l : LeOraculo(QStringLiteral("escolhas_paginas.csv"))) {
        const QString chave = l.mid(0, 3).join(u'|');
        std::optional<BancoModalidade> banco;
        // The oracle holds names while the lookup takes enum values, so the name is found by
        // trying each bank. The page below is found the same way.
        for (BancoModalidade b : TodosOsBancos)
            if (NomeBancoModalidade(b) == l[0])
                banco = b;
        ASSERT_TRUE(banco) << l[0].toStdString();
        std::optional<PaginaBanco> pagina;
        // Tries the page values from 0 up to Dda. A page numbered after Dda would not be found,
        // and its rows would stop at the assertion below.
        for (int p = 0; p <= int(PaginaBanco::Dda); ++p)
            if (NomePaginaBanco(PaginaBanco(p)) == l[1])
                pagina = PaginaBanco(p);
        ASSERT_TRUE(pagina) << l[1].toStdString();
        const ConjuntoOpcoes* opcoes = OpcoesDaPagina(*banco, *pagina, l[2]);
        ASSERT_NE(opcoes, nullptr) << chave.toStdString();
        EXPECT_EQ(*opcoes, conjuntos[l[3]]) << chave.toStdString();
    }
}

// Finds the options of the page and then the option for a stored value. The same value can mean
// different things: "1" is CNPJ at Real, CPF on Itaú's tax page and CNPJ again on Itaú's IPVA
// page.
TEST(EscolhasCodificadas, ValorGravadoSelecionaOuFica)
{
    using B = BancoModalidade;
    using G = PaginaBanco;
    const struct {
        const char* Caso;
        B Banco;
        G Pagina;
        const char* Coluna;
        // Stored values arrive as text, number or null. The number 2 selects an option just as
        // text does, but the text "18" selects nothing in Brasil's clearing list, so a missing
        // leading zero is not filled in.
        Variant Valor;
        const char16_t* Legenda;  // nullptr: no item shown
    } casos[] = {
        {"Santander com conta do HSBC", B::Santander, G::Credito, "TIPO_CONTA", QStringLiteral("1"), nullptr},
        {"Santander com a sua", B::Santander, G::Credito, "TIPO_CONTA", QStringLiteral("PP"), u"2 - Poupança"},
        {"um no Real é CNPJ", B::Real, G::Tributo, "TIPO_CONTRIBUINTE", QStringLiteral("1"), u"CNPJ"},
        {"um no Itaú é CPF", B::Itau, G::Tributo, "TIPO_CONTRIBUINTE", QStringLiteral("1"), u"CPF"},
        {"um no IPVA do Itaú é CNPJ", B::Itau, G::Ipva, "TIPO_CONTRIBUINTE", QStringLiteral("1"), u"CNPJ"},
        {"gravado como número", B::Unibanco, G::Tributo, "TIPO_CONTRIBUINTE", Variant(qlonglong(2)), u"CNPJ"},
        {"sem o zero da câmara", B::Brasil, G::Credito, "CODIGO_COMPENSACAO", QStringLiteral("18"), nullptr},
        {"câmara do Unibanco", B::Unibanco, G::Credito, "CODIGO_COMPENSACAO", QStringLiteral("7"), u"TED"},
        {"PIX só no Banrisul", B::Sofisa, G::Credito, "CODIGO_COMPENSACAO", QStringLiteral("009"), nullptr},
        {"vazio", B::Real, G::Credito, "FINALIDADE_DOC", QString(), nullptr},
        {"nulo", B::Real, G::Credito, "FINALIDADE_DOC", Null(), nullptr},
        {"lista curta do PAG-FOR", B::BradescoPagFor, G::DocMesmaTitularidade, "FINALIDADE_DOC",
         QStringLiteral("12"), u"DOC para Depósito Judicial"},
        {"fora da lista curta", B::BradescoPagFor, G::DocMesmaTitularidade, "FINALIDADE_DOC", QStringLiteral("2"),
         nullptr},
        {"legenda com branco à frente", B::Sofisa, G::Pix, "FINALIDADE_DOC", QStringLiteral("01"),
         u" Crédito em Conta"},
        {"dados bancários só no Banrisul", B::Itau, G::Pix, "TIPO_CHAVE", QStringLiteral("05"), nullptr},
        {"favorecido em qualquer página", B::Citibank, G::Credito, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"),
         u"Jurídica"},
        {"nome da coluna em minúsculas", B::Hsbc, G::Credito, "tipo_conta", QStringLiteral("2"), u"2 - Poupança"},
    };
    for (const auto& c : casos) {
        const ConjuntoOpcoes* opcoes = OpcoesDaPagina(c.Banco, c.Pagina, QString::fromLatin1(c.Coluna));
        // All these pages do have a list. A value outside the list is reported by the index below,
        // not by a null pointer.
        ASSERT_NE(opcoes, nullptr) << c.Caso;
        const int i = OpcaoDoValor(*opcoes, c.Valor);
        if (!c.Legenda) {
            // An index of -1 means that nothing is selected, as for null, empty text or a code
            // belonging to another bank.
            EXPECT_EQ(i, -1) << c.Caso;
            continue;
        }
        ASSERT_GE(i, 0) << c.Caso;
        EXPECT_EQ((*opcoes)[size_t(i)].Legenda, QString::fromUtf16(c.Legenda)) << c.Caso;
    }
}

// Here the null pointer says that the page has no fixed list for the column, which is not the same
// as a list without the stored value.
TEST(EscolhasCodificadas, PaginasSemListaFixa)
{
    using B = BancoModalidade;
    using G = PaginaBanco;
    const struct {
        B Banco;
        G Pagina;
        const char* Coluna;
    } casos[] = {
        {B::Banrisul, G::Credito, "FINALIDADE_DOC"},  // from the bank's view
        {B::Sicoob, G::Tributo, "FINALIDADE_DOC"},
        {B::Unibanco, G::Tributo, "TIPO_DOCUMENTO"},  // from its GPS list
        {B::Santander, G::Ipva, "NUMERO_PARCELA_NOTIFICACAO"},
        {B::Safra, G::Credito, "FINALIDADE_DOC"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OpcoesDaPagina(c.Banco, c.Pagina, QString::fromLatin1(c.Coluna)), nullptr)
            << NomeBancoModalidade(c.Banco).toStdString() << " " << c.Coluna;
}

// The box counts as ticked for 1 held as an integer, text or floating-point number, and as clear
// for null and zero.
TEST(EscolhasCodificadas, CaixaDoFgts)
{
    const struct {
        Variant Valor;
        bool Marcado;
    } casos[] = {
        {Null(), false}, {Variant(qlonglong(0)), false}, {Variant(qlonglong(1)), true},
        {QStringLiteral("1"), true}, {QStringLiteral("0"), false}, {Variant(1.0), true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PagamentoFgtsMarcado(c.Valor), c.Marcado) << VarToStr(c.Valor).toStdString();
    // Whether a page shows the box depends on the bank as well: the Titulo page has it at Real but
    // not at Itaú.
    EXPECT_TRUE(PaginaTemCaixaFgts(BancoModalidade::Real, PaginaBanco::Titulo));
    EXPECT_TRUE(PaginaTemCaixaFgts(BancoModalidade::Sicoob, PaginaBanco::ContasCodigoBarras));
    EXPECT_FALSE(PaginaTemCaixaFgts(BancoModalidade::Itau, PaginaBanco::Titulo));
}

}  // namespace
