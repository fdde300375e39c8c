// The title editor's header lookups and exits, its origins and linked lists,
// and the payments history with its summary and print, over the sample
// titles of the header (2251..2258) and the reversal sample (134).
#include "TitulosFixture.h"

#include "Screenshot.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/report/QuickRep.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

TField* campo(TQuery* q, const char* nome) { return q->FieldByName(QString::fromLatin1(nome)); }

// Amounts are written as text, so that a value such as 5.3 never passes through a binary double.
Currency dinheiro(const char* texto) { return Currency::fromString(QString::fromLatin1(texto)); }

}  // namespace

// Fixture around one list form and the editor it owns. Most tests use abre, which puts the editor
// on a title without showing it, and call the event handlers directly. Tests that need what
// happens on showing use mostra, which opens the editor modally and runs the checks inside.
class CabecalhoTest : public TitulosTest {
protected:
    // The list with every title of the companies, on that one; the editor on its row.
    TQuery* abre(int chave)
    {
        // The list is made on the first call and reused, so one test can go from title to title;
        // each later call searches again and sees what the test changed in the tables meanwhile.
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
        // The editor is not shown here, so it is given the list's query by hand; the handlers
        // called by the tests work on that row.
        e()->MainTable = q;
        return q;
    }
    // The editor as the user sees it on that title: its showing runs, the
    // script runs inside, and closing answers as the user would.
    void mostra(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe*, TQuery*)>& script)
    {
        TQuery* q = abre(chave);
        bool mostrou = false;
        // Runs inside B_AlteraClick, so the captured locals are still alive. Without the check of
        // mostrou, an editor that never opened would pass unnoticed.
        dialogs.modalScripts.push_back([&](QWidget*) {
            mostrou = true;
            script(e(), q);
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
        EXPECT_TRUE(mostrou) << chave;
    }
    // 2253 (an invoice title with two due-date rows) being changed into
    // "Outras Despesas", the detach question answered so; the messages read
    // before the click are dropped.
    TQuery* mudaParaOutrasDespesas(int resposta)
    {
        TQuery* q = abre(2253);
        q->Edit();
        // Loads the linked invoice first and makes sure it is there, since without one there would
        // be nothing to detach.
        e()->AbreDocumentosVinculados();
        EXPECT_FALSE(e()->Q_NotaEntrada->IsEmpty());
        // Enter comes before the click, in the order in which a user's focus and choice would
        // raise them.
        e()->RG_OrigemEnter(nullptr);
        // The position is looked up by the stored value, so the test does not depend on the order
        // of the radio buttons.
        e()->RG_Origem->SetItemIndex(int(e()->RG_Origem->Values().indexOf(QStringLiteral("D"))));
        campo(q, "ORIGEM")->SetAsString(QStringLiteral("D"));
        dialogs.messageAnswers.push_back(resposta);
        // After this the first message is the detach question itself, and a refusal that follows
        // it has index 1.
        mensagens();
        e()->RG_OrigemClick(nullptr);
        return q;
    }
    void TearDown() override
    {
        if (f)
            f->Close();
        TitulosTest::TearDown();
    }
    // Valid only after abre has made the list form, to which the editor belongs.
    TF_Titulo_Pagar_Detalhe* e() { return f->F_Titulo_Pagar_Detalhe; }
    TF_Titulo_Pagar* f = nullptr;
};

TEST_F(CabecalhoTest, LookupsBindTheirValuesAndACancelChangesNothing)
{
    TQuery* q = abre(2252);
    q->Edit();
    // The favoured party's lookup compares with the supplier as a bound value.
    QString sql;
    Variant fornecedor;
    // The query is read while the lookup is open, from within the script, as the form may be gone
    // once the click returns.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
        EXPECT_NE(p, nullptr);
        sql = p->Query->TextoSQL();
        fornecedor = p->Query->ParamByName(QStringLiteral("FORNECEDOR")).Value();
        return int(mrCancel);
    });
    const Variant antes = campo(q, "CODIGO_FAVORECIDO")->Value();
    e()->btnFavorecidoClick(nullptr);
    // The supplier's code, 502, has to arrive as the parameter and be absent from the text of the
    // statement.
    EXPECT_FALSE(sql.contains(QStringLiteral("502"))) << sql.toStdString();
    EXPECT_EQ(VarToInt(fornecedor), 502);
    EXPECT_EQ(campo(q, "CODIGO_FAVORECIDO")->Value(), antes);
    // The species lookup: the user's name bound, never in the text.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* p = dynamic_cast<TF_PesquisaGlobal*>(w);
        EXPECT_NE(p, nullptr);
        sql = p->Query->TextoSQL();
        // The name is bound trimmed and in capitals, so the check of the text below ignores case.
        EXPECT_EQ(p->Query->ParamByName(QStringLiteral("USUARIO")).AsString(), UsuarioAtual().trimmed().toUpper());
        return int(mrCancel);
    });
    const QString especie = campo(q, "CODIGO_ESPECIE")->AsString();
    e()->B_EspecieClick(nullptr);
    EXPECT_FALSE(sql.contains(UsuarioAtual(), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_EQ(campo(q, "CODIGO_ESPECIE")->AsString(), especie);
    // Codes typed with quotes are looked up as they are: not permitted, nothing broken.
    for (const char* digitado : {"D'UP", "X' OR '1'='1", "DUP\"--"}) {
        campo(q, "CODIGO_ESPECIE")->SetAsString(QString::fromLatin1(digitado));
        mensagens();
        EXPECT_THROW(e()->DBEdit15Exit(nullptr), EAbort) << digitado;
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!")})
            << digitado;
        EXPECT_TRUE(campo(q, "CODIGO_ESPECIE")->IsNull()) << digitado;
    }
    // A permitted code goes through the same exit, which then fills in the description.
    campo(q, "CODIGO_ESPECIE")->SetAsString(QStringLiteral("TIT"));
    e()->DBEdit15Exit(nullptr);
    EXPECT_EQ(campo(q, "DESCRICAO_ESPECIE_TITULO")->AsString(), QStringLiteral("Título"));
    q->Cancel();
}

TEST_F(CabecalhoTest, F3OpensALookupOnlyWhileItsButtonIsEnabled)
{
    TQuery* q = abre(2252);
    q->Edit();
    int abertas = 0;
    // The disabled turn comes first and has no script queued, so the count has to stay 0, and then
    // reach 1 when the button is enabled.
    for (bool habilitado : {false, true}) {
        e()->btnFavorecido->SetEnabled(habilitado);
        if (habilitado)
            dialogs.modalScripts.push_back([&](QWidget*) {
                ++abertas;
                return int(mrCancel);
            });
        int tecla = Qt::Key_F3;
        // The key goes straight to the edit's handler, which has to look at the button's state by
        // itself, because a disabled button does not stop keys in the edit.
        e()->edtFavorecido->OnKeyDown(e()->edtFavorecido, tecla, {});
        EXPECT_EQ(abertas, habilitado ? 1 : 0) << habilitado;
    }
    q->Cancel();
}

TEST_F(CabecalhoTest, InvoiceTitleTakesItsLocalCompanyLocked)
{
    struct Caso {
        const char* nome;
        const char* origem;
        int localEsperado;
        bool travado;
    };
    // Company 2 and the user have a local-company parameter: company 1.
    const Caso casos[] = {{"nota de entrada", "M", 1, true}, {"título avulso", "D", 2, false}};
    TQuery* q = abre(2253);
    for (const Caso& c : casos) {
        q->Append();
        campo(q, "ORIGEM")->SetAsString(QString::fromLatin1(c.origem));
        campo(q, "CODIGO_EMPRESA")->SetAsInteger(2);
        campo(q, "CODIGO_EMPRESA_LOCAL")->SetAsInteger(2);
        // Enabled by hand for every case, so that the lock of the first does not carry over to the
        // second and what is read afterwards comes from AjustaEmpresaLocal.
        e()->DBEdit13->SetEnabled(true);
        e()->B_Local->SetEnabled(true);
        e()->AjustaEmpresaLocal();
        EXPECT_EQ(campo(q, "CODIGO_EMPRESA_LOCAL")->AsInteger(), c.localEsperado) << c.nome;
        EXPECT_EQ(e()->DBEdit13->isEnabled(), !c.travado) << c.nome;
        EXPECT_EQ(e()->B_Local->isEnabled(), !c.travado) << c.nome;
        q->Cancel();
    }
}

TEST_F(CabecalhoTest, ChargesFollowTheirPercentagesAndTheLastTypedWins)
{
    TQuery* q = abre(2253);
    q->Edit();
    // The fine follows its percentage from both sides: 2 % of 1000 gives 20 on leaving the
    // percentage, and a new amount of 1500 gives 30 on leaving the amount.
    campo(q, "VALOR")->SetAsCurrency(dinheiro("1000"));
    campo(q, "JUROS_MULTA")->SetAsCurrency(dinheiro("2"));
    e()->dbMultaPercExit(nullptr);
    EXPECT_EQ(campo(q, "MULTA")->AsCurrency(), dinheiro("20"));
    campo(q, "VALOR")->SetAsCurrency(dinheiro("1500"));
    e()->DBEdit7Exit(nullptr);
    EXPECT_EQ(campo(q, "MULTA")->AsCurrency(), dinheiro("30"));
    // Daily late interest and a fixed interest amount exclude each other.
    campo(q, "JUROS_MORA")->SetAsCurrency(dinheiro("1"));
    e()->dbMoraPercExit(nullptr);
    // A fixed amount typed last clears the daily interest together with its percentage, as either
    // one left behind would charge twice.
    campo(q, "VALOR_JUROS")->SetAsCurrency(dinheiro("7"));
    e()->DBEdit12Exit(nullptr);
    EXPECT_TRUE(campo(q, "MORA_DIARIA")->AsCurrency().isZero());
    EXPECT_TRUE(campo(q, "JUROS_MORA")->AsCurrency().isZero());
    // The other way round: a daily amount typed last clears the fixed one.
    campo(q, "MORA_DIARIA")->SetAsCurrency(dinheiro("2"));
    e()->DBEdit9Exit(nullptr);
    EXPECT_TRUE(campo(q, "VALOR_JUROS")->AsCurrency().isZero());
    // So do the dated and the daily discount.
    campo(q, "DESCONTO")->SetAsCurrency(dinheiro("10"));
    campo(q, "DATA_DESCONTO")->SetAsDateTime(QDateTime(QDate(2026, 6, 16), QTime()));
    // A daily discount clears the dated one, both its amount and its date.
    campo(q, "DESCONTO_DIARIO")->SetAsCurrency(dinheiro("1"));
    e()->DBEdit16Exit(nullptr);
    EXPECT_TRUE(campo(q, "DESCONTO")->AsCurrency().isZero());
    EXPECT_TRUE(campo(q, "DATA_DESCONTO")->IsNull());
    // Typed again after the daily discount, the dated one wins and clears the other.
    campo(q, "DESCONTO")->SetAsCurrency(dinheiro("10"));
    e()->KelvorDBCalcEdit4Exit(nullptr);
    EXPECT_TRUE(campo(q, "DESCONTO_DIARIO")->AsCurrency().isZero());
    // A discount limit after the due date is cleared.
    campo(q, "DATA_VENCIMENTO")->SetAsDateTime(QDateTime(QDate(2026, 6, 20), QTime()));
    // The 25th lies after the due date of the 20th. The exit empties the date and tells the user
    // once.
    campo(q, "DATA_DESCONTO")->SetAsDateTime(QDateTime(QDate(2026, 6, 25), QTime()));
    mensagens();
    e()->DBEdit8Exit(nullptr);
    EXPECT_TRUE(campo(q, "DATA_DESCONTO")->IsNull());
    EXPECT_EQ(mensagens().size(), 1);
    q->Cancel();
}

TEST_F(CabecalhoTest, DailyInterestKeepsTheMoneyUnit)
{
    // 1 % of 33,33 a day, 30 days late (the due date 30 days before a Monday).
    exec(InsereTitulo(2290, "valor, juros_mora, mora_diaria, data_vencimento_original, data_vencimento",
                      "33.33, 1, 0.3333, '2026-05-16', '2026-05-16'"));
    EXPECT_EQ(scalar("SELECT mora_diaria FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 2290"), QStringLiteral("0.3333"));
    // From May 16 to June 15 are 30 days: 30 x 0.3333 = 9.999, and with 33.33 that is 43.3290.
    // With the daily amount rounded to cents it would be 30 x 0.33 = 9.90, and the total 43.23.
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_atualizado(2290, '2026-06-15')"), QStringLiteral("43.3290"));
}

TEST_F(CabecalhoTest, NewTitleAmountsFollowTheNationalCurrencyOfTheConfiguration)
{
    // The usual roles are swapped, so that code taking index 1 for the national currency would
    // fail here.
    exec("UPDATE zorva.config_zorva SET moeda_nacional = 2, moeda_estrangeira1 = 1");
    exec("INSERT INTO zorva_fin.cotacao_indice (codigo_indice, data, valor) VALUES (1, '2026-06-01', 0.2000)");
    struct Caso {
        const char* nome;
        int indice;
        const char* titulo;
        const char* total;
    };
    // With index 2 the 100 stays 100. With index 1 the rate of 0.2000 makes 100 x 0.2 = 20 in the
    // title's currency, while the total stays at 100 in the national one.
    const Caso casos[] = {{"índice 2, a moeda nacional", 2, "100", "100"}, {"índice 1, convertido", 1, "20", "100"}};
    abre(2253);
    for (const Caso& c : casos) {
        TQuery* q = f->Q_TituloPagar;
        q->Append();
        campo(q, "CODIGO_INDICE")->SetAsInteger(c.indice);
        campo(q, "DATA_EMISSAO")->SetAsDateTime(QDateTime(Hoje(), QTime()));
        campo(q, "VALOR")->SetAsCurrency(dinheiro("100"));
        e()->DBEdit7Exit(nullptr);
        EXPECT_EQ(campo(q, "VALOR_TITULO")->AsCurrency(), dinheiro(c.titulo)) << c.nome;
        EXPECT_EQ(campo(q, "VALOR_TOTAL")->AsCurrency(), dinheiro(c.total)) << c.nome;
        // Drops the new row, so that the next case appends to a clean list.
        q->Cancel();
    }
}

TEST_F(CabecalhoTest, ShowingANationalTitleWithAStoredRateChangesNothing)
{
    // A national title that still carries an exchange rate and its date: the panel for them is
    // hidden, and hiding it must not empty the fields.
    exec(InsereTitulo(2291, "data_fechamento_cambio, valor_fechamento_cambio", "'2026-06-01', 5.3"));
    mostra(2291, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery* q) {
        EXPECT_FALSE(ed->pnlFechamentoCambio->isVisibleTo(ed));
        EXPECT_EQ(campo(q, "VALOR_FECHAMENTO_CAMBIO")->AsCurrency(), dinheiro("5.3"));
        EXPECT_FALSE(campo(q, "DATA_FECHAMENTO_CAMBIO")->IsNull());
        mensagens();
        // Closing without any message shows that merely opening the title left nothing to save or
        // ask about.
        ed->Close();
        EXPECT_EQ(mensagens(), QStringList{});
    });
    EXPECT_EQ(scalar("SELECT valor_fechamento_cambio FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 2291"),
              QStringLiteral("5.3000"));
}

