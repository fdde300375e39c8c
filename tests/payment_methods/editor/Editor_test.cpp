// The payment-method editor on a payment part of this binary's database:
// each showing starts from the creation state, the payee locks follow the
// title, a new row's layout follows its bank, a consultation writes nothing,
// an unknown paying bank is refused; a picture of every bank tab; the
// modality lists and coded choices bound to the code tables.
#include "payables/ListaNoTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payment_methods/codigos/EscolhasCodificadas.h"
#include "payment_methods/codigos/RegrasModalidade.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"
#include "remittance/leiautes/Leiautes.h"

#include "payment_methods/support/AmostraModalidades.h"

#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// Decodes literals as UTF-8, which the accented captions and list items below need in order to
// match.
QString S(const char* s) { return QString::fromUtf8(s); }

// The editor the title's detail form made, on that form's payment parts (the
// real row) of a title the list shows (the real list row).
class EditorModalidade : public ::testing::Test {
protected:
    // Runs once for the whole fixture; SetUp then copies title 4003 of this sample for each test.
    static void SetUpTestSuite() { CarregaAmostraModalidades(); }

    // Runs before each test on a connection of its own. The rows are written before the forms are
    // created and shown, and the deletes come before the inserts, so keys left by an earlier test
    // do not collide.
    void SetUp() override
    {
        conn = testdb::connect();
        db.SetHandle(conn);
        exec("SELECT zorva.pkg_zorva__set_empresa(1)");
        // Parts go before their titles and titles before their supplier, so that no row is removed
        // while another still refers to it.
        exec("DELETE FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar IN (77001, 77002);"
             "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar IN (77001, 77002);"
             "DELETE FROM zorva_mat.fornecedor WHERE codigo_fornecedor IN (77001, 77002)");
        // The conflict clause rewrites existing banks, so a layout changed by an earlier test
        // returns to the value listed here: 237, for example, goes back to CNAB 500 after a test
        // that set it to CNAB 240.
        exec("INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor) VALUES"
             " (1, 'BANCO DO BRASIL', 'S', 'CNAB 240'), (33, 'SANTANDER', 'S', 'CNAB 240'),"
             " (41, 'BANRISUL', 'S', 'CNAB 240'), (237, 'BRADESCO', 'S', 'CNAB 500'), (341, 'ITAU', 'S', 'CNAB 240'),"
             " (356, 'BANCO REAL', 'S', 'CNAB 240'), (399, 'HSBC', 'S', 'CNAB 240'), (409, 'UNIBANCO', 'S', 'CNAB 320'),"
             " (422, 'SAFRA', 'S', 'CNAB 400'), (637, 'SOFISA', 'S', 'CNAB 240'), (745, 'CITIBANK', 'S', 'CNAB 240'),"
             " (756, 'SICOOB', 'S', 'CNAB 240')"
             " ON CONFLICT (codigo_banco) DO UPDATE SET nome = EXCLUDED.nome,"
             " remessa_pagamento_eletronico = EXCLUDED.remessa_pagamento_eletronico,"
             " leiaute_pagfor = EXCLUDED.leiaute_pagfor");
        // Later expectations rest on these values: supplier 77001 banks with 341 under account
        // 45678 and is a legal person. Supplier 77002 serves as the favoured party of the second
        // title.
        exec("INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, codigo_banco,"
             " codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente) VALUES"
             " (77001, 'FORNECEDOR DE TESTE LTDA', 'J', '11444777000161', 341, '0123', '4', '45678', '9'),"
             " (77002, 'FAVORECIDO SA', 'J', '11222333000181', 1, '3065', '0', '1000', '1')");
        // Two titles as the sample's free one (seen by the list), of the test's supplier.
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_fornecedor, codigo_empresa,"
             " codigo_empresa_local, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,"
             " data_emissao, data_vencimento_original, data_vencimento, valor)"
             " SELECT v.chave, v.numero, 77001, t.codigo_empresa, t.codigo_empresa_local, t.numero_titulo_banco,"
             " t.sequencial_especie_titulo, t.origem, t.usuario_criacao, t.codigo_indice, t.data_emissao,"
             " t.data_vencimento_original, t.data_vencimento, t.valor"
             " FROM zorva_fin.titulo_pagar t, (VALUES (77001, 'M-1'), (77002, 'M-2')) v(chave, numero)"
             " WHERE t.sequencial_titulo_pagar = 4003");
        // The copy above leaves codigo_favorecido out of its columns, so of the two titles only
        // 77002 gets a favoured party; the lock test depends on that contrast. If title 4003 were
        // absent, the copy would insert nothing and raise no error, and abre would be the first
        // place to fail.
        exec("UPDATE zorva_fin.titulo_pagar SET codigo_favorecido = 77002 WHERE sequencial_titulo_pagar = 77002");
        exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
        // The pointers below are all reached through this form. TearDown frees the form alone, and
        // none of them may be used after that.
        lista = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
        detalhe = lista->F_Titulo_Pagar_Detalhe;
        titulo = lista->Q_TituloPagar;
        linha = detalhe->Modalidades->Q_Titulo_Modalidade;
        editor = detalhe->F_Modalidade;
    }

    // The order matters: the form with its queries goes first, then the remaining datasets are
    // closed and the handle detached, and the connection is finished last, when nothing can use it
    // any more.
    void TearDown() override
    {
        lista->Free();
        db.CloseDataSets();
        db.SetHandle(nullptr);
        PQfinish(conn);
    }

    void exec(const char* sql) { testdb::exec(conn, sql); }

    // The paying bank's layout in the bank register.
    void leiaute(int banco, const char* leiaute)
    {
        // Changes just the stored bank row, so tests call it before opening the editor. The
        // temporary byte array behind constData lives until exec returns.
        exec(QStringLiteral("UPDATE zorva_fin.banco SET leiaute_pagfor = '%1' WHERE codigo_banco = %2")
                 .arg(S(leiaute))
                 .arg(banco)
                 .toUtf8()
                 .constData());
    }

    // The title in the list and its parts on the detail form.
    void abre(int tituloId)
    {
        // A fatal assertion leaves only this helper, not the test that called it. The list must
        // stand on the title before the parts are tied to it and opened.
        ASSERT_TRUE(MostraTituloNaLista(*lista, tituloId)) << tituloId;
        detalhe->Modalidades->Editor.Titulo(titulo);
        detalhe->Modalidades->Abre();
    }

    // A stored part of the title, opened for change; the script runs on the shown editor.
    void altera(int tituloId, int banco, const char* modalidade, const std::function<void()>& script,
                const char* extra = "")
    {
        exec(QStringLiteral("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                            " sequencial_titulo_pagar, valor, modalidade_pagamento, codigo_banco_modalidade,"
                            " codigo_banco_fornecedor, descricao_modalidade %4) VALUES (%1, %2, 10, '%3', %5, 341, 'X' %6)")
                 .arg(++chave)
                 .arg(tituloId)
                 .arg(S(modalidade))
                 .arg(*extra ? S(", chave_pix, tipo_chave") : QString())
                 .arg(banco)
                 .arg(*extra ? S(extra) : QString())
                 .toUtf8()
                 .constData());
        abre(tituloId);
        // Relies on the part just stored being listed last; its key is the highest that altera has
        // used so far in this test.
        linha->Last();
        mostra(script, [this] { editor->AlteraRegistro(linha); });
    }

    // A new part of the title with its paying bank and modality already set.
    void novo(int tituloId, int banco, const char* modalidade, const std::function<void()>& script)
    {
        abre(tituloId);
        // Keeps the form's own handler, both to run it first inside the replacement and to put it
        // back afterwards.
        const auto padroes = linha->AfterInsert;
        // The form's defaults run first and the test's values after them, so the test wins where
        // both set a column. The handler takes copies of the arguments and of the saved handler,
        // because it replaces the one it calls.
        linha->AfterInsert = [=, this](TDataSet* d) {
            padroes(d);
            // Added to 90000, the counter gives keys far from those altera stores: with chave at
            // 77000 the first new row gets 167001, while altera would store 77001.
            d->FieldByName(S("ID_TITULO_PAGAR_MODALIDADE"))->SetValue(90000 + ++chave);
            d->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->SetValue(tituloId);
            // Bank 0 leaves the column as the defaults left it, for tests that need a part with no
            // paying bank chosen.
            if (banco)
                d->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->SetValue(banco);
            d->FieldByName(S("MODALIDADE_PAGAMENTO"))->SetValue(S(modalidade));
        };
        mostra(script, [this] { editor->NovoRegistro(linha); });
        // Put back once the editor has closed. Otherwise the next call would save this wrapper as
        // the form's handler, and the wrappers would pile up, each still setting its old bank and
        // modality.
        linha->AfterInsert = padroes;
    }

    // The script has to be queued before the editor opens, because opening it is modal and returns
    // only after the script has run. Checks on the shown editor therefore belong inside the
    // script.
    void mostra(const std::function<void()>& script, const std::function<void()>& abreEditor)
    {
        dialogs.modalScripts.push_back([this, script](QWidget*) {
            script();
            // Undoes what the script did to the row. An insert or edit still open is cancelled
            // first, then the cached changes are dropped, so the next showing in the same test
            // starts without them.
            if (linha->State() != TDataSetState::Browse)
                linha->Cancel();
            linha->CancelUpdates();
            // Taken as the dialog's modal result, so the editor ends as if cancelled.
            return int(mrCancel);
        });
        abreEditor();
    }

    // Finds a control of the editor by name and type. A fatal assertion is not possible in a
    // function that returns a value, so a wrong name is recorded as a failure and null is
    // returned; a caller that must go on has to check the pointer.
    template <class T = QWidget>
    T* w(const char* nome)
    {
        auto* c = editor->Controle<T>(S(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    TTabSheet* aba(const char* nome) { return w<TTabSheet>(nome); }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    // Holds the queued scripts and the messages shown. It lives as long as one test, so messages
    // from several showings add up and can be checked after the loop.
    ScriptedDialogs dialogs;
    TF_Titulo_Pagar* lista = nullptr;
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
    TQuery* titulo = nullptr;
    TQuery* linha = nullptr;
    TF_Titulo_Pagar_Detalhe_Modalidade* editor = nullptr;
    // Raised before each use, so the first stored part is 77001. It starts again in each test,
    // which works because SetUp deletes the parts of both titles.
    int chave = 77000;
};

// The rules find controls by name: a name given twice would reach only one of them.
TEST(EditorModalidadeCriacao, NomesDosControlesSaoUnicos)
{
    // Made on its own, without the title list, the fixture's rows or a showing: these tests look
    // at the controls as built.
    auto* f = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
    QStringList repetidos;
    QSet<QString> vistos;
    // Collects repeated names instead of stopping at the first, so that one run reports them all.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        // Skips unnamed widgets, Qt's internal ones and the inner widgets of a composite control,
        // which lead to a control whose own widget is another. Counting those could report repeats
        // that no lookup by name would meet.
        if (n.isEmpty() || n.startsWith(u"qt_") || !ControlOf(w) || ControlOf(w)->Widget() != w)
            continue;
        if (vistos.contains(n))
            repetidos << n;
        vistos.insert(n);
    }
    EXPECT_TRUE(repetidos.isEmpty()) << repetidos.join(u',').toStdString();
    // Also ties the bank table to the form: each tab and its name and document panels must exist
    // under the names the table gives.
    for (const AbaDeBanco& a : AbasDeBanco())
        EXPECT_TRUE(vistos.contains(S(a.Aba)) && vistos.contains(S(a.PainelNome)) && vistos.contains(S(a.PainelDocumento)))
            << a.Aba;
    f->Free();
}

// Every coded choice of every bank page is offered on that bank's tab, with
// the page's captions and codes: none is left a plain edit or missing.
TEST(EditorModalidadeCriacao, CadaEscolhaCodificadaTemSeuGrupoNaAba)
{
    auto* f = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
    for (const AbaDeBanco& a : AbasDeBanco()) {
        // The layout text is passed just for entries flagged as CNAB 240, because bank 237 has two
        // tabs and its number alone does not tell them apart.
        const auto banco = BancoModalidadeDe(a.Banco, S(a.Cnab240 == 1 ? "CNAB 240" : ""));
        auto* aba = f->Controle<TTabSheet>(S(a.Aba));
        ASSERT_TRUE(banco && aba) << a.Aba;
        // Pages of one bank that share a set each need a group of their own.
        std::map<std::pair<QString, const ConjuntoOpcoes*>, int> faltam;
        // Counts how many groups the tab owes for each column and option set. Two pages that share
        // both raise the count to 2, so a single group on the tab would leave 1 over and fail.
        for (const EscolhaDaPagina& e : EscolhasCodificadas())
            if (e.Banco == *banco)
                ++faltam[{e.Coluna, e.Opcoes}];
        // Each group found settles one debt at most. The break keeps one group from serving two
        // pages whose column and options are equal.
        for (TDBRadioGroup* g : TF_Titulo_Pagar_Detalhe_Modalidade::ControlesDe<TDBRadioGroup>(aba))
            for (auto& [chave, n] : faltam) {
                QStringList legendas, valores;
                for (const OpcaoCodificada& o : *chave.second) {
                    legendas << o.Legenda;
                    valores << o.Valor;
                }
                // A group counts only if its column, captions and stored values all match, order
                // included; right captions over wrong codes would store the wrong value. A debt
                // already settled is passed over, so the group can settle another entry with equal
                // contents.
                if (n > 0 && g->DataField() == chave.first && g->Items() == legendas && g->Values() == valores) {
                    --n;
                    break;
                }
            }
        // Whatever is still above zero is a choice the tab lacks. Groups beyond those in the table
        // are not reported.
        for (const auto& [chave, n] : faltam)
            EXPECT_EQ(n, 0) << a.Aba << ": " << chave.first.toStdString() << " (" << chave.second->front().Legenda.toStdString()
                            << ")";
    }
    f->Free();
}

// The codes a writer sends are chosen in its bank's tab: every layout of a
// bank of its own finds the tab in the editor, with the bank's list on it
// (its table's items, for a bank with a fixed list).
TEST(EditorModalidadeCriacao, CadaLeiauteTemSuaListaNaAbaDoSeuBanco)
{
    auto* f = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
    for (const TDescritorLeiaute* d : Descritores()) {
        const TVerificacaoDoLeiaute& v = d->Verificacao;
        // Bank code 0 marks a layout with no bank of its own, so there is no tab to look for.
        if (v.CodigoBanco == 0)
            continue;
        // A layout that states no lot layout is looked up as CNAB 240.
        const QString texto = v.LeiauteDoLote ? QString::fromLatin1(v.LeiauteDoLote) : QStringLiteral("CNAB 240");
        const auto banco = BancoModalidadeDe(v.CodigoBanco, texto);
        ASSERT_TRUE(banco) << d->Nome << ": its bank has no tab in the payment-method editor";
        const AbaModalidade* a = AbaModalidadeDe(*banco);
        ASSERT_TRUE(a) << d->Nome << ": " << NomeBancoModalidade(*banco).toStdString() << " has no tab";
        auto* aba = f->Controle<TTabSheet>(a->Aba);
        ASSERT_TRUE(aba) << d->Nome << ": the editor builds no tab " << a->Aba.toStdString();
        EXPECT_EQ(aba->Caption(), a->Legenda) << d->Nome;
        // Searched from the tab and not from the editor, so a list of the right name on another
        // bank's tab does not count.
        auto* lista = aba->findChild<QWidget*>(ListaDaAba(*a));
        ASSERT_TRUE(lista) << d->Nome << ": no list " << ListaDaAba(*a).toStdString() << " on " << a->Aba.toStdString();
        // Banks without a fixed table need only have the list; its items are compared just for
        // those with one.
        if (const TabelaModalidades* t = TabelaModalidadesDe(*banco)) {
            auto* combo = f->Controle<TDBComboBox>(t->Controle);
            ASSERT_TRUE(combo) << d->Nome;
            QStringList itens;
            for (int i = 0; i < combo->count(); ++i)
                itens << combo->itemText(i);
            QStringList textos = TextosDaLista(*t);
            // A sorted list may order accented or mixed-case texts differently from the table, so
            // both sides are sorted the same way and only the contents are compared. For the other
            // lists the order must match too.
            if (t->Ordenada) {
                itens.sort();
                textos.sort();
            }
            EXPECT_EQ(itens, textos) << d->Nome;
        }
    }
    f->Free();
}

TEST_F(EditorModalidade, CadaExibicaoComecaDoEstadoDeCriacao)
{
    // Modality "30" hides the credit tab and opens on TabDDA. It has to run first: it leaves the
    // sub-tabs changed, so the second showing has something to undo.
    altera(77001, 237, "30", [&] {
        EXPECT_TRUE(aba("TabBradesco")->TabVisible());
        EXPECT_TRUE(aba("TabDDA")->TabVisible());
        EXPECT_FALSE(aba("TabSheet_cc")->TabVisible());
        EXPECT_EQ(w<TPageControl>("PageControl2")->ActivePage(), aba("TabDDA"));
    });
    // A modality no rule names: the sub-tabs are as the editor was made, not as "30" left them.
    altera(77001, 237, "99", [&] {
        for (const char* n : {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro", "TabSheet_ChequeOp", "TabDDA"})
            EXPECT_TRUE(aba(n)->TabVisible()) << n;
        EXPECT_EQ(w<TPageControl>("PageControl2")->ActivePage(), aba("TabSheet_cc"));
        EXPECT_EQ(aba("TabSheet_cc")->Caption(), S("Crédito em Conta Corrente"));
    });
}

TEST_F(EditorModalidade, TravasDoFavorecidoRefeitasACadaExibicao)
{
    // The locked title comes first on purpose. Title 77002 has a favoured party, so its bank edit,
    // search button and supplier update are locked; title 77001 has none, and the same editor must
    // release all three.
    altera(77002, 1, "01", [&] {
        EXPECT_TRUE(w<TDBEdit>("dbeCodBancoForn")->ReadOnly());
        EXPECT_FALSE(w<TSpeedButton>("psqBancoBB1")->isEnabled());
        EXPECT_FALSE(editor->B_AtualizaCadForn->isEnabled());
    });
    altera(77001, 1, "01", [&] {
        EXPECT_FALSE(w<TDBEdit>("dbeCodBancoForn")->ReadOnly());
        EXPECT_TRUE(w<TSpeedButton>("psqBancoBB1")->isEnabled());
        EXPECT_TRUE(editor->B_AtualizaCadForn->isEnabled());
    });
}

TEST_F(EditorModalidade, NovaLinhaSegueOLeiauteDoSeuBanco)
{
    // SetUp leaves bank 237 on CNAB 500, so it is switched here to reach the other Bradesco tab.
    exec("UPDATE zorva_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
    altera(77001, 237, "01", [&] {
        EXPECT_EQ(editor->leiaute_pagfor, S("CNAB 240"));
        EXPECT_TRUE(aba("TabBradescoCNAB240")->TabVisible());
    });
    // Shown right after a Bradesco part with no bank of its own: the layout and the tab of the
    // previous showing must not carry over to the new row.
    novo(77001, 0, "01", [&] {
        EXPECT_TRUE(editor->leiaute_pagfor.isEmpty());
        EXPECT_FALSE(aba("TabBradescoCNAB240")->TabVisible());
    });
    // The layout changes between two showings of the same bank, so a value remembered from the
    // first one would open the wrong tab.
    exec("UPDATE zorva_fin.banco SET leiaute_pagfor = 'CNAB 500' WHERE codigo_banco = 237");
    novo(77001, 237, "01", [&] {
        EXPECT_EQ(editor->leiaute_pagfor, S("CNAB 500"));
        EXPECT_TRUE(aba("TabBradesco")->TabVisible());
        // A new PAG-FOR credit part starts with document type "05" and the supplier's name.
        EXPECT_EQ(linha->FieldByName(S("TIPO_DOCUMENTO"))->AsString(), S("05"));
        EXPECT_EQ(linha->FieldByName(S("RAZAO_SOCIAL_FAVORECIDO"))->AsString(), S("FORNECEDOR DE TESTE LTDA"));
    });
}

TEST_F(EditorModalidade, ConsultaNaoEscreveNaLinha)
{
    // A PIX part that still holds a bank for the payee, which a showing for change would clear, so
    // any write made while consulting would be noticed. Key 77500 stays clear of the counter,
    // which gives 77001 to the part altera stores later in this test.
    exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,"
         " modalidade_pagamento, codigo_banco_modalidade, codigo_banco_fornecedor, chave_pix, tipo_chave)"
         " VALUES (77500, 77001, 10, '45', 341, 341, 'a@b.com', '02')");
    abre(77001);
    // Queued directly and not through mostra, whose clean-up drops pending changes and would hide
    // a write made by the consultation.
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_EQ(linha->State(), TDataSetState::Browse);
        EXPECT_EQ(linha->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->AsInteger(), 341);
        EXPECT_FALSE(linha->UpdatesPending());
        return int(mrCancel);
    });
    editor->ConsultaRegistro(linha);
    // Asked again after the editor has closed, in case closing it wrote to the row.
    EXPECT_FALSE(linha->UpdatesPending());
    // Changed, the same stored PIX part gives up its account, as the showing says.
    altera(77001, 341, "45", [&] { EXPECT_TRUE(linha->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->IsNull()); },
           ", 'a@b.com', '02'");
}

TEST_F(EditorModalidade, BancoDesconhecidoERecusado)
{
    // The part starts with no bank, and the script then enters 275, a code absent from the banks
    // SetUp registers.
    novo(77001, 0, "01", [&] {
        linha->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->SetValue(275);
        // The exit handler is called directly, as leaving the edit would do. EAbort carries the
        // refusal, while the text the user sees goes through the dialogs and is checked below.
        EXPECT_THROW(editor->DBEdit2Exit(editor->DBEdit2), EAbort);
        const QStringList m = dialogs.messages();
        // Guards the call to last, which must not be made on an empty list. A failure here ends
        // the script, not the whole test.
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.last(), S("Banco não Localizado! Por favor, verifique!"));
        for (const AbaDeBanco& a : AbasDeBanco())
            EXPECT_FALSE(aba(a.Aba)->TabVisible()) << a.Aba;
    });
}

