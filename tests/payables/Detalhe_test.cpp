// The payable-title editor over the list's row: its locks on screen, the
// approval reached while it was open, the closing question, the minimum due
// term, the save of the sub-forms, the reload, the instalment reopening and
// the payments total, the amounts as the first showing reads them; a picture
// of every page.
#include "TitulosFixture.h"

#include "Screenshot.h"

#include "framework/U_Rotinas_Banco.h"

#include <QTest>

#include <zorva/errors.h>

namespace {

TField* campo(TQuery* q, const char* nome) { return q->FieldByName(QString::fromLatin1(nome)); }

}  // namespace

class DetalheTest : public TitulosTest {
protected:
    // The list on screen with every title of the companies, on that one.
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
        return q;
    }
    void TearDown() override
    {
        if (f)
            f->Close();
        TitulosTest::TearDown();
    }
    TF_Titulo_Pagar_Detalhe* editor() { return f->F_Titulo_Pagar_Detalhe; }
    TF_Titulo_Pagar* f = nullptr;
};

TEST_F(DetalheTest, ChangeFromTheListLocksTheHeaderAndClosingFreesIt)
{
    exec(InsereTitulo(7201));
    TQuery* q = abre(7201);
    const char* const travadas[] = {"CODIGO_EMPRESA", "CODIGO_ESPECIE", "NUMERO_TITULO", "CODIGO_FORNECEDOR",
                                    "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "CODIGO_INDICE", "VALOR"};
    bool mostrou = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        mostrou = true;
        EXPECT_EQ(q->State(), TDataSetState::Edit);
        for (QWidget* c : std::initializer_list<QWidget*>{e->DBEdit20, e->DBEdit15, e->DBEdit1, e->DBEdit2, e->DBDateEdit2, e->DBDateEdit3,
                                                          e->DBEdit4, e->DBEdit7, e->DBEdit11, e->RG_Origem, e->KelvorDBCalcEdit4,
                                                          e->DBDateEdit4})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        for (QWidget* c : std::initializer_list<QWidget*>{e->DBEdit8, e->DBEdit9, e->DBEdit16, e->DBEdit14, e->DBEdit10,
                                                          e->dbEdtTaxaBoleto})
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        // "Outras Despesas" is the only other origin a manual title may take.
        for (int i = 0; i < int(e->RG_Origem->Items().size()); ++i)
            EXPECT_EQ(!e->RG_Origem->Buttons(i)->testAttribute(Qt::WA_ForceDisabled), e->RG_Origem->Items()[i] == u"Outras Despesas") << i;
        // Leaving the locked fields writes none of the columns they lock.
        QStringList antes;
        for (const char* c : travadas)
            antes << VarToStr(campo(q, c)->Value());
        for (TDBEdit* c : {e->DBEdit20, e->DBEdit15, e->DBEdit1, e->DBEdit2, e->DBEdit4, e->DBEdit7})
            if (c->OnExit)
                c->OnExit(c);
        QStringList depois;
        for (const char* c : travadas)
            depois << VarToStr(campo(q, c)->Value());
        EXPECT_EQ(depois, antes);
        // Every page, as the user sees it.
        for (int i = 0; i < e->PageControl1->PageCount(); ++i) {
            TTabSheet* t = e->PageControl1->Pages(i);
            const bool visivel = t->TabVisible();
            t->SetTabVisible(true);
            e->PageControl1->SetActivePage(t);
            ExpectNotBlank(e, QStringLiteral("titulo_detalhe_") + t->objectName());
            t->SetTabVisible(visivel);
        }
        e->PageControl1->SetActivePage(e->TabSheet1);
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    ASSERT_TRUE(mostrou);
    for (QWidget* c : std::initializer_list<QWidget*>{editor()->DBEdit20, editor()->DBEdit7, editor()->DBEdit2, editor()->RG_Origem})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_NE(q->State(), TDataSetState::Edit);
}

// Every control of the lock table is on the editor, the origin choices in
// the group's order (every showing then puts the locks on by these names).
TEST_F(DetalheTest, TheLockTableNamesTheEditorsControls)
{
    f = lista();
    TF_Titulo_Pagar_Detalhe* e = editor();
    for (const QString& n : ControlesDasTravas())
        EXPECT_TRUE(e->findChild<QWidget*>(n) || e->findChild<TMenuItem*>(n)) << n.toStdString();
    QString valores;
    for (const QString& v : e->RG_Origem->Values())
        valores += v;
    EXPECT_EQ(valores, CodigosOrigem(false));
}

TEST_F(DetalheTest, ApprovalReachedWhileOpenKeepsItsColumns)
{
    struct Caso {
        const char* nome;
        int aprovacao;
        const char* situacao;
        const char* origem;
        std::function<void(TQuery*)> altera;
        const char* recusa;  // nullptr: the post passes
        bool semTipoDesconto = false;
    };
    const std::vector<Caso> casos = {
        {"valor alterado", 1, "A", "D", [](TQuery* q) { campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(150)); },
         "Atenção! O campo Valor não pode ser alterado em título aprovado ou vistado!"},
        {"vencimento de um vistado", 1, "V", "D",
         [](TQuery* q) { campo(q, "DATA_VENCIMENTO")->SetAsDateTime(QDateTime(QDate(2026, 6, 22), QTime())); },
         "Atenção! O campo Vencimento não pode ser alterado em título aprovado ou vistado!"},
        {"sem alteração", 1, "A", "D", [](TQuery*) {}, nullptr},
        {"sem alteração, gravado sem tipo de desconto", 1, "A", "D", [](TQuery*) {}, nullptr, true},
        {"observação", 1, "A", "D", [](TQuery* q) { campo(q, "OBSERVACAO")->SetAsString(QStringLiteral("Pagar na sexta")); }, nullptr},
        {"local de cobrança", 1, "A", "D", [](TQuery* q) { campo(q, "CODIGO_EMPRESA_LOCAL")->SetAsInteger(2); }, nullptr},
        {"previsão", 1, "A", "P", [](TQuery* q) { campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(150)); }, nullptr},
        {"controle de aprovação desligado", 0, "A", "D",
         [](TQuery* q) { campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(150)); }, nullptr},
    };
    int chave = 7300;
    for (const Caso& c : casos) {
        exec("UPDATE zorva.config_zorva SET aprovacao_pagamento = " + std::to_string(c.aprovacao));
        exec(InsereTitulo(++chave, "origem, tipo_desconto", std::string("'") + c.origem + (c.semTipoDesconto ? "', NULL" : "', 'V'")));
        TQuery* q = abre(chave);
        q->Edit();
        // Approved by someone else while the title was open.
        exec(std::string("UPDATE zorva_fin.titulo_pagar SET situacao_aprovacao = '") + c.situacao +
             "' WHERE sequencial_titulo_pagar = " + std::to_string(chave));
        c.altera(q);
        mensagens();
        bool passou = true;
        try {
            q->Post();
        } catch (const EAbort&) {
            passou = false;
        }
        if (c.recusa) {
            EXPECT_FALSE(passou) << c.nome;
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.recusa)}) << c.nome;
        } else {
            EXPECT_TRUE(passou) << c.nome << ": " << mensagens().join(u'|').toStdString();
        }
        if (q->State() != TDataSetState::Browse)
            q->Cancel();
        q->CancelUpdates();
    }
    // The locked view's cost-split save posts the approved row unchanged.
    exec("UPDATE zorva.config_zorva SET aprovacao_pagamento = 1");
    TQuery* q = abre(7301);
    editor()->AtivaOuDesativa = false;
    EXPECT_NO_THROW(editor()->Gravar(q));
    EXPECT_EQ(q->State(), TDataSetState::Edit);
    EXPECT_EQ(scalar("SELECT valor FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7301"), QStringLiteral("100.00"));
    q->Cancel();
}

