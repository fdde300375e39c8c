// The title list's search: the status boxes, the word search with its
// operators and case, the reopenings that keep them, the user's rights, the
// bank items, the exchange contracts; its colours and its report.
#include "TitulosFixture.h"

#include "payables/U_Relatorio_Titulo_Pagar.h"

#include "Screenshot.h"
#include "platform/ui/WaitPanel.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QFontMetrics>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The titles of company 4 around 2026-06-15.
const char* const kTitulos[] = {
    // A: open, due after today; B: open, due today; C: open, overdue;
    // D: settled, due later; E: settled, due earlier.
    "7501, 501, 'A-1', '2026-06-20', NULL, 50",
    "7502, 502, 'ab-2', '2026-06-15', NULL, 100",
    "7503, 503, 'AB-3', '2026-06-10', NULL, 150",
    "7504, 501, 'XY-AB', '2026-06-20', '2026-06-01', 200",
    "7505, 502, 'E-5', '2026-06-05', '2026-06-04', 250",
};

}  // namespace

// Drives the real list form against the test database. SetUp seeds five titles for company 4, the
// tests set boxes, combos and text on the form and call its event handlers directly, and the
// results are read back from the form's own query. Handlers are called with a null sender, so a
// test doesn't depend on focus or mouse events.
class ListaTest : public TitulosTest {
protected:
    // The rows must exist before the form opens, and the company is chosen last, on the open form.
    // No search runs here, so each test starts its own before it reads the list.
    void SetUp() override
    {
        TitulosTest::SetUp();
        exec("INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (4, 'Empresa da Pesquisa Ltda')");
        // Company 4 is granted to the database session's user under its upper-case name, the same
        // spelling that the seeded titles carry in usuario_criacao ('POSTGRES').
        exec("INSERT INTO zorva.empresa_permitida_usuario VALUES (upper(session_user::text), 4)");
        // Each entry supplies the first six columns and the tail supplies the shared ones: company
        // 4, species 1, origin 'D', creator POSTGRES, index 1. A new entry must therefore keep the
        // order key, supplier, number, due date, settlement date, value.
        for (const char* t : kTitulos)
            exec(std::string("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, numero_titulo,"
                             " data_vencimento, data_baixa, valor, codigo_empresa, codigo_empresa_local, sequencial_especie_titulo,"
                             " origem, usuario_criacao, codigo_indice, data_emissao) VALUES (") +
                 t + ", 4, 4, 1, 'D', 'POSTGRES', 1, '2026-06-01')");
        f = lista();
        f->Show();
        f->Combo_Empresa->SetKeyValue(Variant(4));
    }
    // The form is closed before the base fixture tears down, so it doesn't outlive what that
    // fixture provides.
    void TearDown() override
    {
        f->Close();
        TitulosTest::TearDown();
    }
    // Status boxes, then the search; the numbers listed.
    QStringList pesquisa(bool abertos, bool liquidados, bool vencidos)
    {
        // The three boxes are set on each call, so nothing carries over from an earlier search in
        // the same test. CheckBox4, the word search and the company are left as they are, which
        // lets a test combine them with the boxes.
        f->CheckBox1->SetChecked(abertos);
        f->CheckBox2->SetChecked(liquidados);
        f->CheckBox3->SetChecked(vencidos);
        f->B_PesquisaClick(nullptr);
        return numeros();
    }
    // Reads the rows the query holds now, without searching again, so it also shows what a sort, a
    // filter or a change of company did. It leaves the cursor past the last row: a test that needs
    // one title must Locate it afterwards.
    QStringList numeros()
    {
        QStringList n;
        TQuery* q = f->Q_TituloPagar;
        for (q->First(); !q->Eof(); q->Next())
            n << q->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString();
        // Sorting makes the result independent of the grid's order. It goes by character code,
        // capitals before small letters, so "ab-2" comes after "XY-AB"; expected lists written by
        // hand must follow that order.
        n.sort();
        return n;
    }
    // Only fills in the word search; the comparison takes effect at the next B_PesquisaClick.
    // campo is the position in ComboBox1, for example 0 for the number, 1 for the key, 7 for the
    // due date and 9 for the value.
    void palavra(int campo, const QString& operador, const QString& texto)
    {
        f->ComboBox1->SetItemIndex(campo);
        f->ComboBox1Change(nullptr);
        // The operator is looked up by its text after the change handler ran, so the position is
        // taken from the operators offered for the field just chosen. An operator not offered
        // gives -1, which leaves no operator selected.
        f->ComboBox2->SetItemIndex(f->ComboBox2->Items().indexOf(operador));
        f->Word_Search->setText(texto);
    }
    // Set by SetUp and used until TearDown closes it; the helpers above expect it to be open.
    TF_Titulo_Pagar* f = nullptr;
};

