// The HSBC CNAB 240 file: every position of the file built by hand from the
// bank's layout tables agrees with them (data/registros.csv), the sample
// batch (every record kind: A, B, D and J, credit, INSS, transfer and boleto
// lotes) gives that file and passes the trailer check, the items the file
// cannot carry go to the log, and the bank's return of the file comes back
// onto the items it was written from. (That its tables cover their records
// is the layouts' coverage test, remittance_leiautes.)
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "QtPrinters.h"

namespace {

using fixture::com;

// Returns the whole file as raw bytes. Binary mode keeps every CR and LF as stored, which the byte
// comparison of the written file with the hand-built one depends on. A path that cannot be opened
// gives an empty string and raises nothing. The same function loads the SQL sample scripts and the
// two .REM files compared below.
std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every line of the hand-built file against the bank's layout tables: the
// cases of its kind, its lote and its own, which together give each of its
// 240 positions once; every case describes some line.
TEST(Cnab240HSBC, EveryPositionOfTheHandBuiltFileIsTheLayoutTables)
{
    // The tables come back by case name, each name holding its list of expected fields with their
    // first and last position (inicio and fim, both counted from 1 and both included).
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    QFile arquivo(QStringLiteral(ZORVA_TESTDATA_DIR "/PG140300.REM"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Latin-1 turns one byte into one character, so a column of the layout is the same index in
    // the string even where a name carries an accent. The file ends in CRLF, and SkipEmptyParts
    // drops the empty piece after it, which would otherwise count as a line.
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One entry per line of the file, in file order, with the names of the cases that describe it
    // together. The seven lotes take 4, 4, 5, 4, 4, 3 and 3 lines, 27 in all, and the file's
    // header and trailer make 29. A record added to the hand-built file needs its entry here at
    // the same place.
    const std::vector<std::vector<const char*>> casos = {
        {"header_arquivo"},
        {"header_lote", "lote1", "header_lote1"},
        {"detalhe", "lote1", "segA", "segA_credito_hsbc"},
        {"detalhe", "lote1", "segB", "segB_metalurgica"},
        {"trailer_lote", "lote1", "trailer_lote_credito", "trailer_lote1"},
        {"header_lote", "lote2", "header_lote2"},
        {"detalhe", "lote2", "segA", "segA_doc"},
        {"detalhe", "lote2", "segB", "segB_joao"},
        {"trailer_lote", "lote2", "trailer_lote_credito", "trailer_lote2"},
        {"header_lote", "lote3", "header_lote3"},
        {"detalhe", "lote3", "segA", "segA_inss"},
        {"detalhe", "lote3", "segB", "segB_inss"},
        {"detalhe", "lote3", "segD_inss"},
        {"trailer_lote", "lote3", "trailer_lote_credito", "trailer_lote3"},
        {"header_lote", "lote4", "header_lote4"},
        {"detalhe", "lote4", "segA", "segA_cheque_salario"},
        {"detalhe", "lote4", "segB", "segB_joao"},
        {"trailer_lote", "lote4", "trailer_lote_credito", "trailer_lote4"},
        {"header_lote", "lote5", "header_lote5"},
        {"detalhe", "lote5", "segA", "segA_transferencia"},
        {"detalhe", "lote5", "segB", "segB_transferencia"},
        {"trailer_lote", "lote5", "trailer_lote_credito", "trailer_lote5"},
        {"header_lote", "lote6", "header_lote6"},
        {"detalhe", "lote6", "segJ", "segJ_hsbc"},
        {"trailer_lote", "lote6", "trailer_lote_boletos", "trailer_lote6"},
        {"header_lote", "lote7", "header_lote7"},
        {"detalhe", "lote7", "segJ", "segJ_outro_banco"},
        {"trailer_lote", "lote7", "trailer_lote_boletos", "trailer_lote7"},
        {"trailer_arquivo"},
    };
    // This has to stop the test, because the loop below takes linhas[i] for every entry of casos.
    ASSERT_EQ(linhas.size(), qsizetype(casos.size()));
    QSet<QString> usados;
    for (size_t i = 0; i < casos.size(); ++i) {
        const QString linha = QStringLiteral("line %1").arg(i + 1);
        // 241 counters so that a position of the layout is its own index, 1 to 240; index 0 stays
        // unused.
        std::vector<int> vezes(241, 0);
        for (const char* caso : casos[i]) {
            const QString nome = QString::fromLatin1(caso);
            // The name is checked before the lookup: a misspelt one would give an empty list of
            // fields, and the comparison after it would pass without comparing anything.
            ASSERT_TRUE(esperados.contains(nome)) << caso;
            usados << nome;
            oraculo::Confere(linha + u' ' + nome, linhas[i], esperados[nome], 240);
            // Counts how often the line's cases give each position. If a lote case and a record
            // case both gave position 8, vezes[8] would be 2; a position that none of them gives
            // stays at 0.
            for (const oraculo::Esperado& e : esperados[nome])
                for (int p = e.inicio; p <= e.fim; ++p)
                    ++vezes[p];
        }
        // Gaps (0) and overlaps (2 or more) are gathered into one message, so a wrong table shows
        // all its positions of a line in one run.
        QStringList fora;
        for (int p = 1; p <= 240; ++p)
            if (vezes[p] != 1)
                fora << QString::number(p);
        EXPECT_TRUE(fora.isEmpty()) << qPrintable(linha) << ", positions given no or more than one time: "
                                    << qPrintable(fora.join(u' '));
    }
    // The other direction: a case left in registros.csv that no line names would never be compared
    // with anything, so it fails here by its name.
    for (const QString& nome : esperados.keys())
        EXPECT_TRUE(usados.contains(nome)) << qPrintable(nome);
}

// Each case is one of three complete items (a credit, a boleto, an INSS guide) with one or a few
// columns changed by com, so the expected message comes from that change. The writer gets no
// Contexto here, so what answers is its rules on the item's columns and not the rendering of its
// records. An empty list means the item is accepted.
TEST(Cnab240HSBC, ItemsTheFileCannotCarryGoToTheLog)
{
    // The supplier's bank is 399, HSBC itself, which is what method 01 asks for. The cases that
    // move the supplier to bank 341 therefore also have to change the method or expect the refusal
    // of method 01.
    const QVariantMap credito{{"TIPO", "D"},
                              {"MODALIDADE_PAGAMENTO", "01"},
                              {"FINALIDADE_DOC", "20"},
                              {"CODIGO_BANCO_FORNECEDOR", 399},
                              {"CODIGO_AGENCIA_FORNECEDOR", "789"},
                              {"CONTA_CORRENTE", "7654321"},
                              {"DIGITO_CONTA_CORRENTE", "8"}};
    // The supplier's bank and the boleto's bank are separate columns with the same value, 237, so
    // a case can change one and leave the other. No item sets CARTEIRA, which is why moving
    // CODIGO_BANCO_BOLETO to 399 is enough to be refused for it. CAMPO_LIVRE has exactly the 25
    // characters that are accepted; the case with 26 is one over.
    const QVariantMap boleto{{"TIPO", "D"},        {"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "98"},
                             {"CODIGO_BANCO_FORNECEDOR", 237}, {"CODIGO_BANCO_BOLETO", 237},
                             {"DIGITO_CODIGO_BARRA", "3"},     {"FATOR_VENCIMENTO", "1037"},
                             {"VALOR_DOCUMENTO", "540.00"},    {"CAMPO_LIVRE", "3381090001234567800123450"}};
    // EXERCICIO is the month in two digits and then the year in four: 022025 is February 2025. The
    // cases below walk the edges of the month, with 00 and 14 refused and 13 accepted.
    const QVariantMap inss{{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "34"}, {"FINALIDADE_DOC", "22"},
                           {"CODIGO_BANCO_FORNECEDOR", 399}, {"EXERCICIO", "022025"}};
    const QString contaIncompleta =
        QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");
    struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"crédito completo", credito, {}},
        {"boleto completo", boleto, {}},
        {"INSS completo", inss, {}},
        {"sem banco do fornecedor", com(credito, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}}),
         {"Código banco fornecedor incorreto!"}},
        {"conta no HSBC sem dígito", com(credito, {{"DIGITO_CONTA_CORRENTE", ""}}), {contaIncompleta}},
        {"crédito em conta de outro banco, sem dígito: só a modalidade que serve",
         com(credito, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"DIGITO_CONTA_CORRENTE", ""}}),
         {"Modalidade 01 (crédito em conta no banco 399) para favorecido com conta no banco 341: para crédito em conta "
          "de outro banco use a modalidade 03 (TED, câmara 018)!"}},
        {"TED sem conta", com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_COMPENSACAO", "018"}, {"CONTA_CORRENTE", " "}}),
         {contaIncompleta}},
        // The DOC no longer runs: method 03 goes only as a TED.
        {"TED pela câmara 018", com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "018"}}),
         {}},
        {"DOC pela câmara 700", com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "700"}}),
         {"Modalidade 03 com câmara de compensação 700 (DOC): o DOC não é mais compensado e o banco devolveria o "
          "pagamento; escolha TED na câmara de compensação!"}},
        {"03 sem câmara", com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}}),
         {"Modalidade 03 sem câmara de compensação: o pagamento iria sem o código da TED e o banco o devolveria; "
          "escolha TED na câmara de compensação!"}},
        {"transferência pela 03, sem câmara: vai como TED",
         com(credito, {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}}), {}},
        {"crédito administrativo sem agência",
         com(credito, {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_AGENCIA_FORNECEDOR", " "}}),
         {"Verifique a Agencia e dígito da Agência!"}},
        // The boleto's own bank decides, and segment J carries no account of
        // the supplier: none is asked of a boleto.
        {"boleto do HSBC sem carteira", com(boleto, {{"CODIGO_BANCO_BOLETO", 399}, {"DIGITO_CODIGO_BARRA", "1"}}),
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!"}},
        {"boleto de outro banco de fornecedor no HSBC sem conta", com(boleto, {{"CODIGO_BANCO_FORNECEDOR", 399}}), {}},
        {"boleto de fornecedor sem banco nem conta", com(boleto, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}}), {}},
        {"sem serviço", com(credito, {{"FINALIDADE_DOC", QVariant()}}),
         {"Serviço (finalidade) do pagamento não preenchido!"}},
        {"PIX, que o HSBC não recebe", com(credito, {{"MODALIDADE_PAGAMENTO", "45"}}),
         {"Modalidade de pagamento 45 não é aceita no arquivo do HSBC!"}},
        {"boleto sem dígito do código de barras", com(boleto, {{"DIGITO_CODIGO_BARRA", " "}}),
         {"Dígito verificador do código de barras do boleto não preenchido!"}},
        {"campo livre longo demais", com(boleto, {{"CAMPO_LIVRE", QString(26, u'1')}}),
         {"Campo livre do código de barras do boleto com mais de 25 caracteres!"}},
        {"INSS sem competência", com(inss, {{"EXERCICIO", QVariant()}}),
         {"Competência (mês e ano) do INSS não preenchida ou inválida!"}},
        // The 13th salary's competence.
        {"INSS com mês 13", com(inss, {{"EXERCICIO", "132025"}}), {}},
        {"INSS com mês 14", com(inss, {{"EXERCICIO", "142025"}}),
         {"Competência (mês e ano) do INSS não preenchida ou inválida!"}},
        {"INSS com mês 00", com(inss, {{"EXERCICIO", "002025"}}),
         {"Competência (mês e ano) do INSS não preenchida ou inválida!"}},
    };
    // One writer serves the whole table, so a case must get its messages whatever items were
    // checked before it.
    TEscritorHSBC escritor;
    QStringList colunas = fixture::colunasItem();
    colunas << QStringLiteral("CARTEIRA");
    recusas::Confere(escritor, casos, [&](const auto& c) { return fixture::conjunto(colunas, {c.item}); });
}

