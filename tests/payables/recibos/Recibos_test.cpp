// The payment receipts from the title list: the flow's refusals, the layout
// the configuration names, one receipt per payee and settled/open group with
// its own total, the wording of C, the lists of C and D, F's closing, the
// words against the figures, reversals, layout A's sums and the date a B
// receipt takes after a C print. Read back from the PDF's text.
#include "payables/TitulosFixture.h"

#include "Screenshot.h"
#include "framework/U_Preview.h"
#include "payables/recibos/U_Titulo_Pagar_DataPagamento.h"
#include "platform/ui/WaitPanel.h"

#include <zorva/errors.h>

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

// The payable titles' own fixture, shared with the editor's tests.
#include "payables/TitulosFixture.cpp"

namespace {

// What a receipt run gave: the messages and the PDF's text (empty when nothing printed).
struct Resultado {
    QStringList mensagens;
    QString texto;
    int paginas = 0;
};

}  // namespace

class RecibosTest : public TitulosTest {
protected:
    static void SetUpTestSuite()
    {
        TitulosTest::SetUpTestSuite();
        PGconn* c = testdb::connect();
        if (testdb::scalar(c, "SELECT count(*) FROM zorva_fin.tipo_baixa") == "0")
            testdb::exec(c, arquivo("db/sample/250_recibos.sql"));
        PQfinish(c);
    }
    void SetUp() override
    {
        TitulosTest::SetUp();
        hoje = QDate::fromString(scalar("SELECT CURRENT_DATE"), Qt::ISODate);
    }
    void TearDown() override
    {
        if (f)
            f->Close();
        TitulosTest::TearDown();
    }
    // Titles added by a case go in before the list opens.
    TF_Titulo_Pagar* abreLista()
    {
        f = lista();
        f->Show();
        f->Combo_Empresa->SetKeyValue(Variant(0));
        f->CheckBox1->SetChecked(true);
        f->CheckBox2->SetChecked(true);
        f->CheckBox3->SetChecked(true);
        f->B_PesquisaClick(nullptr);
        return f;
    }
    // Selects the titles by number, leaves the list on `atual` (the first
    // one when empty), prints with the layout setting; `data` replaces the
    // date the dialog proposes for C and D.
    Resultado imprime(const QStringList& numeros, const QString& layout, const QString& atual = {}, const QDate& data = {})
    {
        if (!f)
            abreLista();
        exec("UPDATE zorva.config_zorva SET imprime_recibo_pagar = " + (layout.isEmpty() ? std::string("NULL") : "'" + layout.toStdString() + "'"));
        TQuery* q = f->Q_TituloPagar;
        f->DBGrid1->ClearSelectedRows();
        for (const QString& n : numeros) {
            EXPECT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), Variant(n))) << n.toStdString();
            f->DBGrid1->SetCurrentRowSelected(true);
        }
        const QString corrente = atual.isEmpty() ? numeros.value(0) : atual;
        if (!corrente.isEmpty())
            q->Locate(QStringLiteral("NUMERO_TITULO"), Variant(corrente));
        TF_Titulo_Pagar_DataPagamento* d = f->F_Titulo_Pagar_DataPagamento;
        const QString pdf = pasta.filePath(QStringLiteral("recibo%1.pdf").arg(++impressoes));
        dialogs.modalScripts.clear();
        if (layout == u"LAYOUT_C" || layout == u"LAYOUT_D")
            dialogs.modalScripts.push_back([d, data](QWidget*) {
                if (data.isValid())
                    d->data_pagamento->SetDate(data);
                d->B_OKClick(nullptr);
                return d->ModalResult();
            });
        bool impresso = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            if (auto* p = dynamic_cast<TF_Preview*>(w); p && p->ppViewer1) {
                ultimo->ExportToPdf(pdf);
                impresso = true;
            }
            return int(mrCancel);
        });
        const QString nome = layout.mid(7);
        ultimo = d->Relatorio(nome.size() == 1 ? nome[0] : QChar(u'A'));
        f->B_ReciboClick(nullptr);
        Resultado r;
        r.mensagens = mensagens();
        if (impresso) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            EXPECT_TRUE(p.waitForFinished(60000));
            // Ligatures of the PDF's font read back as their letters.
            r.texto = QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
            r.paginas = ultimo->Document().PageCount();
            const QByteArray fotos = qgetenv("ZORVA_SHOTS_DIR");
            if (!fotos.isEmpty())
                QFile::copy(pdf, QString::fromLocal8Bit(fotos) + QStringLiteral("/recibo_%1_%2.pdf").arg(nome, QString::number(impressoes)));
        }
        return r;
    }
    // A title of the given number and supplier (the others of InsereTitulo).
    void insere(int chave, const std::string& numero, int fornecedor, const std::string& colunas = {}, const std::string& valores = {})
    {
        exec(InsereTitulo(chave, colunas, valores));
        exec("UPDATE zorva_fin.titulo_pagar SET numero_titulo = '" + numero + "', codigo_fornecedor = " + std::to_string(fornecedor) +
             " WHERE sequencial_titulo_pagar = " + std::to_string(chave));
    }
    void insereSemPagamento() { insere(2602, "SEM-PAG", 501); }

    TF_Titulo_Pagar* f = nullptr;
    TQuickRep* ultimo = nullptr;
    QDate hoje;
    QTemporaryDir pasta;
    int impressoes = 0;
};

