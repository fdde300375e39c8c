// The cost split against the database: the checks before a row is stored or
// deleted in both charts, the invoice's split written inside the title's
// save, the instalments written whole or not at all inside the host's work,
// and pictures of the page, the line form and the instalment dialog.
#include "payables/TitulosFixture.h"

#include "Screenshot.h"
#include "framework/C_PesquisaGlobal2.h"
#include "payables/custo/U_GerarParcelasContasPagar.h"
#include "payables/custo/U_Titulo_Pagar_Detalhe_Custo.h"

#include <QFile>

// The payable titles' own fixture, shared with the editor's tests.
#include "payables/TitulosFixture.cpp"

namespace {

TField* campo(TDataSet* q, const char* nome) { return q->FieldByName(QString::fromLatin1(nome)); }

}  // namespace

// Drives the split through the real list and its editor, on the transaction the base fixture
// opened. Rows posted through the form wait in the dataset's cached updates, so a test that only
// wants the checks drops them with CancelUpdates before going on.
class CustoTest : public TitulosTest {
protected:
    // This hides the base's static function, and the test framework calls only this one, so the
    // base's loading has to be called by hand. It goes first, and the cost script is added on top.
    // The script is skipped once objeto_custo has rows, which also covers the derived suite.
    static void SetUpTestSuite()
    {
        TitulosTest::SetUpTestSuite();
        PGconn* c = testdb::connect();
        if (testdb::scalar(c, "SELECT count(*) FROM zorva_ger.objeto_custo") == "0")
            testdb::exec(c, arquivo("db/sample/230_custo_titulo_pagar.sql"));
        PQfinish(c);
    }
    // Opens the title's split through the list: search, place the list on the key, then open the
    // split query. The form is created once per test and reused, but the search runs on each call,
    // so titles inserted by plain SQL since the last call are found. A title must therefore be
    // inserted before its abre(). The returned dataset is the list's, which the editor also edits.
    TQuery* abre(int chave)
    {
        if (!f) {
            f = lista();
            f->Show();
        }
        f->CheckBox1->SetChecked(true);
        f->CheckBox2->SetChecked(true);
        f->CheckBox3->SetChecked(true);
        f->B_PesquisaClick(nullptr);
        TQuery* q = f->Q_TituloPagar;
        EXPECT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(chave))) << chave;
        editor()->AbreCusto();
        return q;
    }
    void TearDown() override
    {
        // The form is closed while its connection and transaction still exist; the base then frees
        // it and rolls back.
        if (f)
            f->Close();
        TitulosTest::TearDown();
    }
    TF_Titulo_Pagar_Detalhe* editor() { return f->F_Titulo_Pagar_Detalhe; }
    // Posts a new split row of the open title; the messages it gave.
    QStringList posta(const Variant& empenho, const Variant& objeto)
    {
        TQuery* c = editor()->Q_Custo_Titulo_Pagar;
        c->Insert();
        campo(c, "CODIGO_EMPENHO")->SetValue(empenho);
        campo(c, "CODIGO_OBJETO_CUSTO")->SetValue(objeto);
        // Inserting and filling the fields may already have recorded messages. They are dropped,
        // so the result holds only what Post() said.
        mensagens();
        // A refusal arrives as EAbort after its message and is an expected outcome. Any other
        // exception, such as a database error, still fails the test.
        try {
            c->Post();
        } catch (const EAbort&) {
        }
        const QStringList m = mensagens();
        // A refused row leaves the dataset in Insert and is cancelled. An accepted one stays as
        // the current row, still pending, so the caller can inspect it and must drop it.
        if (c->State() == TDataSetState::Insert)
            c->Cancel();
        return m;
    }
    QStringList linhas(int chave)
    {
        // Reads the stored rows and not the dataset, giving texts such as "3101/11=600.00" in
        // order of their id, with "-" for a missing cost object. Pending rows do not show here. An
        // empty result becomes an empty list.
        return scalar("SELECT string_agg(codigo_empenho || '/' || coalesce(codigo_objeto_custo::text, '-') || '=' || valor, ' '"
                      " ORDER BY id_custo_titulo_pagar) FROM zorva_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " +
                      std::to_string(chave))
            .split(u' ', Qt::SkipEmptyParts);
    }
    // Null until the first abre(). The fixture's list of forms owns it, so it is not freed here.
    TF_Titulo_Pagar* f = nullptr;
};