TEST_F(CabecalhoTest, ContractFieldAndTheContractsOfTheSupplier)
{
    exec(InsereTitulo(2292, "origem, id_contrato", "'T', NULL"));
    TQuery* q = abre(2292);
    e()->RG_OrigemChange(nullptr);
    EXPECT_TRUE(e()->DBEdit18->isVisibleTo(e()));
    // With an exchange contract no contract is asked for.
    exec("INSERT INTO zorva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, valor_cambio) VALUES (2292, 2292, 5)");
    // Opened again, because the exchange contract was inserted after the editor had taken its data
    // for this title.
    abre(2292);
    e()->RG_OrigemChange(nullptr);
    EXPECT_FALSE(e()->DBEdit18->isVisibleTo(e()));
    // Removed so that the contract field is asked for again in the cases below.
    exec("DELETE FROM zorva_fin.contrato_cambio WHERE id_contrato_cambio = 2292");
    q = abre(2292);
    q->Edit();
    struct Caso {
        const char* nome;
        int contrato;
        bool aceito;
    };
    // 61 is the supplier's own, 62 has no supplier, 63 has a type that is no contract's.
    const Caso casos[] = {{"do fornecedor", 61, true}, {"sem fornecedor", 62, true}, {"tipo de outro uso", 63, false}};
    for (const Caso& c : casos) {
        campo(q, "ID_CONTRATO")->SetAsInteger(c.contrato);
        e()->DBEdit18->SetText(QString::number(c.contrato));
        mensagens();
        bool aceito = true;
        // EAbort from the exit is how a contract is refused; a refusal must come with a message,
        // and an accepted contract without one.
        try {
            e()->DBEdit18Exit(nullptr);
        } catch (const EAbort&) {
            aceito = false;
        }
        EXPECT_EQ(aceito, c.aceito) << c.nome;
        EXPECT_EQ(mensagens().isEmpty(), c.aceito) << c.nome;
    }
    q->Cancel();
}