TEST_F(DetalheTest, ClosingAsksAndLeavesTheHeaderFree)
{
    struct Caso {
        const char* nome;
        int resposta;
        const char* despesas;  // stored afterwards
        bool naoGravou;
    };
    const Caso casos[] = {
        {"Sim grava", mrYes, "7.00", false},
        {"Não descarta", mrNo, "0.00", true},
        {"Cancelar mantém aberto", mrCancel, "0.00", true},
    };
    int chave = 7400;
    for (const Caso& c : casos) {
        exec(InsereTitulo(++chave, "despesas", "0"));
        TQuery* q = abre(chave);
        editor()->nao_gravou = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
            campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(7));
            dialogs.messageAnswers.push_back(c.resposta);
            TCloseAction acao = TCloseAction::caHide;
            e->FormClose(e, acao);
            if (c.resposta == mrCancel) {
                EXPECT_EQ(acao, TCloseAction::caNone) << c.nome;
                EXPECT_EQ(q->State(), TDataSetState::Edit) << c.nome;
                EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(7)) << c.nome;
                // Then the user gives up on the change.
                dialogs.messageAnswers.push_back(mrNo);
            }
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
        EXPECT_EQ(scalar("SELECT despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + std::to_string(chave)),
                  QString::fromLatin1(c.despesas))
            << c.nome;
        EXPECT_EQ(editor()->nao_gravou, c.naoGravou) << c.nome;
        EXPECT_TRUE(editor()->DBEdit7->isEnabled()) << c.nome;
        EXPECT_TRUE(editor()->RG_Origem->isEnabled()) << c.nome;
    }
}