// Every bank tab shown on a new part, photographed: Portuguese captions in their boxes.
TEST_F(EditorModalidade, FotoDeCadaAba)
{
    struct Caso {
        int banco;
        const char* leiaute;
        const char* modalidade;
        const char* aba;
    };
    // Bank 237 appears twice: CNAB 500 leads to TabBradesco and CNAB 240 to TabBradescoCNAB240, so
    // the bank code alone does not name the tab.
    const Caso casos[] = {
        {237, "CNAB 500", "03", "TabBradesco"}, {399, "CNAB 240", "34", "TabHSBC"},
        {1, "CNAB 240", "01", "TabBrasil"},     {356, "CNAB 240", "01", "TabReal"},
        {409, "CNAB 320", "05", "TabUnibanco"}, {745, "CNAB 240", "073", "TabCitibank"},
        {341, "CNAB 240", "01", "TabItau"},     {33, "CNAB 240", "01", "TabSantander"},
        {237, "CNAB 240", "01", "TabBradescoCNAB240"}, {756, "CNAB 240", "01", "TbSSicoob"},
        {637, "CNAB 240", "01", "tabSofisa"},   {41, "CNAB 240", "01", "tabBanrisul"},
        {422, "CNAB 400", "CC", "tabSafra"},
    };
    for (const Caso& c : casos) {
        // Stored before the new part is opened, because the editor takes the layout of the row's
        // bank when it is shown.
        leiaute(c.banco, c.leiaute);
        novo(77001, c.banco, c.modalidade, [&] {
            EXPECT_TRUE(aba(c.aba)->TabVisible()) << c.aba;
            // Being visible is not enough: the bank's tab must also be the one in front, or the
            // picture would show another page.
            EXPECT_EQ(editor->PageControl1->ActivePage(), aba(c.aba)) << c.aba;
            ExpectNotBlank(editor, S("modalidade_") + S(c.aba));
        });
    }
}