TEST_F(CabecalhoTest, DetachIsWrittenWithTheSaveAndDroppedWithADiscard)
{
    // Counts the due-date rows tied to the title in the table itself, so that it shows what was
    // written and not what the editor holds in memory.
    const auto linhas = [this] {
        return scalar("SELECT count(*) FROM zorva_mat.vencimentos_nota WHERE sequencial_titulo_pagar = 2253");
    };
    struct Caso {
        const char* nome;
        int resposta;
        bool grava;
        const char* linhasDepois;
        const char* origemDepois;
    };
    // The saving case has to be last: it really changes the title, while the two before it leave
    // it as stored for the next turn.
    const Caso casos[] = {
        {"não: a origem volta", mrNo, false, "2", "M"},
        {"sim e descarta: continua vinculado", mrYes, false, "2", "M"},
        {"sim e grava: desvinculado", mrYes, true, "0", "D"},
    };
    for (const Caso& c : casos) {
        TQuery* q = mudaParaOutrasDespesas(c.resposta);
        // Saying Yes only notes the detach. The rows are still 2 at this point and go with Gravar,
        // so a discard has nothing to restore.
        EXPECT_EQ(e()->DesvinculoPendente(), c.resposta == mrYes) << c.nome;
        EXPECT_EQ(linhas(), QStringLiteral("2")) << c.nome << ": nothing written before the save";
        if (c.grava)
            e()->Gravar(q);
        // Throws away what was not saved; in the saving case the values are already written and
        // have to survive this.
        q->Cancel();
        q->CancelUpdates();
        EXPECT_EQ(linhas(), QString::fromLatin1(c.linhasDepois)) << c.nome;
        EXPECT_EQ(scalar("SELECT origem FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 2253"), QString::fromLatin1(c.origemDepois))
            << c.nome;
    }
}