TEST_F(DetalheTest, MinimumDueTermAtEveryPostThatSetsTheDueDate)
{
    exec("UPDATE zorva_fin.parametros SET dias_minimo_vencimento = 10 WHERE codigo_empresa = 1");
    const QString mensagem = QStringLiteral("O prazo de vencimento deve ser maior que 10 dias!");
    struct Caso {
        const char* nome;
        std::string preparo;
        std::function<void(TQuery*)> altera;
        bool recusa;
    };
    const QDateTime dia5(QDate(2026, 6, 5), QTime());
    const std::vector<Caso> casos = {
        {"vencimento alterado para 4 dias", "", [&](TQuery* q) { campo(q, "DATA_VENCIMENTO")->SetAsDateTime(dia5); }, true},
        {"observação de um título curto", "UPDATE zorva_fin.titulo_pagar SET data_vencimento = '2026-06-05' WHERE sequencial_titulo_pagar = 7502",
         [](TQuery* q) { campo(q, "OBSERVACAO")->SetAsString(QStringLiteral("Ligar antes")); }, false},
        {"vencimento liberado",
         "INSERT INTO zorva_fin.liberacao_vencimento VALUES (1, 501, 'T-7503', upper(session_user::text), '2026-06-05')",
         [&](TQuery* q) { campo(q, "DATA_VENCIMENTO")->SetAsDateTime(dia5); }, false},
        {"destino de conversão",
         "INSERT INTO zorva_fin.item_conversao_pagar (id_item_conversao_pagar, sequencial_titulo_origem, sequencial_titulo_destino)"
         " VALUES (1, 101, 7504)",
         [&](TQuery* q) { campo(q, "DATA_VENCIMENTO")->SetAsDateTime(dia5); }, false},
        {"empenho de 3 dias na distribuição",
         "INSERT INTO zorva_fin.parametros_empenho VALUES (1, 55, 3), (1, 56, -1);"
         " INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor)"
         " VALUES (1, 7505, 55, 60), (2, 7505, 56, 40)",
         [&](TQuery* q) { campo(q, "DATA_VENCIMENTO")->SetAsDateTime(dia5); }, false},
    };
    int chave = 7500;
    for (const Caso& c : casos) {
        exec(InsereTitulo(++chave));
        if (!c.preparo.empty())
            exec(c.preparo);
        TQuery* q = abre(chave);
        q->Edit();
        c.altera(q);
        mensagens();
        bool passou = true;
        try {
            q->Post();
        } catch (const EAbort&) {
            passou = false;
        }
        EXPECT_EQ(passou, !c.recusa) << c.nome << ": " << mensagens().join(u'|').toStdString();
        if (c.recusa)
            EXPECT_EQ(mensagens(), QStringList{mensagem}) << c.nome;
        if (q->State() != TDataSetState::Browse)
            q->Cancel();
        q->CancelUpdates();
    }
    // A new title is always checked: due 5 days after today's emission.
    TQuery* q = abre(7501);
    q->Append();
    campo(q, "CODIGO_FORNECEDOR")->SetAsInteger(501);
    campo(q, "RAZAO_SOCIAL_FORNECEDOR")->SetAsString(QStringLiteral("Metalúrgica Boa Vista Ltda"));
    campo(q, "NUMERO_TITULO")->SetAsString(QStringLiteral("NOVO-CURTO"));
    campo(q, "DATA_VENCIMENTO_ORIGINAL")->SetAsDateTime(QDateTime(QDate(2026, 6, 20), QTime()));
    campo(q, "DATA_VENCIMENTO")->SetAsDateTime(QDateTime(QDate(2026, 6, 20), QTime()));
    campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(50));
    mensagens();
    EXPECT_THROW(q->Post(), EAbort);
    EXPECT_EQ(mensagens(), QStringList{mensagem});
    EXPECT_EQ(q->State(), TDataSetState::Insert);
    q->Cancel();
}

TEST_F(DetalheTest, GravarWritesAllOrNothingInsideTheHostsWork)
{
    // A title of an incoming invoice, whose post leaves its split to be generated.
    exec(InsereTitulo(7601, "despesas, sequencial_nota_entrada", "0, 7601"));
    exec("UPDATE zorva.config_zorva SET data_sistema_custo_ne = '2026-01-01'");
    exec("INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (76, 'Trabalho do sistema')");
    TQuery* q = abre(7601);
    q->Edit();
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(5));
    // The cost split the post marked due fails after the title was applied.
    editor()->GravaCustoPendente = [] { throw Exception(QStringLiteral("Falha ao gerar a distribuição do título")); };
    EXPECT_THROW(editor()->Gravar(q), Exception);
    EXPECT_EQ(scalar("SELECT despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7601"), QStringLiteral("0.00"));
    EXPECT_EQ(q->State(), TDataSetState::Edit);
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(5));
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = 76"), QStringLiteral("1"));
    EXPECT_TRUE(editor()->CustoPendente());
    // Once the after-post work succeeds, all of it is stored and the row stays in edit.
    int geracoes = 0;
    editor()->GravaCustoPendente = [&] { ++geracoes; };
    editor()->Gravar(q);
    EXPECT_EQ(geracoes, 1);
    EXPECT_FALSE(editor()->CustoPendente());
    EXPECT_EQ(scalar("SELECT despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7601"), QStringLiteral("5.00"));
    EXPECT_EQ(q->State(), TDataSetState::Edit);
    q->Cancel();
}