// The modality lists: an item chosen with the mouse (the index moves, then the
// list reports the choice) stores its table's code and effects and shows its
// page; one picture per CNAB 240 bank.
void Escolhe(TF_Titulo_Pagar_Detalhe_Modalidade* editor, const QString& lista, const QString& texto)
{
    auto* c = editor->Controle<TDBComboBox>(lista);
    // These assertions end the helper alone; the calling script goes on, and the case still counts
    // as failed.
    ASSERT_NE(c, nullptr) << lista.toStdString();
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    // Qt does not emit activated when the index is changed from code, so the signal is sent by
    // hand, after the index, for handlers that read the current item.
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

TEST_F(EditorModalidade, ItemEscolhidoGravaOCodigoDaTabela)
{
    struct Caso {
        const char* nome;
        int banco;
        const char* leiaute;
        const char* lista;
        const char* texto;
        // The code expected in MODALIDADE_PAGAMENTO, which is stored in place of the text shown in
        // the list.
        const char* codigo;
        const char* paginas;
        const char* pagina;
        // Further columns the choice must leave with these texts; columns not named here are not
        // checked.
        std::vector<std::pair<const char*, const char*>> colunas;
        // Cases without a picture name leave this null, and no picture is taken.
        const char* foto = nullptr;
    };
    // The Santander case shows the most effects: the supplier banks with 341, so choosing the
    // credit changes the payee's bank to 33 and the compensation code to 000, while account 45678
    // stays. In the Bradesco case the tab at the end of "Tributo - IPVA" belongs to the item: it
    // is needed to find the text and is stored with it in the description.
    const Caso casos[] = {
        {"Bradesco CNAB 240 IPVA", 237, "CNAB 240", "DBCBFormaLancamentoBradesco", "Tributo - IPVA\t", "25",
         "pgFormaLancBradesco", "TabIpvaBradeco", {{"DESCRICAO_MODALIDADE", "Tributo - IPVA\t"}},
         "lista_bradesco_cnab240"},
        {"Itaú PIX por chave", 341, "CNAB 240", "dbFormaLancamentoItau", "PIX TRANSFERÊNCIA", "45", "pgFormaLancItau",
         "tbPIX", {{"FINALIDADE_DOC", "20"}, {"CODIGO_BANCO_FORNECEDOR", ""}}, "lista_itau"},
        {"Banco do Brasil DARJ", 1, "CNAB 240", "dbFormaLancamento", "Tributo - DARJ", "21", "pgFormaLancBB",
         "TabTributoBB", {{"FINALIDADE_DOC", "98"}}, "lista_brasil"},
        {"Real GPS", 356, "CNAB 240", "dbFormaLancamentoReal", "Tributo - GPS (Guia da Previdência Social)", "17",
         "pgFormaLancReal", "TabTributoReal", {{"FINALIDADE_DOC", "22"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}},
         "lista_real"},
        {"Santander crédito com fornecedor em outro banco", 33, "CNAB 240", "dbFormaLancamentoSantander",
         "Crédito em Conta Corrente", "01", "pgFormaLancSantander", "TabCreditoCCSantander",
         {{"CODIGO_BANCO_FORNECEDOR", "33"}, {"CODIGO_COMPENSACAO", "000"}, {"CONTA_CORRENTE_FORNECEDOR", "45678"}},
         "lista_santander"},
        {"HSBC poupança", 399, "CNAB 240", "DBComboBox2", "Crédito em Conta Poupança", "05", "PageControl3",
         "TabSheet1", {{"TIPO_CONTA", "2"}}},
        {"PAG-FOR TED CIP", 237, "CNAB 500", "DBComboBox1", "TED CIP", "07", "PageControl2", "TabSheet_doc",
         {{"CAMPO_LIVRE", "C"}}},
    };
    for (const Caso& c : casos) {
        // The helpers and scripts are shared by the cases, so the trace is what names the bank
        // when an assertion inside them fails.
        SCOPED_TRACE(c.nome);
        leiaute(c.banco, c.leiaute);
        novo(77001, c.banco, "", [&] {
            Escolhe(editor, S(c.lista), S(c.texto));
            EXPECT_EQ(linha->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString(), S(c.codigo));
            // Checks the modality's own page inside the bank tab, not the bank tab itself.
            EXPECT_EQ(w<TPageControl>(c.paginas)->ActivePage(), aba(c.pagina)) << c.pagina;
            for (const auto& [coluna, valor] : c.colunas)
                EXPECT_EQ(linha->FieldByName(S(coluna))->AsString(), S(valor)) << coluna;
            if (c.foto)
                ExpectNotBlank(editor, S(c.foto));
        });
    }
    // The Santander choice told why the payee's bank became 33.
    EXPECT_TRUE(dialogs.messages().contains(MensagemContaSantander));
}

// Choosing the modality gives the payee the person type of its document; the
// list's default only when there is none.
TEST_F(EditorModalidade, TipoDePessoaSegueODocumentoDoFavorecido)
{
    struct Caso {
        int banco;
        const char* lista;
        const char* texto;
        const char* documento;
        const char* tipo;
    };
    // The documents come with and without punctuation: both forms of the 14-digit CNPJ must give
    // J, and both forms of the 11-digit CPF must give F.
    const Caso casos[] = {
        {341, "dbFormaLancamentoItau", "CRÉDITO EM CONTA CORRENTE NO ITAÚ", "11444777000161", "J"},
        {341, "dbFormaLancamentoItau", "CRÉDITO EM CONTA CORRENTE NO ITAÚ", "529.982.247-25", "F"},
        {1, "dbFormaLancamento", "Crédito em Conta Corrente", "11.444.777/0001-61", "J"},
        {1, "dbFormaLancamento", "Crédito em Conta Corrente", "52998224725", "F"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.documento);
        leiaute(c.banco, "CNAB 240");
        novo(77001, c.banco, "", [&] {
            // The row's document replaces the supplier's. The test supplier is a legal person, so
            // the CPF cases would fail if the type came from the supplier record.
            linha->FieldByName(S("CNPJ_CPF_FAVORECIDO"))->SetValue(*c.documento ? Variant(S(c.documento)) : Null());
            // Cleared so that the type read below comes from the choice and not from what the new
            // row started with.
            linha->FieldByName(S("TIPO_PESSOA_FAVORECIDO"))->SetValue(Null());
            Escolhe(editor, S(c.lista), S(c.texto));
            EXPECT_EQ(linha->FieldByName(S("TIPO_PESSOA_FAVORECIDO"))->AsString(), S(c.tipo));
        });
    }
}

TEST_F(EditorModalidade, ListaDoBancoDoBrasilNaoAceitaTeclas)
{
    novo(77001, 1, "", [&] {
        Escolhe(editor, S("dbFormaLancamento"), S("Cartão Salário"));
        // In an ordinary combo box Down and End move the selection and a letter jumps to an item
        // that starts with it. Here none of them may change the choice, since each change would
        // store another modality.
        for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_End, Qt::Key_T})
            QTest::keyClick(editor->dbFormaLancamento, tecla);
        // Both the text shown and the stored code are checked, because either could change without
        // the other.
        EXPECT_EQ(editor->dbFormaLancamento->Text(), S("Cartão Salário"));
        EXPECT_EQ(linha->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString(), S("04"));
    });
}