TEST_F(CabecalhoTest, DetachAndTitleStayAsStoredWhenTheSaveFails)
{
    // The title names its invoice as well, so the detach would change both tables.
    exec("UPDATE zorva_fin.titulo_pagar SET sequencial_nota_entrada = 8254 WHERE sequencial_titulo_pagar = 2253");
    // One text holds all that a detach touches: origin, invoice number and count of due-date rows,
    // here "M/8254/2". A half-done save would change one part of it.
    const std::string vinculo =
        "SELECT (SELECT origem || '/' || sequencial_nota_entrada FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 2253)"
        " || '/' || (SELECT count(*) FROM zorva_mat.vencimentos_nota WHERE sequencial_titulo_pagar = 2253)";
    ASSERT_EQ(scalar(vinculo), QStringLiteral("M/8254/2"));
    struct Caso {
        const char* nome;
        const char* falha;  // run after the user said Yes, before the save
    };
    const Caso casos[] = {
        {"the database refuses the title's change",
         "ALTER TABLE zorva_fin.titulo_pagar ADD CONSTRAINT recusa_outras_despesas CHECK (origem <> 'D') NOT VALID"},
        {"a due date paid by the host meanwhile", "UPDATE zorva_mat.vencimentos_nota SET valor_pago = 10 WHERE sequencial_titulo_pagar = 2253"},
    };
    for (const Caso& c : casos) {
        // Each case adds a constraint or a payment that must not last into the next one.
        exec("SAVEPOINT caso");
        TQuery* q = mudaParaOutrasDespesas(mrYes);
        ASSERT_TRUE(e()->DesvinculoPendente()) << c.nome;
        // Done only after the question was answered, so the checks made at the click have passed
        // and the failure falls into the save.
        exec(c.falha);
        EXPECT_ANY_THROW(e()->Gravar(q)) << c.nome;
        // PostgreSQL refuses every further statement in a transaction after an error until a
        // rollback, so this query also shows that the failed save left the transaction usable.
        EXPECT_EQ(scalar(vinculo), QStringLiteral("M/8254/2")) << c.nome;
        // Still asked for, and the row still being changed: the next save tries both again.
        EXPECT_TRUE(e()->DesvinculoPendente()) << c.nome;
        EXPECT_EQ(q->State(), TDataSetState::Edit) << c.nome;
        q->Cancel();
        q->CancelUpdates();
        // Takes back the constraint or the payment, and with it all the case changed.
        exec("ROLLBACK TO SAVEPOINT caso");
    }
}