// HSBC numbers a lote's items, not its records, in five digits: the
// 100,000th item of a lote refuses the batch, once.
TEST(Cnab240HSBC, ALoteOfMoreThan99999ItemsIsRefusedOnce)
{
    auto credito = fixture::itens({{{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "01"}, {"FINALIDADE_DOC", "20"},
                                    {"CODIGO_BANCO_FORNECEDOR", 399}, {"CODIGO_AGENCIA_FORNECEDOR", "789"},
                                    {"CONTA_CORRENTE", "7654321"}, {"DIGITO_CONTA_CORRENTE", "8"}}});
    TEscritorHSBC escritor;
    QStringList ate99999;
    // The same single item is registered again and again: the count that matters is kept by the
    // writer between calls, not taken from the dataset, so all the calls must go to this one
    // escritor. 99,999 is the largest number that five digits hold and must still pass without a
    // message.
    for (int i = 0; i < 99'999; ++i)
        ate99999 << recusas::Registradas(escritor, *credito);
    EXPECT_EQ(ate99999, QStringList{});
    // The 100,000th item. The message names the service and the method because the count is kept
    // for the lote they form, here 20 and 01.
    EXPECT_EQ(recusas::Registradas(escritor, *credito),
              QStringList{QStringLiteral("Os itens do serviço 20 com a modalidade 01 passam de 99.999 registros num lote do "
                                         "arquivo, que o CNAB 240 numera com 5 dígitos: divida o pagamento em mais de um!")});
    // Item 100,001 is over the limit too but adds nothing: the log gets one line for the lote, not
    // one for each further item.
    EXPECT_EQ(recusas::Registradas(escritor, *credito), QStringList{});
}

// With the batch, the item's records are rendered: an amount of more than
// the 13 digits of its field is refused with its field, never cut.
TEST(Cnab240HSBC, AnAmountLongerThanItsFieldIsRefused)
{
    const QVariantMap credito{{"TIPO", "D"},          {"MODALIDADE_PAGAMENTO", "01"}, {"FINALIDADE_DOC", "20"},
                              {"CODIGO_BANCO_FORNECEDOR", 399}, {"CODIGO_AGENCIA_FORNECEDOR", "789"},
                              {"CONTA_CORRENTE", "7654321"}, {"DIGITO_CONTA_CORRENTE", "8"}};
    auto parametro = fixture::parametro();
    auto pagamento = fixture::pagamento();
    TEscritorHSBC escritor;
    // The context has to be given before the items are registered, as it is what makes the writer
    // render them. The two datasets are passed as plain pointers and stay owned by this test.
    escritor.Contexto(parametro.get(), pagamento.get(), fixture::agora());
    QStringList colunas = fixture::colunasItem();
    colunas << QStringLiteral("CARTEIRA") << QStringLiteral("CONTA_CORRENTE_HSBC") << QStringLiteral("DIGITO_CONTA_CORRENTE_HSBC");
    // The two sides of the limit, in cents without a separator: 99999999999.99 is 9999999999999,
    // the 13 digits of positions 122 to 134, and one cent more is 10000000000000, which has 14.
    for (const auto& [valor, esperado] :
         {std::pair{"99999999999.99", QStringList{}},
          std::pair{"100000000000.00",
                    QStringList{"valor do pagamento não cabe nas posições 122 a 134 do segmento A (14 caracteres para 13)!"}}}) {
        QVariantMap linha = credito;
        linha["VALOR_BRUTO"] = valor;
        EXPECT_EQ(recusas::Registradas(escritor, *fixture::conjunto(colunas, {linha})), esperado) << valor;
    }
}

// The sample batch against the database, as the send screen runs it.
class ExecucaoHSBC : public ::testing::Test {
protected:
    // Connects once for the suite and loads the sample scripts before any test opens its
    // transaction, so the rollback after a test brings the tables back to the sample and not to an
    // empty database.
    static void SetUpTestSuite()
    {
        conn_ = testdb::connect();
        for (const char* amostra :
             {"/db/sample/000_company.sql", "/db/sample/100_pagamento_eletronico.sql", "/db/sample/130_pagamento_hsbc.sql"})
            testdb::exec(conn_, lerArquivo(std::string(ZORVA_SOURCE_DIR) + amostra));
        db_ = new BaseDaBiblioteca(conn_);
    }
    static void TearDownTestSuite()
    {
        // The handle is taken away from db_ before db_ is deleted. The suite opened the connection
        // itself and closes it itself, last, with PQfinish.
        db_->SetHandle(nullptr);
        delete db_;
        PQfinish(conn_);
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Opened before the folder is changed, so that the change and what the send writes over
        // conn_ go away together in TearDown.
        testdb::exec(conn_, "BEGIN");
        // The update has no WHERE, so whichever account the batch uses, its file goes to this
        // test's own folder. The folder is stored with its closing slash.
        testdb::exec(conn_, ("UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '"
                             + dir_.path().toStdString() + "/'"));
    }
    void TearDown() override
    {
        // The rollback gives batch 399 its unsent state back, which the next test needs to send it
        // again. The two deletions come after it: inside the transaction they would be undone with
        // the rest.
        testdb::exec(conn_, "ROLLBACK");
        testdb::exec(conn_, "DELETE FROM zorva_fin.log_remessa_pagfor; DELETE FROM zorva_fin.remessa_pendente");
    }

    // The first column of the first row as text. No row, a NULL and a failed query all give an
    // empty string, so a comparison with a real value fails in each of these cases. It runs on
    // conn_ and therefore sees what the open transaction has not committed.
    QString valor(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        // The row count is tested before row 0 is looked at, and the text is copied into the
        // QString before PQclear frees the memory it points to.
        const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }

    // Runs the HSBC writer on the sample batch with the clock at 14/03/2025 10:30:05.
    void envia(TF_Enviar_Pagamento_Banco_Senha& senha)
    {
        envio_banco_host::BancoHost banco(conn_);
        TF_Enviar_Pagamento_Banco envio(&banco.db);
        envio.Q_Pagamento->Open();
        // The batch must be the current record before the next step, which reads its account from
        // the same query and gives it to Q_Parametro; that query in turn can be opened only once
        // its parameter is set.
        ASSERT_TRUE(envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(399)));
        envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
            .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
        envio.Q_Parametro->Open();
        TServicosRemessa servicos = ServicosRemessaPadrao();
        // The fixed clock makes the file repeatable: 14 March gives the name PG140300, and the
        // hand-built file was written for this moment. The other services stay the standard ones.
        servicos.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        TEscritorHSBC escritor;
        TExecucaoRemessa(envio, senha, escritor, servicos).Executa();
    }

    static PGconn* conn_;
    static TDatabase* db_;
    QTemporaryDir dir_;
    ScriptedDialogs dialogos_;
};
PGconn* ExecucaoHSBC::conn_ = nullptr;
TDatabase* ExecucaoHSBC::db_ = nullptr;