TEST_F(RecibosTest, FlowRefusesWithItsMessages)
{
    insereSemPagamento();
    abreLista();
    struct Caso {
        const char* nome;
        QStringList titulos;
        const char* layout;
        const char* atual;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"nothing selected", {}, "LAYOUT_B", "REC-101", "ATENÇÃO: É necessário selecionar o(s) Título(s) !"},
        {"current row outside the selection", {"REC-101"}, "LAYOUT_B", "REC-201", "ATENÇÃO: É necessário selecionar o(s) Título(s) !"},
        {"C without a payment", {"SEM-PAG"}, "LAYOUT_C", "", "Não existe Pagamento nesta data!"},
        {"E for one supplier without payments", {"SEM-PAG"}, "LAYOUT_E", "", "Não existe pagamento para o título SEM-PAG!"},
        // The second payee has no payment: its own first title is named.
        {"second payee without payments", {"REC-201", "SEM-PAG"}, "LAYOUT_B", "REC-201",
         "Não existe pagamento para o título SEM-PAG!"},
    };
    for (const Caso& c : casos) {
        const Resultado r = imprime(c.titulos, QString::fromLatin1(c.layout), QString::fromLatin1(c.atual));
        EXPECT_EQ(r.mensagens, QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
        EXPECT_TRUE(r.texto.isEmpty()) << c.nome;
    }
}

TEST_F(RecibosTest, DateDialogAsksForAValidDate)
{
    TF_Titulo_Pagar_DataPagamento* d = abreLista()->F_Titulo_Pagar_DataPagamento;
    d->data_pagamento->SetDate(QDate(2026, 6, 12));
    ExpectNotBlank(d, QStringLiteral("recibo_data_pagamento"));
    d->data_pagamento->clear();
    d->B_OKClick(nullptr);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Informe uma data válida !")});
    EXPECT_NE(d->ModalResult(), int(mrOk));
    // A date outside 1970 .. today + 3650 days reaches the queries as none.
    d->data_pagamento->SetDate(Hoje().addDays(3651));
    EXPECT_FALSE(d->DataDosRecibos().isValid());
    d->data_pagamento->SetDate(Hoje().addDays(3650));
    EXPECT_EQ(d->DataDosRecibos(), Hoje().addDays(3650));
    d->Close();
}

TEST_F(RecibosTest, LayoutFollowsTheConfiguration)
{
    struct Caso {
        const char* layout;
        const char* tem;
        const char* naoTem;
    };
    const Caso casos[] = {
        {"LAYOUT_B", "ter recebido da firma", "Vencimento(s):"},
        {"LAYOUT_E", "Vencimento(s):", "RECIBO"},
        {"LAYOUT_C", "Observações:", "Vencimento(s):"},
        {"LAYOUT_D", "Através das formas de pagamento:", "2ª Via"},
        {"LAYOUT_F", "ter recebido da empresa", "Observações:"},
        {"", "RECIBO", "1ª Via"},
        {"LAYOUT_X", "RECIBO", "1ª Via"},
    };
    for (const Caso& c : casos) {
        const Resultado r = imprime({QStringLiteral("REC-201")}, QString::fromLatin1(c.layout));
        EXPECT_TRUE(r.mensagens.isEmpty()) << c.layout << r.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(r.texto.contains(QString::fromUtf8(c.tem))) << c.layout << "\n" << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains(QString::fromUtf8(c.naoTem))) << c.layout;
    }
}

