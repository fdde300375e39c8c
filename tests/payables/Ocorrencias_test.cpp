// Occurrences of a payable title: the complement each type asks for, the
// permission and order rules of add and delete through the editor, the
// database trigger of title-changing types and the title re-read after it.
#include "TitulosFixture.h"

#include "QtPrinters.h"
#include "Screenshot.h"

#include "payables/ocorrencias/RegrasOcorrencia.h"
#include "payables/ocorrencias/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include <zorva/errors.h>

// ComplementoDoTipo gets both candidate numbers in each case, so a type that picked the wrong one
// would show up as "B-9" where "T-1" is expected. Letter C leads to a number only with U or R as
// its second letter; with G, as with V, the result is a fixed "." in a disabled field.
TEST(RegrasOcorrencia, ComplementoPorTipo)
{
    struct Caso {
        const char* nome;
        TipoOcorrencia tipo;
        // An empty optional differs from ".": with nullopt nothing is proposed and the user has to
        // type the complement, while "." is a real text that gets stored.
        std::optional<QString> texto;  // proposed
        bool habilitado;
        bool mascaraData;
    };
    const std::vector<Caso> casos = {
        {"sem complemento", {"X", false, "C", "U"}, QStringLiteral("."), false, false},
        {"C/U", {"X", true, "C", "U"}, QStringLiteral("T-1"), true, false},
        {"C/R", {"X", true, "C", "R"}, QStringLiteral("B-9"), true, false},
        {"C/G", {"X", true, "C", "G"}, QStringLiteral("."), false, false},
        {"V", {"X", true, "V", ""}, QStringLiteral("."), false, false},
        {"D", {"X", true, "D", ""}, std::nullopt, true, true},
        {"livre", {"X", true, "L", ""}, std::nullopt, true, false},
    };
    for (const Caso& c : casos) {
        const ComplementoInicial i = ComplementoDoTipo(c.tipo, QStringLiteral("T-1"), QStringLiteral("B-9"));
        EXPECT_EQ(i.Texto, c.texto) << c.nome;
        EXPECT_EQ(i.Habilitado, c.habilitado) << c.nome;
        EXPECT_EQ(i.MascaraData, c.mascaraData) << c.nome;
        // What the type proposes passes the check, when it proposes anything.
        if (i.Texto)
            EXPECT_FALSE(RecusaComplemento(c.tipo.TipoComplemento, *i.Texto)) << c.nome;
    }
}

// RecusaComplemento returns the refusal text, or no value when the complement is accepted.
// Emptiness is refused whatever the type, even for the empty type letter, and blanks alone count
// as empty.
TEST(RegrasOcorrencia, ChecagemDoComplemento)
{
    struct Caso {
        const char* tipo;
        const char* complemento;
        const char* recusa;  // nullptr: accepted
    };
    // Dates arrive as eight bare digits, day first: 29022024 exists because 2024 is a leap year,
    // 31022024 does not, and 3102202 is one digit short. Numbers take a decimal comma and a minus
    // sign, but not two separators as in "12.50.1".
    const Caso casos[] = {
        {"", "", "Por Favor informe o Complemento!"},
        {"L", "  ", "Por Favor informe o Complemento!"},
        {"D", "", "Por Favor informe o Complemento!"},
        {"D", "29022024", nullptr},
        {"D", "31022024", "Informe uma data válida no Complemento!"},
        {"D", "3102202", "Informe uma data válida no Complemento!"},
        {"N", "12,50", nullptr},
        {"N", "-3", nullptr},
        {"N", "abc", "Informe um valor numérico no Complemento!"},
        {"N", "12.50.1", "Informe um valor numérico no Complemento!"},
        {"L", "abc", nullptr},
    };
    for (const Caso& c : casos) {
        const auto r = RecusaComplemento(QString::fromLatin1(c.tipo), QString::fromUtf8(c.complemento));
        // Acceptance becomes the empty string on both sides, so one comparison serves accepted and
        // refused cases alike.
        EXPECT_EQ(r.value_or(QString()), c.recusa ? QString::fromUtf8(c.recusa) : QString()) << c.tipo << " " << c.complemento;
    }
}

