// The cheque-printing form over this binary's database: the next number, the
// print that numbers only what the printer took, the add dialog, the total,
// the reports and receipts, and pictures of the windows.
#include "printing/cheque/U_Impressao_Cheque_Adiciona_Drumeta.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta_Numero.h"
#include "printing/cheque/U_Impressao_Cheque_Modifica_Drumeta.h"
#include "printing/cheque/U_Recibo_Cheque.h"
#include "printing/cheque/U_Rel_Cheque_Emitido.h"
#include "printing/cheque/U_Relatorio_Recibo.h"

#include "LpstatFalso.h"
#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/textprint/TextPreview.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Works with two sessions: conn serves the form through db, other plays the second user. SetUp
// opens no transaction, so the rows it inserts on conn can be seen and changed by other, and they
// are not rolled back between tests; SetUp empties the tables instead. A test that frees form
// itself must set it to nullptr, since TearDown frees whatever is left there.
class ChequeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("sem.conf"))));
        for (const char* v : {"ZORVA_FIN_CPI_PADRAO", "ZORVA_FIN_PAGINA_CODIGO", "ZORVA_FIN_FILA"})
            qunsetenv(v);
        // Only a refusing lp is written here, so a job sent to the queue fails with a known
        // message; cheque prints meant to succeed go to files.
        escreve(QStringLiteral("lp-recusa"), "#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
        qputenv("ZORVA_FIN_LP", QFile::encodeName(dir.filePath(QStringLiteral("lp-recusa"))));
        UsaLpstatFalso(QDir(dir.path()));
        conn = testdb::connect();
        other = testdb::connect();
        db.SetHandle(conn);
        // Rows that carry keys of others go first: payments point at titles and movements,
        // accounts at agencies, agencies at banks. The other way round, a foreign key could refuse
        // the delete.
        exec("DELETE FROM zorva_fin.pagamento_titulo; DELETE FROM zorva_fin.movimento_bancario;"
             "DELETE FROM zorva_fin.titulo_pagar; DELETE FROM zorva_fin.conta_corrente; DELETE FROM zorva_fin.agencia;"
             "DELETE FROM zorva_fin.banco; DELETE FROM zorva_fin.parametros; DELETE FROM zorva_mat.fornecedor;"
             "DELETE FROM zorva_fin.especie_titulo; DELETE FROM zorva_ger.empenho; DELETE FROM zorva.config_zorva");
        exec("INSERT INTO zorva.config_zorva (validar_cnpj_cpf, obrigatorio_banco_pagar) VALUES (0, 0)");
        // The companies may already be in the database, and ON CONFLICT keeps such rows as they
        // are; the UPDATE after it gives company 1 the name and city the receipts are checked for.
        exec("INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA'), (2, 'OUTRA')"
             " ON CONFLICT DO NOTHING");
        exec("UPDATE zorva_fis.empresa SET cidade = 'Franca', razao_social = 'Ferragens Exemplo Ltda' WHERE codigo_empresa = 1");
        exec("SELECT zorva.pkg_zorva__set_empresa(1)");
        exec("INSERT INTO zorva_fin.banco (codigo_banco, nome, quantidade_linhas, largura, quantidade_cheques,"
             " linha_valor, coluna_valor, linha_extenso1, coluna_extenso1, linha_extenso2, coluna_extenso2,"
             " linha_nominal, coluna_nominal, linha_data, coluna_data, linha_ano, coluna_ano) VALUES"
             " (1, 'BANCO DO BRASIL S.A.', 12, 80, 1, 1, 60, 3, 10, 4, 3, 6, 8, 8, 30, 8, 70)");
        exec("INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) VALUES (1, 1, '3065', 'CENTRO')");
        // Accounts 1 and 2 share the number 45120 in different companies, so the number alone does
        // not identify one. Account 3 belongs to the same company as 1 and can hold cheques that
        // must not affect the numbering of account 1.
        exec("INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,"
             " nome) VALUES (1, 1, 1, '45120', 'MOVIMENTO'), (2, 1, 2, '45120', 'DA OUTRA EMPRESA'), (3, 1, 1, '777', 'FOLHA')");
        // The bank names its account and the account, through its agency, its bank, so this link
        // can be set only once both rows exist. abre enters no more than the bank number.
        exec("UPDATE zorva_fin.banco SET sequencial_conta_corrente = 1 WHERE codigo_banco = 1");
        exec("INSERT INTO zorva_fin.parametros (codigo_empresa, imprimir_valor_extenso) VALUES (1, 0)");
        exec("INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie) VALUES (1, 'DUP'), (2, 'REC')");
        exec("INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, cidade, uf, cgc) VALUES"
             " (501, 'METALURGICA BOA VISTA', 'Sertaozinho', 'SP', '12.345.678/0001-95'),"
             " (502, 'TRANSPORTES RIO CLARO', 'Rio Claro', 'SP', '23.456.789/0001-06')");
        exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
    }

    void TearDown() override
    {
        // The form goes first, while db and its connection are still open; closing the connection
        // under it would leave it working on a dead handle.
        if (form)
            form->Free();
        db.CloseDataSets();
        // A test may leave a transaction open, for instance after a print that threw. With none
        // open, ROLLBACK would only bring a warning from the server.
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            exec("ROLLBACK");
        db.SetHandle(nullptr);
        PQfinish(conn);
        PQfinish(other);
        for (const char* v : {"ZORVA_FIN_CONFIG", "ZORVA_FIN_LP", "ZORVA_FIN_LPSTAT"})
            qunsetenv(v);
        // write and fsync are hooks shared by the whole process, and a test may have replaced them
        // with failing ones; without this, later tests would meet a full disk.
        textprint::fileCalls() = {::write, ::fsync};
    }

    void exec(const char* sql) { testdb::exec(conn, sql); }
    void exec(const QString& sql) { testdb::exec(conn, sql.toStdString()); }
    QString scalar(const QString& sql) { return testdb::scalar(conn, sql.toUtf8().constData()); }
    void escreve(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        ::chmod(QFile::encodeName(dir.filePath(nome)).constData(), 0700);
    }

    // A cheque movement of the account, not numbered unless a number is given.
    void cheque(int movimento, const char* valor, const char* nominal = "FAVORECIDO", int conta = 1, const char* documento = "-")
    {
        // The three texts go in with a single arg call, which fills their places in one pass, so a
        // percent sign in a name is not taken for a place. They stand between quotes as given: a
        // straight apostrophe would end the SQL text early, the typographic one does not.
        exec(QStringLiteral("INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,"
                            " codigo_especie_movimento, documento, nominal, data, valor, codigo_empresa) VALUES"
                            " (%1, %2, 'CHE', '%3', '%4', '2026-12-15', %5, 1)")
                 .arg(movimento)
                 .arg(conta)
                 .arg(QString::fromUtf8(documento), QString::fromUtf8(nominal), QString::fromLatin1(valor)));
    }
    // A title paid by a movement.
    void titulo(int chave, int movimento, int fornecedor, const char* numero, const char* liquido, int especie = 1)
    {
        // The title's key also serves as the payment's key, so a title has one payment here and
        // chave must be new in both tables. Gross and net take the same amount, so no difference
        // between them enters the totals.
        exec(QStringLiteral("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor,"
                            " numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem) VALUES (%1, 1, %2, '%3', '.', %4, 'D')")
                 .arg(chave)
                 .arg(fornecedor)
                 .arg(QString::fromLatin1(numero))
                 .arg(especie));
        exec(QStringLiteral("INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar,"
                            " sequencial_movimento_bancario, data, valor_bruto, valor_liquido) VALUES (%1, %1, %2, '2026-12-15', %3, %3)")
                 .arg(chave)
                 .arg(movimento)
                 .arg(QString::fromLatin1(liquido)));
    }

    // The form on the account (bank 1, agency 3065, account 45120 of company 1), shown.
    TF_Impressao_Cheque_Drumeta* abre()
    {
        form = CreateForm<TF_Impressao_Cheque_Drumeta>(nullptr);
        form->E_Banco->SetValue(1);
        // Setting the value from code does not leave the field, so the exit handler is called by
        // hand before the search. The list is gathered by the click that follows: cheques inserted
        // after it are missing until they are added.
        form->E_BancoExit(form->E_Banco);
        form->b_executaClick(form->b_executa);
        return form;
    }
    // The destination of every job: a file of the folder, in order.
    void imprimeEmArquivos()
    {
        form->RDprint1->AoConfigurar = [this](textprint::Destination& d) {
            d.kind = textprint::DestinationKind::File;
            // The number is taken before the path is appended, so the first job is trabalho1.prn.
            // A path enters trabalhos when the destination is asked, not when the file is written:
            // an entry does not prove that the job went out.
            d.file = dir.filePath(QStringLiteral("trabalho%1.prn").arg(trabalhos.size() + 1));
            trabalhos << d.file;
            return true;
        };
    }
    // The print's error, empty when it raised none.
    QString erroDaImpressao()
    {
        // Only Exception becomes text; anything else thrown goes on to the test. An empty result
        // also covers a print that ended quietly, such as one answered no, so messages or numbers
        // have to be checked as well.
        try {
            form->B_PrintClick(form->B_Print);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    QString documento(int movimento)
    {
        return scalar(QStringLiteral("SELECT documento FROM zorva_fin.movimento_bancario WHERE sequencial_movimento_bancario = %1")
                          .arg(movimento));
    }
    QStringList mensagens()
    {
        QStringList out;
        // lidas keeps its place between calls, so a call returns just the message boxes shown
        // since the last one, and a call with its result dropped clears them for the next step.
        // Records of other kinds, such as printer dialogs, are passed over.
        for (; lidas < dialogs.records.size(); ++lidas)
            if (dialogs.records[lidas].kind.startsWith(u"message"))
                out << dialogs.records[lidas].text;
        return out;
    }
    QString textoPdf(TQuickRep& rel, const QString& nome)
    {
        const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        rel.ExportToPdf(pdf);
        QProcess p;
        // pdftotext must be installed; the dash sends the text to standard output and -layout
        // keeps the columns side by side, as the report prints them.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000));
        const QByteArray fotos = qgetenv("ZORVA_SHOTS_DIR");
        if (!fotos.isEmpty()) {
            // QFile::copy does not overwrite, so the PDF of an earlier run is removed first.
            QFile::remove(QString::fromLocal8Bit(fotos) + u'/' + nome + QStringLiteral(".pdf"));
            QFile::copy(pdf, QString::fromLocal8Bit(fotos) + u'/' + nome + QStringLiteral(".pdf"));
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir;
    PGconn* conn = nullptr;
    PGconn* other = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    TF_Impressao_Cheque_Drumeta* form = nullptr;
    QStringList trabalhos;
    size_t lidas = 0;
};

struct CasoNumero {
    const char* nome;
    std::vector<const char*> numeros;
    int proximo;
};

TEST_F(ChequeTest, ProposesTheNumberAfterTheNumericMaximum)
{
    // A case gives the numbers in use and the one expected next. 99 and 100 tell numeric order
    // from text order, where 99 would be the greatest and 100 would be proposed again; 000121
    // counts as 121; CH-900 is passed over, so 7 leads to 8; an account without cheques starts at
    // 1.
    const CasoNumero casos[] = {
        {"zeros à esquerda", {"000120", "000121"}, 122},
        {"99 e 100", {"99", "100"}, 101},
        {"nenhum", {}, 1},
        {"texto não conta", {"7", "CH-900"}, 8},
    };
    for (const CasoNumero& c : casos) {
        exec("DELETE FROM zorva_fin.movimento_bancario");
        int mov = 1;
        for (const char* n : c.numeros)
            cheque(mov++, "10", "X", 1, n);
        // Another account's cheques do not count.
        cheque(mov++, "10", "X", 3, "5000");
        abre();
        EXPECT_EQ(form->E_Inicial->Value(), c.proximo) << c.nome;
        // The next case needs a form opened over its own rows. The pointer is nulled as well, so
        // that TearDown does not free the last one a second time.
        form->Free();
        form = nullptr;
    }
}

TEST_F(ChequeTest, PrintsTheRangeAndNumbersWhatThePrinterTook)
{
    for (int m = 1; m <= 5; ++m)
        cheque(m, "100.50", QStringLiteral("FAVORECIDO %1").arg(m).toUtf8().constData());
    abre();
    imprimeEmArquivos();
    ASSERT_EQ(form->TB_Work_Cheque->RecordCount(), 5);
    EXPECT_EQ(form->L_ValorTotal->Caption(), QStringLiteral("502,50"));
    // Three numbers for five cheques: 10, 11 and 12 go to movements 1, 2 and 3, while 4 and 5 stay
    // on the list with 2 x 100,50 = 201,00.
    form->E_Inicial->SetValue(10);
    form->E_Final->SetValue(12);
    // Answers are taken in the order the boxes appear: yes to the print, OK to the notice of the
    // file, then no to backs, copies and list.
    dialogs.messageAnswers = {mrYes, mrOk, mrNo, mrNo, mrNo};
    form->B_PrintClick(form->B_Print);
    // A job written to a file says where, and what was numbered.
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Deseja imprimir o(s) cheque(s) ?"),
                                        QStringLiteral("Trabalho gravado no arquivo %1; os cheques 10 a 12 foram numerados.")
                                            .arg(trabalhos.value(0)),
                                        QStringLiteral("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?"),
                                        QStringLiteral("Deseja imprimir a(s) cópia(s) de cheque(s) ?"),
                                        QStringLiteral("Deseja imprimir a relação de cheques emitidos ?")}));
    EXPECT_EQ(trabalhos.size(), 1);
    EXPECT_EQ(documento(1), QStringLiteral("10"));
    EXPECT_EQ(documento(2), QStringLiteral("11"));
    EXPECT_EQ(documento(3), QStringLiteral("12"));
    EXPECT_EQ(documento(4), QStringLiteral("-"));
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 2);
    EXPECT_EQ(form->L_ValorTotal->Caption(), QStringLiteral("201,00"));
    // The numbered movements are kept here after they leave the list, so the report of issued
    // cheques can still be prepared from them.
    EXPECT_EQ(form->clausula_in_movimento, (std::vector<qint64>{1, 2, 3}));
    // Numbering must leave the payee as it was stored.
    EXPECT_EQ(scalar("SELECT nominal FROM zorva_fin.movimento_bancario WHERE sequencial_movimento_bancario = 2"),
              QStringLiteral("FAVORECIDO 2"));
}