// Runs the eight combinations of the three boxes over the same five titles, with 2026-06-15 as
// today.
TEST_F(ListaTest, StatusBoxesSelectTheTitles)
{
    struct Caso {
        bool abertos, liquidados, vencidos;
        QStringList esperados;
    };
    const QStringList todos = {"A-1", "AB-3", "E-5", "XY-AB", "ab-2"};
    // Open alone means unsettled and due today or later, so AB-3, due on the 10th, needs the
    // overdue box. Settled with overdue is not the union of the two: it gives the titles due
    // before today, settled or not, so E-5 (due on the 5th) stays and XY-AB (due on the 20th)
    // drops out. No box ticked lists the same as all three.
    const std::vector<Caso> casos = {
        {true, false, false, {"A-1", "ab-2"}},
        {true, true, false, {"A-1", "E-5", "XY-AB", "ab-2"}},
        {true, false, true, {"A-1", "AB-3", "ab-2"}},
        {false, true, false, {"E-5", "XY-AB"}},
        {false, true, true, {"AB-3", "E-5"}},
        {false, false, true, {"AB-3"}},
        {true, true, true, todos},
        {false, false, false, todos},
    };
    for (const Caso& c : casos) {
        QStringList esperados = c.esperados;
        // Brought into the same order as numeros() returns, so the table above may be written in
        // any order.
        esperados.sort();
        EXPECT_EQ(pesquisa(c.abertos, c.liquidados, c.vencidos), esperados)
            << c.abertos << c.liquidados << c.vencidos;
    }
    // The boundary between open and overdue depends on the date the list works with, so it must be
    // the fixture's date and not the machine's clock.
    EXPECT_EQ(f->HojeDaLista(), Hoje());
}

// Each case runs with the three status boxes ticked, so only the word search narrows the five
// titles.
TEST_F(ListaTest, WordSearchAppliesOperatorAndCase)
{
    struct Caso {
        const char* nome;
        int campo;
        const char* operador;
        const char* texto;
        // The choice converts the typed text, not the stored number: "  ab" in upper case loses
        // its blanks and becomes "AB", which finds AB-3 and XY-AB but not ab-2. "AB" in lower case
        // finds only ab-2.
        int caixa;  // 0 upper, 1 lower, 2 as typed
        QStringList esperados;
    };
    // Numbers and dates are typed the Brazilian way: "100,01" is one hundred and one cent, so
    // values 50 and 100 pass, and "10/06/2026" is the 10th of June, which takes in AB-3, due that
    // very day. The supplier code is matched as text: "02" is found within 502, and "50" begins
    // both 501 and 502.
    const std::vector<Caso> casos = {
        {"número contendo, maiúsculas", 0, "Contendo", "  ab", 0, {"AB-3", "XY-AB"}},
        {"número contendo, minúsculas", 0, "Contendo", "AB", 1, {"ab-2"}},
        {"número iniciado, idêntico", 0, "Iniciado", "ab", 2, {"ab-2"}},
        {"número finalizado", 0, "Finalizado", "ab", 0, {"XY-AB"}},
        {"número igual", 0, "=", "a-1", 0, {"A-1"}},
        {"número diferente", 0, "<>", "a-1", 0, {"AB-3", "E-5", "XY-AB", "ab-2"}},
        {"valor maior ou igual", 9, ">=", "150", 0, {"AB-3", "E-5", "XY-AB"}},
        {"valor menor, vírgula decimal", 9, "<", "100,01", 0, {"A-1", "ab-2"}},
        {"chave", 1, "=", "7503", 0, {"AB-3"}},
        {"vencimento", 7, "<=", "10/06/2026", 0, {"AB-3", "E-5"}},
        {"código do fornecedor contendo", 10, "Contendo", "02", 0, {"E-5", "ab-2"}},
        {"código do fornecedor iniciado", 10, "Iniciado", "50", 0, {"A-1", "AB-3", "E-5", "XY-AB", "ab-2"}},
    };
    for (const Caso& c : casos) {
        palavra(c.campo, QString::fromUtf8(c.operador), QString::fromUtf8(c.texto));
        (c.caixa == 0 ? f->RadioMaiuscula : c.caixa == 1 ? f->RadioMinuscula : f->RadioIdentico)->SetChecked(true);
        QStringList esperados = c.esperados;
        esperados.sort();
        EXPECT_EQ(pesquisa(true, true, true), esperados) << c.nome;
    }
}

// A text that doesn't convert to the field's type must stop the search before the open result is
// touched. The user gets one message and keeps the rows already on screen.
TEST_F(ListaTest, BadSearchValueKeepsTheList)
{
    // This search gives the list that has to survive, A-1 and ab-2. It runs before any word is
    // typed, so it succeeds.
    pesquisa(true, false, false);
    // The value, the key and the due date: two numeric fields and a date, none of which can hold
    // "abc".
    for (int campo : {9, 1, 7}) {
        palavra(campo, QStringLiteral("="), QStringLiteral("abc"));
        // Read and thrown away, so that the list compared below holds only the message of this
        // round.
        mensagens();
        // The handler shows its message and then leaves by EAbort, the silent exception, so the
        // code after the check of the value doesn't run.
        EXPECT_THROW(f->B_PesquisaClick(nullptr), EAbort);
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Valor inválido para pesquisa em ") + f->ComboBox1->Text() + u'!'});
        // The query must still be open: a handler that closed it before checking the value would
        // leave an empty grid.
        EXPECT_TRUE(f->Q_TituloPagar->Active());
        EXPECT_EQ(numeros(), (QStringList{"A-1", "ab-2"}));
    }
}

