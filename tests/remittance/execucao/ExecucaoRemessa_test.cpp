// The remittance run of Banco do Brasil against the database, on the sample
// batches: the file compared byte for byte with the one built by hand from the
// layout tables, the validation into the log, the name and directory rules, the
// existing-file dialog, refusals that record nothing, and the host's own flow.
// Every test works inside a transaction of the host's session that it rolls
// back, so the run records in a savepoint as it does when the host has work
// pending.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/ExecucaoRemessa.h"
#include "remittance/U_GeraPagamentoEletronicoBrasil.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

PGconn* g_conn = nullptr;
TDatabase* g_biblioteca = nullptr;

std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

QString valor(const QString& sql)
{
    PGresult* r = PQexec(g_conn, sql.toUtf8().constData());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

void sql(const QString& comando) { testdb::exec(g_conn, comando.toStdString()); }

// What the batch and its account are after a run.
QString estadoDoLote(int lote)
{
    return valor(QStringLiteral("SELECT COALESCE(p.situacao, '') || '|' || COALESCE(p.nome_arquivo, '') || '|' || "
                                "COALESCE(q.sequencial_paga_eletronico, 0) FROM zorva_fin.pagamento_eletronico p "
                                "JOIN zorva_fin.parametro_pagamento_eletronico q "
                                "ON q.sequencial_conta_corrente = p.sequencial_conta_corrente "
                                "WHERE p.sequencial_pagamento = %1").arg(lote));
}

class ExecucaoRemessa : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_conn = testdb::connect();
        for (const char* amostra : {"/db/sample/000_company.sql", "/db/sample/100_pagamento_eletronico.sql"})
            testdb::exec(g_conn, lerArquivo(std::string(ZORVA_SOURCE_DIR) + amostra));
        g_biblioteca = new TDatabase;
        g_biblioteca->SetDatabaseName(QStringLiteral("Data_Base"));
        g_biblioteca->SetAllowOwnConnection(false);
        g_biblioteca->SetHandle(g_conn);
    }
    static void TearDownTestSuite()
    {
        g_biblioteca->SetHandle(nullptr);
        delete g_biblioteca;
        PQfinish(g_conn);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sql(QStringLiteral("BEGIN"));
        diretorio(dir.path() + u'/');
    }
    void TearDown() override
    {
        sql(QStringLiteral("ROLLBACK"));
        sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor"));
    }

    void diretorio(const QString& d)
    {
        PGresult* r = PQexecParams(g_conn, "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = $1",
                                   1, nullptr, std::vector<const char*>{d.toUtf8().constData()}.data(), nullptr,
                                   nullptr, 0);
        PQclear(r);
    }

    TServicosRemessa servicos()
    {
        TServicosRemessa s = ServicosRemessaPadrao();
        s.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        auto real = s.ExibeRelatorioLog;
        s.ExibeRelatorioLog = [this, real](const QString& e, const QString& n, const QString& d, QObject* dono) {
            relatorio << e << n << d;
            real(e, n, d, dono);
        };
        return s;
    }

    // Builds the host's forms as its screen does, standing on the batch.
    struct Tela {
        explicit Tela(int lote) : banco(g_conn), envio(&banco.db)
        {
            envio.Q_Pagamento->Open();
            EXPECT_TRUE(envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(lote)));
            envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
                .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
            envio.Q_Parametro->Open();
        }
        envio_banco_host::BancoHost banco;
        TF_Enviar_Pagamento_Banco envio;
        TF_Enviar_Pagamento_Banco_Senha senha;
    };

    void executa(Tela& tela)
    {
        TEscritorBrasil escritor;
        TExecucaoRemessa(tela.envio, tela.senha, escritor, servicos()).Executa();
    }

    QStringList arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
    ScriptedDialogs dialogos;
    QStringList relatorio;
};

