// Citibank's run on the sample batch: the hand-built file, the checks and the
// recording; a switch of the CPF and CNPJ check never set; a batch without
// items. (Citibank sends no return file that the library reads.)
#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"
#include "remittance/support/ExecucaoBanco.h"

#include "QtPrinters.h"

namespace {

constexpr int LoteCitibank = 745;

using ExecucaoCitibank = execucao_banco::Execucao;

TEST_F(ExecucaoCitibank, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    // A switch never set reads as off instead of ending the run.
    for (const char* valor : {"1", "NULL"}) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QStringLiteral("UPDATE zorva.config_zorva SET validar_cnpj_cpf = %1").arg(QLatin1String(valor)));
        dialogos.records.clear();
        Tela tela(LoteCitibank);
        TEscritorCitibank escritor;
        Executa(tela, escritor);
        const QString caminho = dir.filePath(QStringLiteral("PG140300.REM"));
        EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")}) << valor;
        ConfereArquivo(caminho, QStringLiteral(ZORVA_TESTDATA_DIR "/PG140300.REM"));
        EXPECT_EQ(EstadoDoLote(LoteCitibank), QStringLiteral("E|PG140300|1")) << valor;
        EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")}) << valor;
        EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("11605.90"))) << valor;
        EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa) << valor;
        // The recording undone: its marker, committed on a connection of its
        // own, goes the same way.
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT caso"));
        PGconn* outra = testdb::connect();
        testdb::exec(outra, "DELETE FROM zorva_fin.remessa_pendente");
        PQfinish(outra);
        QFile::remove(caminho);
    }
}

TEST_F(ExecucaoCitibank, ABatchWithoutItemsIsNamedButNothingIsWrittenOrRecorded)
{
    Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                       "sequencial_conta_corrente, data_pagamento, tipo, situacao) VALUES (7450, 75, 1, 745, '2025-03-17', 'E', 'A')"));
    const QString existente = dir.filePath(QStringLiteral("PG140300.REM"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do banco");
    }
    // The name is formed, so a file of that name is asked about; then nothing.
    const QString outro = dir.filePath(QStringLiteral("OUTRO.REM"));
    dialogos.fileAnswers = {outro};
    Tela tela(7450);
    TEscritorCitibank escritor;
    Executa(tela, escritor);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("O arquivo ") + existente +
                                               QStringLiteral(" já existe no diretório! Por favor, digite outro nome!")});
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
    EXPECT_EQ(execucao_banco::LerArquivo(existente), "do banco");
    EXPECT_EQ(EstadoDoLote(7450), QStringLiteral("A||0"));
}

}  // namespace