// Sorting, filtering and changing company each reopen or rearrange the list. The word search must
// live on through them, both in the statement's text and in the rows.
TEST_F(ListaTest, SortFilterAndCompanyKeepTheComparison)
{
    palavra(9, QStringLiteral(">="), QStringLiteral("150"));
    const QStringList maiores = {"AB-3", "E-5", "XY-AB"};
    ASSERT_EQ(pesquisa(true, true, true), maiores);
    // Cuts out of the current statement the part between the opening and closing marks of
    // criterion 09, the one for the value field. The marks have to stay in the SQL, since the
    // comparison is found by them. The text is read anew on each call, so it shows the statement
    // as the last step left it.
    auto comparacao = [this] {
        const QString sql = f->Q_TituloPagar->SQL().Text();
        const qsizetype i = sql.indexOf(QStringLiteral("/*CRITERIO-09(I)*/"));
        return sql.mid(i, sql.indexOf(QStringLiteral("/*CRITERIO-09(F)*/")) - i);
    };
    // The comparison goes in as a parameter, not as a literal, so a reopening has to keep the
    // parameter's value as well as this text; the row checks cover the value.
    EXPECT_TRUE(comparacao().contains(QStringLiteral("T.VALOR >= :VALOR"))) << comparacao().toStdString();

    f->OnCliqueTitulo(f->DBGrid1->ColumnByFieldName(QStringLiteral("VALOR")));
    EXPECT_EQ(numeros(), maiores);
    // In order of value now (by due date they were 250, 150, 200).
    QList<qint64> valores;
    for (f->Q_TituloPagar->First(); !f->Q_TituloPagar->Eof(); f->Q_TituloPagar->Next())
        valores << f->Q_TituloPagar->FieldByName(QStringLiteral("VALOR"))->AsCurrency().truncatedUnits();
    // Either direction is accepted, because what matters here is that the click ordered by value
    // and kept the three rows.
    EXPECT_TRUE(valores == (QList<qint64>{150, 200, 250}) || valores == (QList<qint64>{250, 200, 150}));
    EXPECT_TRUE(comparacao().contains(QStringLiteral("T.VALOR >= :VALOR"))) << comparacao().toStdString();

    // The filter works on top of the search: E-5, at 250, passes the comparison but is taken out
    // by its number. The sort that follows must keep both conditions.
    f->AplicaFiltro(QStringLiteral("\"numero_titulo\" <> 'E-5'"));
    EXPECT_EQ(numeros(), (QStringList{"AB-3", "XY-AB"}));
    f->OnCliqueTitulo(f->DBGrid1->ColumnByFieldName(QStringLiteral("VALOR")));
    EXPECT_EQ(numeros(), (QStringList{"AB-3", "XY-AB"}));
    EXPECT_TRUE(comparacao().contains(QStringLiteral("T.VALOR >= :VALOR"))) << comparacao().toStdString();

    // Another company: the same comparison, from the designed statement.
    f->Combo_Empresa->SetKeyValue(Variant(1));
    // Setting the key alone stands for the choice in the combo; the close-up handler is what makes
    // the list follow it. AB-3 belongs to company 4 and so must be gone, while the comparison
    // stays.
    f->Combo_EmpresaCloseUp(nullptr);
    EXPECT_TRUE(comparacao().contains(QStringLiteral("T.VALOR >= :VALOR")));
    EXPECT_FALSE(numeros().contains(QStringLiteral("AB-3")));
}

// Goes through the rules in turn on one form: species and creator first, then the exchange value,
// then the bank items. Later steps build on the rows and rights left by earlier ones, so their
// order matters.
TEST_F(ListaTest, UserRightsBankItemsAndExchangeContracts)
{
    // Each row tries one rule: OUTRO-6 was created by another user, NF-7 has species 3, USD-8
    // names its exchange contract 95, and USD-9 has contracts but names none.
    exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, numero_titulo, data_vencimento, valor,"
         " codigo_empresa, codigo_empresa_local, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice, id_contrato_cambio)"
         " VALUES (7506, 501, 'OUTRO-6', '2026-06-20', 10, 4, 4, 1, 'D', 'OUTRO', 1, NULL),"
         " (7507, 501, 'NF-7', '2026-06-20', 10, 4, 4, 3, 'D', 'POSTGRES', 1, NULL),"
         " (7508, 501, 'USD-8', '2026-06-20', 1000, 4, 4, 1, 'T', 'POSTGRES', 2, 95),"
         " (7509, 501, 'USD-9', '2026-06-20', 1000, 4, 4, 1, 'T', 'POSTGRES', 2, NULL)");
    exec("INSERT INTO zorva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, valor_cambio) VALUES"
         " (94, 7508, 5.0), (95, 7508, 5.25), (96, 7509, 5.5), (97, 7509, 4.75)");
    // Only the species allowed, the others' titles too while the employee may see them.
    EXPECT_EQ(pesquisa(true, false, false), (QStringList{"A-1", "OUTRO-6", "USD-8", "USD-9", "ab-2"}));
    TQuery* q = f->Q_TituloPagar;
    ASSERT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("USD-8")));
    // The contract named by the title wins over the lower numbered 94, so the rate is 5.25 and not
    // 5.0. CONTRATO_CAMBIO is the count of the title's contracts, 2, and the title's value becomes
    // 1000 x 5.25 = 5250.00.
    EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR_CAMBIO"))->AsCurrency().toString(4), QStringLiteral("5.2500"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("CONTRATO_CAMBIO"))->AsInteger(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR_TITULO"))->AsCurrency().toString(2), QStringLiteral("5250.00"));
    ASSERT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("USD-9")));
    // With no contract named, the one with the lowest id is taken: 96 at 5.5, not 97 at 4.75.
    EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR_CAMBIO"))->AsCurrency().toString(4), QStringLiteral("5.5000"));

    // Without an employee record the user sees only titles of their own creation, so OUTRO-6
    // disappears at the next search and the others stay.
    exec("DELETE FROM zorva_rh.funcionario");
    EXPECT_EQ(pesquisa(true, false, false), (QStringList{"A-1", "USD-8", "USD-9", "ab-2"}));

    // A payment item hangs on a chain of bank, branch, account and payment, inserted from the top
    // down so that each row finds the one it refers to.
    exec("INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES (999, 'Banco Teste')");
    exec("INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) VALUES (9990, 999, '1')");
    exec("INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta)"
         " VALUES (9990, 9990, 1, '1')");
    exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,"
         " sequencial_conta_corrente, data_pagamento) VALUES (9990, 1, 1, 9990, '2026-06-15')");
    // Titles 7501 and 7503 are open with no bank return, 7502 has the return 'O', and 7504 is
    // already settled. Only the first two should come through.
    exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, sequencial_titulo_pagar,"
         " retorno) VALUES (1, 9990, 7501, NULL), (2, 9990, 7502, 'O'), (3, 9990, 7503, NULL), (4, 9990, 7504, NULL)");
    f->CheckBox4->SetChecked(true);
    // The handler arranges the other boxes: ticking the bank items turns on open and overdue and
    // turns off settled. SetChecked is followed by an explicit call because the test checks the
    // handler's effect.
    f->CheckBox4Click(nullptr);
    EXPECT_TRUE(f->CheckBox1->Checked() && f->CheckBox3->Checked() && !f->CheckBox2->Checked());
    f->B_PesquisaClick(nullptr);
    // ab-2 is left out by its return 'O' and XY-AB by being settled. AB-3 is overdue, and appears
    // because the handler ticked that box.
    EXPECT_EQ(numeros(), (QStringList{"A-1", "AB-3"}));
    ASSERT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("A-1")));
    EXPECT_EQ(q->FieldByName(QStringLiteral("RETORNO"))->AsInteger(), 1);
    f->CheckBox2->SetChecked(true);
    // The exclusion works both ways: asking for settled titles drops the bank items box.
    f->CheckBox2Click(nullptr);
    EXPECT_FALSE(f->CheckBox4->Checked());
}

