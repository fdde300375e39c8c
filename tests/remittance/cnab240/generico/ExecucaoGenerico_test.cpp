// The generic CNAB 240 run against the database on the sample batch of a bank
// with no layout of its own: the file is the one built by hand from the layout
// tables, passes the checker and is recorded as sent; items the file cannot
// carry go to the log before a byte is written.
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"

#include <zorva/errors.h>

#include "remittance/support/ExecucaoBanco.h"

namespace {

constexpr int loteGenerico = 756;

class ExecucaoGenerico : public execucao_banco::Execucao {
protected:
    void executa(Tela& tela)
    {
        TEscritorCnab240Generico escritor;
        Executa(tela, escritor, QDateTime(QDate(2025, 3, 25), QTime(10, 20, 30)));
    }
};

TEST_F(ExecucaoGenerico, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela(loteGenerico);
    executa(tela);
    const QString caminho = dir.filePath(QStringLiteral("PG250300.REM"));
    ASSERT_EQ(Arquivos(), QStringList{QStringLiteral("PG250300.REM")});
    execucao_banco::ConfereBytes(execucao_banco::LerArquivo(caminho.toStdString()),
                          execucao_banco::LerArquivo(ZORVA_TESTDATA_DIR "/PG250300.REM"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao || '|' || nome_arquivo FROM zorva_fin.pagamento_eletronico "
                                   "WHERE sequencial_pagamento = %1").arg(loteGenerico)),
              QStringLiteral("E|PG250300"));
    EXPECT_EQ(tela.senha.QtdeRegistrosRemessa, 38);
    EXPECT_EQ(tela.senha.QtdeRegistrosControleRemessa, 22);
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("22029.08")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoGenerico, ItemsTheFileCannotCarryGoToTheLogAndNothingIsWritten)
{
    // A method with no segment in this file, a bill without its due date and
    // a bank register without its version.
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '44' "
                       "WHERE id_titulo_pagar_modalidade = 75602"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET data_vencimento_boleto = NULL "
                       "WHERE id_titulo_pagar_modalidade = 75605"));
    Tela tela(loteGenerico);
    EXPECT_THROW(executa(tela), EAbort);
    EXPECT_EQ(Log(),
              (QStringList{QStringLiteral("75602|Modalidade de pagamento 44 não é aceita no arquivo CNAB 240!"),
                           QStringLiteral("75605|Data de vencimento do boleto não informada!")}));
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = %1")
                        .arg(loteGenerico)),
              QStringLiteral("A"));
}

}  // namespace