// The faces, backs and copies of a job of several cheques each take what is
// the cheque's own, in the list's order: its titles (a cheque without any has
// no back nor copy) and its company's setting of the amount in words.
TEST_F(ChequeTest, EveryPartOfAJobTakesEachChequesOwnTitlesAndSetting)
{
    // Both settings run over fresh rows: the first round numbers its cheques, and numbered ones
    // are no longer pending for the second.
    for (const int extenso : {0, 1}) {
        SCOPED_TRACE(extenso);
        exec("DELETE FROM zorva_fin.pagamento_titulo; DELETE FROM zorva_fin.titulo_pagar; DELETE FROM zorva_fin.movimento_bancario");
        exec(QStringLiteral("UPDATE zorva_fin.parametros SET imprimir_valor_extenso = %1").arg(extenso));
        // Listed by payee: movement 3, then 2, then 1.
        cheque(1, "100.50", "C PAGA DUAS");
        cheque(2, "20.00", "B SEM TITULOS");
        cheque(3, "30.00", "A PAGA UMA");
        titulo(11, 1, 501, "NF 2", "60.50");
        titulo(12, 1, 502, "NF 1", "40.00");
        titulo(13, 3, 501, "NF 7", "30.00");
        abre();
        imprimeEmArquivos();
        form->E_Inicial->SetValue(20);
        dialogs.messageAnswers = {mrYes, mrOk, mrYes, mrYes, mrNo};
        // The one window this print opens asks for the first copy's number; accepting it untouched
        // takes the proposed one.
        dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });
        form->B_PrintClick(form->B_Print);
        ASSERT_EQ(trabalhos.size(), 3) << mensagens().join(u'|').toStdString();
        auto conteudo = [&](int i) {
            QFile f(trabalhos[i]);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return QString::fromLatin1(f.readAll());
        };
        // Numbers follow the list, sorted by payee, and not the movement keys: A takes 20, B takes
        // 21 and C takes 22.
        EXPECT_EQ(documento(3), QStringLiteral("20"));
        EXPECT_EQ(documento(2), QStringLiteral("21"));
        EXPECT_EQ(documento(1), QStringLiteral("22"));

        const QString faces = conteudo(0);
        // The )( pair is counted as the trace of an amount in words: three faces give three with
        // the setting on and none with it off.
        EXPECT_EQ(faces.count(QStringLiteral(")(")), extenso ? 3 : 0) << faces.toStdString();

        const QString versos = conteudo(1);
        EXPECT_EQ(versos.count(QStringLiteral("Este cheque destina-se ao pagamento de: ")), 2);
        // The titles of movement 1 were entered as NF 2, then NF 1, but its back names NF 1 first.
        // That back also has to come after the one of movement 3, as on the list.
        const qsizetype uma = versos.indexOf(QStringLiteral("DUP-NF 7")), duas = versos.indexOf(QStringLiteral("DUP-NF 1, DUP-NF 2"));
        EXPECT_GE(uma, 0) << versos.toStdString();
        EXPECT_GT(duas, uma) << versos.toStdString();

        const QString copias = conteudo(2);
        EXPECT_FALSE(copias.contains(QStringLiteral("B SEM TITULOS")));
        const qsizetype a = copias.indexOf(QStringLiteral("A PAGA UMA")), c = copias.indexOf(QStringLiteral("C PAGA DUAS"));
        EXPECT_GE(a, 0) << copias.toStdString();
        EXPECT_GT(c, a);
        // Each copy lists its own titles, in the order they were entered.
        EXPECT_GT(copias.indexOf(QStringLiteral("NF 7")), a);
        EXPECT_LT(copias.indexOf(QStringLiteral("NF 7")), c);
        EXPECT_GT(copias.indexOf(QStringLiteral("NF 2")), c);
        // Copies, unlike backs, keep NF 2 ahead of NF 1.
        EXPECT_GT(copias.indexOf(QStringLiteral("NF 1")), copias.indexOf(QStringLiteral("NF 2")));

        form->Free();
        form = nullptr;
        // conteudo reads by index, so the paths must start again at 0 for the next round; the bare
        // mensagens call drops the messages this round left unread.
        trabalhos.clear();
        mensagens();
    }
}