TEST_F(ListaTest, RowsColourByTheListsDateAndTheScreenIsDrawn)
{
    pesquisa(true, true, true);
    TQuery* q = f->Q_TituloPagar;
    // Places the query on the title and passes the draw handler a cell as the grid would, starting
    // from a black font, then returns the colour the handler left. The row must be located first,
    // because the colour depends on that title's dates.
    auto cor = [&](const char* numero) {
        EXPECT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), QString::fromLatin1(numero))) << numero;
        TGridDrawArgs a;
        a.DataSet = q;
        a.RecNo = q->RecNo();
        a.Column = f->DBGrid1->ColumnByFieldName(QStringLiteral("NUMERO_TITULO"));
        a.FontColor = Qt::black;
        f->DBGrid1DrawColumnCell(f->DBGrid1, a);
        return a.FontColor;
    };
    // Overdue needs both an earlier due date and no settlement: AB-3 was due on the 10th and is
    // unpaid. E-5 was due even earlier, on the 5th, but is settled and stays black.
    EXPECT_EQ(cor("AB-3"), clRed);
    EXPECT_EQ(cor("ab-2"), QColor(Qt::blue));  // due today is not overdue
    EXPECT_EQ(cor("E-5"), QColor(Qt::black));
    f->CheckBox1->SetChecked(true);
    ExpectNotBlank(f, QStringLiteral("titulos_pagar_lista"));
    ASSERT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("A-1")));
    // The script stands in for the user in the modal editor and its return value is the dialog's
    // result. It must be queued before the click that opens the editor. Cancel leaves A-1 as it
    // was.
    dialogs.modalScripts.push_back([&](QWidget* e) {
        ExpectNotBlank(e, QStringLiteral("titulos_pagar_editor"));
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
}

// Enters a title from the list's own button to the saved row. The editor has no data set of its
// own here: the script writes into the list's query, which is standing on the new record.
TEST_F(ListaTest, NewTitleThroughTheEditor)
{
    pesquisa(true, false, false);
    // Filled inside the script with the key the new record already has before it is saved. If it
    // is still zero afterwards, the script never ran or no key was given.
    qint64 chave = 0;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        TQuery* q = f->Q_TituloPagar;
        EXPECT_EQ(q->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsInteger(), 4);
        chave = q->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->AsInteger();
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"))->SetAsInteger(4);
        q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->SetAsInteger(502);
        // Writing to the field doesn't move the focus, so the edit's exit event is raised by hand;
        // it is what looks up supplier 502 and fills in the name.
        e->DBEdit2->OnExit(e->DBEdit2);
        EXPECT_EQ(q->FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))->AsString(), QStringLiteral("Transportes Rio Claro Ltda"));
        q->FieldByName(QStringLiteral("NUMERO_TITULO"))->SetAsString(QStringLiteral("NOVO-9"));
        q->FieldByName(QStringLiteral("DATA_VENCIMENTO"))->SetAsDateTime(QDateTime(QDate(2026, 6, 30), QTime()));
        q->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency::fromInteger(80));
        e->B_Grava->Click();
        return int(mrOk);
    });
    f->B_NovoClick(nullptr);
    ASSERT_NE(chave, 0);
    // Read from the table, not from the data set, so this proves that the save reached the
    // database.
    EXPECT_EQ(scalar("SELECT concat_ws('|', codigo_empresa, codigo_fornecedor, numero_titulo, valor) FROM zorva_fin.titulo_pagar"
                     " WHERE sequencial_titulo_pagar = " + std::to_string(chave)),
              QStringLiteral("4|502|NOVO-9|80.00"));
    // The new title is due on 30 June and unsettled, so it fits the open search made at the start
    // and must show without searching again.
    EXPECT_TRUE(numeros().contains(QStringLiteral("NOVO-9")));
}