TEST_F(DetalheTest, ReloadWritesNothingAndInstalmentsReopenOnATitleThatExists)
{
    exec(InsereTitulo(7701, "despesas", "0"));
    TQuery* q = abre(7701);
    const QString clausulas = scalar("SELECT count(*) FROM zorva.clausula_in");
    q->Edit();
    campo(q, "VALOR")->SetAsCurrency(Currency::fromInteger(999));
    // An occurrence changed the stored title meanwhile.
    exec("UPDATE zorva_fin.titulo_pagar SET despesas = 4 WHERE sequencial_titulo_pagar = 7701");
    editor()->RecarregaTitulo();
    EXPECT_EQ(q->State(), TDataSetState::Browse);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(campo(q, "VALOR")->AsCurrency(), Currency::fromInteger(100));
    EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(4));
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva.clausula_in"), clausulas);
    EXPECT_EQ(scalar("SELECT valor FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7701"), QStringLiteral("100.00"));
    EXPECT_FALSE(editor()->DBEdit7->isEnabled());
    EXPECT_FALSE(editor()->RG_Origem->isEnabled());

    // No instalment created, or one that is not there: back on the title itself, in edit.
    for (qint64 nova : {qint64(0), qint64(999999)}) {
        editor()->gerou_parcela = 0;
        editor()->ReabreNaParcela(nova);
        EXPECT_EQ(q->RecordCount(), 1) << nova;
        EXPECT_EQ(campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger(), 7701) << nova;
        EXPECT_EQ(q->State(), TDataSetState::Edit) << nova;
        EXPECT_EQ(editor()->gerou_parcela, 1) << nova;
        q->Cancel();
    }
    // The instalment that was created.
    exec(InsereTitulo(7702));
    editor()->ReabreNaParcela(7702);
    EXPECT_EQ(campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger(), 7702);
    q->Cancel();
}

TEST_F(DetalheTest, PaymentsTotalLeavesOutPaymentPartsAndNetsReversals)
{
    exec(InsereTitulo(7801));
    exec("INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, data, valor_bruto, valor_liquido,"
         " id_titulo_pagar_modalidade) VALUES (7801, 7801, '2026-06-10', 100, 100, 1)");
    abre(7801);
    const QString desenho = editor()->Q_Baixa->SQL().Text();
    EXPECT_EQ(editor()->TotalBaixasTitulo(), Currency());
    const int reversao = scalar("SELECT sequencial_titulo_pagar FROM zorva_fin.titulo_pagar WHERE numero_titulo = 'EST-1'").toInt();
    abre(reversao);
    EXPECT_EQ(editor()->TotalBaixasTitulo().toString(2), QStringLiteral("60.00"));
    EXPECT_EQ(editor()->Q_Baixa->SQL().Text(), desenho);
    // The history lists the reversed payment, its reversal and the kept payment.
    TQuery* b = editor()->Q_Baixa;
    b->Close();
    b->ParamByName(QStringLiteral("sequencial")).SetAsInteger(reversao);
    b->ParamByName(QStringLiteral("HOJE")).SetAsDate(Hoje());
    b->Open();
    QStringList linhas;
    for (b->First(); !b->Eof(); b->Next())
        linhas << campo(b, "ESTORNO")->AsString() + u' ' + campo(b, "VALOR_BRUTO")->AsCurrency().toString(2) + u' ' +
                      campo(b, "DOCUMENTO")->AsString();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("0 100.00 (TED) EST-PG1"), QStringLiteral("1 100.00 (EST) EST-ES1"),
                                   QStringLiteral("0 60.00 (TED) EST-PG2")}));
}

TEST_F(DetalheTest, TheNextShowingStartsFromTheDesign)
{
    exec(InsereTitulo(7211));
    // The tax title of an incoming invoice locks its pages as a whole.
    const int imposto = scalar("SELECT sequencial_titulo_pagar FROM zorva_fin.titulo_pagar WHERE numero_titulo = 'TRAVA-IMPOSTO'").toInt();
    abre(imposto);
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        EXPECT_TRUE(e->DBEdit8->ReadOnly());
        EXPECT_TRUE(e->SpeedButton1->testAttribute(Qt::WA_ForceDisabled));
        EXPECT_TRUE(e->edtFavorecido->ReadOnly());
        EXPECT_FALSE(e->b_modifica->testAttribute(Qt::WA_ForceDisabled));
        EXPECT_FALSE(e->edmObservacao->ReadOnly());
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    abre(7211);
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        EXPECT_FALSE(e->DBEdit8->ReadOnly());
        EXPECT_FALSE(e->SpeedButton1->testAttribute(Qt::WA_ForceDisabled));
        EXPECT_FALSE(e->edtFavorecido->ReadOnly());
        // The fields that take typing are white again, as designed.
        for (TControl* c : std::initializer_list<TControl*>{e->DBEdit8, e->DBEdit9, e->DBEdit14, e->edtFavorecido})
            EXPECT_EQ(c->Color(), clWindow) << c->Widget()->objectName().toStdString();
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_EQ(dialogs.modalScripts.size(), 0u);
}