TEST_F(CabecalhoTest, OriginClickWhileEditingGivesTheCompanyBackToTheReplicationRule)
{
    struct Caso {
        const char* nome;
        int replicacao;
        bool edita;
        const char* origem;
        bool empresaLivre;
    };
    // An invoice origin locks the company, a forecast frees it; a title being
    // changed then takes what the replication setting gives.
    const Caso casos[] = {
        {"nota em edição, sem replicação", 0, true, "M", true},
        {"nota sem edição", 0, false, "M", false},
        {"previsão em edição, com replicação", 1, true, "P", false},
        {"previsão sem edição, com replicação", 1, false, "P", true},
    };
    for (const Caso& c : casos) {
        // Set before the title is opened, for the editor to work with this case's setting.
        exec("UPDATE zorva.config_zorva SET utiliza_replicacao_dados = " + std::to_string(c.replicacao));
        TQuery* q = abre(2255);
        if (c.edita)
            q->Edit();
        e()->RG_Origem->SetItemIndex(int(e()->RG_Origem->Values().indexOf(QString::fromLatin1(c.origem))));
        e()->RG_OrigemClick(nullptr);
        EXPECT_EQ(e()->DBEdit20->isEnabled(), c.empresaLivre) << c.nome;
        EXPECT_EQ(e()->b_Empresa->isEnabled(), c.empresaLivre) << c.nome;
        // The colour has to follow the lock, so that a locked field also looks locked.
        EXPECT_EQ(e()->DBEdit20->Color(), c.empresaLivre ? QColor(clWindow) : QColor(clBtnFace)) << c.nome;
        if (c.edita)
            EXPECT_EQ(e()->DBEdit20->ReadOnly(), c.replicacao == 1) << c.nome;
        q->Cancel();
    }
}

TEST_F(CabecalhoTest, EnrolmentChosenGoesIntoTheDocumentField)
{
    exec("UPDATE zorva.config_zorva SET utiliza_academico = 1");
    // Two companies, each with a course, a series and an enrolment. The lookup has to reach the
    // company through series and course, and so offer 4321 and leave out 4322.
    exec("INSERT INTO zorva_acad.curso (id_curso, codigo_empresa) VALUES (1, 1), (2, 2)");
    exec("INSERT INTO zorva_acad.serie (id_serie, id_curso) VALUES (1, 1), (2, 2)");
    exec("INSERT INTO zorva_acad.pessoa (id_pessoa, nome) VALUES (77, 'Ana Souza'), (78, 'Bruno Lima')");
    exec("INSERT INTO zorva_acad.matricula (id_matricula, id_serie, id_pessoa, ano, situacao) VALUES"
         " (4321, 1, 77, 2026, 'Ativa'), (4322, 2, 78, 2026, 'Ativa')");
    exec(InsereTitulo(2295, "origem", "'C'"));
    mostra(2295, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery* q) {
        EXPECT_TRUE(ed->dbdtDocumento->isVisibleTo(ed));
        EXPECT_FALSE(ed->DBEdit18->isVisibleTo(ed));
        ExpectNotBlank(ed, QStringLiteral("titulo_origem_academica"));
        // Kept to show that taking over an enrolment does not touch the issue date.
        const Variant emissao = campo(q, "DATA_EMISSAO")->Value();
        QStringList oferecidas;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(mrCancel);
            // All rows offered are collected before one is chosen, as the form is gone after the
            // click.
            for (p->Query->First(); !p->Query->Eof(); p->Query->Next())
                oferecidas << p->Query->Field(0)->AsString();
            EXPECT_TRUE(p->Query->Locate(p->Query->Field(0)->FieldName(), 4321));
            // Chosen through the lookup's own button, so that its way of handing back the result
            // runs as well.
            p->B_OK->Click();
            return int(mrOk);
        });
        ed->b_MatriculaClick(nullptr);
        // Only the enrolments of the title's company; the id shown in the field, the emission kept.
        EXPECT_EQ(oferecidas, QStringList{QStringLiteral("4321")});
        EXPECT_EQ(campo(q, "DOCUMENTO")->AsString(), QStringLiteral("4321"));
        EXPECT_EQ(ed->dbdtDocumento->Text(), QStringLiteral("4321"));
        EXPECT_EQ(campo(q, "DATA_EMISSAO")->Value(), emissao);
        // Gives up the change, so that the editor is left with nothing unsaved.
        q->Cancel();
    });
}