// The whole way of a send: the file in the folder, the batch's row, the message on the screen and
// the totals left in senha, and then the trailer check on the file just written.
TEST_F(ExecucaoHSBC, SampleBatchGivesTheHandBuiltFilePassesTheTrailerCheckAndIsRecordedAsSent)
{
    TF_Enviar_Pagamento_Banco_Senha senha;
    envia(senha);
    const QString caminho = dir_.filePath(QStringLiteral("PG140300.REM"));
    ASSERT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("PG140300.REM")});
    const std::string escrito = lerArquivo(caminho.toStdString());
    const std::string esperado = lerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM");
    // Compared line by line first, so that a difference is shown with its line. That loop ends
    // with the shorter file and would not notice missing or extra lines; the comparison of the
    // whole content after it does.
    std::istringstream a(escrito), b(esperado);
    std::string la, lb;
    for (int n = 1; std::getline(a, la) && std::getline(b, lb); ++n)
        EXPECT_EQ(la, lb) << "linha " << n;
    EXPECT_TRUE(escrito == esperado);

    EXPECT_EQ(valor("SELECT situacao || '|' || nome_arquivo FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = 399"),
              QStringLiteral("E|PG140300"));
    EXPECT_EQ(dialogos_.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
    // 29 records, of which 16 are control records: the header and trailer of the file and of its
    // seven lotes, 2 + 7 x 2. The other 13 are details.
    EXPECT_EQ(senha.QtdeRegistrosRemessa, 29);
    EXPECT_EQ(senha.QtdeRegistrosControleRemessa, 16);
    EXPECT_EQ(senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("29723.05")));
    EXPECT_EQ(senha.ValorGeradoRemessa, senha.ValorTotalRemessa);

    // The trailer check reads HSBC's lote total at 27-41: a total changed by a
    // cent, or one read where other banks keep it, does not pass.
    EXPECT_EQ(VerificaTrailersCnab240(caminho, BancoHSBC().ValorDoDetalhe, BancoHSBC().TotalDoLote).value_or(QString()),
              QString());
    EXPECT_TRUE(VerificaTrailersCnab240(caminho, BancoHSBC().ValorDoDetalhe).has_value());
    QString texto = QString::fromLatin1(QByteArray::fromStdString(escrito));
    QStringList linhas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    linhas[4].replace(40, 1, QStringLiteral("1"));  // lote 1's total, last digit
    const QString alterado = dir_.filePath(QStringLiteral("ALTERADO.REM"));
    QFile f(alterado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    f.close();
    EXPECT_EQ(VerificaTrailersCnab240(alterado, BancoHSBC().ValorDoDetalhe, BancoHSBC().TotalDoLote).value_or(QString()),
              QStringLiteral("Os totais do registro Trailler(linha 5) não conferem com os registros do arquivo! "
                             "Tente gerá-lo novamente!"));
}