// Prints the rows of the last search to a PDF and reads its text back. Open and overdue titles
// without the settled ones leave A-1, ab-2 and AB-3, which add up to 50 + 100 + 150 = 300,00.
TEST_F(ListaTest, ReportListsTheTitlesWithTotals)
{
    pesquisa(true, false, true);
    TF_Relatorio_Titulo_Pagar rel;
    // The four flags are only what the heading shows as ticked boxes, in the order open, settled,
    // overdue, bank items; the rows come from the query. They must match the search above for the
    // heading to be true.
    rel.Prepara(*f->Q_TituloPagar, true, false, true, false, QStringLiteral("(04) Empresa da Pesquisa Ltda"));
    // A fixed print time lets the footer be compared word for word as 05/06/2026 14:05:09.
    rel.SetDataImpressao(QDateTime(QDate(2026, 6, 5), QTime(14, 5, 9)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    rel.ExportToPdf(pdf);
    QProcess p;
    // The dash sends the text to standard output, and -layout keeps the columns of a line
    // together. The test needs the pdftotext program on the path; without it the wait below
    // returns false and the test stops there.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* esperado : {"Listagem de Títulos a Pagar", "[X] Abertos", "[ ] Liquidados", "[X] Vencidos", "[ ] PagFor",
                                 "Empresa: (04) Empresa da Pesquisa Ltda", "Vr. Atualizado", "AB-3", "ab-2", "A-1", "Total",
                                 "300,00", "05/06/2026 14:05:09", "Usuário: POSTGRES", "Sistemas Corporativos"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // XY-AB is settled, so the report must not go beyond the rows that were searched.
    EXPECT_FALSE(texto.contains(QStringLiteral("XY-AB")));
    // The PDF lives in a temporary directory removed at the end of the test, so a copy is kept
    // only when this variable names a folder. An existing file of that name is not overwritten.
    const QByteArray fotos = qgetenv("ZORVA_SHOTS_DIR");
    if (!fotos.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(fotos) + QStringLiteral("/titulos_pagar_relatorio.pdf"));
}

// What a title has beside it, several rows of each (approvals, payment
// parts, payments through different accounts, exchange contracts, sale
// orders through its note and its note due dates), comes to the list as each
// title's own rows give it, row by row.
TEST_F(ListaTest, WhatEachTitleHasBesideItAsItsOwnRowsGiveIt)
{
    // Title 7501 names contract 82, the middle one of its three, and note 8101. Title 7502 below
    // names contract 99, which doesn't exist, so it falls back on its lowest one, 84 at 5.3. Title
    // 7503 keeps origin 'D', so its contract is counted but its rate stays 1.
    exec("UPDATE zorva_fin.titulo_pagar SET origem = 'T', id_contrato_cambio = 82, sequencial_nota_entrada = 8101"
         " WHERE sequencial_titulo_pagar = 7501");
    exec("UPDATE zorva_fin.titulo_pagar SET origem = 'T', id_contrato_cambio = 99 WHERE sequencial_titulo_pagar = 7502");
    exec("INSERT INTO zorva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, valor_cambio) VALUES"
         " (81, 7501, 5.1), (82, 7501, 5.2), (83, 7501, 4.9), (84, 7502, 5.3), (85, 7502, 5.6), (86, 7503, 5.7)");
    // The latest date decides the user, not the order of insertion: BETO over ANA for 7501, DANI
    // over ELIS for 7502. FABIO's mark has no date and still counts as one.
    exec("INSERT INTO zorva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data) VALUES"
         " (7501, 'V', 'ANA', '2026-06-02 10:00'), (7501, 'V', 'BETO', '2026-06-03 11:30'), (7501, 'A', 'CARLA', '2026-06-04 09:15'),"
         " (7502, 'A', 'DANI', '2026-06-05 08:00'), (7502, 'A', 'ELIS', '2026-06-01 08:00'), (7503, 'V', 'FABIO', NULL)");
    // Two different descriptions become DIVERSAS, the same one twice stays Boleto, and a null
    // description stays blank.
    exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, descricao_modalidade) VALUES"
         " (8201, 7501, 'Boleto'), (8202, 7501, 'PIX'), (8203, 7502, 'Boleto'), (8204, 7502, 'Boleto'), (8205, 7503, NULL)");
    exec("INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES (998, 'Banco da Lista')");
    exec("INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) VALUES (8701, 998, '1234'), (8702, 998, '5678')");
    exec("INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta)"
         " VALUES (8701, 8701, 4, '111'), (8702, 8702, 4, '222')");
    // Movements 8301 and 8303 share account and document, so title 7505, paid through both, shows
    // single values. Title 7504 is paid through 8301 and 8302: the bank is the same, 998, but
    // branch, account and document differ.
    exec("INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento,"
         " documento) VALUES (8301, 8701, 'CHQ', '1001'), (8302, 8702, 'TED', NULL), (8303, 8701, 'CHQ', '1001')");
    exec("INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,"
         " valor_liquido) VALUES (8401, 7504, 8301, '2026-06-01', 100), (8402, 7504, 8302, '2026-06-01', 100),"
         " (8403, 7505, 8301, '2026-06-04', 125), (8404, 7505, 8303, '2026-06-04', 125), (8405, 7503, NULL, '2026-06-10', 10)");
    exec("INSERT INTO zorva_ven.ordem_venda (id_ordem_venda, numero_referencia_frigorifico, numero_referencia_cliente) VALUES"
         " (8501, 'FRI-1', 'CLI-1'), (8502, 'FRI-2', NULL), (8503, 'FRI-1', 'CLI-3')");
    exec("INSERT INTO zorva_ven.invoice (id_invoice, id_ordem_venda) VALUES (8601, 8501), (8602, 8502), (8603, 8503)");
    // Note 8102 leads to orders 8502 and 8501, and 8501 is also reached through note 8101, so
    // title 7501 would list it twice without the removal of duplicates.
    exec("INSERT INTO zorva_mat.nota_entrada_invoice (sequencial_nota_entrada, id_invoice) VALUES"
         " (8101, 8601), (8102, 8602), (8102, 8601), (8103, 8603)");
    // Title 7501 has note 8101 both directly and through its due dates, which must not double
    // anything. The row with no title must attach to none.
    exec("INSERT INTO zorva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar) VALUES"
         " (8102, 7501), (8101, 7501), (8103, 7503), (8103, NULL)");

    // Each title's own rows, aggregated for that title alone.
    const char* const kColunas[] = {"SEQUENCIAL_TITULO_PAGAR", "CONTRATO_CAMBIO", "VALOR_CAMBIO", "EXISTE_APROVACAO", "EXISTE_VISTO",
                                    "USUARIO_VISTO", "DATA_VISTO", "USUARIO_APROVACAO", "DATA_APROVACAO",
                                    "DESCRICAO_MODALIDADE_PAGAMENTO", "CODIGO_BANCO_PAGAMENTO", "CODIGO_AGENCIA_PAGAMENTO",
                                    "NUMERO_CONTA_PAGAMENTO", "DOCUMENTO_PAGAMENTO", "NUMERO_ORDEM_VENDA",
                                    "NUMERO_REFERENCIA_FRIGORIFICO", "NUMERO_REFERENCIA_CLIENTE"};
    // Builds the expected text with one lateral subquery per subject, so rows of one subject can't
    // multiply those of another. Its columns follow kColunas in order. The coalesces to '' matter
    // because concat_ws skips nulls, which would shift the later columns. A payment without a
    // movement, as on 7503, counts as bank, branch and account 0 and document "(0) 0".
    const QString porTitulo = scalar(
        "SELECT string_agg(concat_ws('|', T.sequencial_titulo_pagar,"
        "   (SELECT count(*) FROM zorva_fin.contrato_cambio CC WHERE CC.sequencial_titulo_pagar = T.sequencial_titulo_pagar),"
        "   to_char(CASE WHEN T.origem = 'T' AND CAM.valor_cambio IS NOT NULL THEN CAM.valor_cambio ELSE 1 END, 'FM9990.0000'),"
        "   AP.existe_aprovacao, AP.existe_visto, coalesce(AP.usuario_visto, ''),"
        "   coalesce(to_char(AP.data_visto, 'DD/MM/YYYY HH24:MI:SS'), ''), coalesce(AP.usuario_aprovacao, ''),"
        "   coalesce(to_char(AP.data_aprovacao, 'DD/MM/YYYY HH24:MI:SS'), ''), coalesce(MP.descricao, ''),"
        "   coalesce(PG.banco, ''), coalesce(PG.agencia, ''), coalesce(PG.conta, ''), coalesce(PG.documento, ''),"
        "   coalesce(OV.ordens, ''), coalesce(OV.frigorifico, ''), coalesce(OV.cliente, '')), E'\\n' ORDER BY T.sequencial_titulo_pagar)"
        "  FROM zorva_fin.titulo_pagar T"
        "  LEFT JOIN LATERAL (SELECT CC.valor_cambio FROM zorva_fin.contrato_cambio CC"
        "        WHERE CC.sequencial_titulo_pagar = T.sequencial_titulo_pagar"
        "        ORDER BY CASE WHEN CC.id_contrato_cambio = T.id_contrato_cambio THEN 0 ELSE 1 END, CC.id_contrato_cambio"
        "        LIMIT 1) CAM ON TRUE"
        "  LEFT JOIN LATERAL (SELECT count(*) FILTER (WHERE A.tipo = 'A') AS existe_aprovacao,"
        "        count(*) FILTER (WHERE A.tipo = 'V') AS existe_visto,"
        "        (array_agg(A.usuario ORDER BY A.data DESC) FILTER (WHERE A.tipo = 'V'))[1] AS usuario_visto,"
        "        max(A.data) FILTER (WHERE A.tipo = 'V') AS data_visto,"
        "        (array_agg(A.usuario ORDER BY A.data DESC) FILTER (WHERE A.tipo = 'A'))[1] AS usuario_aprovacao,"
        "        max(A.data) FILTER (WHERE A.tipo = 'A') AS data_aprovacao"
        "        FROM zorva_fin.titulo_pagar_aprovacao A WHERE A.sequencial_titulo_pagar = T.sequencial_titulo_pagar) AP ON TRUE"
        "  LEFT JOIN LATERAL (SELECT CASE WHEN count(DISTINCT TM.descricao_modalidade) > 1 THEN 'DIVERSAS'"
        "        ELSE max(TM.descricao_modalidade) END AS descricao"
        "        FROM zorva_fin.titulo_pagar_modalidade TM WHERE TM.sequencial_titulo_pagar = T.sequencial_titulo_pagar) MP ON TRUE"
        "  LEFT JOIN LATERAL (SELECT"
        "        CASE WHEN count(DISTINCT coalesce(AG.codigo_banco, 0)) > 1 THEN 'DIVERSOS'"
        "             ELSE CAST(max(coalesce(AG.codigo_banco, 0)) AS varchar) END AS banco,"
        "        CASE WHEN count(DISTINCT coalesce(AG.codigo_agencia, '0')) > 1 THEN 'DIVERSAS'"
        "             ELSE max(coalesce(AG.codigo_agencia, '0')) END AS agencia,"
        "        CASE WHEN count(DISTINCT coalesce(CT.numero_conta, '0')) > 1 THEN 'DIVERSAS'"
        "             ELSE max(coalesce(CT.numero_conta, '0')) END AS conta,"
        "        CASE WHEN count(DISTINCT concat('(', coalesce(MB.codigo_especie_movimento, '0'), ') ', coalesce(MB.documento, '0'))) > 1"
        "             THEN 'DIVERSOS' ELSE max(concat('(', coalesce(MB.codigo_especie_movimento, '0'), ') ', coalesce(MB.documento, '0')))"
        "             END AS documento"
        "        FROM zorva_fin.pagamento_titulo P"
        "        LEFT JOIN zorva_fin.movimento_bancario MB ON MB.sequencial_movimento_bancario = P.sequencial_movimento_bancario"
        "        LEFT JOIN zorva_fin.conta_corrente CT ON CT.sequencial_conta_corrente = MB.sequencial_conta_corrente"
        "        LEFT JOIN zorva_fin.agencia AG ON AG.sequencial_agencia = CT.sequencial_agencia"
        "        WHERE P.sequencial_titulo_pagar = T.sequencial_titulo_pagar) PG ON TRUE"
        "  LEFT JOIN LATERAL (SELECT substr(string_agg(DISTINCT CAST(OVE.id_ordem_venda AS varchar), ', '), 1, 100) AS ordens,"
        "        substr(string_agg(DISTINCT OVE.numero_referencia_frigorifico, ', '), 1, 100) AS frigorifico,"
        "        substr(string_agg(DISTINCT OVE.numero_referencia_cliente, ', '), 1, 100) AS cliente"
        "        FROM zorva_mat.nota_entrada_invoice NI"
        "        JOIN zorva_ven.invoice IV ON IV.id_invoice = NI.id_invoice"
        "        JOIN zorva_ven.ordem_venda OVE ON OVE.id_ordem_venda = IV.id_ordem_venda"
        "        WHERE NI.sequencial_nota_entrada = T.sequencial_nota_entrada"
        "           OR NI.sequencial_nota_entrada IN (SELECT VN.sequencial_nota_entrada FROM zorva_mat.vencimentos_nota VN"
        "                WHERE VN.sequencial_titulo_pagar = T.sequencial_titulo_pagar)) OV ON TRUE"
        " WHERE T.sequencial_titulo_pagar BETWEEN 7501 AND 7505");

    pesquisa(true, true, true);
    QStringList linhas;
    TQuery* q = f->Q_TituloPagar;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList valores;
        for (const char* c : kColunas) {
            TField* campo = q->FieldByName(QString::fromLatin1(c));
            // The rate is written with four decimals to match the to_char above; the other fields
            // are compared as their plain text, where a null is an empty string.
            valores << (qstrcmp(c, "VALOR_CAMBIO") == 0 ? campo->AsCurrency().toString(4) : campo->AsString());
        }
        linhas << valores.join(u'|');
    }
    // The expected text is ordered by key as a number. Sorting these lines as text gives the same
    // order because the five keys have four digits each.
    linhas.sort();
    EXPECT_EQ(linhas.join(u'\n'), porTitulo);
    // The rows that show each rule at work.
    for (const char* esperado : {"7501|3|5.2000|1|2|BETO|03/06/2026 11:30:00|CARLA|04/06/2026 09:15:00|DIVERSAS||||"
                                 "|8501, 8502|FRI-1, FRI-2|CLI-1",
                                 "7502|2|5.3000|2|0|||DANI|05/06/2026 08:00:00|Boleto|||||||",
                                 "7504|0|1.0000|0|0||||||998|DIVERSAS|DIVERSAS|DIVERSOS|||",
                                 "7505|0|1.0000|0|0||||||998|1234|111|(CHQ) 1001|||"})
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperado))) << esperado << "\n" << linhas.join(u'\n').toStdString();
}