TEST_F(CabecalhoTest, DetachRefusedWhileADueDateRowIsPaid)
{
    // Marks the title's due-date rows as paid before the question is asked, unlike the failing
    // save above, where the payment comes after it.
    exec("UPDATE zorva_mat.vencimentos_nota SET valor_pago = 10 WHERE sequencial_titulo_pagar = 2253");
    TQuery* q = mudaParaOutrasDespesas(mrYes);
    // Index 0 is the question and index 1 the refusal. Although the user said Yes, the origin goes
    // back to M and no detach is left pending.
    EXPECT_EQ(mensagens().value(1), QStringLiteral("Atenção! A nota possui vencimentos pagos. O título não pode ser desvinculado!"));
    EXPECT_FALSE(e()->DesvinculoPendente());
    EXPECT_EQ(campo(q, "ORIGEM")->AsString(), QStringLiteral("M"));
    q->Cancel();
}

TEST_F(CabecalhoTest, LinkedLists)
{
    abre(2254);
    e()->AbreDocumentosVinculados();
    EXPECT_EQ(e()->Q_Total->RecordCount(), 1);
    // The balance is the advance less what was offset and paid back: 1000 - 500 - 0 = 500.
    EXPECT_EQ(e()->Q_Total->FieldByName(QStringLiteral("VALOR_ADIANTAMENTO"))->AsCurrency(), dinheiro("1000"));
    EXPECT_EQ(e()->Q_Total->FieldByName(QStringLiteral("T_COMPENSADO"))->AsCurrency(), dinheiro("500"));
    EXPECT_EQ(e()->Q_Total->FieldByName(QStringLiteral("T_RESARCIDO"))->AsCurrency(), dinheiro("0"));
    EXPECT_EQ(e()->Q_Total->FieldByName(QStringLiteral("SALDO"))->AsCurrency(), dinheiro("500"));
    // An advance without split lines and without titles paid with it: no row.
    exec(InsereTitulo(2293, "origem", "'A'"));
    abre(2293);
    e()->AbreDocumentosVinculados();
    EXPECT_TRUE(e()->Q_Total->IsEmpty());
    // The title paid by an advance lists it.
    abre(2255);
    e()->AbreDocumentosVinculados();
    EXPECT_TRUE(e()->tabTitulosAdiantamento->TabVisible());
    EXPECT_EQ(e()->lbTotalPago->Caption(), QStringLiteral("150,00"));
    // The conversion's own title navy and bold.
    abre(2257);
    e()->AbreDocumentosVinculados();
    EXPECT_TRUE(e()->tbs_Conversao->TabVisible());
    // The draw handler is called directly with arguments made by hand, so the colours can be
    // checked without painting the grid.
    TGridDrawArgs a;
    a.DataSet = e()->Q_ConversaoDestino;
    a.RecNo = 1;
    e()->dbg_Destino->OnDrawColumnCell(e()->dbg_Destino, a);
    EXPECT_EQ(a.FontColor, clNavy);
    EXPECT_TRUE(a.FontBold);
    // The arguments still hold navy and bold from the first grid, so the handler has to set black
    // and plain itself and not merely leave them.
    a.DataSet = e()->Q_ConversaoOrigem;
    e()->dbg_Origem->OnDrawColumnCell(e()->dbg_Origem, a);
    EXPECT_EQ(a.FontColor, clBlack);
    EXPECT_FALSE(a.FontBold);
}