// A long observation goes through the editor whole: it is read whole, a change
// of another field writes it back unchanged, and the memo shows all of it.
TEST_F(DetalheTest, AChangeOfAnotherFieldKeepsTheWholeObservation)
{
    QString texto;
    for (int i = 0; texto.size() < 600; ++i)
        texto += QStringLiteral("Observação %1 do título; ").arg(i);
    texto.truncate(600);
    exec(InsereTitulo(7901, "observacao", "'" + texto.toStdString() + "'"));
    TQuery* q = abre(7901);
    EXPECT_EQ(campo(q, "OBSERVACAO")->AsString(), texto);
    q->Edit();
    EXPECT_EQ(editor()->edmObservacao->Text(), texto);
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
    editor()->GravaCustoPendente = [] {};
    editor()->Gravar(q);
    EXPECT_EQ(scalar("SELECT observacao FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7901"), texto);
    EXPECT_EQ(scalar("SELECT despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7901"), QStringLiteral("10.00"));
    q->Cancel();
}

// Two clerks on one title, each in a session of their own: the second save,
// over a title the first changed after it was read, is refused and writes
// nothing; the second clerk's typing stays to be applied again after a reload.
class DuasSessoesTest : public DetalheTest {
protected:
    void SetUp() override
    {
        DetalheTest::SetUp();
        outro = testdb::connect();
        testdb::exec(outro, "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951");
        testdb::exec(outro, InsereTitulo(7951, "valor_juros, valor_fechamento_cambio", "0, NULL"));
    }
    void TearDown() override
    {
        DetalheTest::TearDown();
        testdb::exec(outro, "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951");
        PQfinish(outro);
    }
    QString guardado(const char* coluna)
    {
        return testdb::scalar(outro, (std::string("SELECT ") + coluna +
                                      " FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951").c_str());
    }
    PGconn* outro = nullptr;
};

TEST_F(DuasSessoesTest, TheLaterSaveOverAChangedTitleIsRefusedAndLosesNothing)
{
    // Clerk 1 opens the title; clerk 2 saves the interest in the other session.
    TQuery* q = abre(7951);
    editor()->GravaCustoPendente = [] {};
    testdb::exec(outro, "UPDATE zorva_fin.titulo_pagar SET valor_juros = 25 WHERE sequencial_titulo_pagar = 7951");
    q->Edit();
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
    try {
        editor()->Gravar(q);
        ADD_FAILURE() << "the save went over the other clerk's change";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
    }
    EXPECT_EQ(guardado("valor_juros"), QStringLiteral("25.00"));
    EXPECT_EQ(guardado("despesas"), QStringLiteral("0.00"));
    EXPECT_EQ(q->State(), TDataSetState::Edit);
    EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(10));

    // After the reload the typing applied again is saved with the other change.
    editor()->RecarregaTitulo();
    EXPECT_EQ(campo(q, "VALOR_JUROS")->AsCurrency(), Currency::fromInteger(25));
    q->Edit();
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
    editor()->Gravar(q);
    EXPECT_EQ(scalar("SELECT valor_juros || ' ' || despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"),
              QStringLiteral("25.00 10.00"));
    // The save's own rewrites (the empty exchange rate stored as 0, the dates cut
    // to the day) never make the clerk's next save look like someone else's.
    EXPECT_EQ(scalar("SELECT valor_fechamento_cambio FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"),
              QStringLiteral("0.0000"));
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(12));
    EXPECT_NO_THROW(editor()->Gravar(q));
    EXPECT_EQ(scalar("SELECT despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"), QStringLiteral("12.00"));
    q->Cancel();
}

// The reload after a refused save reads every column the save compares, also
// one the editor's own reload does not show (the exchange contract): the
// typing applied again is saved, with the other clerk's change kept.
TEST_F(DuasSessoesTest, AfterTheReloadTheSameTypingIsSavedWhateverColumnTheOtherClerkChanged)
{
    TQuery* q = abre(7951);
    editor()->GravaCustoPendente = [] {};
    testdb::exec(outro, "UPDATE zorva_fin.titulo_pagar SET id_contrato_cambio = 4242 WHERE sequencial_titulo_pagar = 7951");
    q->Edit();
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
    EXPECT_THROW(editor()->Gravar(q), EDatabaseError);
    EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(10));

    editor()->RecarregaTitulo();
    EXPECT_EQ(campo(q, "ID_CONTRATO_CAMBIO")->AsInteger(), 4242);
    q->Edit();
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
    EXPECT_NO_THROW(editor()->Gravar(q));
    EXPECT_EQ(scalar("SELECT id_contrato_cambio || ' ' || despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"),
              QStringLiteral("4242 10.00"));
    q->Cancel();
}