// Coded choices from the bank's page; a value out of the set shows no item and stays.
TEST_F(EditorModalidade, EscolhasCodificadasDaPagina)
{
    exec("UPDATE zorva_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
    novo(77001, 237, "01", [&] {
        auto* g = w<TDBRadioGroup>("rgTipoServicoBradesco");
        // The expected set is read from the same table the form should follow, so a changed option
        // does not need a second edit here.
        const ConjuntoOpcoes* o =
            OpcoesDaPagina(BancoModalidade::BradescoCnab240, PaginaBanco::Credito, S("FINALIDADE_DOC"));
        ASSERT_EQ(g->Items().size(), qsizetype(o->size()));
        // The leading space is part of the caption in the table.
        EXPECT_EQ(g->Items().front(), S(" Crédito em Conta"));
        // "95" is not a code of this page, so no item is selected and the index is -1. The field
        // keeps "95": showing a foreign value must not erase or replace it, and "07", which is in
        // the set, selects its item again.
        linha->FieldByName(S("FINALIDADE_DOC"))->SetAsString(S("95"));
        EXPECT_EQ(g->ItemIndex(), -1);
        EXPECT_EQ(linha->FieldByName(S("FINALIDADE_DOC"))->AsString(), S("95"));
        linha->FieldByName(S("FINALIDADE_DOC"))->SetAsString(S("07"));
        // value returns an empty string for index -1 where operator[] would go out of range, so a
        // missing selection fails the comparison instead of crashing.
        EXPECT_EQ(g->Values().value(g->ItemIndex()), S("07"));
    });
}

// The coded choices once shown as plain edits: an item clicked stores its
// page's code; a value out of the page's set shows no item and stays.
TEST_F(EditorModalidade, EscolhaClicadaGravaOCodigoDaPagina)
{
    struct Caso {
        const char* nome;
        int banco;
        const char* leiaute;
        const char* modalidade;
        const char* grupo;
        const char* item;
        const char* codigo;
        // A code outside this page's set, though it may be right elsewhere: "810" is TED STR for
        // Santander and foreign to the HSBC group.
        const char* estranho;
        const char* foto = nullptr;
    };
    // Equal captions may store different codes by bank: CNPJ gives "2" for Itaú and Sicoob but "1"
    // for Banco do Brasil. A group bound to another bank's set would still look right on screen,
    // so the stored code is what is compared.
    const Caso casos[] = {
        {"Santander tipo de conta", 33, "CNAB 240", "03", "rgTipoContaSantander", "2 - Poupança", "PP", "1",
         "escolhas_santander_credito"},
        {"Santander câmara", 33, "CNAB 240", "03", "rgCamaraCompensacaoSantander", "TED STR", "810", "5"},
        {"Santander serviço do título", 33, "CNAB 240", "30", "rgTipoServicoDupSantander", "Pagamento Fornecedor", "20",
         "01"},
        {"Itaú contribuinte: CNPJ é 2", 341, "CNAB 240", "16", "rgTipoContribuinteItau", "CNPJ", "2", "5",
         "escolhas_itau_tributo"},
        {"Banco do Brasil contribuinte: CNPJ é 1", 1, "CNAB 240", "16", "rgTipoContribuinteBB", "CNPJ", "1", "0"},
        {"Real serviço do tributo", 356, "CNAB 240", "16", "rgTipoServicoTributoReal", "Pagamentos Diversos", "98", "20",
         "escolhas_real_tributo"},
        {"Real parcela do IPVA, sem DPVAT", 356, "CNAB 240", "25", "rgParcelaIpvaReal", "Parcela Nº 2", "4", "0",
         "escolhas_real_ipva"},
        {"Bradesco contribuinte do IPVA", 237, "CNAB 240", "25", "rgTipoContribuinteIpvaBradesco", "CPF", "2", "A",
         "escolhas_bradesco_ipva"},
        {"Bradesco parcela do IPVA com DPVAT", 237, "CNAB 240", "25", "rgParcelaIpvaBradesco", "Pagamento de DPVAT", "0",
         "9"},
        {"PAG-FOR tipo de documento", 237, "CNAB 500", "01", "rgTipoDocumentoPagFor", "03 - Nota Fiscal", "03", "3",
         "escolhas_pagfor_credito"},
        {"Sicoob contribuinte: CNPJ é 2", 756, "CNAB 240", "16", "rgTipoContribuinteSicoob", "CNPJ", "2", "5",
         "escolhas_sicoob_tributo"},
        {"HSBC câmara", 399, "CNAB 240", "01", "rgCamaraCompensacaoHSBC", "TED", "018", "810", "escolhas_hsbc_credito"},
        {"Bradesco tipo de conta do PIX", 237, "CNAB 240", "45", "rgTipoContaPixBradesco", "Conta Pagamento", "02", "2",
         "escolhas_bradesco_pix"},
        {"Itaú tipo do sacador", 341, "CNAB 240", "30", "rgTipoPessoaSacadorItau", "Jurídica", "J", "X",
         "escolhas_itau_titulo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        leiaute(c.banco, c.leiaute);
        novo(77001, c.banco, c.modalidade, [&] {
            auto* g = w<TDBRadioGroup>(c.grupo);
            ASSERT_NE(g, nullptr);
            // The item is found by its caption and not by position, so a reordered set still tests
            // the same choice.
            const int i = int(g->Items().indexOf(S(c.item)));
            ASSERT_GE(i, 0) << c.item;
            // A real click on the button, so the write to the field goes through the same path as
            // the user's choice; setting the index could pass by it.
            g->Buttons(i)->click();
            // The column is taken from the group itself, so the check covers whatever field the
            // group is bound to.
            TField* f = linha->FieldByName(g->DataField());
            EXPECT_EQ(f->AsString(), S(c.codigo));
            EXPECT_EQ(g->ItemIndex(), i);
            // Written to the field after a valid click: the group must drop its selection, and the
            // field must keep the foreign code.
            f->SetAsString(S(c.estranho));
            EXPECT_EQ(g->ItemIndex(), -1);
            EXPECT_EQ(f->AsString(), S(c.estranho));
            if (c.foto) {
                // Walks up from the group and activates each tab page on the way. The group may
                // sit on a page inside the bank's tab, and if a page at either level were behind
                // another, the picture would not show it.
                for (QWidget* p = g->parentWidget(); p; p = p->parentWidget())
                    if (auto* a = dynamic_cast<TTabSheet*>(p); a && a->PageControl())
                        a->PageControl()->SetActivePage(a);
                ExpectNotBlank(editor, S(c.foto));
            }
        });
    }
    // One stored digit, two meanings: CPF on Itaú's tax page, CNPJ on Real's; nothing converts it.
    novo(77001, 341, "16", [&] {
        linha->FieldByName(S("TIPO_CONTRIBUINTE"))->SetAsString(S("1"));
        // Both groups are bound to the same column of the same row but sit on the tabs of two
        // banks, so one value can be read through both sets at once.
        for (const auto& [grupo, legenda] : {std::pair{"rgTipoContribuinteItau", "CPF"}, {"rgTipoContribuinteReal", "CNPJ"}}) {
            auto* g = w<TDBRadioGroup>(grupo);
            // Stops before the index is used, because -1 would be out of range in the list of
            // captions.
            ASSERT_GE(g->ItemIndex(), 0) << grupo;
            EXPECT_EQ(g->Items()[g->ItemIndex()], S(legenda)) << grupo;
        }
        // Reading the digit through two sets must leave it unchanged.
        EXPECT_EQ(linha->FieldByName(S("TIPO_CONTRIBUINTE"))->AsString(), S("1"));
    });
}

// The payee's account captions are switched with their edits.
TEST_F(EditorModalidade, RotuloDaContaSegueSeuEdit)
{
    struct Caso {
        int banco;
        const char* modalidade;
        // Pairs of edit and caption names; the two must agree, or a caption would look active over
        // an edit that is not.
        std::vector<std::pair<const char*, const char*>> editERotulo;
        bool habilitado;
    };
    const std::vector<std::pair<const char*, const char*>> bradesco = {
        {"dbAgFornBradesco", "lblAgFornBradesco"}, {"dbDigAgFornBradesco", "lblDigAgFornBradesco"},
        {"dbCcFornBradesco", "lblCcFornBradesco"}, {"dbDigCcFornBradesco", "lblDigCcFornBradesco"}};
    const std::vector<std::pair<const char*, const char*>> itau = {{"dbeAgFornItau", "lblAgFornItau"},
                                                                   {"dbeCcFornItau", "lblCcFornItau"}};
    // For each bank the disabled case comes before the enabled one, so the second showing must
    // also undo what the first one switched off.
    const Caso casos[] = {{237, "02", bradesco, false}, {237, "01", bradesco, true}, {341, "10", itau, false},
                          {341, "03", itau, true}};
    // These names belong to the Bradesco CNAB 240 tab, and SetUp leaves bank 237 on CNAB 500.
    exec("UPDATE zorva_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.banco) + " " + c.modalidade);
        novo(77001, c.banco, c.modalidade, [&] {
            for (const auto& [edit, rotulo] : c.editERotulo) {
                EXPECT_EQ(w(edit)->isEnabled(), c.habilitado) << edit;
                EXPECT_EQ(w<TLabel>(rotulo)->isEnabled(), c.habilitado) << rotulo;
            }
        });
    }
}

TEST_F(EditorModalidade, MostrarAbasTiraODestaqueDasEscolhas)
{
    QFont negrito;
    negrito.setBold(true);
    // Made bold by hand while no showing is open, so that the test can tell whether showing the
    // tabs takes the mark away.
    for (const char* n : {"rgTipoPessoaBB", "rgTipoServicoReal"})
        w(n)->setFont(negrito);
    novo(77001, 1, "01", [&] { EXPECT_FALSE(w("rgTipoPessoaBB")->font().bold()); });
    // With modality "16" the Real group is still bold once the editor is shown; it loses the bold
    // when the credit item is chosen. The first check keeps the second from passing on a group
    // that was already plain.
    novo(77001, 356, "16", [&] {
        EXPECT_TRUE(w("rgTipoServicoReal")->font().bold());
        Escolhe(editor, S("dbFormaLancamentoReal"), S("Crédito em Conta Corrente"));
        EXPECT_FALSE(w("rgTipoServicoReal")->font().bold());
    });
}

}  // namespace
