// The host's return screen: the grid's columns and the data-set behaviours
// the readers rely on; and the exports reached the way the host reaches them.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

#include "Screenshot.h"

#include <QRegularExpression>
#include <QTest>
#include <dlfcn.h>

namespace {

TEST(TelaRetornoTeste, ColunasECaracteristicasDoGrid)
{
    TF_Processar_Retorno tela;
    TDataSet& q = *tela.Q_Retorno;
    // The order counts as well as the names, since the model checks below go by position: index 3
    // is FORNECEDOR and index 4 is BANCO. A new field also changes the count of 28.
    const QStringList esperadas = {
        "ID", "SITUACAO", "CGC", "FORNECEDOR", "BANCO", "AGENCIA", "DIGITO_AGENCIA", "CONTA_CORRENTE",
        "DIGITO_CONTA_CORRENTE", "CAMPO_TOTAL", "NUMERO_PAGAMENTO", "VALOR_DOCUMENTO", "VALOR_PAGAMENTO",
        "TIPO_DOCUMENTO", "FORMA_PAGAMENTO", "DATA_VENCIMENTO", "DATA_PAGAMENTO", "IR1", "IR2", "IR3", "IR4", "IR5",
        "NUMERO_TITULO", "TIPO", "CODIGO_BANCO", "ID_TITULO_PAGAR_MODALIDADE", "PROCESSAR", "AGENDAMENTO"};
    EXPECT_EQ(q.FieldNames(), esperadas);
    EXPECT_EQ(tela.b_processa->text(), "&Processa Retorno");
    EXPECT_FALSE(tela.b_processa->isEnabled());
    EXPECT_EQ(tela.Label8->text(), "Confirmação de Agendamento");

    // Text longer than its field is cut without an error: 30 characters become 26, 60 become 51
    // and "DX" becomes "D". An empty text is stored as null. BANCO is numeric, so "001" reads back
    // as 1, and the grid shows it without its zeros.
    q.Append();
    q.FieldByName("FORNECEDOR")->SetAsString("FORNECEDOR COM NOME DE 30 CARA");
    q.FieldByName("CAMPO_TOTAL")->SetAsString(QString(60, u'x'));
    q.FieldByName("TIPO")->SetAsString("DX");
    q.FieldByName("BANCO")->SetAsString("001");
    q.FieldByName("CONTA_CORRENTE")->SetAsString("");
    // Text that is no number throws at the assignment, not at Post. The row stays in edit, so the
    // Post below still works and the field remains null.
    EXPECT_THROW(q.FieldByName("FORMA_PAGAMENTO")->SetAsString("AB"), EConvertError);
    q.Post();
    EXPECT_EQ(q.FieldByName("FORNECEDOR")->AsString(), "FORNECEDOR COM NOME DE 30 ");
    EXPECT_EQ(q.FieldByName("CAMPO_TOTAL")->AsString().size(), 51);
    EXPECT_EQ(q.FieldByName("TIPO")->AsString(), "D");
    EXPECT_EQ(q.FieldByName("BANCO")->AsInteger(), 1);
    EXPECT_TRUE(q.FieldByName("CONTA_CORRENTE")->IsNull());
    EXPECT_TRUE(q.FieldByName("FORMA_PAGAMENTO")->IsNull());

    // The grid shows the rows.
    QAbstractItemModel* grade = tela.DBGrid1->model();
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->columnCount(), 28);
    EXPECT_EQ(grade->headerData(3, Qt::Horizontal).toString(), "Fornecedor");
    EXPECT_EQ(grade->data(grade->index(0, 4)).toString(), "1");
}

// What a clerk reads: captions, amounts as money, codes with their meaning,
// columns wide enough for their texts, the bank picker by bank names.
class TelaTeste : public RetornoTeste {};