// A delete from a list read before the other clerk's save claims the row as
// a save does: it is refused and takes nothing away. The refusal reads the
// list's row again, as a refused save does, so the list shows the stored
// title and the next delete from it goes.
TEST_F(DuasSessoesTest, ADeleteFromAListReadBeforeAColleaguesSaveIsRefused)
{
    TQuery* q = abre(7951);
    testdb::exec(outro, "UPDATE zorva_fin.titulo_pagar SET valor_juros = 25, despesas = 11 WHERE sequencial_titulo_pagar = 7951");
    dialogs.messageAnswers.push_back(mrYes);
    try {
        f->B_ExcluiClick(nullptr);
        ADD_FAILURE() << "the delete took the other clerk's save with it";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
    }
    EXPECT_EQ(scalar("SELECT valor_juros FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"), QStringLiteral("25.00"));
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(7951)));
    EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(11));

    dialogs.messageAnswers.push_back(mrYes);
    EXPECT_NO_THROW(f->B_ExcluiClick(nullptr));
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"), QStringLiteral("0"));
}

// The other clerk deletes a title whose species needs a split while it is open
// here with typing: leaving, or starting the next title, says so once, and
// the list no longer shows it.
TEST_F(DuasSessoesTest, ATitleDeletedUnderTheOpenEditorIsSaidOnce)
{
    const QString aviso = QStringLiteral("Este título foi excluído por outro usuário: o que foi digitado nele não pode ser gravado.");
    struct Caso {
        const char* nome;
        bool novo;  // "Novo" instead of "Sair"
    };
    for (const Caso& c : {Caso{"Sair", false}, Caso{"Novo", true}}) {
        testdb::exec(outro, "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951");
        testdb::exec(outro, InsereTitulo(7951));
        testdb::exec(outro, "UPDATE zorva_fin.titulo_pagar SET sequencial_especie_titulo = 2 WHERE sequencial_titulo_pagar = 7951");
        exec("UPDATE zorva_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 1 WHERE codigo_especie = 'TIT'");
        TQuery* q = abre(7951);
        mensagens();
        bool mostrou = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
            mostrou = true;
            campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(7));
            testdb::exec(outro, "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951");
            if (c.novo) {
                e->B_NovoClick(e->B_Novo);
                EXPECT_EQ(mensagens(), QStringList{aviso}) << c.nome;
                EXPECT_EQ(q->State(), TDataSetState::Insert) << c.nome;
                // The new title is left without saving.
                dialogs.messageAnswers.push_back(mrNo);
            }
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
        EXPECT_TRUE(mostrou) << c.nome;
        if (!c.novo)
            EXPECT_EQ(mensagens(), QStringList{aviso}) << c.nome;
        else
            EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}) << c.nome;
        EXPECT_FALSE(editor()->Visible()) << c.nome;
        EXPECT_FALSE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(7951))) << c.nome;
        EXPECT_FALSE(q->UpdatesPending()) << c.nome;
    }
}

// A clerk whose save was refused leaves the editor: the list reads the title
// again, so the next opening saves the same typing over the other clerk's change.
TEST_F(DuasSessoesTest, TheListReadsARefusedTitleAgainWhenItsEditorCloses)
{
    TQuery* q = abre(7951);
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        testdb::exec(outro, "UPDATE zorva_fin.titulo_pagar SET valor_juros = 25 WHERE sequencial_titulo_pagar = 7951");
        campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
        EXPECT_THROW(e->B_GravaClick(e->B_Grava), EDatabaseError);
        EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromInteger(10));
        dialogs.messageAnswers.push_back(mrNo);
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_EQ(campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger(), 7951);
    EXPECT_EQ(campo(q, "VALOR_JUROS")->AsCurrency(), Currency::fromInteger(25));
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(10));
        EXPECT_NO_THROW(e->B_GravaClick(e->B_Grava));
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_EQ(scalar("SELECT valor_juros || ' ' || despesas FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7951"),
              QStringLiteral("25.00 10.00"));
}