// Three ways a print can end without numbering, tried on one form: no to the question, a cancelled
// set-up and a refused job. Each must leave both cheques pending, or the next would have nothing
// to print.
TEST_F(ChequeTest, NothingNumberedWhenNothingPrinted)
{
    cheque(1, "100");
    cheque(2, "200");
    abre();
    form->E_Inicial->SetValue(10);
    // No to the first question ends the print.
    dialogs.messageAnswers = {mrNo};
    form->B_PrintClick(form->B_Print);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Deseja imprimir o(s) cheque(s) ?")});
    // The set-up cancelled.
    form->RDprint1->AoConfigurar = [](textprint::Destination&) { return false; };
    // Returning false from AoConfigurar stands for a cancelled set-up. The print then returns
    // without an exception, so nothing is caught here.
    dialogs.messageAnswers = {mrYes};
    form->B_PrintClick(form->B_Print);
    // The queue refused the job: its file is kept and named.
    form->RDprint1->AoConfigurar = [](textprint::Destination& d) {
        d.kind = textprint::DestinationKind::Queue;
        return true;
    };
    dialogs.messageAnswers = {mrYes};
    QString erro = erroDaImpressao();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Impressão não enviada: a fila de impressão não existe (mensagem do lp-recusa: lp: "
                                               "The printer or class does not exist). Arquivo mantido em ")))
        << erro.toStdString();
    // The message ends with the path and a full stop: section takes what follows the marker and
    // chopped(1) drops the stop, so "a.prn." becomes "a.prn". The kept file is left for the
    // caller, so the test removes it.
    const QString arquivo = erro.section(QStringLiteral("Arquivo mantido em "), 1).chopped(1);
    EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    QFile::remove(arquivo);
    EXPECT_EQ(documento(1), QStringLiteral("-"));
    EXPECT_EQ(documento(2), QStringLiteral("-"));
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 2);
}