TEST_F(TelaTeste, GradeComLegendasValoresESignificados)
{
    item("101", "9101", "5101");
    item("102", "9102", "5102");
    loteDoBanco("341");
    tela_->Show();
    // The bank is chosen by its short key, while the picker shows the caption meant for the clerk.
    ASSERT_TRUE(tela_->EscolheBanco("itau"));
    EXPECT_EQ(tela_->CB_Banco->currentText(), QString::fromUtf8("Itaú (CNAB 240)"));
    EXPECT_EQ(tela_->CB_Banco->count(), int(BancosRetorno().size()));
    // The same amount goes to columns 120 and 163, the document's and the paid one, as fifteen
    // digits with two decimals: "000000000184320" is 1.843,20. Column 231 takes the occurrence
    // codes side by side, two characters each, so "AGBD" fills Ocorrência 1 with AG and Ocorrência
    // 2 with BD.
    auto segA = [](const QString& item, const QString& valor, const QString& ocorrencias) -> QString {
        return Linha(240).em(1, "341").em(8, "3").em(14, "A").em(21, "001").em(24, "01234").em(29, "5")
            .em(30, "000000012345").em(42, "6").em(44, "JOSE DA SILVA MATERIAIS").em(74, item).em(94, "10032024")
            .em(120, valor).em(155, "15032024").em(163, valor).em(231, ocorrencias);
    };
    // The callback ignores the bank name it receives and runs the Itaú reader, so the click below
    // goes through the screen without the loaded library.
    PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno& t) { ProcessarRetornoItau(t); });
    tela_->Edit2->setText(arquivo(QStringList{Linha(240).em(1, "341").em(8, "0").em(143, "2"),
                                              segA("101", "000000000184320", "00"),
                                              segA("102", "000000001300050", "AGBD"),
                                              Linha(240).em(1, "341").em(8, "9")}));
    tela_->B_LerClick();
    // Any dialog stops the test here, with its text as the reason, since the cell checks below
    // need both rows.
    ASSERT_TRUE(dialogos_->records.empty()) << dialogos_->messages().join(" | ").toStdString();
    QAbstractItemModel* m = tela_->DBGrid1->model();
    // Finds a column by its caption, so the table below does not depend on column order. A missing
    // caption is recorded as a failure, and 0 is returned only to let the other cells be checked.
    auto coluna = [&](const QString& legenda) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == legenda)
                return c;
        ADD_FAILURE() << legenda.toStdString();
        return 0;
    };
    struct Celula {
        int linha;
        const char* legenda;
        const char* texto;
    };
    // Favorecido joins bank, agency and account: bank 001 loses its zeros, agency 01234 keeps its
    // own, account 000000012345 becomes 12345, and the check digits 5 and 6 follow a dash.
    const Celula celulas[] = {
        {0, "Situação", "OK"},
        // Accepted as a scheduling: it settles nothing, and says so.
        {1, "Situação", "OK - Agendado"},
        {0, "Valor Pago", "1.843,20"},
        {1, "Valor Documento", "13.000,50"},
        {0, "Pagamento", "15/03/2024"},
        {0, "Ocorrência 1", "00 - Crédito ou débito efetivado"},
        {1, "Ocorrência 1", "AG - Agência/conta corrente/DV inválido"},
        {1, "Ocorrência 2", "BD - Inclusão efetuada com sucesso (agendado)"},
        {0, "Tipo", "Título"},
        {0, "Favorecido", "1/01234-5/12345-6"},
    };
    for (const Celula& c : celulas)
        EXPECT_EQ(m->data(m->index(c.linha, coluna(QString::fromUtf8(c.legenda)))).toString(),
                  QString::fromUtf8(c.texto))
            << c.legenda;
    EXPECT_EQ(m->data(m->index(0, coluna("Valor Pago")), Qt::TextAlignmentRole).value<Qt::Alignment>()
                  & Qt::AlignRight,
              Qt::AlignRight);
    // Each column holds its caption and its texts.
    const QFontMetrics fm(tela_->DBGrid1->font());
    // The texts measured are those of row 1. The limit of 300 pixels lets a column be narrower
    // than a very long text, such as an occurrence with its meaning.
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString t = m->data(m->index(1, c)).toString();
        EXPECT_GE(tela_->DBGrid1->columnWidth(c), qMin(fm.horizontalAdvance(t), 300)) << t.toStdString();
    }
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(tela_->geometry()));
    ExpectNotBlank(tela_.get(), QStringLiteral("retorno_grade"));
}