TEST_F(RecibosTest, EachPayeeAndGroupGetsItsOwnReceiptAndTotal)
{
    const Resultado doisFornecedores = imprime({"REC-101", "REC-102", "REC-201"}, QStringLiteral("LAYOUT_B"));
    EXPECT_EQ(doisFornecedores.paginas, 2);
    EXPECT_TRUE(doisFornecedores.texto.contains(u"500,00")) << doisFornecedores.texto.toStdString();
    EXPECT_TRUE(doisFornecedores.texto.contains(u"450,00"));
    EXPECT_TRUE(doisFornecedores.texto.contains(u"(quinhentos reais)"));

    // One supplier, settled and open titles: two receipts, never the sum of both.
    const Resultado b = imprime({"REC-101", "REC-102", "REC-103"}, QStringLiteral("LAYOUT_B"));
    EXPECT_EQ(b.paginas, 2);
    EXPECT_TRUE(b.texto.contains(u"500,00") && b.texto.contains(u"150,00")) << b.texto.toStdString();
    EXPECT_FALSE(b.texto.contains(u"650,00"));
    const Resultado c = imprime({"REC-101", "REC-102", "REC-103"}, QStringLiteral("LAYOUT_C"), {}, hoje.addDays(-3));
    EXPECT_TRUE(c.texto.contains(u"380,00") && c.texto.contains(u"150,00")) << c.texto.toStdString();
    EXPECT_FALSE(c.texto.contains(u"530,00"));
}

TEST_F(RecibosTest, LayoutCStatesPartialFinalOrTotalPayment)
{
    struct Caso {
        const char* titulo;
        int dias;  // the payment date, days before today
        const char* texto;
    };
    const Caso casos[] = {
        {"REC-101", 3, "referente ao pagamento total do(s):"},
        {"REC-102", 3, "referente ao pagamento final do(s):"},
        {"REC-102", 10, "referente ao pagamento parcial do(s):"},
        {"REC-103", 3, "referente ao pagamento parcial do(s):"},
    };
    for (const Caso& c : casos) {
        const Resultado r = imprime({QString::fromLatin1(c.titulo)}, QStringLiteral("LAYOUT_C"), {}, hoje.addDays(-c.dias));
        EXPECT_TRUE(r.texto.contains(QString::fromUtf8(c.texto))) << c.titulo << " " << c.dias << "\n" << r.texto.toStdString();
    }
}

// A receipt gives full quittance only when what it covers settled the titles:
// every layout words a payment that leaves something owed without it.
TEST_F(RecibosTest, NoLayoutQuitsWhatIsStillOwed)
{
    struct Caso {
        const char* layout;
        const char* titulo;
        int dias;  // C and D: the payment date, days before today
        bool quita;
    };
    const Caso casos[] = {
        {"LAYOUT_B", "REC-101", 0, true},  {"LAYOUT_B", "REC-103", 0, false},
        {"LAYOUT_E", "REC-101", 0, true},  {"LAYOUT_E", "REC-103", 0, false},
        {"LAYOUT_F", "REC-101", 0, true},  {"LAYOUT_F", "REC-103", 0, false},
        {"LAYOUT_C", "REC-101", 3, true},  {"LAYOUT_C", "REC-102", 3, true},
        {"LAYOUT_C", "REC-102", 10, false}, {"LAYOUT_C", "REC-103", 3, false},
        {"LAYOUT_D", "REC-101", 3, true},  {"LAYOUT_D", "REC-102", 10, false},
        {"LAYOUT_D", "REC-103", 3, false},
    };
    for (const Caso& c : casos) {
        const Resultado r = imprime({QString::fromLatin1(c.titulo)}, QString::fromLatin1(c.layout), {},
                                    c.dias ? hoje.addDays(-c.dias) : QDate());
        const QString rotulo = QStringLiteral("%1 %2 %3").arg(QLatin1String(c.layout), QLatin1String(c.titulo)).arg(c.dias);
        ASSERT_GT(r.paginas, 0) << rotulo.toStdString() << ": " << r.mensagens.join(u'\n').toStdString();
        EXPECT_EQ(r.texto.contains(u"irrevogável quitação"), c.quita) << rotulo.toStdString() << "\n" << r.texto.toStdString();
        EXPECT_EQ(r.texto.contains(u"firmo o presente recibo."), !c.quita) << rotulo.toStdString();
    }
}