TEST_F(CabecalhoTest, HistoryNetsReversalsAndPrints)
{
    mostra(134, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery*) {
        TQuery* b = ed->Q_Baixa;
        ASSERT_EQ(b->RecordCount(), 3);
        // Net sum worked out by the test: payments added, the reversal subtracted. It has to agree
        // with the query's total and with the amount stored on the title, all of them 60.
        Currency liquido;
        int estornos = 0;
        for (b->First(); !b->Eof(); b->Next()) {
            const bool estorno = VarToInt(b->FieldByName(QStringLiteral("ESTORNO"))->Value()) == 1;
            estornos += estorno;
            const Currency v = b->FieldByName(QStringLiteral("VALOR_LIQUIDO"))->AsCurrency();
            liquido = estorno ? liquido - v : liquido + v;
            TGridDrawArgs a;
            a.DataSet = b;
            // The handler gets the row now current in the query, and only the reversal may come
            // out red.
            a.RecNo = b->RecNo();
            ed->DBGrid1->OnDrawColumnCell(ed->DBGrid1, a);
            EXPECT_EQ(a.FontColor, estorno ? clRed : clBlack);
        }
        EXPECT_EQ(estornos, 1);
        // Read after the loop, when the query stands on its last row.
        EXPECT_EQ(b->FieldByName(QStringLiteral("VALOR_LIQUIDADO"))->AsCurrency(), dinheiro("60"));
        EXPECT_EQ(liquido, dinheiro("60"));
        EXPECT_EQ(scalar("SELECT valor_pago FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 134"), QStringLiteral("60.00"));
        EXPECT_EQ(ed->lbMoedaNacional->Caption(), QStringLiteral("Moeda Nacional (R$) "));
        ed->PageControl1->SetActivePage(ed->TabSheet3);
        ExpectNotBlank(ed, QStringLiteral("titulo_historico_pagamento"));
        // The printed history, read back from its PDF.
        QString texto;
        // Queued before the print click, which opens the preview. The script finds the report in
        // it by name, exports it and cancels.
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* rel = dynamic_cast<TQuickRep*>(w->findChild<QObject*>(QStringLiteral("RB_Relatorio")));
            EXPECT_NE(rel, nullptr);
            if (!rel)
                return int(mrCancel);
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("historico.pdf"));
            rel->ExportToPdf(pdf);
            QProcess p;
            // pdftotext has to be installed. The final dash sends the text to standard output, and
            // -layout keeps the columns side by side.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            EXPECT_TRUE(p.waitForFinished(60000));
            texto = QString::fromUtf8(p.readAllStandardOutput());
            return int(mrCancel);
        });
        ed->b_imprimirClick(nullptr);
        // Pieces from each part of the page: title, document, supplier, summary captions, amounts,
        // date and time, footer and page count. They are searched one by one, as their spacing may
        // vary.
        for (const char* esperado : {"Histórico Pagamento", "EST-1", "Metalúrgica Boa Vista Ltda", "Original", "Atualizado", "Liquidado",
                                     "Em Aberto", "100,00", "60,00", "15/06/2026 10:30:00", "ZORVA - Sistemas Corporativos (RB)",
                                     "1 de 1"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    });
    // Reopened on another title the captions are not repeated.
    mostra(2252, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery*) {
        EXPECT_EQ(ed->lbMoedaNacional->Caption(), QStringLiteral("Moeda Nacional (R$) "));
        TQuery* b = ed->Q_Baixa;
        QStringList documentos, situacoes;
        for (b->First(); !b->Eof(); b->Next()) {
            documentos << b->FieldByName(QStringLiteral("DOCUMENTO"))->AsString();
            situacoes << b->FieldByName(QStringLiteral("SITUACAO"))->AsString();
        }
        // The list holds more than bank payments: the first row is a return note shown by its
        // number, and another row still awaits approval.
        EXPECT_EQ(documentos.value(0), QStringLiteral("(DEV-NF: 7788)"));
        EXPECT_TRUE(situacoes.contains(QStringLiteral("Aguardando Aprovação")));
        EXPECT_EQ(b->FieldByName(QStringLiteral("VALOR_LIQUIDADO"))->AsCurrency(), dinheiro("300"));
    });
    // A title without payments prints nothing; with a foreign currency
    // configured and nothing paid in another, one foreign row in it.
    mostra(2253, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery*) {
        EXPECT_TRUE(ed->Q_Baixa->IsEmpty());
        // isHidden reads the label's own flag, so the result does not depend on which page of the
        // editor is active.
        EXPECT_TRUE(!ed->LbEstrangeira1->isHidden());
        EXPECT_EQ(ed->LbEstrangeira1->Caption(), QStringLiteral("Liquidado (US$) "));
        EXPECT_TRUE(ed->LbEstrangeira2->isHidden());
        mensagens();
        // With no rows the click has to stop with a message and EAbort, before any preview; no
        // script is queued for one.
        EXPECT_THROW(ed->b_imprimirClick(nullptr), EAbort);
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não há Dados para Imprimir! ")});
    });
}

TEST_F(CabecalhoTest, SummaryRowsFollowTheCurrenciesConfiguredAndPaid)
{
    // Paid in euros twice and in dollars once, the dollar payment recorded
    // first but through the latest bank movement; the national one is no
    // payment currency.
    const char* pagamentos =
        "INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,"
        " valor_bruto, valor_liquido, moeda_pagamento) VALUES"
        " (22941, 2294, 92943, '2026-06-10', 30, 30, 2), (22942, 2294, 92941, '2026-06-11', 10, 10, 3),"
        " (22943, 2294, 92942, '2026-06-12', 20, 20, 3), (22944, 2294, 92940, '2026-06-09', 5, 5, 1)";
    struct Caso {
        const char* nome;
        const char* preparo;
        int titulo;
        int moeda1, moeda2;  // 0: none
        const char* legenda1;  // nullptr: the row hidden
        const char* legenda2;
    };
    const Caso casos[] = {
        {"nenhuma moeda estrangeira configurada", "UPDATE zorva.config_zorva SET moeda_estrangeira1 = NULL, conta_moeda_internacional = 0",
         2253, 0, 0, nullptr, nullptr},
        {"dois pagamentos na mesma moeda", pagamentos, 2294, 3, 3, "Liquidado (EUR) ", "Liquidado (EUR) "},
    };
    // In order of bank movement the payments are 92940 national, 92941 and 92942 in euros, and
    // 92943 in dollars. Leaving out the national one, the first two fill the slots, hence 3 and 3.
    // Ordering by date or by payment id would put the dollars first.
    exec(InsereTitulo(2294, "valor", "1000"));
    for (const Caso& c : casos) {
        // The preparation of a case changes the configuration or adds payments, and the rollback
        // below keeps them from the next one.
        exec("SAVEPOINT caso");
        exec(c.preparo);
        mostra(c.titulo, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery*) {
            for (const auto& [coluna, esperada] : {std::pair{"MOEDA_INTERNACIONAL1", c.moeda1}, std::pair{"MOEDA_INTERNACIONAL2", c.moeda2}}) {
                TField* m = ed->Q_ConfigZorva->FieldByName(QString::fromLatin1(coluna));
                // An empty currency is read as 0, the value the cases use for none.
                EXPECT_EQ(m->IsNull() ? 0 : m->AsInteger(), esperada) << c.nome << ": " << coluna;
            }
            // Moves on to the last row that is visible; with no foreign row it stays on the
            // national one.
            TLabel* ultima = ed->LbNacional;
            for (const auto& [linha, legenda] : {std::pair{ed->LbEstrangeira1, c.legenda1}, std::pair{ed->LbEstrangeira2, c.legenda2}}) {
                EXPECT_EQ(linha->isHidden(), legenda == nullptr) << c.nome << ": " << linha->Name().toStdString();
                if (legenda) {
                    EXPECT_EQ(linha->Caption(), QString::fromLatin1(legenda)) << c.nome;
                    ultima = linha;
                }
            }
            // "Em Aberto" one row below the last row shown, inside the panel.
            auto* emAberto = ed->findChild<TLabel*>(QStringLiteral("LbLinha5"));
            auto* original = ed->findChild<TLabel*>(QStringLiteral("LbLinha0"));
            auto* atualizado = ed->findChild<TLabel*>(QStringLiteral("LbLinha1"));
            EXPECT_EQ(emAberto->y() - ultima->y(), atualizado->y() - original->y()) << c.nome;
            // With both foreign rows shown the last caption is at its lowest, and it still has to
            // fit the panel.
            EXPECT_LE(emAberto->geometry().bottom(), ed->pMoedaNacional->height()) << c.nome;
        });
        exec("ROLLBACK TO SAVEPOINT caso");
    }
}