// Esc closes the screen, whatever control has the focus.
TEST_F(TelaTeste, EscFechaATela)
{
    // The plus sign turns each lambda into a plain function pointer. Every lambda has a type of
    // its own, and the braced list needs one type for its elements.
    for (QWidget* (*alvo)(TF_Processar_Retorno&) :
         {+[](TF_Processar_Retorno& t) -> QWidget* { return t.Edit2; },
          +[](TF_Processar_Retorno& t) -> QWidget* { return t.DBGrid1; },
          +[](TF_Processar_Retorno& t) -> QWidget* { return t.CB_Banco; }}) {
        // Each control gets a new window, because Esc has closed the one before.
        auto* tela = CreateForm<TF_Processar_Retorno>();
        tela->Show();
        QApplication::processEvents();
        ASSERT_TRUE(tela->Visible());
        // The key is sent straight to the control, so the window closes only if the control lets
        // Esc through or the screen catches it first.
        QTest::keyClick(alvo(*tela), Qt::Key_Escape);
        EXPECT_FALSE(tela->Visible());
        tela->Free();
    }
}

// The host's listing of a reading.
class TabelaTeste : public RetornoTeste {};

TEST_F(TabelaTeste, ListaModoEBotaoELinhas)
{
    item("101", "9101", "5101");
    // The line sets the paid amount at column 163 and nothing at column 120, yet 123,40 is
    // expected twice in the listing, for the document and for the payment.
    le(ProcessarRetornoBrasil,
       {Linha(240).em(8, "0"),
        Linha(240).em(1, "001").em(8, "3").em(14, "A").em(44, "FORNECEDOR").em(74, "101").em(94, "10032024")
            .em(155, "15032024").em(163, "000000000012340").em(231, "00"),
        Linha(240).em(8, "9")});
    const QStringList saida = TabelaRetorno(*tela_).split(u'\n');
    // Stops here when the listing is short, because the checks below index up to the fourth line:
    // mode, headings, one row and the count.
    ASSERT_GE(saida.size(), 4);
    EXPECT_EQ(saida[0], "Modo: 0 (Confirmação de Pagamentos)  Processa Retorno: habilitado");
    EXPECT_TRUE(saida[1].startsWith("ID  SITUACAO  CGC")) << saida[1].toStdString();
    EXPECT_TRUE(saida[2].startsWith("1   OK")) << saida[2].toStdString();
    EXPECT_TRUE(saida[2].contains(QRegularExpression("123,40 +123,40 "))) << saida[2].toStdString();
    EXPECT_TRUE(saida[2].contains("15/03/2024")) << saida[2].toStdString();
    EXPECT_EQ(saida[3], "1 linha(s)");
}

// The library loaded as the host loads it works on a screen the host built
// with its own copy of the code; its errors are caught by type.
class ExportacoesTeste : public RetornoTeste {};

