// The Banco Real run against the database on its sample batch: the file passes
// the checker and its trailer check, holds every record kind, carries what the
// batch pays and is recorded as sent; the log is emptied first, of this
// session's rows only. Every test rolls its transaction back.
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"

#include <zorva/errors.h>

#include "remittance/support/ExecucaoBanco.h"

#include <algorithm>

namespace {

constexpr int loteReal = 356;

class ExecucaoReal : public execucao_banco::Execucao {
protected:
    void executa(Tela& tela)
    {
        TEscritorReal escritor;
        Executa(tela, escritor, QDateTime(QDate(2025, 3, 21), QTime(9, 15, 0)));
    }
};

TEST_F(ExecucaoReal, SampleBatchPassesTheCheckerWithEveryRecordKindAndIsRecordedAsSent)
{
    Tela tela(loteReal);
    executa(tela);
    ASSERT_EQ(Arquivos(), QStringList{QStringLiteral("PG210300.REM")});
    const std::string escrito = execucao_banco::LerArquivo(dir.filePath(QStringLiteral("PG210300.REM")).toStdString());
    // Byte for byte the file built by hand from the layout tables.
    execucao_banco::ConfereBytes(escrito, execucao_banco::LerArquivo(ZORVA_TESTDATA_DIR "/PG210300.REM"));

    // Windows-1252 lines of 240 characters ended by CR LF; one segment per kind.
    std::string segmentos;
    std::istringstream texto(escrito);
    std::string l;
    while (std::getline(texto, l)) {
        ASSERT_EQ(l.size(), 241u) << l;
        EXPECT_EQ(l.back(), '\r');
        EXPECT_EQ(l.substr(0, 3), "356");
        segmentos += l[7] == '3' ? l[13] : l[7];
    }
    // Lotes in the order of the lote query: the credits, the bills (with the
    // FGTS W), the DARF, GPS and IPVA, the boletos.
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'A'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'B'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'J'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'O'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'W'), 1);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'N'), 3);
    EXPECT_EQ(segmentos.front(), '0');
    EXPECT_EQ(segmentos.back(), '9');

    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao || '|' || nome_arquivo FROM zorva_fin.pagamento_eletronico "
                                   "WHERE sequencial_pagamento = %1").arg(loteReal)),
              QStringLiteral("E|PG210300"));
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("17025.30")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoReal, TheLogIsEmptiedFirstOfThisSessionsRowsOnly)
{
    Sql(QStringLiteral("INSERT INTO zorva_fin.log_remessa_pagfor_dados (sessao, sequencial_titulo_pagar, codigo_fornecedor, "
                       "observacao) VALUES ('outra-estacao', 1, 10, 'de outra estação')"));
    Sql(QStringLiteral("INSERT INTO zorva_fin.log_remessa_pagfor_dados (sequencial_titulo_pagar, codigo_fornecedor, "
                       "observacao) VALUES (2, 11, 'de uma execução anterior')"));
    Sql(QStringLiteral("COMMIT"));
    Sql(QStringLiteral("BEGIN"));
    Tela tela(loteReal);
    executa(tela);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.log_remessa_pagfor")), QStringLiteral("0"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(observacao, '|') FROM zorva_fin.log_remessa_pagfor_dados")),
              QStringLiteral("de outra estação"));
}

TEST_F(ExecucaoReal, ItemsTheFileCannotCarryGoToTheLogAndNothingIsWritten)
{
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '19' "
                       "WHERE id_titulo_pagar_modalidade = 35607"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = 'X1' "
                       "WHERE id_titulo_pagar_modalidade = 35601"));
    Tela tela(loteReal);
    EXPECT_THROW(executa(tela), EAbort);
    EXPECT_EQ(Log(),
              (QStringList{QStringLiteral("35601|Modalidade de pagamento X1 não é aceita no arquivo do Banco Real!"),
                                   QStringLiteral("35607|Modalidade de pagamento 19 não é aceita no arquivo do Banco Real!")}));
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = %1")
                        .arg(loteReal)),
              QStringLiteral("A"));
}

}  // namespace