TEST_F(ExecucaoRemessa, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela(1);
    executa(tela);
    const QString caminho = dir.filePath(QStringLiteral("PG140300.REM"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PG140300.REM")});
    const std::string escrito = lerArquivo(caminho.toStdString());
    const std::string esperado = lerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM");
    ASSERT_EQ(escrito.size(), esperado.size());
    std::istringstream a(escrito), b(esperado);
    std::string la, lb;
    for (int n = 1; std::getline(a, la) && std::getline(b, lb); ++n)
        EXPECT_EQ(la, lb) << "linha " << n;
    EXPECT_TRUE(escrito == esperado);

    EXPECT_EQ(estadoDoLote(1), QStringLiteral("E|PG140300|1"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
    EXPECT_EQ(tela.senha.QtdeRegistrosRemessa, 31);
    EXPECT_EQ(tela.senha.QtdeRegistrosControleRemessa, 16);
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("31873.80")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoRemessa, ProblemsGoToTheLogAndCancelTheFile)
{
    struct Caso {
        const char* nome;
        int validarDocumento;
        QStringList linhas;  // title|supplier|message, in any order
    };
    const QStringList comuns{
        "9|10|Título já está liquidado!",
        "10|11|Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!",
        "11|12|Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!",
        "12|17|Serviço (finalidade) do pagamento não preenchido!",
        "13|17|Modalidade de pagamento 45 não é aceita no arquivo do Banco do Brasil!",
        "0|1|Modalidade de pagamento inválida ou não preenchida!",
    };
    const Caso casos[] = {
        {"documentos conferidos", 1,
         comuns + QStringList{"12|17|CNPJ 11.111.111/1111-11 está inválido!", "13|17|CNPJ 11.111.111/1111-11 está inválido!"}},
        {"documentos não conferidos", 0, comuns},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor"));
        sql(QStringLiteral("UPDATE zorva.config_zorva SET validar_cnpj_cpf = %1").arg(c.validarDocumento));
        dialogos.records.clear();
        relatorio.clear();
        Tela tela(2);
        EXPECT_THROW(executa(tela), EAbort) << c.nome;
        PGresult* r = PQexec(g_conn, "SELECT sequencial_titulo_pagar || '|' || codigo_fornecedor || '|' || observacao "
                                     "FROM zorva_fin.log_remessa_pagfor");
        QStringList linhas;
        for (int i = 0; i < PQntuples(r); ++i)
            linhas << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        QStringList esperadas = c.linhas;
        linhas.sort();
        esperadas.sort();
        EXPECT_EQ(linhas, esperadas) << c.nome;
        EXPECT_EQ(relatorio, (QStringList{"Comércio de Ferragens Exemplo Ltda", "2", "17/03/2025"})) << c.nome;
        EXPECT_TRUE(std::any_of(dialogos.records.begin(), dialogos.records.end(),
                                [](const DialogRecord& r) { return r.kind == u"modal"; }))
            << c.nome << ": the report was not shown";
        EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Envio do arquivo cancelado !")}) << c.nome;
        EXPECT_TRUE(arquivos().isEmpty()) << c.nome;
        EXPECT_EQ(estadoDoLote(2), QStringLiteral("A||0")) << c.nome;
    }
}

TEST_F(ExecucaoRemessa, DailyNumberFollowsTheNamesStoredForThePaymentDay)
{
    struct {
        const char* nome;
        const char* gravado;  // name stored on the other batch of the same payment day
        const char* esperado;
    } casos[] = {
        {"primeiro arquivo do dia", nullptr, "PG140300"},
        {"depois do 07", "PG010307", "PG140308"},
        {"depois do 99 vem um número de três dígitos", "PG010399", "PG1403100"},
    };
    for (const auto& c : casos) {
        sql(QStringLiteral("SAVEPOINT caso"));
        if (c.gravado)
            sql(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET nome_arquivo = '%1' WHERE sequencial_pagamento = 2")
                    .arg(QLatin1String(c.gravado)));
        Tela tela(1);
        executa(tela);
        EXPECT_EQ(estadoDoLote(1), QStringLiteral("E|%1|1").arg(QLatin1String(c.esperado))) << c.nome;
        EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(c.esperado) + QStringLiteral(".REM")))) << c.nome;
        sql(QStringLiteral("ROLLBACK TO SAVEPOINT caso"));
        for (const QString& f : arquivos())
            QFile::remove(dir.filePath(f));
    }
}

TEST_F(ExecucaoRemessa, DirectoryMustBeSetAndIsJoinedToTheNameAsItStands)
{
    for (const QString& vazio : {QString(), QStringLiteral("   ")}) {
        diretorio(vazio);
        dialogos.records.clear();
        Tela tela(1);
        EXPECT_THROW(executa(tela), EAbort);
        EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("É necessário parametrizar o diretório do arquivo de remessa!")});
        EXPECT_EQ(estadoDoLote(1), QStringLiteral("A||0"));
    }

    // Without a trailing separator the name is glued to the last folder, whose
    // case is kept.
    QDir(dir.path()).mkdir(QStringLiteral("Remessa"));
    diretorio(dir.filePath(QStringLiteral("Remessa")));
    Tela tela(1);
    executa(tela);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("RemessaPG140300.REM"))));
    EXPECT_EQ(estadoDoLote(1), QStringLiteral("E|PG140300|1"));
}