TEST_F(ExportacoesTeste, BibliotecaCarregadaLeNaTelaDoHost)
{
    // The loaded copy has a dialog service of its own: its messages go to the
    // error output, as in a command run without windows.
    qputenv("ZORVA_DIALOGOS", "console");
    // RTLD_NOW resolves the library's symbols at load, so a missing one fails here and not in a
    // later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded afterwards.
    void* biblioteca = dlopen(ZORVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    // EXPECT is used because the lambda returns a value, and the ASSERT macros work only in
    // functions that return void.
    auto exportacao = [&](const QString& banco) {
        void* s = dlsym(biblioteca, ExportRetorno(banco).constData());
        EXPECT_NE(s, nullptr) << banco.toStdString();
        return reinterpret_cast<ProcessarRetornoProc>(s);
    };
    // Each bank offered must have its export in the library, including those not run below.
    for (const QString& banco : BancosRetorno())
        exportacao(banco);

    QTemporaryDir dir;
    const QString vazio = dir.filePath("vazio.txt");
    QFile(vazio).open(QIODevice::WriteOnly);

    TF_Processar_Retorno tela;
    // 5 is neither of the modes the readers set below, 0 and 1, so finding it again after the
    // empty file shows that the refused reading left the mode alone.
    tela.ModoRetorno = 5;
    EXPECT_THROW(ProcessarArquivoRetorno(exportacao("Brasil"), vazio, tela), EAbort);
    EXPECT_EQ(tela.ModoRetorno, 5);

    // Each failure crosses the library boundary with its own type: a missing file as EInOutError,
    // an empty one as EAbort, an unknown bank and a null screen as Exception.
    EXPECT_THROW(ProcessarArquivoRetorno(exportacao("safra"), dir.filePath("nada.txt"), tela), EInOutError);
    EXPECT_THROW(ProcessarArquivoRetorno(exportacao("hsbc"), vazio, tela), EAbort);
    EXPECT_THROW(ExportRetorno("citibank"), Exception);
    EXPECT_THROW(exportacao("real")(nullptr), Exception);

    // Bound to the session, the library looks items up on its own connection
    // object and fills the host's lookup query on the host's.
    auto dbsync = reinterpret_cast<DBSyncProc>(dlsym(biblioteca, "DBSync"));
    auto libexit = reinterpret_cast<LibExitProc>(dlsym(biblioteca, "LibExit"));
    // Hands the library the fixture's connection. The calls above fail before needing an item,
    // while the readings below look items up.
    dbsync(nullptr, conn_, nullptr);

    // A detail of no open item: no row, and nothing to process.
    const QString semItens = arquivo(QStringList{Linha(240).em(8, "0").em(143, "2"),
                                                 Linha(240).em(8, "3").em(14, "A").em(74, "999").em(231, "BD")});
    ProcessarArquivoRetorno(exportacao("Brasil"), semItens, tela);
    EXPECT_EQ(tela.ModoRetorno, 0);
    EXPECT_EQ(tela.Label8->text(), "Confirmação de Pagamentos");
    EXPECT_FALSE(tela.b_processa->isEnabled());
    EXPECT_TRUE(tela.Q_Retorno->Active());

    ProcessarArquivoRetorno(exportacao("itau"), semItens, tela);
    EXPECT_EQ(tela.ModoRetorno, 1);
    EXPECT_FALSE(tela.b_processa->isEnabled());
    // Added only now, so that the two readings above found no items.
    item("101", "9101", "5101");
    item("105", "9105", "5201");
    // Gives modality 5201, that of item 105, the text the second Bradesco line carries in place of
    // an item number.
    modalidade("5201", "RASTRO1");
    loteDoBanco("237");
    // Column 120 takes the type letter and the reference together: "D101" names item 101 directly,
    // while "DRASTRO1" with modality 30 has to be found through RASTRO1, which leads to 5201 and
    // so to item 105.
    auto detalhe = [](const QString& tipoENumero, const QString& modalidadePagamento) -> QString {
        return Linha(500).em(120, tipoENumero).em(195, "00000001").em(203, "00").em(205, "0000000000001")
            .em(218, "00").em(264, modalidadePagamento).em(266, "20240315").em(279, "BW");
    };
    ProcessarArquivoRetorno(exportacao("bradesco"),
                            arquivo(QStringList{Linha(500).em(68, "0").em(106, "1"), detalhe("D101", "01"),
                                                detalhe("DRASTRO1", "30"), Linha(500).em(1, "9")}),
                            tela);
    EXPECT_EQ(tela.Q_Retorno->RecordCount(), 2);
    // The second row is the one found by its text, and it must show the item's number, 105, not
    // RASTRO1.
    tela.Q_Retorno->Last();
    EXPECT_EQ(tela.Q_Retorno->FieldByName("NUMERO_PAGAMENTO")->AsString(), "105");
    EXPECT_EQ(tela.Q_Retorno->FieldByName("SITUACAO")->AsString(), "OK");
    libexit();
    // The variable belongs to the whole process, so it is removed to keep later tests from
    // inheriting the console setting.
    qunsetenv("ZORVA_DIALOGOS");
}

}  // namespace