TEST_F(RecibosTest, LayoutCListsFourPaymentsAndLayoutDAll)
{
    insere(2610, "SEIS", 2502, "valor", "600");
    for (int i = 1; i <= 6; ++i)
        exec("INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento,"
             " documento, data, valor) VALUES (" + std::to_string(26000 + i) + ", 1, 'TED', 'DOC-" + std::to_string(i) +
             "', CURRENT_DATE - 1, 100);"
             "INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,"
             " valor_bruto, valor_liquido, codigo_tipo_baixa, observacao) VALUES (" + std::to_string(26000 + i) + ", 2610, " +
             std::to_string(26000 + i) + ", CURRENT_DATE - 1, 100, 100, 1, 'nota " + std::to_string(i) + "')");
    const Resultado c = imprime({"SEIS"}, QStringLiteral("LAYOUT_C"));
    const Resultado d = imprime({"SEIS"}, QStringLiteral("LAYOUT_D"));
    for (int i = 1; i <= 6; ++i) {
        const QString doc = QStringLiteral("Nº DOC-%1 do Banco").arg(i);
        // Each copy of C lists the first four.
        EXPECT_EQ(c.texto.count(doc), i <= 4 ? 2 : 0) << i << "\n" << c.texto.toStdString();
        EXPECT_EQ(d.texto.count(doc), 1) << i;
    }
    EXPECT_TRUE(c.texto.contains(u"no valor de R$100,00"));
    EXPECT_TRUE(c.texto.contains(u"600,00") && c.texto.contains(u"(seiscentos reais)"));
    EXPECT_TRUE(c.texto.contains(u"nota 4") && !c.texto.contains(u"nota 5"));
}

TEST_F(RecibosTest, WordsSpellThePrintedFigureAndReversalsNetToNothing)
{
    // An open title of 500,00 with 150,00 paid; F closes without the discharge.
    const Resultado f = imprime({"REC-103"}, QStringLiteral("LAYOUT_F"));
    EXPECT_TRUE(f.texto.contains(u"150,00") && f.texto.contains(u"(cento e cinquenta reais)")) << f.texto.toStdString();
    EXPECT_FALSE(f.texto.contains(u"quinhentos"));
    EXPECT_TRUE(f.texto.contains(u"Por ser verdade, firmo o presente recibo."));
    EXPECT_FALSE(f.texto.contains(u"irrevogável"));
    EXPECT_TRUE(f.texto.contains(u"(TED) 250002"));
    // 100,00 paid and reversed, 60,00 kept.
    const Resultado e = imprime({"EST-1"}, QStringLiteral("LAYOUT_E"));
    EXPECT_TRUE(e.texto.contains(u"60,00") && e.texto.contains(u"(sessenta reais)")) << e.texto.toStdString();
    EXPECT_FALSE(e.texto.contains(u"160,00"));
}

TEST_F(RecibosTest, LayoutAReconcilesValueChargesDiscountsAndNet)
{
    // Due ten days before the fixed Monday: fine 20, late interest 10 x 1,2555,
    // interest 5, boleto fee 3,50 (41,055); rebate 10 and a dated discount of
    // 1,5 % (14,99995): each rounded to cents, and the net their sum.
    insere(2620, "A-RECONCILIA", 2501,
           "valor, multa, mora_diaria, valor_juros, taxa_boleto, abatimento, desconto, data_desconto, tipo_desconto,"
           " data_vencimento_original, data_vencimento",
           "333.33, 20, 1.2555, 5, 3.5, 10, 1.5, '2026-06-20', 'P', '2026-06-05', '2026-06-05'");
    const Resultado a = imprime({"A-RECONCILIA"}, QString());
    for (const char* valor : {"333,33", "41,06", "15,00", "359,39", "Recebemos de COM", "05 de JUNHO"})
        EXPECT_TRUE(a.texto.contains(QString::fromUtf8(valor), Qt::CaseInsensitive)) << valor << "\n" << a.texto.toStdString();
    EXPECT_TRUE(a.texto.contains(u"(trezentos e trinta e três reais e trinta e três centavos)"));
}

TEST_F(RecibosTest, ReceiptAfterALayoutCPrintIsDatedToday)
{
    imprime({"REC-102"}, QStringLiteral("LAYOUT_C"));
    const Resultado b = imprime({"REC-102"}, QStringLiteral("LAYOUT_B"));
    EXPECT_TRUE(b.texto.contains(DataPorExtensoRecibo(hoje))) << b.texto.toStdString();
    EXPECT_FALSE(b.texto.contains(DataPorExtensoRecibo(hoje.addDays(-3))));
}