// Amounts of a million and more, long numbers and situations are never cut:
// their columns widen to their widest text, and no column is narrower than designed.
TEST_F(ListaTest, ColumnsWidenToTheirWidestValue)
{
    // One open title with long values in the columns under test: a value above a million, a long
    // number and the situation 'R'. It is due on 30 June, so the open search below lists it.
    exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, numero_titulo, data_vencimento, valor,"
         " codigo_empresa, codigo_empresa_local, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice, data_emissao,"
         " situacao_aprovacao) VALUES (4990, 501, 'NF-000123456789/2026-99', '2026-06-30', 1234567.89, 4, 4, 1, 'D', 'POSTGRES', 1,"
         " '2026-06-01', 'R')");
    pesquisa(true, false, false);
    TQuery* q = f->Q_TituloPagar;
    ASSERT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(4990)));
    const QFontMetrics medida = f->DBGrid1->fontMetrics();
    for (const char* nome : {"VALOR", "NUMERO_TITULO", "SITUACAO", "VALOR_ATUALIZADO"}) {
        TGridColumn* c = f->DBGrid1->ColumnByFieldName(QString::fromLatin1(nome));
        const QString texto = q->FieldByName(QString::fromLatin1(nome))->DisplayText();
        // The text is measured in the grid's own font, and the column must exceed it by more than
        // 8 pixels, which leaves room for the cell's margins.
        EXPECT_GT(c->Width(), medida.horizontalAdvance(texto) + 8) << nome << " " << texto.toStdString();
    }
    EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR"))->DisplayText(), QStringLiteral("1.234.567,89"));
    // A short value such as 4 must not shrink its column: the width of 62 is the lower bound.
    EXPECT_EQ(f->DBGrid1->ColumnByFieldName(QStringLiteral("CODIGO_EMPRESA"))->Width(), 62);
    const QByteArray fotos = qgetenv("ZORVA_SHOTS_DIR");
    if (!fotos.isEmpty())
        f->grab().save(QString::fromLocal8Bit(fotos) + QStringLiteral("/lista-colunas.png"));
}