// The same new row is posted under the classic and the unified chart, and either its message or
// the stored cost object is checked.
TEST_F(CustoTest, RowChecksInBothCharts)
{
    const QString semObjeto = QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!");
    struct Caso {
        const char* nome;
        int unificado;
        const char* calculo;
        Variant empenho, objeto;
        QStringList mensagens;
        const char* objetoGravado = nullptr;  // the cost object the row keeps when stored
    };
    // Commitment 3101 with object 13 is refused in three ways: by the user's grants in the classic
    // chart, by a later check under METODO_C, and by the account's settings in the unified one.
    // The unified chart may also change the row: 3102 posted with object 12 keeps 11, and 3103
    // posted with 11 keeps none.
    const std::vector<Caso> casos = {
        {"clássico, permitido", 0, "", 3101, 11, {}, "11"},
        {"clássico, objeto não concedido", 0, "", 3101, 13, {semObjeto}},
        {"METODO_C dispensa a concessão mas não o passo c", 0, "METODO_C", 3101, 13,
         {QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!")}},
        {"clássico, sem objeto nem linha 0", 0, "", 3101, Variant(),
         {QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!")}},
        {"clássico, sem objeto com linha 0", 0, "", 3102, Variant(), {}, "-"},
        {"empenho inativo", 0, "", 3105, 11, {QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!")}},
        {"grupo de receitas", 0, "", 3104, 11,
         {QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !")}},
        {"unificado, conta de dois objetos", 0 + 1, "", 3101, 13,
         {QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no Plano "
                         "de Contas Unificado, aba Objeto Custo!")}},
        {"unificado, conta de um objeto o preenche", 1, "", 3102, 12, {}, "11"},
        {"unificado, conta sem centro de custo o limpa", 1, "", 3103, 11, {}, "-"},
        {"unificado, conta com filhas", 1, "", 3100, Variant(),
         {QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano "
                         "de Contas! ")}},
    };
    exec(InsereTitulo(7801));
    abre(7801);
    for (const Caso& c : casos) {
        // The calculation method is read from the database, but the chart is a flag held
        // separately by the editor and by the line form. Both flags are set so that the two forms
        // agree on the case.
        exec("UPDATE zorva.config_zorva SET calculo_faturamento = '" + std::string(c.calculo) + "'");
        editor()->plano_contas_unificado = c.unificado;
        F_Titulo_Pagar_Detalhe_Custo->plano_contas_unificado = c.unificado;
        EXPECT_EQ(posta(c.empenho, c.objeto), c.mensagens) << c.nome;
        TQuery* q = editor()->Q_Custo_Titulo_Pagar;
        if (c.objetoGravado) {
            // UpdateStatus shows that the row was accepted into the cache. Without a current
            // inserted row the check of its cost object would mean nothing, so the test stops.
            ASSERT_EQ(q->UpdateStatus(), TUpdateStatus::Inserted) << c.nome;
            EXPECT_EQ(q->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))->IsNull() ? QStringLiteral("-")
                                                                                      : campo(q, "CODIGO_OBJETO_CUSTO")->AsString(),
                      QString::fromLatin1(c.objetoGravado))
                << c.nome;
        }
        // All cases share title 7801. Dropping the pending row lets the next one start with no
        // split.
        q->CancelUpdates();
    }
}

// Checks which minimum term applies: the general one, the commitment's own, or none.
TEST_F(CustoTest, MinimumTermCountsTheTitlesOwnDates)
{
    const QString dez = QStringLiteral("O prazo de vencimento deve ser maior que 10 dias!");
    struct Caso {
        const char* nome;
        const char* porEmpenho;  // NULL: no row for the commitment
        bool baixado;
        bool liberado;
        QStringList mensagens;
    };
    // The titles fall due on 2026-06-05, four days after InsereTitulo's emission date, so they
    // miss both 10 and 15 days. A release lifts the general minimum, a commitment row with 0 turns
    // it off, and a paid title is exempt from it. A commitment row with 15 applies even to a paid
    // title.
    const Caso casos[] = {
        {"mínimo do local", nullptr, false, false, {dez}},
        {"liberado", nullptr, false, true, {}},
        {"empenho com 0 desliga", "0", false, false, {}},
        {"título baixado sem mínimo do empenho", nullptr, true, false, {}},
        {"empenho com 15 vale também baixado", "15", true, false, {QStringLiteral("O prazo de vencimento deve ser maior que 15 dias!")}},
    };
    int chave = 7810;
    for (const Caso& c : casos) {
        exec("UPDATE zorva_fin.parametros SET dias_minimo_vencimento = 10 WHERE codigo_empresa = 1");
        // The cases run in one transaction, so the previous case's commitment row has to go;
        // otherwise its minimum would still apply.
        exec("DELETE FROM zorva_fin.parametros_empenho");
        if (c.porEmpenho)
            exec(std::string("INSERT INTO zorva_fin.parametros_empenho (id_parametro, codigo_empenho, dias_minimo_vencimento) VALUES (1, 3101, ") +
                 c.porEmpenho + ")");
        ++chave;
        exec(InsereTitulo(chave, "data_vencimento_original, data_vencimento, data_baixa",
                          std::string("'2026-06-05', '2026-06-05', ") + (c.baixado ? "'2026-06-05'" : "NULL")));
        // The release carries the title's company, supplier, number and due date and the session's
        // user, so its number repeats the 'T-' form that InsereTitulo builds.
        if (c.liberado)
            exec("INSERT INTO zorva_fin.liberacao_vencimento (codigo_empresa, codigo_fornecedor, numero_titulo, usuario_liberado, data_vencimento)"
                 " VALUES (1, 501, 'T-" + std::to_string(chave) + "', upper(session_user::text), '2026-06-05')");
        abre(chave);
        EXPECT_EQ(posta(3101, 11), c.mensagens) << c.nome;
        editor()->Q_Custo_Titulo_Pagar->CancelUpdates();
    }
}

// Titles 231 and 232 differ in how their invoice's entry date stands to the configured date. From
// that date on, the split belongs to the invoice, and rows may be neither added nor deleted on the
// title.
TEST_F(CustoTest, InvoiceKeepsTheSplitFromItsDate)
{
    const QString trava = QStringLiteral("Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas "
                                         "de Entrada, é necessário ajustar a Distribuição Financeira da Nota!");
    // Entered on 2026-02-10, after the date: no new row, amounts still free, no delete.
    abre(231);
    EXPECT_EQ(posta(3101, 11), QStringList{trava});
    TQuery* c = editor()->Q_Custo_Titulo_Pagar;
    ASSERT_FALSE(c->IsEmpty());
    c->First();
    c->Edit();
    // Changing the amount of an existing row is still allowed. The 150 is only posted to the cache
    // and is dropped again before the deletion is tried.
    campo(c, "VALOR")->SetAsCurrency(Currency::fromInteger(150));
    EXPECT_NO_THROW(c->Post());
    c->CancelUpdates();
    mensagens();
    // The refusal comes as EAbort with the same message as for a new row, so both paths keep the
    // same rule.
    EXPECT_THROW(c->Delete(), EAbort);
    EXPECT_EQ(mensagens(), QStringList{trava});
    // Before the date, or with the date unset, the split is the title's own.
    abre(232);
    EXPECT_EQ(posta(3101, 12), QStringList{});
    editor()->Q_Custo_Titulo_Pagar->CancelUpdates();
    // The change is made inside the test's transaction. The same title 231 that refused a row
    // above must now accept one, which shows that the date decides and not the title.
    exec("UPDATE zorva.config_zorva SET data_sistema_custo_ne = NULL");
    abre(231);
    EXPECT_EQ(posta(3101, 12), QStringList{});
    editor()->Q_Custo_Titulo_Pagar->CancelUpdates();
}

TEST_F(CustoTest, DeletingWarnsWhatIsLeftToSplit)
{
    abre(233);
    TQuery* c = editor()->Q_Custo_Titulo_Pagar;
    // The last row is 3102/11 with 400. Deleting it leaves 600 of the title's 1000, hence the 400
    // in the warning.
    c->Last();
    mensagens();
    editor()->b_excluiClick(editor()->b_exclui);
    // The confirmation question is recorded as a message too, so it comes before the warning.
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Deseja excluir registro?"),
                                        QStringLiteral("Atenção! Faltam 400 a serem distribuídos na apuração dos custos!!!")}));
    // This reads the table, so it shows that the button applied the deletion and did not leave it
    // pending.
    EXPECT_EQ(linhas(233), QStringList{QStringLiteral("3101/11=600.00")});
    // The user without the right to change splits is refused, whatever the action.
    exec("UPDATE zorva_rh.funcionario SET permite_excluir_distrib_fin = 0 WHERE username = upper(session_user::text)");
    EXPECT_THROW(editor()->b_excluiClick(editor()->b_exclui), EAbort);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Usuário não possui permissão para excluir a Distribuição Financeira !")});
    EXPECT_EQ(linhas(233).size(), 1);
}

// The apportionment table writes a whole split: it asks for the same rights
// as a line does, before the title itself is stored.
TEST_F(CustoTest, ApportionmentTableNeedsTheSplitRight)
{
    const QStringList antes{QStringLiteral("3101/11=600.00"), QStringLiteral("3102/11=400.00")};
    const struct {
        const char* nome;
        const char* preparo;
        const char* recusa;
    } casos[] = {
        {"no split right", "UPDATE zorva_rh.funcionario SET permite_excluir_distrib_fin = 0 WHERE username = upper(session_user::text)",
         "Usuário não possui permissão para adicionar a Distribuição Financeira !"},
        {"an approved title without the right to change its split",
         "UPDATE zorva.config_zorva SET aprovacao_pagamento = 1;"
         " UPDATE zorva_rh.funcionario SET alterar_distribuicao = 0 WHERE username = upper(session_user::text);"
         " UPDATE zorva_fin.titulo_pagar SET situacao_aprovacao = 'A' WHERE sequencial_titulo_pagar = 233",
         "Usuário não possui permissão para adicionar a Distribuição Financeira de Títulos Aprovados ou Vistados !"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case changes rights, settings or the title by SQL. The savepoint lets these be
        // undone without ending the transaction that holds the whole test.
        exec("SAVEPOINT caso");
        exec(c.preparo);
        TQuery* q = abre(233);
        q->Edit();
        // A pending change on the title itself is needed to prove the order: if the title were
        // saved before the rights were checked, the 7 would be found in the table below instead of
        // 0.00.
        campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(7));
        editor()->Edit2->SetText(QStringLiteral("1"));
        mensagens();
        EXPECT_THROW(editor()->SpeedButton5Click(editor()->SpeedButton5), EAbort);
        const QStringList vistas = mensagens();
        EXPECT_EQ(vistas, QStringList{QString::fromUtf8(c.recusa)}) << vistas.join(u'|').toStdString();
        EXPECT_EQ(linhas(233), antes);
        EXPECT_EQ(scalar("SELECT despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 233"), QStringLiteral("0.00"));
        // The title's edit is dropped before the rollback, so the dataset does not carry the 7
        // into the next case.
        q->Cancel();
        q->CancelUpdates();
        exec("ROLLBACK TO SAVEPOINT caso");
    }
    // With the rights the table's split takes the place of the title's.
    abre(233);
    editor()->Edit2->SetText(QStringLiteral("1"));
    // The title already has a split, so an answer is queued for the question the button asks. The
    // table then gives 600 and 400 again, but the second row moves from 3102/11 to 3101/12, which
    // shows that the old rows were replaced.
    dialogs.messageAnswers.push_back(mrYes);
    editor()->SpeedButton5Click(editor()->SpeedButton5);
    EXPECT_EQ(linhas(233), (QStringList{QStringLiteral("3101/11=600.00"), QStringLiteral("3101/12=400.00")}));
}

// Saves title 231 with a new value twice: first with an invoice routine that fails, then with one
// that works.
TEST_F(CustoTest, InvoiceSplitIsWrittenInsideTheSaveFromTheStoredValue)
{
    // PostgreSQL gives each transaction its own number, so finding the same one at the end shows
    // that no save committed or restarted it.
    const QString transacao = scalar("SELECT txid_current()");
    TQuery* q = abre(231);
    EXPECT_EQ(linhas(231), (QStringList{QStringLiteral("3101/11=180.00"), QStringLiteral("3102/11=120.00")}));
    q->Edit();
    campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(500));
    // A failing routine takes the title's value with it.
    exec("CREATE OR REPLACE FUNCTION zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(p_sequencial_nota_entrada numeric,"
         " p_sequencial_titulo_pagar numeric, p_data_vencimento date)"
         " RETURNS void LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'nota sem custo'; END $$");
    // The title still has its old 300 and both split rows afterwards. The queries below could not
    // run in a transaction left aborted by the error, so the save must undo its own part and keep
    // the rest usable.
    EXPECT_THROW(editor()->Gravar(q), EDatabaseError);
    EXPECT_EQ(scalar("SELECT valor FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 231"), QStringLiteral("300.00"));
    EXPECT_EQ(linhas(231).size(), 2);
    // The replacement leaves a trace of each call: the first adds occurrence 901, a second would
    // add 902, so the count tells how often it ran. It also writes one split row with the value it
    // finds in the table. PostgreSQL rolls back function definitions too, so both replacements
    // vanish with the test.
    exec(std::string("CREATE OR REPLACE FUNCTION zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(p_sequencial_nota_entrada numeric,"
                     " p_sequencial_titulo_pagar numeric, p_data_vencimento date)"
                     " RETURNS void LANGUAGE plpgsql AS $$ BEGIN"
                     " INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao)"
                     "  SELECT 901 + count(*), 'chamada' FROM zorva_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar > 900;") +
         " DELETE FROM zorva_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;"
         " INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor)"
         "  SELECT nextval('zorva_fin.sq_custo_titulo_pagar'), p_sequencial_titulo_pagar, 3101, valor FROM zorva_fin.titulo_pagar"
         "  WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar; END $$");
    // The failed save left the 500 pending in the dataset, so it can be saved again without
    // another edit. The routine must then see 500 and not 300, which holds only if the title was
    // written before the call.
    editor()->Gravar(q);
    // Once, after the apply: the split reads the value just stored.
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar > 900"), QStringLiteral("1"));
    EXPECT_EQ(linhas(231), QStringList{QStringLiteral("3101/-=500.00")});
    EXPECT_EQ(editor()->LinhasCustoTituloPagar(), 1);
    // Nothing committed the host's work.
    EXPECT_EQ(scalar("SELECT txid_current()"), transacao);
    q->Cancel();
}