// Sends the batch, turns the written file into the bank's answer by changing a few columns, has
// the return screen read it, and compares its rows with the items in the order in which the file
// carries them.
TEST_F(ExecucaoHSBC, TheBanksReturnComesBackOntoTheItemsOfTheFile)
{
    TF_Enviar_Pagamento_Banco_Senha senha;
    envia(senha);
    QFile remessa(dir_.filePath(QStringLiteral("PG140300.REM")));
    ASSERT_TRUE(remessa.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(remessa.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);

    // The bank's answer per item: its occurrence code and what the screen shows.
    const std::map<QString, std::pair<QString, QString>> respostas = {
        {"39901", {"00", "OK"}}, {"39902", {"AB", "REJEITADO"}}, {"39903", {"00", "OK"}}, {"39904", {"00", "OK"}},
        {"T39951", {"00", "OK"}}, {"39905", {"00", "OK"}},       {"39906", {"BD", "OK"}},
    };
    QStringList retorno, esperados;
    for (QString linha : linhas) {
        if (linha.mid(7, 1) == u"0") {
            // A return ("2" in column 143) read as payments (mode "0" in column 181).
            linha.replace(142, 1, QStringLiteral("2"));
            linha.replace(180, 1, QStringLiteral("0"));
        } else if (linha.mid(7, 1) == u"3" && (linha.at(13) == u'A' || linha.at(13) == u'J')) {
            // Columns 74 to 89 of segment A and 183 to 202 of segment J hold the item as the file
            // wrote it, padded with blanks. It is the key into respostas, and an item that is not
            // there makes at() throw. Columns 231 and 232 then take the bank's occurrence code.
            const QString item = (linha.at(13) == u'A' ? linha.mid(73, 16) : linha.mid(182, 20)).trimmed();
            linha.replace(230, 2, respostas.at(item).first);
            esperados << item;
        }
        retorno << linha;
    }
    // Without this count, a file with no A or J records would give two empty lists that agree with
    // each other.
    ASSERT_EQ(esperados.size(), 7) << "every item of the batch is in the file";
    const QString caminho = dir_.filePath(QStringLiteral("RETORNO.RET"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((retorno.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    f.close();

    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    ProcessarRetornoHSBC(tela);
    TDataSet& q = *tela.Q_Retorno;
    ASSERT_EQ(q.RecordCount(), esperados.size());
    int n = 0;
    // The row and n advance together, so the rows must come in the order of the file's A and J
    // records; B and D records give no row of their own.
    for (q.First(); !q.Eof(); q.Next(), ++n) {
        const QString item = esperados[n];
        const std::string caso = "item " + item.toStdString();
        // A transfer is written "T" and its number (its lote's service "50"
        // tells it apart as well).
        const bool transferencia = item == u"T39951";
        // The file carries T39951 for the transfer and the screen shows 39951, with the letter
        // moved to TIPO.
        EXPECT_EQ(q.FieldByName("NUMERO_PAGAMENTO")->AsString(), transferencia ? item.mid(1) : item) << caso;
        EXPECT_EQ(q.FieldByName("SITUACAO")->AsString(), respostas.at(item).second) << caso;
        EXPECT_EQ(q.FieldByName("TIPO")->AsString(), transferencia ? QStringLiteral("T") : QStringLiteral("D")) << caso;
        if (!transferencia) {
            EXPECT_EQ(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString(), item) << caso;
        }
    }
}

}  // namespace