TEST_F(ChequeTest, APreviewOrAJobRefusedPartWayNumbersNothingAndAnApostrophePrints)
{
    cheque(1, "100", "FAVORECIDO 1");
    cheque(2, "200", "FAVORECIDO 2");
    // This cheque takes the last number, so a refusal here comes after two printable ones. The
    // typographic apostrophe and the Á are separate trials: the first is replaced by a plain one,
    // the second needs a code page that has it.
    cheque(3, "13630", "TRANSPORTES D’ÁVILA LTDA");
    titulo(11, 3, 502, "NF 55004", "13630.00");
    // The en dash is printed on the cheque's back, where the numbering case looks for BB-55004
    // with a plain hyphen.
    exec("UPDATE zorva_fin.titulo_pagar SET numero_titulo_banco = 'BB–55004' WHERE sequencial_titulo_pagar = 11");
    struct Caso {
        const char* nome;
        const char* paginaCodigo;
        bool visualiza;
        const char* mensagem;  // the print's last message, or its error
        bool numera;
    };
    // The case that numbers stands last: after it the three cheques are no longer pending, and a
    // further case would find them gone from the list. IBM437 has no Á while IBM850 does, which is
    // what separates the second case from the third.
    const Caso casos[] = {
        {"preview", "IBM850", true, "Os cheques foram apenas visualizados na tela: nenhum cheque foi numerado.", false},
        {"a letter the table lacks on the last cheque", "IBM437", false,
         "O texto \"TRANSPORTES D'ÁVILA LTDA*******************************\" tem um caractere que a impressora não imprime (U+00c1, página de código IBM437).",
         false},
        {"apostrophe and dash printed as plain ones", "IBM850", false, nullptr, true},
    };
    for (const Caso& c : casos) {
        qputenv("ZORVA_FIN_PAGINA_CODIGO", c.paginaCodigo);
        abre();
        trabalhos.clear();
        if (c.visualiza)
            form->RDprint1->AoConfigurar = [](textprint::Destination& d) {
                d.kind = textprint::DestinationKind::Preview;
                return true;
            };
        else
            imprimeEmArquivos();
        // The script accepts the preview window; the check at the end of the loop that no script
        // is left shows that the window did open.
        if (c.visualiza)
            dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });
        form->E_Inicial->SetValue(10);
        // The numbered job's file is told (an information box) before the backs are asked.
        dialogs.messageAnswers = c.numera ? std::deque<int>{mrYes, mrOk, mrYes, mrNo, mrNo} : std::deque<int>{mrYes, mrYes, mrNo, mrNo};
        const QString erro = erroDaImpressao();
        const QStringList vistas = mensagens();
        // The refusal arrives as an exception, the preview notice as the second box, index 1,
        // after the question to print.
        if (c.mensagem && !c.visualiza)
            EXPECT_EQ(erro.toStdString(), std::string(c.mensagem)) << c.nome;
        else if (c.mensagem)
            EXPECT_EQ(vistas.value(1).toStdString(), std::string(c.mensagem)) << c.nome;
        else
            EXPECT_TRUE(erro.isEmpty()) << c.nome << ": " << erro.toStdString();
        EXPECT_EQ(documento(3), c.numera ? QStringLiteral("12") : QStringLiteral("-")) << c.nome;
        EXPECT_EQ(documento(1), c.numera ? QStringLiteral("10") : QStringLiteral("-")) << c.nome;
        // Movements 1 to 3 take 10 to 12, so the property counts 3; after a preview or a refusal
        // it has to read 0.
        EXPECT_EQ(form->property("ChequesNumerados").toInt(), c.numera ? 3 : 0) << c.nome;
        if (c.numera) {
            // One job for the faces and one for the backs; the copies were answered no.
            ASSERT_EQ(trabalhos.size(), 2) << c.nome;
            QFile faces(trabalhos[0]), versos(trabalhos[1]);
            ASSERT_TRUE(faces.open(QIODevice::ReadOnly) && versos.open(QIODevice::ReadOnly)) << c.nome;
            // B5 is Á in code page 850. The escape ends before the V, which is no hexadecimal
            // digit.
            EXPECT_TRUE(faces.readAll().contains("TRANSPORTES D'\xB5VILA LTDA")) << c.nome;
            EXPECT_TRUE(versos.readAll().contains("BB-55004")) << c.nome;
        } else {
            // Nothing of the job went out: not the cheques before the refused one either.
            for (const QString& t : trabalhos)
                EXPECT_FALSE(QFile::exists(t)) << c.nome << ": " << t.toStdString();
        }
        EXPECT_TRUE(dialogs.modalScripts.empty()) << c.nome;
        form->Free();
        form = nullptr;
    }
    qunsetenv("ZORVA_FIN_PAGINA_CODIGO");
}