TEST_F(CabecalhoTest, CurrencyPanelsByTheTitlesCurrency)
{
    struct Caso {
        const char* nome;
        int titulo;
        bool estrangeira;
        const char* cifra;
    };
    const Caso casos[] = {{"título em reais", 134, false, ""}, {"título em dólares", 2251, true, "US$"}};
    for (const Caso& c : casos)
        mostra(c.titulo, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery*) {
            // The panels get their final places on the page shown, so it is made active before
            // anything is measured.
            ed->PageControl1->SetActivePage(ed->TabSheet3);
            EXPECT_TRUE(ed->pLegenda->isVisibleTo(ed)) << c.nome;
            EXPECT_TRUE(ed->pMoedaNacional->isVisibleTo(ed)) << c.nome;
            // The rate and foreign panels appear only for a title in a foreign currency; the
            // caption and national panels appear for both.
            EXPECT_EQ(ed->pCotacao->isVisibleTo(ed), c.estrangeira) << c.nome;
            EXPECT_EQ(ed->pMoedaEstrangeira->isVisibleTo(ed), c.estrangeira) << c.nome;
            // Side by side, none over another, all inside the summary.
            std::vector<TPanel*> vistos = {ed->pLegenda, ed->pMoedaNacional};
            if (c.estrangeira) {
                vistos.push_back(ed->pCotacao);
                vistos.push_back(ed->pMoedaEstrangeira);
                EXPECT_EQ(ed->lbMoedaEstrangeira->Caption(), QString::fromLatin1(c.cifra)) << c.nome;
            }
            ExpectNotBlank(ed, QStringLiteral("titulo_paineis_moeda_%1").arg(c.titulo));
            // The vector lists the panels from left to right, so comparing each with its neighbour
            // is enough to show that none overlap. The last one is then held against the width of
            // the summary.
            for (size_t i = 0; i + 1 < vistos.size(); ++i)
                EXPECT_LE(vistos[i]->geometry().right(), vistos[i + 1]->x()) << c.nome << ": " << vistos[i]->Name().toStdString();
            EXPECT_LE(vistos.back()->geometry().right(), ed->Panel3->width()) << c.nome;
        });
}

TEST_F(CabecalhoTest, ForeignTitlePaidInTwoCurrenciesShowsBothRows)
{
    mostra(2251, [&](TF_Titulo_Pagar_Detalhe* ed, TQuery*) {
        // The slots hold the currencies actually paid in, and the amounts further down go with
        // them: 200 in the first and 100 in the second.
        EXPECT_EQ(ed->Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL1"))->AsInteger(), 2);
        EXPECT_EQ(ed->Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL2"))->AsInteger(), 3);
        EXPECT_TRUE(!ed->LbEstrangeira1->isHidden());
        EXPECT_TRUE(!ed->LbEstrangeira2->isHidden());
        EXPECT_EQ(ed->LbEstrangeira2->Caption(), QStringLiteral("Liquidado (EUR) "));
        EXPECT_EQ(ed->Q_Resumo->FieldByName(QStringLiteral("VALOR_LIQUIDADO1_E"))->AsCurrency(), dinheiro("200"));
        EXPECT_EQ(ed->Q_Resumo->FieldByName(QStringLiteral("VALOR_LIQUIDADO2_E"))->AsCurrency(), dinheiro("100"));
        // Asked relative to its own page, so the answer holds even while another page is active.
        // Here the panel shows, whereas for the national title with a stored rate it stays hidden.
        EXPECT_TRUE(ed->pnlFechamentoCambio->isVisibleTo(ed->TabSheet1));
        ed->PageControl1->SetActivePage(ed->TabSheet3);
        ExpectNotBlank(ed, QStringLiteral("titulo_historico_duas_moedas"));
    });
}