// Adds the instalment dialog to the split tests. The title is opened with abre() first, because
// the dialog generates from the open title.
class ParcelasTest : public CustoTest {
protected:
    // Generates from the open title with the dialog's fields set by Preenche.
    qint64 gera(const std::function<void(TF_GerarParcelasContasPagar*)>& preenche)
    {
        // The script is queued before Gera() and runs when the dialog opens. `preenche` is
        // captured by reference, which holds because Gera() returns before this function does. A
        // refusal raises EAbort from the OK button and is swallowed here, so callers judge it by
        // the result 0 and the messages.
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* d = dynamic_cast<TF_GerarParcelasContasPagar*>(w);
            preenche(d);
            try {
                d->B_OK->Click();
            } catch (const EAbort&) {
            }
            return int(mrOk);
        });
        return F_GerarParcelasContasPagar->Gera();
    }
    QString titulos(const char* prefixo)
    {
        // Gives number, due date, value and origin of each title whose number starts with the
        // prefix and a hyphen, so the original title without a suffix is left out.
        return scalar(std::string("SELECT string_agg(numero_titulo || ' ' || to_char(data_vencimento, 'DD/MM/YYYY') || ' ' || valor || ' '"
                                  " || origem, '; ' ORDER BY numero_titulo) FROM zorva_fin.titulo_pagar WHERE numero_titulo LIKE '") +
                      prefixo + "-%'");
    }
};