TEST_F(ChequeTest, RefusesANumberInUseAndAChequeChangedMeanwhile)
{
    cheque(1, "100");
    cheque(2, "200");
    cheque(3, "300");
    // Three pending cheques from 10 would take 10, 11 and 12, and 11 is in use here, so the print
    // must stop before it asks for a destination.
    cheque(9, "10", "JA IMPRESSO", 1, "11");
    // 500 lies within 20 to 999999, the span of the two fields, but outside 20 to 22, the numbers
    // really needed; a check over the whole span would wrongly refuse the second print.
    cheque(10, "10", "LONGE", 1, "500");
    abre();
    imprimeEmArquivos();
    form->E_Inicial->SetValue(10);
    dialogs.messageAnswers = {mrYes, mrOk};
    form->B_PrintClick(form->B_Print);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Cheque nº 11 já emitido nesta conta!"));
    EXPECT_TRUE(trabalhos.isEmpty());

    // 20, 21, 22: what "Final" allows beyond them does not count.
    form->E_Inicial->SetValue(20);
    EXPECT_EQ(form->E_Final->Value(), 999999);
    // Another user numbers cheque 2 while the job is being sent.
    form->RDprint1->AoConfigurar = [this](textprint::Destination& d) {
        // Runs inside the print, between the question and the numbering. The print must not hold a
        // lock on the movement's row at this point: conn waits for this very call, so the update
        // would hang the test.
        testdb::exec(other, "UPDATE zorva_fin.movimento_bancario SET documento = '88' WHERE sequencial_movimento_bancario = 2");
        d.kind = textprint::DestinationKind::File;
        d.file = dir.filePath(QStringLiteral("alterado.prn"));
        return true;
    };
    dialogs.messageAnswers = {mrYes, mrOk};
    form->B_PrintClick(form->B_Print);
    // The faces went to the printer: the clerk is told they are void.
    EXPECT_EQ(mensagens().last(),
              QStringLiteral("Cheque do movimento 2 foi alterado por outro usuário. Nenhum cheque foi numerado! Os cheques impressos "
                             "nesta vez não valem: inutilize-os."));
    // Numbering is all or nothing: only movement 2 was changed, yet 1 and 3 also stay without a
    // number and the three remain listed.
    EXPECT_EQ(documento(1), QStringLiteral("-"));
    EXPECT_EQ(documento(3), QStringLiteral("-"));
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 3);
    // What the console counts: this print numbered none.
    EXPECT_EQ(form->property("ChequesNumerados").toInt(), 0);
}

TEST_F(ChequeTest, TwoRunsOnOneAccountNeverPrintTheSameCheques)
{
    for (int m = 1; m <= 3; ++m)
        cheque(m, "100", QStringLiteral("FAVORECIDO %1").arg(m).toUtf8().constData());
    abre();
    imprimeEmArquivos();
    // A second form, opened meanwhile, on the same account and numbers.
    auto* segunda = CreateForm<TF_Impressao_Cheque_Drumeta>(nullptr);
    // Opened by hand, because abre would overwrite form. Both lists hold movements 1 to 3 at this
    // point.
    segunda->E_Banco->SetValue(1);
    segunda->E_BancoExit(segunda->E_Banco);
    segunda->b_executaClick(segunda->b_executa);
    form->E_Inicial->SetValue(10);
    segunda->E_Inicial->SetValue(10);
    bool segundaEnviou = false;
    // Sets the flag if the second print gets as far as choosing a destination, and cancels it
    // there.
    segunda->RDprint1->AoConfigurar = [&](textprint::Destination&) {
        segundaEnviou = true;
        return false;
    };
    // While the first run holds its job, the second starts in another session.
    const auto destinoDaPrimeira = form->RDprint1->AoConfigurar;
    form->RDprint1->AoConfigurar = [&](textprint::Destination& d) {
        // The claim belongs to a database session, and PostgreSQL grants an advisory lock again to
        // the session that already holds it. The second print therefore runs on other; the handle
        // goes back to conn before the first continues, or the first would number on the wrong
        // session.
        db.SetHandle(other);
        segunda->B_PrintClick(segunda->B_Print);
        db.SetHandle(conn);
        return destinoDaPrimeira(d);
    };
    // The first two answers go to the opening question of each form, the third closes the refusal
    // shown by the second.
    dialogs.messageAnswers = {mrYes, mrYes, mrOk, mrNo, mrNo, mrNo};
    form->B_PrintClick(form->B_Print);
    const QStringList vistas = mensagens();
    ASSERT_GE(vistas.size(), 3);
    EXPECT_EQ(vistas[2], QStringLiteral("Os cheques desta conta estão sendo impressos em outra sessão. Nenhum cheque foi impresso: "
                                        "aguarde o fim daquela impressão e tente de novo."));
    EXPECT_FALSE(segundaEnviou);
    EXPECT_EQ(trabalhos.size(), 1);
    EXPECT_EQ(documento(1), QStringLiteral("10"));
    EXPECT_EQ(documento(3), QStringLiteral("12"));

    // Once the first run ended, the second form's list is out of date: it
    // reads the cheques again under its claim and sends nothing.
    dialogs.messageAnswers = {mrYes, mrOk};
    segunda->B_PrintClick(segunda->B_Print);
    // This time the claim is free, so the refusal comes from reading the cheques again: movement 1
    // now has number 10. Nothing was sent, so the message speaks of no cheque printed and not of
    // void sheets.
    EXPECT_EQ(mensagens().last(), QStringLiteral("Cheque do movimento 1 foi alterado por outro usuário. Nenhum cheque foi impresso!"));
    EXPECT_FALSE(segundaEnviou);
    // Other test programs share the cluster: only this database's claims count.
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                     "(SELECT oid FROM pg_database WHERE datname = current_database())"),
              QStringLiteral("0"))
        << "a claim was left";
    // TearDown frees only form; the second one has to be freed here, while db is still open.
    segunda->Free();
}