// The tests work through two nested modal windows, the editor and the line form, by queueing
// scripts and answers in dialogs before the click that needs them. The member f is set by noEditor
// or by the test itself, and ids() reads through it, so the list must be open first.
class OcorrenciasTest : public TitulosTest {
protected:
    void SetUp() override
    {
        TitulosTest::SetUp();
        // Clears the key range first, so that the inserts below cannot collide with types already
        // stored under those keys.
        exec("DELETE FROM zorva_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar BETWEEN 9901 AND 9909");
        // One type for each rule under test: 9901 changes the title's number, 9902 its bank
        // number, 9903 is plain, 9904 is restricted and 9905 wants a numeric complement.
        exec("INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,"
             " campo_modificacao, atualiza_titulo, restrita) VALUES"
             " (9901, 'ALTERA NUMERO', 1, 'C', 'U', 1, 0), (9902, 'ALTERA NUMERO BANCO', 1, 'C', 'R', 1, 0),"
             " (9903, 'AVISO', 0, NULL, NULL, 0, 0), (9904, 'RESTRITA', 0, NULL, NULL, 0, 1),"
             " (9905, 'VALOR', 1, 'N', NULL, 0, 0)");
        // The delete flag is on from the start, so that deletes get as far as the later rules; the
        // refusals test turns it off to see this check alone.
        exec("UPDATE zorva_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE username = upper(session_user::text)");
        exec(InsereTitulo(7501));
    }
    void TearDown() override
    {
        // The pointer is still null when a test fails before opening the list. The form is closed
        // before the base class tears down what it was working on.
        if (f)
            f->Close();
        TitulosTest::TearDown();
    }
    // The editor over title 7501, the steps run while it is on screen.
    void noEditor(const std::function<void(TF_Titulo_Pagar_Detalhe*)>& passos)
    {
        f = lista();
        f->Show();
        f->Word_Search->setText(QStringLiteral("7501"));
        f->CheckBox1->SetChecked(false);
        f->B_PesquisaClick(nullptr);
        // A failed ASSERT returns from this helper only: the steps are not run, and the test is
        // marked as failed.
        ASSERT_TRUE(f->Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(7501)));
        bool mostrou = false;
        // The script is queued before the click because B_AlteraClick does not return until the
        // modal editor closes. For the same reason the captures by reference are still valid when
        // it runs.
        dialogs.modalScripts.push_back([&](QWidget* w) {
            mostrou = true;
            passos(dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w));
            dialogs.messageAnswers.push_back(mrNo);  // the closing question, when it comes
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
        // If the click opened no editor, the expectations inside the steps would be skipped
        // without a sign; this check turns that into a failure.
        EXPECT_TRUE(mostrou);
    }
    // Adds an occurrence through the line form: the type typed and left, the
    // complement (when given) typed over what the type proposed.
    void adiciona(TF_Titulo_Pagar_Detalhe* e, int tipo, const char* complemento = nullptr, QString* proposto = nullptr)
    {
        // Queued while the editor's own script is still running, so it serves the line form that
        // the add button opens on top of it. The capture is by copy, but proposto is a pointer and
        // still writes to the caller's variable.
        dialogs.modalScripts.push_back([=, this](QWidget* w) {
            auto* l = dynamic_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia*>(w);
            l->MainTable->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR"))->SetAsInteger(tipo);
            try {
                // Setting the field from code moves no focus, so the exit handler is called by
                // hand; the proposed complement is read only after it.
                l->DBEdit1Exit(l->DBEdit1);
            } catch (const EAbort&) {
                // A refusal ends with the line cancelled and the form closed with mrCancel, so no
                // half-filled row stays behind in the dataset.
                l->Cancela();
                return int(mrCancel);
            }
            // Has to be read before the next step overwrites the proposal with the test's own
            // complement.
            if (proposto)
                *proposto = l->KelvorMaskEdit1->Text();
            if (complemento)
                l->KelvorMaskEdit1->SetText(QString::fromUtf8(complemento));
            // One picture per test is enough. GoogleTest builds a new fixture object for each
            // test, so the flag starts as false every time.
            if (!fotografou) {
                ExpectNotBlank(l, QStringLiteral("titulo_ocorrencia_linha"));
                fotografou = true;
            }
            try {
                l->B_GravaClick(nullptr);
            } catch (const EAbort&) {
                l->Cancela();
                return int(mrCancel);
            }
            return int(mrOk);
        });
        // EAbort is swallowed here because a refusal is an expected outcome; the callers judge it
        // by the messages and the rows.
        try {
            e->b_add_ocorrenciaClick(nullptr);
        } catch (const EAbort&) {
        }
    }
    // Deletes the occurrence of that key, the question answered yes; true
    // when the row left the database.
    bool exclui(TF_Titulo_Pagar_Detalhe* e, int id)
    {
        // The delete handler receives no key, so the row has to be made the current one first.
        EXPECT_TRUE(e->Q_HistoricoOcorrencia->Locate(QStringLiteral("ID_HISTORICO_OCORRENCIA"), Variant(id))) << id;
        // Remembers the queue's length to tell whether the answer was used. Starting from an empty
        // queue, a delete refused early leaves 1 against 0 and the answer is dropped; otherwise it
        // would reply to some later question.
        const size_t respostas = dialogs.messageAnswers.size();
        dialogs.messageAnswers.push_back(mrYes);
        try {
            e->b_del_ocorrenciaClick(nullptr);
        } catch (const EAbort&) {
        }
        // A refusal before the question leaves its answer unused.
        if (dialogs.messageAnswers.size() > respostas)
            dialogs.messageAnswers.pop_back();
        // The verdict comes from the table itself, not from the messages or the grid.
        return scalar("SELECT count(*) FROM zorva_fin.historico_ocorrencia WHERE id_historico_ocorrencia = " + std::to_string(id)) == u"0";
    }
    // Both numbers in one text, so a single comparison catches a change to the wrong one; a fresh
    // title reads "T-7501/.".
    QString numero() { return scalar("SELECT numero_titulo || '/' || numero_titulo_banco FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7501"); }
    std::vector<int> ids()
    {
        std::vector<int> r;
        // Walks the editor's own dataset, so the keys come in the order the grid has them, oldest
        // first. The cursor ends past the last row, which is why exclui locates its row again.
        TQuery* q = f->F_Titulo_Pagar_Detalhe->Q_HistoricoOcorrencia;
        for (q->First(); !q->Eof(); q->Next())
            r.push_back(int(q->FieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA"))->AsInteger()));
        return r;
    }
    TF_Titulo_Pagar* f = nullptr;
    bool fotografou = false;
};

TEST_F(OcorrenciasTest, TitleChangingOccurrencesGoNewestFirstAndTheTitleFollows)
{
    // Draws a value from the sequence before anything is added; keys created later must be greater
    // than it.
    const QString sequencia = scalar("SELECT nextval('zorva_fin.sq_historico_ocorrencia')");
    noEditor([&](TF_Titulo_Pagar_Detalhe* e) {
        QString proposto;
        adiciona(e, 9901, "NOVO-1", &proposto);
        EXPECT_EQ(proposto, QStringLiteral("T-7501"));
        // The trigger's change is on the editor's row once it is read again.
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString(), QStringLiteral("NOVO-1"));
        // Reading the row again must leave it in edit state, so that the user can go on editing
        // the title.
        EXPECT_EQ(e->MainTable->State(), TDataSetState::Edit);
        adiciona(e, 9902, "BANCO-7", &proposto);
        // The second type proposes the bank number, which is still "." on this title, and not the
        // number changed just before.
        EXPECT_EQ(proposto, QStringLiteral("."));
        adiciona(e, 9903);
        EXPECT_EQ(numero(), QStringLiteral("NOVO-1/BANCO-7"));
        const std::vector<int> criadas = ids();
        ASSERT_EQ(criadas.size(), 3u);
        EXPECT_GT(criadas[0], sequencia.toInt());
        // A type without complement stores the "." placeholder, and the row carries the session
        // user in capitals.
        EXPECT_EQ(scalar("SELECT complemento || usuario FROM zorva_fin.historico_ocorrencia WHERE id_ocorrencia_pagar = 9903"),
                  QStringLiteral(".") + scalar("SELECT upper(session_user::text)"));
        // Takes the messages gathered so far, so that the list read below holds only those of the
        // refused delete.
        mensagens();
        // The older title-changing one waits for the newer; the plain one goes any time.
        EXPECT_FALSE(exclui(e, criadas[0]));
        const QStringList m = mensagens();
        // Index 0 is the delete question and index 1 the refusal. QStringList::value gives an
        // empty string when there is no second message, so the check fails without reading out of
        // range.
        EXPECT_EQ(m.value(1).left(26), QStringLiteral("Exclusão Não Permitida! As")) << m.join(u'|').toStdString();
        EXPECT_TRUE(exclui(e, criadas[2]));
        EXPECT_TRUE(exclui(e, criadas[1]));
        // Each delete undoes its own change: the bank number is back to "." while "NOVO-1" stays
        // until its occurrence goes too.
        EXPECT_EQ(numero(), QStringLiteral("NOVO-1/."));
        EXPECT_TRUE(exclui(e, criadas[0]));
        EXPECT_EQ(numero(), QStringLiteral("T-7501/."));
        EXPECT_EQ(e->MainTable->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString(), QStringLiteral("T-7501"));
        // Reopens the occurrences, so that emptiness is read from the database and not from rows
        // the grid already dropped.
        e->abreOcorrencias();
        EXPECT_TRUE(e->Q_HistoricoOcorrencia->IsEmpty());
    });
}

TEST_F(OcorrenciasTest, TriggerKeepsTheOrderAndTheTitlesDeleteTakesBoth)
{
    // Plain SQL goes round the editor, so only the database trigger acts here. Both rows have the
    // same type and instant, and the title ends up with the complement of the higher key, 92.
    exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,"
         " complemento, data_criacao) VALUES (91, 7501, 9901, 'A-1', '2026-06-01 10:00'), (92, 7501, 9901, 'A-2', '2026-06-01 10:00')");
    EXPECT_EQ(numero(), QStringLiteral("A-2/."));
    // Same instant: the key decides, in the database as in the editor.
    exec("SAVEPOINT antes");
    EXPECT_THROW(exec("DELETE FROM zorva_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 91"), std::exception);
    // After a failed statement PostgreSQL refuses further commands in the transaction until it is
    // rolled back; the savepoint limits that to the delete.
    exec("ROLLBACK TO SAVEPOINT antes");
    f = lista();
    f->CheckBox1->SetChecked(false);
    f->ComboBox1->SetItemIndex(1);
    f->ComboBox1Change(nullptr);
    f->Word_Search->setText(QStringLiteral("7501"));
    f->B_PesquisaClick(nullptr);
    // The delete acts on the current row, so the test goes on only when the search found this one
    // title.
    ASSERT_EQ(f->Q_TituloPagar->RecordCount(), 1);
    dialogs.messageAnswers.push_back(mrYes);
    f->B_ExcluiClick(nullptr);
    // Deleting the title removes both occurrences, even though deleting 91 alone was refused while
    // 92 existed.
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 7501"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7501"), "0");
}

