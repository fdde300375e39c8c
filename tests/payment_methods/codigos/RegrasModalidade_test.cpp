/*
 * Tests what happens to a payment part when a modality is chosen from a bank's list.
 * AplicaModalidade takes the bank, the part's line, a context and the chosen text, and returns the
 * column writes, the messages, the page to show, the follow-up steps and the resulting line.
 * ConsultasFalsas stands in for the database and logs some of the questions it gets. One large
 * table covers the rules bank by bank, smaller tests cover messages, follow-up steps and the Banco
 * do Brasil show step, and the last test goes through the items of every list.
 */
#include "Anotacao.h"
#include "QtPrinters.h"
#include "payment_methods/codigos/RegrasModalidade.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The database as the rules see it: a few banks and one supplier.
class ConsultasFalsas : public ConsultasModalidade {
public:
    Variant BancoPadrao;  // what the Santander default-bank query answers
    // Filled by the two bank queries only, in the order asked. The log grows for as long as the
    // object lives, so a test that reads it depends on the calls made before.
    QStringList Perguntas;

    // Knows banks 33 and 237 and answers null for others. The number goes through text first, so a
    // code held as text or as a number finds the same bank, and an empty value becomes 0 and finds
    // none.
    Variant NomeBanco(const Variant& CodigoBanco) override
    {
        Perguntas << QStringLiteral("NomeBanco ") + VarToStr(CodigoBanco);
        static const QMap<qlonglong, QString> nomes = {{33, QStringLiteral("SANTANDER")},
                                                        {237, QStringLiteral("BRADESCO")}};
        const qlonglong c = VarToStr(CodigoBanco).toLongLong();
        return nomes.contains(c) ? Variant(nomes[c]) : Null();
    }
    // Answers BancoPadrao whatever the arguments are, and logs both of them. A missing title and
    // part leave just the blanks: "BancoPadrao " plus a blank.
    Variant BancoPadraoFornecedor(const Variant& SequencialTitulo, const Variant& IdTituloModalidade) override
    {
        Perguntas << QStringLiteral("BancoPadrao ") + VarToStr(SequencialTitulo) + u' ' + VarToStr(IdTituloModalidade);
        return BancoPadrao;
    }
    // Only supplier 7 has a PIX key, the supplier used in the contexts of these tests. The key's
    // type below follows the same rule, so key and type come together.
    Variant ChavePixFornecedor(const Variant& CodigoFornecedor) override
    {
        return VarToStr(CodigoFornecedor) == u"7" ? Variant(QStringLiteral("fornecedor@exemplo.com.br")) : Null();
    }
    Variant TipoChaveFornecedor(const Variant& CodigoFornecedor) override
    {
        return VarToStr(CodigoFornecedor) == u"7" ? Variant(QStringLiteral("02")) : Null();
    }
};

// The wide integer type matters for the expected strings: Anota puts '#' before such a number and
// nothing before text, so N(33) shows as "#33" and T(u"33") would show as "33".
Variant N(qlonglong n) { return Variant(n); }
Variant T(const char16_t* s) { return QString::fromUtf16(s); }

using B = BancoModalidade;
using E = EstadoLinha;

// One choice and all it should cause. Fields with a default may be left off at the end, but they
// are filled by position, so a case that sets BancoPadrao must also give the three before it, if
// only as {}.
struct Caso {
    const char* Nome;
    B Banco;
    QString Texto;
    E Estado;
    LinhaModalidade Antes;
    QString Escritas;            // what changes, in the oracle's notation
    QStringList Mensagens = {};  // texts, in order
    QString Pagina = {};
    QString Observacao = {};
    Variant BancoPadrao = {};
};

QString Seguimentos(const ResultadoModalidade& r) { return r.Seguimentos.join(u','); }