TEST_F(ChequeTest, NothingNumberedWhenTheDiskIsFullAndVoidSheetsAreNamed)
{
    cheque(1, "100");
    cheque(2, "200");
    titulo(11, 1, 501, "NF 100", "100.00");
    abre();
    imprimeEmArquivos();
    form->E_Inicial->SetValue(10);
    // The writes succeed and the flush fails, as on a disk that fills late. A job counts as
    // printed only once its bytes are flushed, so nothing may be numbered.
    textprint::fileCalls().flush = [](int) {
        errno = ENOSPC;
        return -1;
    };
    dialogs.messageAnswers = {mrYes};
    QString erro = erroDaImpressao();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Impressão não enviada: não foi possível gravar %1 (disco cheio). Arquivo mantido em ")
                                    .arg(trabalhos.value(0))))
        << erro.toStdString();
    const QString guardado = erro.section(QStringLiteral("Arquivo mantido em "), 1).chopped(1);
    EXPECT_TRUE(QFile::exists(guardado)) << guardado.toStdString();
    QFile::remove(guardado);
    // The bytes are kept under another path. The chosen name must not exist, or an unfinished job
    // could be taken for a good one.
    EXPECT_FALSE(QFile::exists(trabalhos.value(0)));
    EXPECT_EQ(documento(1), QStringLiteral("-"));
    EXPECT_EQ(documento(2), QStringLiteral("-"));
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 2);

    // The disk fills between the faces and the backs: the backs say so.
    textprint::fileCalls() = {::write, ::fsync};
    form->RDprint1->AoConfigurar = [this](textprint::Destination& d) {
        d.kind = textprint::DestinationKind::File;
        d.file = dir.filePath(QStringLiteral("trabalho%1.prn").arg(trabalhos.size() + 1));
        trabalhos << d.file;
        // The failed print asked for path 1 and the faces of this one for path 2, so the third
        // request is for the backs. Writes fail from there on, with the faces already stored.
        if (trabalhos.size() == 3)
            textprint::fileCalls().write = [](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
        return true;
    };
    dialogs.messageAnswers = {mrYes, mrYes};
    erro = erroDaImpressao();
    // Number 10 stays: it is given once the faces are printed, and a failure of the backs does not
    // take it back.
    EXPECT_EQ(documento(1), QStringLiteral("10"));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Impressão não enviada: não foi possível gravar %1 (disco cheio)").arg(trabalhos.value(2))))
        << erro.toStdString();
    QDir(QFileInfo(erro.section(QStringLiteral("Arquivo mantido em "), 1).chopped(1)).absolutePath()).removeRecursively();
}

TEST_F(ChequeTest, TheDatabaseLostAfterTheFacesPrintedTellsTheSheetsAreVoid)
{
    cheque(1, "100");
    abre();
    form->E_Inicial->SetValue(10);
    // Read in advance, because conn can no longer be asked once its session is ended.
    const QString pid = scalar("SELECT pg_backend_pid()");
    form->RDprint1->AoConfigurar = [&](textprint::Destination& d) {
        // Ends the session of conn while the print is choosing its destination. Writing the file
        // needs no database, so the faces still go out and the loss shows at the numbering.
        testdb::exec(other, "SELECT pg_terminate_backend(" + pid.toStdString() + ")");
        d.kind = textprint::DestinationKind::File;
        d.file = dir.filePath(QStringLiteral("perdido.prn"));
        return true;
    };
    dialogs.messageAnswers = {mrYes, mrOk};
    form->B_PrintClick(form->B_Print);
    // The two ends of the message are compared; the cause of the failure between the brackets is
    // left out, as its wording can vary.
    const QString ultima = mensagens().last();
    EXPECT_TRUE(ultima.startsWith(QStringLiteral("Os cheques foram impressos, mas não puderam ser numerados (")))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.endsWith(QStringLiteral("Nenhum cheque foi numerado! Os cheques impressos nesta vez não valem: inutilize-os.")))
        << ultima.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("perdido.prn"))));
    EXPECT_EQ(form->property("ChequesNumerados").toInt(), 0);
    // The form and its datasets go before the dead connection does; a new session then reads what
    // was really stored. TearDown works on the same conn, so a live one has to be left in it.
    form->Free();
    form = nullptr;
    db.CloseDataSets();
    PQfinish(conn);
    conn = testdb::connect();
    db.SetHandle(conn);
    EXPECT_EQ(documento(1), QStringLiteral("-"));
}

TEST_F(ChequeTest, RefusesAChequeWithoutValueAndAnIncompleteLayout)
{
    cheque(1, "0");
    abre();
    imprimeEmArquivos();
    form->E_Inicial->SetValue(10);
    dialogs.messageAnswers = {mrYes};
    // A value of zero stops the print with an exception before a destination is asked, which is
    // why trabalhos is still empty at the end.
    EXPECT_THROW(form->B_PrintClick(form->B_Print), Exception);
    // Gives the cheque a value, so that the layout is the reason left to refuse. The width is
    // zeroed after the form opened, so the print has to read the layout anew.
    exec("UPDATE zorva_fin.movimento_bancario SET valor = 10");
    exec("UPDATE zorva_fin.banco SET largura = 0");
    try {
        dialogs.messageAnswers = {mrYes};
        form->B_PrintClick(form->B_Print);
        ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Leiaute de cheque do banco 1 incompleto (posição, largura, linhas ou quantidade "
                                              "de cheques zerada)!"));
    }
    EXPECT_TRUE(trabalhos.isEmpty());
    EXPECT_EQ(documento(1), QStringLiteral("-"));
}