TEST_F(OcorrenciasTest, RefusalsLeaveTheOccurrencesAsTheyWere)
{
    // Each row is refused for a different reason: 81 through its logistics link, 82 as one
    // generated by the fixed due date rule, 83 because its type is restricted.
    exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,"
         " complemento, data_criacao, observacao, origem, sequencial_nota_entrada) VALUES"
         " (81, 7501, 9903, '.', '2026-06-01', 'x', NULL, NULL),"
         " (82, 7501, 9903, '.', '2026-06-02', '(CVF) vencimento fixo', 'A', 55),"
         " (83, 7501, 9904, '.', '2026-06-03', NULL, NULL, NULL)");
    exec("INSERT INTO zorva_fin.ocorrencia_logistica VALUES (4455, 81)");
    const QString usuario = scalar("SELECT upper(session_user::text)");
    noEditor([&](TF_Titulo_Pagar_Detalhe* e) {
        mensagens();
        EXPECT_FALSE(exclui(e, 81));
        EXPECT_FALSE(exclui(e, 82));
        EXPECT_FALSE(exclui(e, 83));
        adiciona(e, 9904);
        adiciona(e, 9905, "abc");
        // The whole list is compared, order included. The question appears once, before the
        // refusal of 82, so 81 and 83 are turned down before anything is asked.
        EXPECT_EQ(mensagens(),
                  QStringList({QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (4455). Por favor,"
                                              " efetue a exclusão pela tela de Ocorrência de Logística."),
                               QStringLiteral("Deseja excluir registro?"),
                               QStringLiteral("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de"
                                              " Vencimento em dias Fixo. Por favor verifique."),
                               QStringLiteral("Operação não permitida! Usuário: \"") + usuario +
                                   QStringLiteral("\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!"),
                               QStringLiteral("Operação não permitida! Usuário: \"") + usuario +
                                   QStringLiteral("\", não tem permissão na oocorrencia a pagar: \"RESTRITA\".  Por favor, verifique!"),
                               QStringLiteral("Informe um valor numérico no Complemento!")}));
        // Without the employee's flag nothing is deleted, whatever the type.
        exec("UPDATE zorva_rh.funcionario SET permite_excluir_ocorrencia = 0");
        // Row 81 gave the logistics message before; now the flag's message comes alone, so the
        // employee's permission is checked first.
        EXPECT_FALSE(exclui(e, 81));
        EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !")}));
        e->abreOcorrencias();
        EXPECT_EQ(ids(), (std::vector<int>{81, 82, 83}));
        // The granted user may use the restricted type.
        exec("INSERT INTO zorva_fin.ocorrencia_pagar_usuario VALUES (9904, '" + usuario.toStdString() + "')");
        adiciona(e, 9904);
        // Three rows survived the refusals, and the same add that was refused above now makes a
        // fourth.
        EXPECT_EQ(ids().size(), 4u);
        e->PageControl1->SetActivePage(e->TabSheet5);
        ExpectNotBlank(e, QStringLiteral("titulo_ocorrencias"));
    });
}