TEST_F(ExecucaoRemessa, AnExistingFileAsksForAnotherName)
{
    const QString existente = dir.filePath(QStringLiteral("PG140300.REM"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do banco");
    }
    const QString aviso = QStringLiteral("O arquivo ") + existente + QStringLiteral(" já existe no diretório! Por favor, digite outro nome!");

    // Cancelled: nothing written, nothing recorded.
    {
        dialogos.fileAnswers = {QString()};
        Tela tela(1);
        EXPECT_THROW(executa(tela), EAbort);
        EXPECT_EQ(dialogos.messages(), QStringList{aviso});
        EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PG140300.REM")});
        EXPECT_EQ(lerArquivo(existente.toStdString()), "do banco");
        EXPECT_EQ(estadoDoLote(1), QStringLiteral("A||0"));
    }
    // Another name, with another extension: the file keeps it, the record does not.
    dialogos.records.clear();
    const QString outro = dir.filePath(QStringLiteral("Lote Março.TXT"));
    dialogos.fileAnswers = {outro};
    Tela tela(1);
    executa(tela);
    EXPECT_EQ(dialogos.messages(), (QStringList{aviso, QStringLiteral("Arquivo ") + outro + QStringLiteral(" gerado !")}));
    EXPECT_EQ(lerArquivo(outro.toStdString()), lerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM"));
    EXPECT_EQ(estadoDoLote(1), QStringLiteral("E|Lote Março|1"));
}

TEST_F(ExecucaoRemessa, ARefusedFileIsKeptAsideAndNothingIsRecorded)
{
    struct Caso {
        const char* nome;
        const char* preparo;
        int lote;
        QString primeiraMensagem;
    };
    const Caso casos[] = {
        {"conta de 13 dígitos alarga a linha",
         "UPDATE zorva_fin.titulo_pagar_modalidade SET conta_corrente_fornecedor = 1234567890123 WHERE id_titulo_pagar_modalidade = 1",
         1, QStringLiteral("Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!")},
        {"lote sem itens",
         "INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
         "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-17')",
         3, QStringLiteral("Problemas com o Header do arquivo, tente gerá-lo novamente!")},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("SAVEPOINT caso"));
        sql(QString::fromUtf8(c.preparo));
        dialogos.records.clear();
        Tela tela(c.lote);
        executa(tela);
        const QString recusado = dir.filePath(QStringLiteral("~PG140300.REM.recusado"));
        EXPECT_EQ(arquivos(), QStringList{QStringLiteral("~PG140300.REM.recusado")}) << c.nome;
        const QStringList m = dialogos.messages();
        ASSERT_GE(m.size(), 2) << c.nome;
        EXPECT_EQ(m.first(), c.primeiraMensagem) << c.nome;
        EXPECT_EQ(m.last(), QStringLiteral("O arquivo recusado não foi enviado e ficou gravado como ") + recusado +
                                QStringLiteral(" para conferência."))
            << c.nome;
        EXPECT_EQ(estadoDoLote(c.lote), QStringLiteral("A||0")) << c.nome;
        sql(QStringLiteral("ROLLBACK TO SAVEPOINT caso"));
        QFile::remove(recusado);
    }
}

TEST_F(ExecucaoRemessa, AnErrorWhileWritingLeavesNoFileAndNothingRecorded)
{
    sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET valor = -5 WHERE id_titulo_pagar_modalidade = 5"));
    Tela tela(1);
    EXPECT_THROW(executa(tela), EConvertError);
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(estadoDoLote(1), QStringLiteral("A||0"));
}

TEST_F(ExecucaoRemessa, HostSendsOnlyBatchesNotYetSentThroughTheExport)
{
    auto lotes = LotesParaEnvio(g_conn);
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_EQ(lotes[0].SequencialPagamento, 1);
    EXPECT_EQ(lotes[0].Remessa, QStringLiteral("brasil"));

    // Through the export, as the host calls it; its clock is the workstation's.
    const TResultadoEnvio r = EnviaPagamentoBanco(g_conn, 1, &ex_gera_pagamento_eletronico_brasil);
    const QString nome = QStringLiteral("PG") + QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral("00");
    EXPECT_EQ(r.Situacao, QStringLiteral("E"));
    EXPECT_EQ(r.NomeArquivo, nome);
    EXPECT_EQ(r.Caminho, dir.filePath(nome + QStringLiteral(".REM")));
    EXPECT_TRUE(QFile::exists(r.Caminho));

    lotes = LotesParaEnvio(g_conn);
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0].SequencialPagamento, 2);
    try {
        EnviaPagamentoBanco(g_conn, 1, &ex_gera_pagamento_eletronico_brasil);
        ADD_FAILURE() << "a batch already sent was sent again";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O pagamento 1 não existe ou já foi enviado ao banco."));
    }
}

TEST_F(ExecucaoRemessa, WithoutAHostTransactionTheRecordingIsCommittedWhole)
{
    sql(QStringLiteral("ROLLBACK"));
    diretorio(dir.path() + u'/');
    Tela tela(1);
    executa(tela);
    EXPECT_EQ(estadoDoLote(1), QStringLiteral("E|PG140300|1"));
    // Put the sample back for the other tests.
    diretorio(QStringLiteral("var/remessa/"));
    sql(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL WHERE sequencial_pagamento = 1"));
    sql(QStringLiteral("UPDATE zorva_fin.parametro_pagamento_eletronico SET sequencial_paga_eletronico = 0"));
    sql(QStringLiteral("BEGIN"));
}

}  // namespace