TEST_F(ParcelasTest, ManualTitleMakesNumberedInstalmentsWithItsSplit)
{
    const QString transacao = scalar("SELECT txid_current()");
    // A fixed due date makes the expected dates plain: 30 days after 2026-07-10 is 09/08, and 30
    // more is 08/09. The test leaves the interval field as the dialog fills it.
    exec("UPDATE zorva_fin.titulo_pagar SET data_vencimento_original = '2026-07-10', data_vencimento = '2026-07-10'"
         " WHERE sequencial_titulo_pagar = 233");
    abre(233);
    const qint64 nova = gera([](TF_GerarParcelasContasPagar* d) {
        d->Edit1->SetText(QStringLiteral("2"));
        ExpectNotBlank(d, QStringLiteral("gerar_parcelas"));
    });
    // The open title counts as the first, so two instalments are numbered 2 and 3. Each repeats
    // the full 1000 instead of dividing it.
    EXPECT_EQ(titulos("CUSTO500"), QStringLiteral("CUSTO500-2 09/08/2026 1000.00 D; CUSTO500-3 08/09/2026 1000.00 D"));
    ASSERT_NE(nova, 0);
    // Gera() returns the key of the last title created, so the split checked below is that of
    // CUSTO500-3.
    EXPECT_EQ(scalar("SELECT numero_titulo FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + std::to_string(nova)),
              QStringLiteral("CUSTO500-3"));
    EXPECT_EQ(linhas(int(nova)), (QStringList{QStringLiteral("3101/11=600.00"), QStringLiteral("3102/11=400.00")}));
    EXPECT_EQ(scalar("SELECT string_agg(coalesce(id_historico::text, '-'), ',' ORDER BY id_custo_titulo_pagar) FROM zorva_fin.custo_titulo_pagar"
                     " WHERE sequencial_titulo_pagar = " + std::to_string(nova)),
              QStringLiteral("1,2"));
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Parcelas geradas com sucesso !")));
    EXPECT_EQ(scalar("SELECT txid_current()"), transacao);
}

TEST_F(ParcelasTest, InvoiceTitleCompletesTheInvoiceAndProratesItsSplit)
{
    abre(231);
    gera([](TF_GerarParcelasContasPagar* d) {
        d->Edit1->SetText(QStringLiteral("3"));
        // Setting the index from code is followed by a direct call to the click handler, so that
        // the dialog reacts as it does to the user's choice.
        d->KelvorRadioGroup1->SetItemIndex(1);
        d->KelvorRadioGroup1Click(d->KelvorRadioGroup1);
        d->edtDiaFixo->SetText(QStringLiteral("31"));
    });
    const QString vencimentos = scalar("SELECT string_agg(to_char(data_vencimento, 'DD/MM') || '=' || valor, ' ' ORDER BY numero_titulo)"
                                       " FROM zorva_fin.titulo_pagar WHERE numero_titulo LIKE 'NF9501-%'");
    const QDate base = QDate::fromString(scalar("SELECT to_char(data_vencimento_original, 'YYYY-MM-DD') FROM zorva_fin.titulo_pagar"
                                                " WHERE sequencial_titulo_pagar = 231"),
                                         QStringLiteral("yyyy-MM-dd"));
    // Day 31 does not exist in every month, so each instalment falls on the last day of its month.
    // The expected dates are built from the title's own due date, which the sample decides.
    auto dia = [&](int i) {
        const QDate m = base.addMonths(i);
        return QDate(m.year(), m.month(), m.daysInMonth()).toString(QStringLiteral("dd/MM"));
    };
    // The title's own 300 and these three make 1000: two full instalments of 300, then a last one
    // with the remaining 100.
    EXPECT_EQ(vencimentos, dia(1) + QStringLiteral("=300.00 ") + dia(2) + QStringLiteral("=300.00 ") + dia(3) + QStringLiteral("=100.00"));
    const QString ultima = scalar("SELECT sequencial_titulo_pagar FROM zorva_fin.titulo_pagar WHERE numero_titulo = 'NF9501-4'");
    // The split follows the instalment's value: 180 and 120 out of 300 become 60 and 40 out of
    // 100.
    EXPECT_EQ(linhas(ultima.toInt()), (QStringList{QStringLiteral("3101/11=60.00"), QStringLiteral("3102/11=40.00")}));
}

TEST_F(ParcelasTest, RefusedRunCreatesNothing)
{
    struct Caso {
        const char* nome;
        std::string preparo;
        std::function<void(TF_GerarParcelasContasPagar*)> preenche;
        QString mensagem;
    };
    // The first case blocks the number of the third instalment, CUSTO500-4, so the run fails after
    // the first two were possible and they must not remain. In the last case 600 + 399.99 gives
    // 999.99 against a title of 1000.00, so one cent is enough to refuse.
    const std::vector<Caso> casos = {
        {"número já existe na terceira", "INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, sequencial_especie_titulo,"
                                         " numero_titulo) VALUES (7901, 1, 501, 2, 'CUSTO500-4')",
         [](TF_GerarParcelasContasPagar* d) { d->Edit1->SetText(QStringLiteral("3")); },
         QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!")},
        {"passa da janela de vencimento", "UPDATE zorva_fin.parametros SET dias_vencimento_futuro_pagar = 60 WHERE codigo_empresa = 1",
         [](TF_GerarParcelasContasPagar* d) { d->Edit1->SetText(QStringLiteral("3")); }, QStringLiteral("Data vencimento maior que 60 dias!")},
        {"quantidade que não é número", "", [](TF_GerarParcelasContasPagar* d) { d->Edit1->SetText(QStringLiteral("2,5")); },
         QStringLiteral("Digite a quantidade de parcelas !")},
        {"dias que não são número", "",
         [](TF_GerarParcelasContasPagar* d) {
             d->Edit1->SetText(QStringLiteral("2"));
             d->Edit2->SetText(QStringLiteral("trinta"));
         },
         QStringLiteral("Informe o número de dias entre as parcelas!")},
        {"previsão sem empresa local", "",
         [](TF_GerarParcelasContasPagar* d) {
             d->cxRadioGroup1->SetItemIndex(1);
             d->cxRadioGroup1Click(d->cxRadioGroup1);
             d->EditEmpresaLocal->SetText(QString());
         },
         QStringLiteral("É necessário informar a Empresa Local!  ")},
        {"previsão com local não permitido", "",
         [](TF_GerarParcelasContasPagar* d) {
             d->cxRadioGroup1->SetItemIndex(1);
             d->cxRadioGroup1Click(d->cxRadioGroup1);
             d->EditEmpresaLocal->SetText(QStringLiteral("3"));
         },
         QStringLiteral("Local de Cobrança não permitido para este usuário! ")},
        {"rateio obrigatório não confere", "UPDATE zorva_fin.custo_titulo_pagar SET valor = 399.99 WHERE sequencial_titulo_pagar = 233 AND codigo_empenho = 3102",
         [](TF_GerarParcelasContasPagar* d) { d->Edit1->SetText(QStringLiteral("2")); },
         QStringLiteral("O total do rateio custo ( 999,99 ) não confere com o \r\nvalor do título ( 1.000,00 ) !")},
    };
    for (const Caso& c : casos) {
        exec("SAVEPOINT caso");
        if (!c.preparo.empty())
            exec(c.preparo);
        // Counted after the preparation, since that may insert a title itself.
        const QString antes = scalar("SELECT count(*) FROM zorva_fin.titulo_pagar");
        abre(233);
        mensagens();
        EXPECT_EQ(gera(c.preenche), 0) << c.nome;
        const QStringList m = mensagens();
        // Only the presence of the message is required, so other messages of the same run do not
        // matter.
        EXPECT_TRUE(m.contains(c.mensagem)) << c.nome << ": " << m.join(u'|').toStdString();
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar"), antes) << c.nome;
        exec("ROLLBACK TO SAVEPOINT caso");
    }
}

TEST_F(CustoTest, SplitPageAndLineFormAsTheUserSeesThem)
{
    TQuery* q = abre(233);
    bool mostrou = false;
    // Modal forms block their caller, so each script is queued before the call that opens its
    // form. They nest here: the editor's script queues the line form's, which in turn queues the
    // lookup's.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        e->PageControl1->SetActivePage(e->TabSheet2);
        EXPECT_EQ(e->L_A_Distribuir->Caption(), QStringLiteral("0,00"));
        EXPECT_EQ(e->L_Distribuido->Caption(), QStringLiteral("1.000,00"));
        ExpectNotBlank(e, QStringLiteral("titulo_distribuicao"));
        // The line form of the first row, with its account and history.
        dialogs.modalScripts.push_back([&](QWidget* l) {
            auto* linha = dynamic_cast<TF_Titulo_Pagar_Detalhe_Custo*>(l);
            // The checks inside the script run only if the line form really opens. This flag,
            // tested after the editor closes, keeps the test from passing without them.
            mostrou = true;
            EXPECT_EQ(linha->L_Conta_Contabil->Caption(), QStringLiteral("3101 - MATERIAL DE ESCRITÓRIO"));
            EXPECT_FALSE(linha->Panelhistorico->isHidden());
            // A commitment the user may not use cannot be left.
            linha->MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->SetAsInteger(3104);
            mensagens();
            // The exit handler is called directly, with no real change of focus. Commitment 3104
            // is also the one refused as a revenue group in the row checks above.
            EXPECT_THROW(linha->DBEdit3Exit(linha->DBEdit3), EAbort);
            EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, "
                                                              "pode não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de "
                                                              "empenho!")});
            // The lookup offers the user's active expense commitments of the company.
            dialogs.modalScripts.push_back([](QWidget* p) {
                auto* pesquisa = dynamic_cast<TF_PesquisaGlobal2*>(p);
                QStringList codigos;
                // Reads the codes from the lookup's second column. 3104 and the inactive 3105 must
                // be absent, so the lookup and the row checks keep the same rule.
                for (pesquisa->Query->First(); !pesquisa->Query->Eof(); pesquisa->Query->Next())
                    codigos << pesquisa->Query->Field(1)->AsString();
                codigos.sort();
                EXPECT_EQ(codigos, (QStringList{QStringLiteral("3101"), QStringLiteral("3102"), QStringLiteral("3103")}));
                // Placing the lookup on 3102 and closing it with OK is the choice; the description
                // checked below shows that it reached the row.
                EXPECT_TRUE(pesquisa->Query->Locate(QStringLiteral("Código Empenho"), Variant(3102)));
                return int(mrOk);
            });
            linha->b_empenhoClick(linha->b_empenho);
            EXPECT_EQ(linha->MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))->AsString(), QStringLiteral("(3102) Fretes"));
            ExpectNotBlank(linha, QStringLiteral("titulo_distribuicao_linha"));
            // Closing asks about the changes: they are dropped.
            dialogs.messageAnswers.push_back(mrNo);
            return int(mrCancel);
        });
        // The line form opens on the current split row, so the first one is selected to match the
        // account 3101 expected in its script.
        e->Q_Custo_Titulo_Pagar->First();
        e->b_modificaClick(e->b_modifica);
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_TRUE(mostrou);
    // The unified chart shows the apportionment table and names the accounts.
    exec("UPDATE zorva.config_zorva SET plano_contas_unificado = 1");
    // The list must stand on title 233 again before the editor is opened a second time, now with
    // the unified chart set in the configuration.
    ASSERT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(233)));
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        e->PageControl1->SetActivePage(e->TabSheet2);
        EXPECT_FALSE(e->Panel12->isHidden());
        EXPECT_EQ(e->DBGrid2->Columns(2)->Caption(), QStringLiteral("Conta Contábil"));
        e->Edit2->SetText(QStringLiteral("1"));
        // The text is set from code, so the handler that reacts to leaving the field is called by
        // hand before the picture is taken.
        e->Edit2Exit(e->Edit2);
        ExpectNotBlank(e, QStringLiteral("titulo_distribuicao_unificado"));
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
}