TEST_F(OcorrenciasTest, ClickOnTheDescriptionShowsTheShortenedObservation)
{
    // The text is 280 characters long, with the letter changing at 240, so the point where it is
    // cut can be seen in the result.
    exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,"
         " complemento, data_criacao, observacao) VALUES (71, 7501, 9903, '.', '2026-06-01', repeat('a', 240) || repeat('b', 40))");
    noEditor([&](TF_Titulo_Pagar_Detalhe* e) {
        QString mostrado;
        // Queued before both clicks: if column 3 opened the window, the script would fill mostrado
        // and the emptiness check would fail.
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* v = dynamic_cast<TF_Titulo_Pagar_Ocorrencia*>(w);
            mostrado = v->mObservacao->Text();
            ExpectNotBlank(v, QStringLiteral("titulo_ocorrencia_observacao"));
            return int(mrOk);
        });
        e->DBGrid4CellClick(e->DBGrid4, e->DBGrid4->Columns(3));
        EXPECT_TRUE(mostrado.isEmpty());
        e->DBGrid4CellClick(e->DBGrid4, e->DBGrid4->Columns(4));
        // The window shows 250 characters: the 240 of the first letter and 10 of the 40 that
        // follow.
        EXPECT_EQ(mostrado, QString(240, u'a') + QString(10, u'b'));
    });
}