TEST_F(ChequeTest, AddsMovementsNotPendingAndRefusesADuplicate)
{
    cheque(1, "100");
    cheque(7, "70", "IMPRESSO ANTES", 1, "55");
    abre();
    cheque(2, "200", "NOVO");  // registered after the form gathered its list
    auto* add = CreateForm<TF_Impressao_Cheque_Adiciona_Drumeta>(form);
    add->b_executaClick(nullptr);
    // Movement 1 is on the list already and 7 has a number, which leaves movement 2.
    ASSERT_EQ(add->Q_Movimentos->RecordCount(), 1);
    EXPECT_EQ(add->Q_Movimentos->FieldByName(QStringLiteral("nominal"))->AsString(), QStringLiteral("NOVO"));
    // Leaving the dialog moves what it found to the form's list: one row becomes two, and the
    // dialog's own result is empty.
    add->B_SairClick(nullptr);
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 2);
    EXPECT_EQ(add->Q_Movimentos->RecordCount(), 0);
    // A movement already listed brings a message and false; taken twice, the cheque would also
    // count twice in the total.
    EXPECT_FALSE(form->AdicionaMovimento(2));
    EXPECT_EQ(mensagens().last(), QStringLiteral("Este registro já existe !"));

    // Printed movements of a period.
    add->RG_Tipo->SetItemIndex(1);
    // The handler is called by hand after the choice is set from code. This kind of search needs a
    // period: the three clicks below try it blank, reversed and valid.
    add->RG_TipoClick(nullptr);
    add->b_executaClick(nullptr);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Período inicial e/ou final não pode ficar em branco !"));
    add->E_DataInicial->SetDate(QDate(2026, 12, 16));
    add->E_DataFinal->SetDate(QDate(2026, 12, 15));
    add->b_executaClick(nullptr);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Período inicial não pode ser maior que o final !"));
    // A period of a single day is valid and takes in the movements of that day, so both ends
    // count. The row found is movement 7, numbered 55.
    add->E_DataInicial->SetDate(QDate(2026, 12, 15));
    add->b_executaClick(nullptr);
    ASSERT_EQ(add->Q_Movimentos->RecordCount(), 1);
    ExpectNotBlank(add, QStringLiteral("cheque_adiciona"));
    add->B_SairClick(nullptr);
    add->Free();
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 3);
    // 100 + 200 + 70: the movement printed before counts too once it is added.
    EXPECT_EQ(form->L_ValorTotal->Caption(), QStringLiteral("370,00"));

    // Deleting a row leaves the movement alone.
    form->TB_Work_Cheque->First();
    dialogs.messageAnswers = {mrYes};
    form->b_excluiClick(nullptr);
    EXPECT_EQ(form->TB_Work_Cheque->RecordCount(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.movimento_bancario"), QStringLiteral("3"));
}

TEST_F(ChequeTest, ListAndReceiptsOfAPrint)
{
    cheque(1, "350.00", "METALURGICA E TRANSPORTES");
    titulo(11, 1, 501, "NF 100", "150.00");
    // The two titles make up the cheque, 150 + 200 = 350, and belong to different suppliers, so
    // the report and the receipts can be seen to split it by title.
    titulo(12, 1, 502, "NF 200", "200.00");
    cheque(2, "80.00", "JOSE SEM TITULO");
    abre();
    form->E_Inicial->SetValue(10);
    imprimeEmArquivos();
    // Faces, backs, copies from number 4, the list (its preview is a window).
    dialogs.messageAnswers = {mrYes, mrYes, mrYes, mrYes};
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* d = dynamic_cast<TF_Impressao_Cheque_Drumeta_Numero*>(w);
        // Replaces the proposed number, so the copies are numbered from 4, which the text of the
        // job is then searched for.
        d->E_Copia->SetValue(4);
        return int(mrOk);
    });
    form->B_PrintClick(form->B_Print);
    ASSERT_EQ(trabalhos.size(), 3);
    QFile copias(trabalhos[2]);
    ASSERT_TRUE(copias.open(QIODevice::ReadOnly));
    const QByteArray bytes = copias.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 34);  // the cheque without titles and commitment has no copy
    EXPECT_TRUE(bytes.contains("Copia: 4/1"));
    QFile versos(trabalhos[1]);
    ASSERT_TRUE(versos.open(QIODevice::ReadOnly));
    EXPECT_TRUE(versos.readAll().contains("DUP-NF 100, DUP-NF 2"));

    TF_Rel_Cheque_Emitido rel;
    rel.Prepara(form->clausula_in_movimento, form->L_NomeBanco->Caption());
    const QString lista = textoPdf(rel, QStringLiteral("cheques_emitidos"));
    for (const char* esperado : {"Relação Cheques Emitidos", "Banco: BANCO DO BRASIL S.A.", "METALURGICA BOA VISTA",
                                 "TRANSPORTES RIO CLARO", "JOSE SEM TITULO", "150,00", "200,00", "80,00", "430,00"})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(esperado))) << esperado << "\n" << lista.toStdString();
    // The list has a row for each title, so the payee of the first cheque appears twice; the total
    // is still 150 + 200 + 80 = 430.
    EXPECT_EQ(lista.count(QStringLiteral("METALURGICA E TRANSPORTES")), 2) << lista.toStdString();

    TF_Recibo_Cheque recibo;
    recibo.Prepara({1, 2}, 1);
    // Two receipts for the titles of cheque 1 and one for cheque 2, which has no title.
    EXPECT_EQ(recibo.Q_Recibo->RecordCount(), 3);
    const QString recibos = textoPdf(recibo, QStringLiteral("recibos_cheque"));
    // The spaced title comes out of the PDF text with its letters joined.
    for (const char* esperado : {"RECIBO", "Recebemos de FERRAGENS EXEMPLO LTDA", "CENTO E CINQUENTA REAIS",
                                 "DUZENTOS REAIS", "OITENTA REAIS", "FRANCA, 15 de DEZEMBRO de 2026", "JOSE SEM TITULO",
                                 "NUMERO DO CHEQUE:", "1 - BANCO DO BRASIL S.A."})
        EXPECT_TRUE(recibos.contains(QString::fromUtf8(esperado))) << esperado << "\n" << recibos.toStdString();
    // The whole amount of the first cheque, 350, must not appear in words, since its receipts are
    // made out by title.
    EXPECT_FALSE(recibos.contains(QStringLiteral("TREZENTOS E CINQUENTA"))) << recibos.toStdString();

    // Titles without a bank give no receipt when the bank is required.
    exec("UPDATE zorva.config_zorva SET obrigatorio_banco_pagar = 1");
    // Title 12 gets a bank and 11 stays without. With the bank required, 11 drops out, which
    // leaves title 12 and the cheque without titles.
    exec("UPDATE zorva_fin.titulo_pagar SET codigo_banco = 1 WHERE sequencial_titulo_pagar = 12");
    recibo.Prepara({1, 2}, 1);
    EXPECT_EQ(recibo.Q_Recibo->RecordCount(), 2);
}

TEST_F(ChequeTest, ReceiptDialogAsksThePrinterOnceToPreviewTwiceToPrint)
{
    cheque(1, "80.00", "JOSE");
    abre();
    dialogs.messageAnswers = {mrOk};
    // Nothing is selected yet, so the button answers with a message and no receipts window has to
    // be scripted.
    form->SpeedButton2Click(nullptr);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !")});
    form->B_selecionarClick(nullptr);
    ASSERT_EQ(form->MovimentosSelecionados(), std::vector<qint64>{1});
    auto* f = CreateForm<TF_Relatorio_Recibo>(form);
    f->Cheques = form;
    // Counts the printer dialogs since the test began, so the totals add up: 1 for the preview,
    // then 2 for each print, giving 3 and 5.
    auto impressoras = [this] {
        return std::count_if(dialogs.records.begin(), dialogs.records.end(), [](const DialogRecord& r) { return r.kind == u"print"; });
    };
    dialogs.printerAnswers = {true};
    f->Imprime(f->B_Visualiza);
    EXPECT_EQ(impressoras(), 1);
    // The second dialog is cancelled, but it was still asked and so it counts.
    dialogs.printerAnswers = {true, false};
    f->Imprime(f->B_Imprime);
    EXPECT_EQ(impressoras(), 3);
    // Printed where the dialog says: here a PDF file.
    const QString pdf = dir.filePath(QStringLiteral("recibos.pdf"));
    // The printer behind the dialog keeps these settings, so accepting both dialogs writes a PDF
    // file and needs no real printer.
    f->PrintDialog1()->setOutputFormat(QPrinter::PdfFormat);
    f->PrintDialog1()->setOutputFileName(pdf);
    dialogs.printerAnswers = {true, true};
    f->Imprime(f->B_Imprime);
    EXPECT_EQ(impressoras(), 5);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains(QStringLiteral("OITENTA REAIS")));
    ExpectNotBlank(f, QStringLiteral("cheque_recibos"));
    f->Free();
}