// Typing in either observation memo followed straight by leaving asks about
// the changes, and "Sim" stores what was typed.
TEST_F(DetalheTest, TypingInAnObservationMemoAsksOnLeaving)
{
    struct Caso {
        TDBMemo* TF_Titulo_Pagar_Detalhe::*memo;
        const char* coluna;
    };
    int chave = 7931;
    for (const Caso& c : {Caso{&TF_Titulo_Pagar_Detalhe::edmObservacao, "observacao"},
                          Caso{&TF_Titulo_Pagar_Detalhe::edmObservacaoPagEletronico, "observacao_pagfor"}}) {
        exec(InsereTitulo(++chave));
        abre(chave);
        mensagens();
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
            TDBMemo* memo = e->*c.memo;
            for (QWidget* p = memo->parentWidget(); p; p = p->parentWidget())
                if (auto* aba = dynamic_cast<TTabSheet*>(p); aba && aba->PageControl())
                    aba->PageControl()->SetActivePage(aba);
            e->FocusControl(memo);
            QTest::keyClicks(memo, QStringLiteral("Pago em 3 vezes"));
            dialogs.messageAnswers.push_back(mrYes);
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}) << c.coluna;
        EXPECT_EQ(scalar("SELECT " + std::string(c.coluna) + " FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = " +
                         std::to_string(chave)),
                  QStringLiteral("Pago em 3 vezes"))
            << c.coluna;
    }
}

// Looking at a paid title's payments changes nothing: leaving asks nothing,
// also when the way there leaves an amount field untouched.
TEST_F(DetalheTest, ViewingAPaidTitlesHistoryChangesNothing)
{
    exec(InsereTitulo(7941, "data_baixa, valor_pago", "'2026-06-10', 100"));
    TQuery* q = abre(7941);
    mensagens();
    bool mostrou = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        mostrou = true;
        EXPECT_TRUE(campo(q, "VALOR_ABERTO")->AsCurrency().isZero());
        e->FocusControl(e->DBEdit8);
        e->PageControl1->SetActivePage(e->TabSheet3);
        e->FocusControl(e->DBGrid1);
        EXPECT_TRUE(campo(q, "COTACAO_HOJE")->AsCurrency().isZero());
        EXPECT_FALSE(RegistroAlterado(q));
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(mensagens(), QStringList());
}

// The next title after a locked one starts white in its memos and with no
// apportionment table chosen.
TEST_F(DetalheTest, AfterALockedTitleTheNextStartsClean)
{
    exec(InsereTitulo(7951));
    exec(InsereTitulo(7952));
    exec("INSERT INTO zorva_fin.titulo_pagar_aprovacao VALUES (7951, 'A', 'X', now())");
    abre(7951);
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        EXPECT_FALSE(e->AtivaOuDesativa);
        e->Edit2->SetText(QStringLiteral("5"));
        e->Label44->SetCaption(QStringLiteral("Rateio administrativo"));
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    abre(7952);
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        EXPECT_TRUE(e->AtivaOuDesativa);
        for (TDBMemo* m : {e->edmObservacao, e->edmObservacaoPagEletronico}) {
            EXPECT_FALSE(m->ReadOnly()) << m->objectName().toStdString();
            EXPECT_EQ(m->palette().color(QPalette::Base), clWindow) << m->objectName().toStdString();
        }
        EXPECT_EQ(e->Edit2->Text(), QString());
        EXPECT_EQ(e->Label44->Caption(), QString());
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_EQ(dialogs.modalScripts.size(), 0u);
}

// A save of other columns keeps the time of day the host stored in the
// dates; a date moved to another day is stored cut to the day.
TEST_F(DetalheTest, ASaveOfOtherColumnsKeepsTheStoredTimeOfTheDates)
{
    exec(InsereTitulo(7961, "data_vencimento, data_vencimento_original", "'2026-06-20 14:30', '2026-06-20 14:30'"));
    TQuery* q = abre(7961);
    editor()->GravaCustoPendente = [] {};
    q->Edit();
    campo(q, "DESPESAS")->SetAsCurrency(Currency::fromInteger(3));
    editor()->Gravar(q);
    EXPECT_EQ(scalar("SELECT data_vencimento || ' ' || data_vencimento_original FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7961"),
              QStringLiteral("2026-06-20 14:30:00 2026-06-20 14:30:00"));
    campo(q, "DATA_VENCIMENTO")->SetValue(QDate(2026, 6, 22));
    editor()->Gravar(q);
    EXPECT_EQ(scalar("SELECT data_vencimento || ' ' || data_vencimento_original FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 7961"),
              QStringLiteral("2026-06-22 00:00:00 2026-06-20 14:30:00"));
    q->Cancel();
}