// Each case applies one choice to a prepared line. An empty Escritas is a claim of its own:
// nothing may be written, as when the text lost its tab, the item is blank, the part belongs to
// another bank or the part is only being shown.
TEST(RegrasModalidade, EscolhasPorBanco)
{
    // Clearing of the two INSS columns as it appears in an expected string. Its place in the
    // string is part of the check: Real clears them before the description and code are written,
    // Itaú after.
    const QString inss = QStringLiteral("-CODIGO_PARAMETRO_PAG_INSS; -ID_PARAMETRO_PAGAMENTO_INSS");
    // A line with both INSS columns filled, so that a rule which keeps them and one which clears
    // them give different results.
    const LinhaModalidade comInss = {{"CODIGO_PARAMETRO_PAG_INSS", N(2100)}, {"ID_PARAMETRO_PAGAMENTO_INSS", N(9)}};
    // Takes the line by value and completes the copy with bank 33, a title and a part, so each
    // case states only what matters to it.
    const auto santander = [](LinhaModalidade l) {
        l.Define(QStringLiteral("CODIGO_BANCO_MODALIDADE"), N(33));
        l.Define(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), N(500));
        l.Define(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), N(501));
        return l;
    };
    // A supplier account at bank 237, used to see when Santander's rules replace the bank. The
    // first list item sets it to 33 and gives a message. The savings item does so only when the
    // default-bank query finds a bank, and then without a message.
    const LinhaModalidade contaOutroBanco = santander({{"CODIGO_BANCO_FORNECEDOR", N(237)},
                                                       {"CODIGO_AGENCIA_FORNECEDOR", T(u"1234")},
                                                       {"CONTA_CORRENTE_FORNECEDOR", T(u"99887")},
                                                       {"FINALIDADE_DOC", T(u"20")}});

    // A column that already holds its new value is not listed. In the Santander savings cases the
    // default bank is 33: a line with 237 gets CODIGO_BANCO_FORNECEDOR=#33 and the bank name,
    // while a line already at 33 gets the name alone. State matters too: a new Real part with code
    // 11 gets FINALIDADE_DOC 98 without FGTS and 22 with it, but a stored part keeps its 20. On
    // PIX, Itaú fetches the supplier's key when the line has none, and Bradesco keeps one already
    // typed.
    const Caso casos[] = {
        {"IPVA do Bradesco guarda 25", B::BradescoCnab240, QStringLiteral("Tributo - IPVA\t"), E::Edicao,
         {{"MODALIDADE_PAGAMENTO", T(u"01")}, {"DESCRICAO_MODALIDADE", T(u"Crédito em Conta Corrente\t")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Tributo - IPVA\t; MODALIDADE_PAGAMENTO=25")},
        {"texto sem o tab não escolhe código", B::BradescoCnab240, QStringLiteral("Tributo - IPVA"), E::Edicao,
         {{"MODALIDADE_PAGAMENTO", T(u"01")}}, QString()},
        {"Bradesco novo recebe o início", B::BradescoCnab240, QStringLiteral("DOC/TED\t"), E::Inclusao, {},
         QStringLiteral("TIPO_PESSOA_FAVORECIDO=F; TIPO_CONTRIBUINTE=2; FINALIDADE_DOC=01; "
                        "DESCRICAO_MODALIDADE=DOC/TED\t; MODALIDADE_PAGAMENTO=03")},
        {"Itaú guarda o INSS no DARF normal", B::Itau, QStringLiteral("DARF NORMAL"), E::Edicao, comInss,
         QStringLiteral("DESCRICAO_MODALIDADE=DARF NORMAL; MODALIDADE_PAGAMENTO=16")},
        {"Itaú limpa o INSS na GPS", B::Itau, QStringLiteral("GPS - GUIA DA PREVIDÊNCIA SOCIAL"), E::Edicao, comInss,
         QStringLiteral("DESCRICAO_MODALIDADE=GPS - GUIA DA PREVIDÊNCIA SOCIAL; MODALIDADE_PAGAMENTO=17; ") + inss},
        {"Bradesco limpa o INSS na GPS", B::BradescoCnab240,
         QStringLiteral("Tributo - GPS (Guia da Previdência Social)\t"), E::Edicao, comInss,
         QStringLiteral("DESCRICAO_MODALIDADE=Tributo - GPS (Guia da Previdência Social)\t; "
                        "MODALIDADE_PAGAMENTO=17; ") + inss},
        {"Real limpa o INSS a cada escolha", B::Real, QStringLiteral("Tributo - DARF Normal"), E::Edicao, comInss,
         inss + QStringLiteral("; DESCRICAO_MODALIDADE=Tributo - DARF Normal; MODALIDADE_PAGAMENTO=16")},
        {"Real 11 novo sem FGTS", B::Real, QStringLiteral("Pagamento de Contas e Tributos com Código de Barras"),
         E::Inclusao, {{"PAGAMENTO_FGTS", N(0)}},
         QStringLiteral("TIPO_PESSOA_FAVORECIDO=F; TIPO_CONTRIBUINTE=2; FINALIDADE_DOC=98; "
                        "DESCRICAO_MODALIDADE=Pagamento de Contas e Tributos com Código de Barras; "
                        "MODALIDADE_PAGAMENTO=11")},
        {"Real 11 novo com FGTS", B::Real, QStringLiteral("Pagamento de Contas e Tributos com Código de Barras"),
         E::Inclusao, {{"PAGAMENTO_FGTS", N(1)}},
         QStringLiteral("TIPO_PESSOA_FAVORECIDO=F; TIPO_CONTRIBUINTE=2; FINALIDADE_DOC=22; "
                        "DESCRICAO_MODALIDADE=Pagamento de Contas e Tributos com Código de Barras; "
                        "MODALIDADE_PAGAMENTO=11")},
        {"Real 11 gravado não toca a finalidade", B::Real,
         QStringLiteral("Pagamento de Contas e Tributos com Código de Barras"), E::Edicao,
         {{"PAGAMENTO_FGTS", N(0)}, {"FINALIDADE_DOC", T(u"20")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Pagamento de Contas e Tributos com Código de Barras; "
                        "MODALIDADE_PAGAMENTO=11")},
        {"Real IPVA tira o favorecido", B::Real, QStringLiteral("Tributo - IPVA SP"), E::Edicao,
         {{"RAZAO_SOCIAL_FAVORECIDO", T(u"JOSÉ DA SILVA")}, {"TIPO_PESSOA_FAVORECIDO", T(u"F")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Tributo - IPVA SP; MODALIDADE_PAGAMENTO=25; "
                        "-RAZAO_SOCIAL_FAVORECIDO; -TIPO_PESSOA_FAVORECIDO")},
        {"Real TED depois não devolve o favorecido", B::Real, QStringLiteral("TED - Outra Titularidade"), E::Edicao,
         {{"MODALIDADE_PAGAMENTO", T(u"25")}},
         QStringLiteral("DESCRICAO_MODALIDADE=TED - Outra Titularidade; MODALIDADE_PAGAMENTO=41")},
        {"Brasil em parte de outro banco", B::Brasil, QStringLiteral("Cartão Salário"), E::Edicao,
         {{"CODIGO_BANCO_MODALIDADE", N(237)}, {"FINALIDADE_DOC", T(u"20")}}, QString()},
        {"Brasil cartão salário", B::Brasil, QStringLiteral("Cartão Salário"), E::Edicao,
         {{"CODIGO_BANCO_MODALIDADE", N(1)}, {"TIPO_CONTRIBUINTE", T(u"1")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Cartão Salário; MODALIDADE_PAGAMENTO=04; FINALIDADE_DOC=30; "
                        "-TIPO_CONTRIBUINTE")},
        {"Santander conta no Santander", B::Santander, QStringLiteral("Crédito em Conta Corrente"), E::Edicao,
         santander({{"CODIGO_BANCO_FORNECEDOR", N(33)}, {"CODIGO_AGENCIA_FORNECEDOR", T(u"1234")}}),
         QStringLiteral("DESCRICAO_MODALIDADE=Crédito em Conta Corrente; MODALIDADE_PAGAMENTO=01; "
                        "CODIGO_COMPENSACAO=000")},
        {"Santander conta em outro banco", B::Santander, QStringLiteral("Crédito em Conta Corrente"), E::Edicao,
         contaOutroBanco,
         QStringLiteral("DESCRICAO_MODALIDADE=Crédito em Conta Corrente; MODALIDADE_PAGAMENTO=01; "
                        "CODIGO_COMPENSACAO=000; CODIGO_BANCO_FORNECEDOR=#33"),
         {MensagemContaSantander}},
        {"Santander sem banco algum", B::Santander, QStringLiteral("Crédito em Conta Corrente"), E::Inclusao,
         santander({}),
         QStringLiteral("FINALIDADE_DOC=20; DESCRICAO_MODALIDADE=Crédito em Conta Corrente; MODALIDADE_PAGAMENTO=01; "
                        "CODIGO_COMPENSACAO=000; CODIGO_BANCO_FORNECEDOR=#33"),
         {MensagemContaSantander}},
        {"Santander procura o banco do fornecedor", B::Santander, QStringLiteral("Crédito em Conta Poupança"),
         E::Edicao, contaOutroBanco,
         QStringLiteral("CODIGO_BANCO_FORNECEDOR=#33; BANCO_CREDITO=SANTANDER; "
                        "DESCRICAO_MODALIDADE=Crédito em Conta Poupança; MODALIDADE_PAGAMENTO=05"),
         {}, {}, {}, N(33)},
        {"Santander sem banco padrão mantém o seu", B::Santander, QStringLiteral("Crédito em Conta Poupança"),
         E::Edicao, contaOutroBanco,
         QStringLiteral("DESCRICAO_MODALIDADE=Crédito em Conta Poupança; MODALIDADE_PAGAMENTO=05")},
        {"Santander tributo com observação", B::Santander, QStringLiteral("Tributo - DARF Normal"), E::Edicao,
         santander(comInss),
         inss + QStringLiteral("; DESCRICAO_MODALIDADE=Tributo - DARF Normal; MODALIDADE_PAGAMENTO=16"),
         {MensagemObservacaoSantander}, {}, QStringLiteral("PAGAR POR TED")},
        {"Santander poupança com observação", B::Santander, QStringLiteral("Crédito em Conta Poupança"), E::Edicao,
         santander({{"CODIGO_BANCO_FORNECEDOR", N(33)}}),
         QStringLiteral("BANCO_CREDITO=SANTANDER; DESCRICAO_MODALIDADE=Crédito em Conta Poupança; "
                        "MODALIDADE_PAGAMENTO=05"),
         {}, {},
         QStringLiteral("PAGAR POR TED"), N(33)},
        {"Itaú PIX busca a chave do fornecedor", B::Itau, QStringLiteral("PIX TRANSFERÊNCIA"), E::Edicao,
         {{"CODIGO_BANCO_FORNECEDOR", N(341)}, {"CONTA_CORRENTE_FORNECEDOR", T(u"5544")},
          {"PIX_QRCODE", T(u"000201")}, {"FINALIDADE_DOC", T(u"10")}},
         QStringLiteral("DESCRICAO_MODALIDADE=PIX TRANSFERÊNCIA; MODALIDADE_PAGAMENTO=45; -CODIGO_BANCO_FORNECEDOR; "
                        "-CONTA_CORRENTE_FORNECEDOR; -PIX_QRCODE; FINALIDADE_DOC=20; "
                        "CHAVE_PIX=fornecedor@exemplo.com.br; TIPO_CHAVE=02"),
         {}, QStringLiteral("tbPIX")},
        {"Bradesco PIX mantém a chave digitada", B::BradescoCnab240, QStringLiteral("Pix Transferência"), E::Edicao,
         {{"CHAVE_PIX", T(u"+5511987654321")}, {"TIPO_CHAVE", T(u"01")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Pix Transferência; MODALIDADE_PAGAMENTO=45"), {}, QStringLiteral("TabPix")},
        {"Bradesco QR limpa a chave", B::BradescoCnab240, QStringLiteral("Pix QR-CODE"), E::Edicao,
         {{"CHAVE_PIX", T(u"+5511987654321")}, {"TIPO_CHAVE", T(u"01")}, {"PIX_QRCODE", T(u"000201")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Pix QR-CODE; MODALIDADE_PAGAMENTO=47; -TIPO_CHAVE; -CHAVE_PIX"), {},
         QStringLiteral("TabPix")},
        {"HSBC DOC na página de crédito", B::Hsbc, QStringLiteral("DOC - Documento de Crédito"), E::Edicao, comInss,
         QStringLiteral("DESCRICAO_MODALIDADE=DOC - Documento de Crédito; MODALIDADE_PAGAMENTO=03; ") + inss, {},
         QStringLiteral("TabSheet1")},
        {"HSBC tributos federais", B::Hsbc, QStringLiteral("Arrecadação de Tributos Federais"), E::Edicao, comInss,
         QStringLiteral("DESCRICAO_MODALIDADE=Arrecadação de Tributos Federais; MODALIDADE_PAGAMENTO=34; "
                        "FINALIDADE_DOC=95; CODIGO_BANCO_FORNECEDOR=#399"),
         {}, QStringLiteral("TabSheet1")},
        {"HSBC outros bancos tira o 399", B::Hsbc, QStringLiteral("Liquidação de Títulos em Carteira em outros Bancos"),
         E::Edicao, {{"CODIGO_BANCO_FORNECEDOR", N(399)}, {"MODALIDADE_PAGAMENTO", T(u"30")}, {"TIPO_CONTA", T(u"1")},
                     {"FINALIDADE_DOC", T(u"1")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Liquidação de Títulos em Carteira em outros Bancos; "
                        "MODALIDADE_PAGAMENTO=31; -CODIGO_BANCO_FORNECEDOR"),
         {}, QStringLiteral("TabSheet2")},
        {"HSBC outros bancos mantém outro banco", B::Hsbc,
         QStringLiteral("Liquidação de Títulos em Carteira em outros Bancos"), E::Edicao,
         {{"CODIGO_BANCO_FORNECEDOR", N(237)}, {"TIPO_CONTA", T(u"1")}, {"FINALIDADE_DOC", T(u"1")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Liquidação de Títulos em Carteira em outros Bancos; "
                        "MODALIDADE_PAGAMENTO=31"),
         {}, QStringLiteral("TabSheet2")},
        {"HSBC item em branco", B::Hsbc, QStringLiteral(" "), E::Edicao, {{"MODALIDADE_PAGAMENTO", T(u"01")}},
         QString()},
        {"PAG-FOR TED CIP novo", B::BradescoPagFor, QStringLiteral("TED CIP"), E::Inclusao, {},
         QStringLiteral("DESCRICAO_MODALIDADE=TED CIP; MODALIDADE_PAGAMENTO=07; CAMPO_LIVRE=C"), {},
         QStringLiteral("TabSheet_doc")},
        {"Citibank limpa a filial", B::Citibank, QStringLiteral("DOC COMPE"), E::Edicao,
         {{"CODIGO_FILIAL", T(u"012")}, {"MODALIDADE_PAGAMENTO", T(u"073")}},
         QStringLiteral("DESCRICAO_MODALIDADE=DOC COMPE; MODALIDADE_PAGAMENTO=071; -CODIGO_FILIAL")},
        {"Citibank cheque mantém a filial", B::Citibank, QStringLiteral("Cheque administrativo"), E::Edicao,
         {{"CODIGO_FILIAL", T(u"012")}, {"CODIGO_COMPENSACAO", T(u"700")}},
         QStringLiteral("-CODIGO_COMPENSACAO; DESCRICAO_MODALIDADE=Cheque administrativo; MODALIDADE_PAGAMENTO=073")},
        {"Unibanco tributo sobrescreve o contribuinte", B::Unibanco, QStringLiteral("Tributo - DARF Normal"),
         E::Edicao, {{"TIPO_CONTRIBUINTE", T(u"2")}, {"FINALIDADE_DOC", T(u"2")}},
         QStringLiteral("DESCRICAO_MODALIDADE=Tributo - DARF Normal; MODALIDADE_PAGAMENTO=06; TIPO_CONTRIBUINTE=1; "
                        "FINALIDADE_DOC=6")},
        {"parte só mostrada não é escrita", B::Itau, QStringLiteral("PIX QR-CODE"), E::Consulta,
         {{"CHAVE_PIX", T(u"+5511987654321")}}, QString()},
    };
    for (const Caso& c : casos) {
        // A new object for each case keeps the default bank and the log of one case out of the
        // next.
        ConsultasFalsas consultas;
        consultas.BancoPadrao = c.BancoPadrao;
        // Supplier 7 is the one with a PIX key in ConsultasFalsas, which is where the key and type
        // "02" in the Itaú PIX case come from.
        const ContextoModalidade contexto{c.Estado, N(7), c.Observacao, &consultas};
        const ResultadoModalidade r = AplicaModalidade(c.Banco, c.Antes, contexto, c.Texto);
        // The order of the writes is compared as well, since they are joined into one string.
        EXPECT_EQ(Anota(r.Escritas, {}), c.Escritas) << c.Nome;
        QStringList mensagens;
        for (const auto& m : r.Mensagens)
            mensagens << m.Texto;
        // Compares the texts and their order. The kind and title of a message are checked in the
        // next test.
        EXPECT_EQ(mensagens, c.Mensagens) << c.Nome;
        EXPECT_EQ(r.PaginaAtiva, c.Pagina) << c.Nome;
        // What the rule returns is what the part holds afterwards.
        LinhaModalidade depois = c.Antes;
        // Replays the reported writes on the original line. A change made to the line but not
        // reported, or reported but not made, leaves the two lines different.
        for (const auto& e : r.Escritas)
            depois.Define(e.Coluna, e.Valor);
        EXPECT_EQ(depois, r.Linha) << c.Nome;
    }
}

// Covers what the large table leaves out: the kind and title of a message, the questions put to
// the database and the steps that follow a choice.
TEST(RegrasModalidade, MensagemESeguimentos)
{
    // Shared by the calls below, so its log adds up. The checks on Perguntas hold only in this
    // order: empty after the first Santander call, exactly one question after the second.
    ConsultasFalsas consultas;
    const ContextoModalidade edicao{EstadoLinha::Edicao, N(7), QString(), &consultas};

    // The part is at bank 33 but the supplier's account is at 341, which is what brings up the
    // message about the account.
    const LinhaModalidade outroBanco = {{"CODIGO_BANCO_MODALIDADE", N(33)}, {"CODIGO_BANCO_FORNECEDOR", N(341)}};
    const auto santander = dbFormaLancamentoSantanderChange(outroBanco, edicao, QStringLiteral("Crédito em Conta Corrente"));
    // Asserted because the first message is read right after.
    ASSERT_EQ(santander.Mensagens.size(), 1u);
    EXPECT_EQ(santander.Mensagens[0].Tipo, TMsgDlgType::Information);
    EXPECT_EQ(santander.Mensagens[0].Titulo, TituloContaSantander);
    EXPECT_EQ(Seguimentos(santander), QStringLiteral("AjustaTelaModalidade"));
    EXPECT_TRUE(consultas.Perguntas.isEmpty()) << "o primeiro item não procura banco";

    // This text finds no item in Santander's list, yet the observation still brings a warning:
    // only an item that permits sending avoids it.
    const auto obs = dbFormaLancamentoSantanderChange(
        outroBanco, {EstadoLinha::Edicao, N(7), QStringLiteral("X"), &consultas}, QStringLiteral("Tributo - DARJ"));
    ASSERT_EQ(obs.Mensagens.size(), 1u) << "sem item também não permite o envio";
    EXPECT_EQ(obs.Mensagens[0].Tipo, TMsgDlgType::Warning);
    // The line has neither title nor part, so both are blank in the logged question and two blanks
    // follow the word.
    EXPECT_EQ(consultas.Perguntas, QStringList{QStringLiteral("BancoPadrao  ")});

    // PAG-FOR and HSBC set their own pages and leave the dispatcher alone.
    const struct {
        const char* Caso;
        B Banco;
        QString Texto;
        LinhaModalidade Antes;
        // Follow-up steps joined by commas, empty for none. The PAG-FOR title asks for edBancoExit
        // only when the line has a supplier bank, so the same text appears with and without one.
        QString Seguimentos;
    } casos[] = {
        {"título de terceiro com banco", B::BradescoPagFor, QStringLiteral("Título de Terceiro (Boleto Bancário)"),
         {{"CODIGO_BANCO_FORNECEDOR", N(237)}}, QStringLiteral("edBancoExit")},
        {"título de terceiro sem banco", B::BradescoPagFor, QStringLiteral("Título de Terceiro (Boleto Bancário)"),
         {}, QString()},
        {"crédito do HSBC", B::Hsbc, QStringLiteral("Crédito Conta Corrente"), {}, QStringLiteral("DBEdit6Exit")},
        {"títulos no HSBC", B::Hsbc, QStringLiteral("Liquidação de Títulos em Carteira de Cobrança no HSBC"), {},
         QStringLiteral("DBEdit13Exit")},
        {"Unibanco", B::Unibanco, QStringLiteral("Liquidação de Títulos do Próprio Banco"), {},
         QStringLiteral("AjustaTelaModalidade")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Seguimentos(AplicaModalidade(c.Banco, c.Antes, edicao, c.Texto)), c.Seguimentos) << c.Caso;
}

// The context carries no query object here, so this path has to work without asking the database
// anything.
TEST(RegrasModalidade, BrasilAoMostrarOEditor)
{
    // The editor's show step reapplies the Banco do Brasil defaults to the
    // stored choice, and never writes a part only shown.
    const LinhaModalidade linha = {{"CODIGO_BANCO_MODALIDADE", N(1)},
                                   {"DESCRICAO_MODALIDADE", T(u"Crédito Administrativo")},
                                   {"MODALIDADE_PAGAMENTO", T(u"02")},
                                   {"CONTA_CORRENTE_FORNECEDOR", T(u"123")}};
    // No text is passed, as the choice is read from the line. Description and code already hold
    // their values, which leaves the clearing of the account as the one write.
    const auto editando = AplicaFormaLancamentoBB(linha, {EstadoLinha::Edicao, {}, {}, nullptr});
    EXPECT_EQ(Anota(editando.Escritas, {}), QStringLiteral("-CONTA_CORRENTE_FORNECEDOR"));
    EXPECT_TRUE(editando.Seguimentos.isEmpty());
    // Same line, but in the state that only shows the part: the account stays although the rule
    // would clear it.
    const auto mostrando = AplicaFormaLancamentoBB(linha, {EstadoLinha::Consulta, {}, {}, nullptr});
    EXPECT_TRUE(mostrando.Escritas.empty());
    // Choosing the item in the list adds the screen adjustment as a follow-up step, which the
    // direct call above does not.
    EXPECT_EQ(Seguimentos(dbFormaLancamentoChange(linha, {EstadoLinha::Edicao, {}, {}, nullptr},
                                                  QStringLiteral("Crédito Administrativo"))),
              QStringLiteral("AjustaTelaModalidade"));
}

// Every item of every bank's list, chosen on a part of that bank, stores its
// code: no bank's list is left without the rule that writes it.
TEST(RegrasModalidade, CadaItemDeCadaListaGravaSeuCodigo)
{
    ConsultasFalsas consultas;
    // Only the query object is set. The default state has to be one that allows writing, because a
    // part that is only shown would store no code.
    ContextoModalidade edicao;
    edicao.Consultas = &consultas;
    for (const TabelaModalidades* t : TabelasModalidades()) {
        // Each list must belong to a tab, and the tab must name the same list control as the
        // table. Otherwise the choice and the table would not refer to the same list.
        const AbaModalidade* aba = AbaModalidadeDe(t->Banco);
        ASSERT_TRUE(aba) << NomeBancoModalidade(t->Banco).toStdString() << " has no tab";
        EXPECT_EQ(ListaDaAba(*aba), t->Controle);
        for (const ItemModalidade& item : t->Itens) {
            // An item without a code, such as the blank one at HSBC, writes nothing, so there is
            // no code to compare.
            if (item.Codigo.isEmpty())
                continue;
            // A table with SoNoBanco set is applied only to parts of that bank, so the line gets
            // that number. For the other tables, where SoNoBanco is zero, 237 serves as the part's
            // bank.
            const LinhaModalidade linha{{QStringLiteral("CODIGO_BANCO_MODALIDADE"), N(t->SoNoBanco ? t->SoNoBanco : 237)}};
            const ResultadoModalidade r =
                AplicaModalidade(t->Banco, linha, edicao, item.Texto);
            // Reads the code from the resulting line. If a bank's rule were not reached, the line
            // would still lack this column and the comparison would fail, naming the bank and the
            // item.
            EXPECT_EQ(VarToStr(r.Linha.Valor(QStringLiteral("MODALIDADE_PAGAMENTO"))), item.Codigo)
                << NomeBancoModalidade(t->Banco).toStdString() << ": " << item.Texto.toStdString();
        }
    }
}

}  // namespace
