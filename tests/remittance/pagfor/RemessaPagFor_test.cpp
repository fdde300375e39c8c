// The PAG-FOR run against the database, on the sample batches, through the
// export as the host calls it: the file compared byte for byte with the one
// built by hand from the layout tables, the items the file cannot carry
// refused into the log, and a batch without items. Every test works inside a
// transaction of the host's session that it rolls back.
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "remittance/support/ExecucaoBanco.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace {

class RemessaPagFor : public execucao_banco::Execucao {
protected:
    static QString estadoDoLote(int lote)
    {
        return Valor(QStringLiteral("SELECT COALESCE(p.situacao, '') || '|' || COALESCE(p.nome_arquivo, '') || '|' || "
                                    "COALESCE(q.sequencial_paga_eletronico, 0) FROM zorva_fin.pagamento_eletronico p "
                                    "JOIN zorva_fin.parametro_pagamento_eletronico q "
                                    "ON q.sequencial_conta_corrente = p.sequencial_conta_corrente "
                                    "WHERE p.sequencial_pagamento = %1").arg(lote));
    }

    TResultadoEnvio envia(int lote) { return EnviaPagamentoBanco(Conexao(), lote, &ex_gera_pagamento_eletronico_bradesco); }

    static QStringList Log()
    {
        return Linhas(QStringLiteral("SELECT sequencial_titulo_pagar || '|' || codigo_fornecedor || '|' || observacao "
                                     "FROM zorva_fin.log_remessa_pagfor ORDER BY 1"));
    }
};

// The file's clock is the workstation's: the header's date and time are the
// only bytes that differ from the hand-built file, which carries 14/03/2025
// 10:30:05 and is named for that day.
TEST_F(RemessaPagFor, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    const TResultadoEnvio r = envia(21);
    ASSERT_EQ(Arquivos().size(), 1) << qPrintable(dialogos.messages().join('\n'));
    const QString nome = Arquivos().first();
    EXPECT_EQ(r.Situacao, "E");
    EXPECT_EQ(r.Caminho, dir.filePath(nome));
    EXPECT_EQ(estadoDoLote(21), "E|" + QFileInfo(nome).completeBaseName() + "|1");
    EXPECT_EQ(dialogos.messages(), QStringList{"Arquivo " + dir.filePath(nome) + " gerado !"});

    std::string escrito = execucao_banco::LerArquivo(dir.filePath(nome).toStdString());
    const std::string esperado = execucao_banco::LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM");
    ASSERT_EQ(escrito.size(), esperado.size());
    ASSERT_GE(escrito.size(), 92u);
    escrito.replace(78, 14, esperado.substr(78, 14));  // header positions 79-92
    execucao_banco::ConfereBytes(escrito, esperado);
}

TEST_F(RemessaPagFor, ABatchWithoutItemsWritesNothingAndSaysSo)
{
    EXPECT_THROW(envia(22), EAbort) << "the host is told nothing was sent";
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(estadoDoLote(22), "A||0");
    EXPECT_EQ(dialogos.messages(), QStringList{"O lote 22 não tem pagamentos: nenhum arquivo foi gerado."});
}

TEST_F(RemessaPagFor, ItemsTheFileCannotCarryAreRefusedBeforeAnythingIsWritten)
{
    Sql("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '45' WHERE id_titulo_pagar_modalidade = 2101");
    Sql("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_rastreamento = '3410000655000108' "
        "WHERE id_titulo_pagar_modalidade = 2107");
    Sql("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = 341, codigo_rastreamento = '34100006550001089' "
        "WHERE id_titulo_pagar_modalidade = 2105");
    Sql("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '30' WHERE id_titulo_pagar_modalidade = 2105");
    EXPECT_THROW(envia(21), EAbort);
    const QString repetido = "O código de rastreamento 3410000655000108 está em mais de um pagamento do lote: o título DDA "
                             "seria pago mais de uma vez!";
    EXPECT_EQ(Log(), (QStringList{
                         "2101|10|Modalidade de pagamento 45 não é aceita no arquivo PAG-FOR do Bradesco!",
                         "2105|11|O campo CODIGO_RASTREAMENTO (posições 120 a 135) tem 17 caracteres e não cabe nos 16 do arquivo!",
                         "2107|12|" + repetido,
                         "2108|12|" + repetido,
                     }));
    EXPECT_EQ(dialogos.messages(), QStringList{"Envio do arquivo cancelado !"});
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(estadoDoLote(21), "A||0");
}

}  // namespace