TEST(FormatoRecibo, ValueAndDateTextsAreBuiltWhateverTheLocale)
{
    struct Caso {
        Currency valor;
        const char* texto;
    };
    for (const Caso& c : {Caso{Currency::fromRaw(12345678900), "1.234.567,89"}, Caso{Currency::fromRaw(49999), "5,00"},
                          Caso{Currency::fromRaw(-15), "0,00"}, Caso{Currency::fromRaw(-12345), "-1,23"}, Caso{Currency(), "0,00"}})
        EXPECT_EQ(FormataValorRecibo(c.valor), QString::fromLatin1(c.texto)) << c.texto;
    EXPECT_EQ(DataPorExtensoRecibo(QDate(2026, 3, 5)), QStringLiteral("05 de MARÇO de 2026"));
    EXPECT_EQ(DataPorExtensoRecibo(QDate(2026, 5, 1), true), QStringLiteral("01 de MAIO      de 2026"));
}

// A receipt over more than a few hundred titles says how many titles and
// payees it would cover and asks first; while its statements run, its
// Cancelar has the server cancel the one on its way and gives the window back,
// the session still usable.
TEST_F(RecibosTest, AReceiptOverManyTitlesAsksFirstAndItsStatementCanBeCancelled)
{
    insere(3000, "MUITOS-0", 501);
    exec("INSERT INTO zorva_fin.titulo_pagar SELECT (json_populate_record(t, json_build_object("
         "'sequencial_titulo_pagar', 3000 + g, 'numero_titulo', 'MUITOS-' || g))).*"
         " FROM zorva_fin.titulo_pagar t, generate_series(1, 349) g WHERE t.sequencial_titulo_pagar = 3000");
    abreLista();
    exec("UPDATE zorva.config_zorva SET imprime_recibo_pagar = 'LAYOUT_B'");
    TQuery* q = f->Q_TituloPagar;
    f->DBGrid1->ClearSelectedRows();
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString().startsWith(u"MUITOS-"))
            f->DBGrid1->SetCurrentRowSelected(true);
    ASSERT_TRUE(q->Locate(QStringLiteral("NUMERO_TITULO"), Variant(QStringLiteral("MUITOS-0"))));
    mensagens();
    const QString pergunta = QStringLiteral("Foram selecionados 350 títulos de 1 favorecido. Compor os recibos de tantos "
                                            "títulos pode demorar. Deseja continuar?");

    // Não: nothing is read.
    dialogs.messageAnswers = {mrNo};
    dialogs.modalScripts.clear();
    f->B_ReciboClick(nullptr);
    EXPECT_EQ(mensagens(), QStringList{pergunta});
    EXPECT_TRUE(dialogs.modalScripts.empty());

    // Sim, then Cancelar while a statement waits at the server (another
    // session holds the receipts' selection table).
    PGconn* outra = testdb::connect();
    testdb::exec(outra, "BEGIN; LOCK TABLE zorva.clausula_in_dados IN ACCESS EXCLUSIVE MODE");
    PGconn* observa = testdb::connect();
    const std::string esperando = "SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = " + std::to_string(PQbackendPID(conn));
    dialogs.messageAnswers = {mrYes};
    bool preview = false;
    dialogs.modalScripts.push_back([&](QWidget*) {
        preview = true;
        return int(mrCancel);
    });
    QString texto;
    bool soCancelar = false;
    TWaitInEventLoop::OnWaiting() = [&] {
        TWaitPanel* p = TWaitPanel::Current();
        if (!p || !p->CancelButton() || !p->CancelButton()->isEnabled())
            return;
        while (testdb::scalar(observa, esperando.c_str()) == u"0") {
        }
        texto = p->Label()->text();
        soCancelar = !f->DBGrid1->isEnabled() && !f->Panel1->isEnabled() && p->CancelButton()->isVisible();
        p->CancelButton()->Click();
    };
    EXPECT_THROW(f->B_ReciboClick(nullptr), EAbort);
    TWaitInEventLoop::OnWaiting() = nullptr;
    testdb::exec(outra, "ROLLBACK");
    PQfinish(outra);
    PQfinish(observa);
    EXPECT_EQ(mensagens(), QStringList{pergunta});
    EXPECT_EQ(texto, QStringLiteral("Lendo os recibos de 350 títulos…"));
    EXPECT_TRUE(soCancelar) << "the window took more than the Cancelar while the statement ran";
    EXPECT_FALSE(preview);
    EXPECT_EQ(TWaitPanel::Current(), nullptr);
    EXPECT_TRUE(f->DBGrid1->isEnabled());
    EXPECT_TRUE(f->Panel1->isEnabled());
    // The session goes on: the same receipt, asked again, reads its rows (and
    // finds that its titles have no payment).
    dialogs.messageAnswers = {mrYes};
    f->B_ReciboClick(nullptr);
    EXPECT_EQ(mensagens(), (QStringList{pergunta, QStringLiteral("Não existe pagamento para o título MUITOS-0!")}));
    EXPECT_FALSE(preview);
}