// The split page of a new title, not yet saved, offers the value typed to distribute.
TEST_F(ListaTest, SplitPageOfANewTitleOffersItsValue)
{
    pesquisa(true, false, false);
    // The checks sit inside the script and would be skipped in silence if the editor never opened,
    // so this flag is tested at the end.
    bool mostrou = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        mostrou = true;
        f->Q_TituloPagar->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency::fromInteger(3000));
        // Changing page is what brings the labels up to date. The 3000 exists only in the unsaved
        // record, so the page has to take it from the data set; with nothing split yet, the amount
        // to distribute equals the whole value.
        e->PageControl1->SetActivePage(e->TabSheet2);
        EXPECT_EQ(e->L_Valor_Titulo->Caption(), QStringLiteral("3.000,00"));
        EXPECT_EQ(e->L_A_Distribuir->Caption(), QStringLiteral("3.000,00"));
        // An amount left shows as everywhere else; in its edit it is typed plain.
        e->PageControl1->SetActivePage(e->TabSheet1);
        EXPECT_EQ(e->DBEdit7->Text(), QStringLiteral("3.000,00"));
        // Queued before the script returns, so that a question raised by leaving the changed
        // record finds its answer.
        dialogs.messageAnswers.push_back(mrNo);
        return int(mrCancel);
    });
    f->B_NovoClick(nullptr);
    EXPECT_TRUE(mostrou);
}