TEST_F(ChequeTest, PicturesOfTheWindows)
{
    cheque(1, "777777777.77", "JOSE CARLOS PEREIRA");
    cheque(2, "80.00", "METALURGICA BOA VISTA LTDA");
    abre();
    ExpectNotBlank(form, QStringLiteral("cheque_formulario"));
    auto* numero = CreateForm<TF_Impressao_Cheque_Drumeta_Numero>(form);
    ExpectNotBlank(numero, QStringLiteral("cheque_numero_copia"));
    numero->Free();
    // The largest amount, whole in every window that shows it.
    const QString maior = QStringLiteral("777.777.777,77");
    // Measures the text in the grid's own font and asks for 8 pixels more, so a changed font or
    // column width is caught without fixed sizes in the test.
    auto cabe = [&maior](TDBGrid* grade, const char* janela) {
        const int largura = grade->ColumnByFieldName(QStringLiteral("valor"))->Width();
        EXPECT_LE(QFontMetrics(grade->font()).horizontalAdvance(maior) + 8, largura) << janela;
    };
    cabe(form->DBGrid1, "formulário");
    // Queued before the click, because the window is modal: b_modificaClick returns only after the
    // script has given its result.
    dialogs.modalScripts.push_back([&maior](QWidget* w) {
        auto* m = dynamic_cast<TF_Impressao_Cheque_Modifica_Drumeta*>(w);
        EXPECT_NE(m, nullptr);
        // A failed EXPECT does not end the script, so a null pointer has to be kept out here.
        if (m) {
            EXPECT_EQ(m->E_Valor->text(), maior);
            EXPECT_LE(QFontMetrics(m->E_Valor->font()).horizontalAdvance(maior) + 8, m->E_Valor->width());
        }
        ExpectNotBlank(w, QStringLiteral("cheque_modifica"));
        return int(mrCancel);
    });
    form->TB_Work_Cheque->First();
    form->b_modificaClick(nullptr);
    EXPECT_TRUE(dialogs.modalScripts.empty());

    // Registered after the form gathered its list, so the add dialog has a row to show; movements
    // 1 and 2 are already listed.
    cheque(3, "777777777.77", "NOVO DEPOIS");
    auto* add = CreateForm<TF_Impressao_Cheque_Adiciona_Drumeta>(form);
    add->b_executaClick(nullptr);
    cabe(add->DBGrid1, "adicionar");
    ExpectNotBlank(add, QStringLiteral("cheque_adiciona_valor"));
    add->Free();
}

}  // namespace

// The copies saved to a file are not what the next cheque print proposes; a
// file that exists is replaced only after a question; a job to a file says
// where it went and what was numbered.
TEST_F(ChequeTest, EachDocumentKeepsItsOwnDestinationAndAFileIsReplacedOnlyWhenAsked)
{
    cheque(1, "100.50", "FAVORECIDO 1");
    titulo(11, 1, 501, "NF 1", "100.50");
    abre();
    const QString copias = dir.filePath(QStringLiteral("copias.txt"));
    auto paraArquivo = [&](textprint::Destination* proposto) {
        // proposto is copied into the inner function because it is a parameter of the outer one,
        // gone by the time the dialog opens. copias belongs to the test's body and outlives the
        // scripts' use, so a reference will do.
        return [&, proposto](QWidget* w) {
            auto* s = dynamic_cast<textprint::TextPrinterSetup*>(w);
            EXPECT_NE(s, nullptr);
            if (!s)
                return int(mrCancel);
            // Taken before the fields below are filled, so it holds what the dialog itself
            // proposed.
            if (proposto)
                *proposto = s->chosen();
            s->Arquivo->setChecked(true);
            s->NomeArquivo->setText(copias);
            return int(mrOk);
        };
    };
    dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });  // the copies' first number
    // Scripts are used in order: the copies ask first for a number, then for a destination.
    dialogs.modalScripts.push_back(paraArquivo(nullptr));
    form->SpeedButton1Click(form->SpeedButton1);
    ASSERT_TRUE(QFile::exists(copias));
    QFile f(copias);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept in memory to tell later whether the file was replaced.
    const QByteArray dasCopias = f.readAll();
    f.close();

    // Equal ends leave room for a single number.
    form->E_Inicial->SetValue(737);
    form->E_Final->SetValue(737);
    // The refusal comes first: accepting replaces the file and numbers the cheque, after which
    // nothing would be left to print.
    for (const bool substitui : {false, true}) {
        textprint::Destination proposto;
        proposto.file = QStringLiteral("(não perguntado)");
        dialogs.modalScripts.push_back(paraArquivo(&proposto));
        dialogs.messageAnswers = {mrYes, substitui ? mrYes : mrNo, mrNo, mrNo, mrNo};
        mensagens();
        const QString erro = erroDaImpressao();
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        const QStringList vistas = mensagens();
        // Although the copies went to a file, the cheque print still proposes the queue. The
        // second round shows that the file turned down in the first is not proposed either.
        EXPECT_EQ(proposto.kind, textprint::DestinationKind::Queue) << substitui;
        EXPECT_NE(proposto.file, copias) << substitui;
        EXPECT_EQ(vistas.value(1), QStringLiteral("O arquivo %1 já existe. Substituí-lo pela nova impressão?").arg(copias)) << substitui;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The content must equal the copies exactly when the replacement was refused.
        EXPECT_EQ(f.readAll() == dasCopias, !substitui) << substitui;
        f.close();
        // A refused replacement counts as no print, so the cheque keeps its dash until the second
        // round.
        EXPECT_EQ(documento(1), substitui ? QStringLiteral("737") : QStringLiteral("-")) << substitui;
        if (substitui)
            EXPECT_EQ(vistas.value(2), QStringLiteral("Trabalho gravado no arquivo %1; o cheque 737 foi numerado.").arg(copias));
    }
    // A script left over would mean that a print did not open its destination dialog, and the
    // checks on proposto would then say nothing.
    EXPECT_TRUE(dialogs.modalScripts.empty());
}