// Instalments made from a title found by a search: the editor lands on the new
// title whatever the search box says, and closing starts the list over.
TEST_F(DetalheTest, InstalmentsFromASearchedTitleReopenOnTheNewTitle)
{
    exec(InsereTitulo(7711));
    exec(InsereTitulo(7712));
    f = lista();
    f->Show();
    f->ComboBox1->SetItemIndex(0);
    f->ComboBox1Change(f->ComboBox1);
    f->Word_Search->setText(QStringLiteral("T-7711"));
    f->B_PesquisaClick(nullptr);
    TQuery* q = f->Q_TituloPagar;
    ASSERT_EQ(q->RecordCount(), 1);
    bool mostrou = false;
    dialogs.modalScripts.push_back([&](QWidget*) {
        mostrou = true;
        editor()->ReabreNaParcela(7712);
        EXPECT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger(), 7712);
        EXPECT_EQ(campo(q, "NUMERO_TITULO")->AsString(), QStringLiteral("T-7712"));
        EXPECT_EQ(q->State(), TDataSetState::Edit);
        EXPECT_EQ(editor()->DBEdit1->Text(), QStringLiteral("T-7712"));
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(f->Word_Search->text(), QString());
    EXPECT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(7711)));
    EXPECT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(7712)));
}

// The observation memos hold their limits for typing, in the editor on screen.
TEST_F(DetalheTest, ObservationMemosHoldTheirLimits)
{
    exec(InsereTitulo(7921));
    abre(7921);
    bool mostrou = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        mostrou = true;
        for (auto [memo, limite] : {std::pair<TDBMemo*, int>{e->edmObservacao, 1024}, {e->edmObservacaoPagEletronico, 40}}) {
            for (QWidget* p = memo->parentWidget(); p; p = p->parentWidget())
                if (auto* aba = dynamic_cast<TTabSheet*>(p); aba && aba->PageControl())
                    aba->PageControl()->SetActivePage(aba);
            memo->setFocus();
            QTest::keyClicks(memo, QString(limite + 30, u'x'));
            EXPECT_EQ(memo->Text().size(), limite) << memo->objectName().toStdString();
        }
        dialogs.messageAnswers.push_back(mrNo);
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_TRUE(mostrou);
}

// Every amount of the title's page reads as everywhere else from the list's
// first opening on: the locked value, the untouched zeros and the updated
// value alike, a million with its separators; the edit with the focus holds
// the amount plain for typing, and what is typed there is kept.
TEST_F(DetalheTest, AmountsShowFormattedFromTheListsFirstOpening)
{
    struct Caso {
        int chave;
        const char* vencimento;
        const char* sql;
        const char* valor;
        const char* despesas;
    };
    // Each title due before the one of the case before it: the first row of a new list.
    for (const Caso& c : {Caso{7301, "2026-06-17", "1500.5, 0", "1.500,50", "0,00"},
                          Caso{7302, "2026-06-16", "1234567.8, 2500", "1.234.567,80", "2.500,00"}}) {
        exec(InsereTitulo(c.chave, "data_vencimento, data_vencimento_original, valor, despesas",
                          std::string("'") + c.vencimento + "', '" + c.vencimento + "', " + c.sql));
        TF_Titulo_Pagar* l = lista();
        l->Show();
        TQuery* q = l->Q_TituloPagar;
        ASSERT_EQ(campo(q, "SEQUENCIAL_TITULO_PAGAR")->AsInteger(), c.chave);
        bool mostrou = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
            mostrou = true;
            EXPECT_FALSE(e->DBEdit7->isEnabled());
            EXPECT_EQ(e->DBEdit7->Text(), QString::fromUtf8(c.valor)) << c.chave;
            EXPECT_EQ(e->DBEdit14->Text(), QString::fromUtf8(c.despesas)) << c.chave;
            for (TDBEdit* z : {e->DBEdit8, e->DBEdit9, e->DBEdit12, e->KelvorDBCalcEdit4, e->DBEdit16, e->dbEdtTaxaBoleto})
                EXPECT_EQ(z->Text(), QStringLiteral("0,00")) << c.chave << " " << z->objectName().toStdString();
            EXPECT_EQ(e->DBText7->text(), QString::fromUtf8(c.valor)) << c.chave;
            EXPECT_EQ(e->DBText26->text(), QStringLiteral("0,00")) << c.chave;
            ExpectNotBlank(e, QStringLiteral("titulo_detalhe_valores_%1").arg(c.chave));
            // Typed plain in the edit that has the focus, shown formatted once left.
            e->FocusControl(e->DBEdit14);
            EXPECT_EQ(e->DBEdit14->Text(), QString::fromUtf8(c.despesas).remove(u'.'));
            e->DBEdit14->selectAll();
            QTest::keyClicks(e->DBEdit14, QStringLiteral("1234,5"));
            e->FocusControl(e->DBEdit8);
            EXPECT_EQ(campo(q, "DESPESAS")->AsCurrency(), Currency::fromString("1234.5"));
            EXPECT_EQ(e->DBEdit14->Text(), QStringLiteral("1.234,50"));
            EXPECT_EQ(e->DBEdit8->Text(), QStringLiteral("0,00"));
            dialogs.messageAnswers.push_back(mrNo);
            return int(mrCancel);
        });
        l->B_AlteraClick(nullptr);
        EXPECT_TRUE(mostrou);
        l->Close();
    }
}