// While the search's statements run, the window goes on painting and says
// that it searches, under the hourglass; once they ended, the panel is gone.
TEST_F(ListaTest, TheSearchSaysItSearchesWhileItsStatementRuns)
{
    QStringList vistos;
    // ampulheta starts true and falls to false for good at the first wait without the hourglass;
    // pintou starts false and needs a single event to turn true.
    bool ampulheta = true, pintou = false;
    // The hook is called while a statement is being waited for, the only time the panel can be
    // observed from the test. It notes the panel's text, or "(nada)" when none is visible, so a
    // wait without the panel fails the comparison below.
    TWaitInEventLoop::OnWaiting() = [&] {
        TWaitPanel* p = TWaitPanel::Current();
        vistos << (p && p->Label()->isVisible() ? p->Label()->text() : QStringLiteral("(nada)"));
        // overrideCursor is null when no override is set, so it is tested before its shape is
        // read.
        ampulheta = ampulheta && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // What the window is sent meanwhile reaches it.
        QTimer::singleShot(0, [&] { pintou = true; });
    };
    const QStringList achados = pesquisa(true, true, true);
    // The hook holds references to this test's local variables, so it is taken off before they go
    // out of scope and before another test waits for a statement.
    TWaitInEventLoop::OnWaiting() = nullptr;
    EXPECT_FALSE(achados.isEmpty());
    // With no wait recorded, the two checks that follow would pass without having seen anything.
    ASSERT_FALSE(vistos.isEmpty());
    // The count of entries with the search's text must equal the count of entries, so the message
    // was up at each wait and not just at one.
    EXPECT_EQ(vistos.filter(QStringLiteral("Pesquisando títulos…")).size(), vistos.size()) << vistos.join(u'|').toStdString();
    EXPECT_TRUE(ampulheta);
    EXPECT_TRUE(pintou) << "the event loop did not run while the statement ran";
    EXPECT_EQ(TWaitPanel::Current(), nullptr);
    EXPECT_EQ(f->findChild<QFrame*>(QStringLiteral("PainelEspera")), nullptr);
    // Qt keeps override cursors in a stack, and null means that it is empty: each hourglass that
    // was set has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
