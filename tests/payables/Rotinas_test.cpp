// The title package's amounts against the editor's net amount of the same
// row, and the reversal of the sample.
#include "TitulosFixture.h"

namespace {

// The two lists go to InsereTitulo as they are, so `colunas` and `valores` must hold the same
// number of items in the same order, the second as SQL literals. `esperado` is compared as text,
// so it needs its four decimals.
struct CasoValor {
    const char* nome;
    std::string colunas, valores;
    QDate hoje;
    const char* esperado;
};

}  // namespace

// Each case inserts one title, asks the database function for its amount on the given day, then
// reads the row back and asks ValorLiquidoTitulo. Both are held to one expected text, so changing
// either calculation alone fails here.
TEST_F(TitulosTest, UpdatedAmountIsTheEditorsNetAmount)
{
    const QDate segunda = Hoje();
    // Due on Saturday the 13th, the title costs 100 on Monday the 15th, but on Tuesday the days
    // count from Saturday: 100 + 20 + 3 × 1.5 = 124.50. A daily discount counts the days still to
    // run, so 2 a day until the 25th takes off 20. The exact result of 7.5% off 333.33 is
    // 308.33025, and 308.3302 is expected, not 308.3303.
    const std::vector<CasoValor> casos = {
        {"a vencer, sem encargos", "", "", segunda, "100.0000"},
        {"vencido: multa e mora de 5 dias", "multa, mora_diaria, data_vencimento_original", "20, 1.5, '2026-06-10'", segunda, "127.5000"},
        {"vencido no sábado, hoje segunda", "multa, mora_diaria, data_vencimento_original", "20, 1.5, '2026-06-13'", segunda, "100.0000"},
        {"vencido no sábado, hoje terça", "multa, mora_diaria, data_vencimento_original", "20, 1.5, '2026-06-13'",
         segunda.addDays(1), "124.5000"},
        {"desconto percentual no limite", "desconto, tipo_desconto, data_desconto", "5, 'P', '2026-06-15'", segunda, "95.0000"},
        {"desconto percentual fora do limite", "desconto, tipo_desconto, data_desconto", "5, 'P', '2026-06-14'", segunda, "100.0000"},
        {"desconto percentual fracionário", "valor, desconto, tipo_desconto, data_desconto", "333.33, 7.5, 'P', '2026-06-20'", segunda,
         "308.3302"},
        {"desconto diário até o vencimento", "desconto_diario, data_vencimento_original", "2, '2026-06-25'", segunda, "80.0000"},
        {"abatimento: só o desconto datado", "abatimento, desconto, tipo_desconto, data_desconto, desconto_diario",
         "10, 3, 'V', '2026-06-20', 1", segunda, "87.0000"},
        {"abatimento sem datado: o diário", "abatimento, desconto_diario", "10, 1", segunda, "85.0000"},
        {"juros e taxa do boleto", "valor_juros, taxa_boleto", "12.34, 3.5", segunda, "115.8400"},
        {"percentual de 10 sobre 250 no limite", "valor, desconto, tipo_desconto, data_desconto", "250, 10, 'P', '2026-06-15'",
         segunda, "225.0000"},
        {"percentual de 10 sobre 250 no dia seguinte", "valor, desconto, tipo_desconto, data_desconto", "250, 10, 'P', '2026-06-15'",
         segunda.addDays(1), "250.0000"},
        {"liquidado com encargos", "data_baixa, valor_pago, multa, mora_diaria, data_vencimento_original", "'2026-06-02', 100, 20, 1.5, '2026-06-01'",
         segunda, "0.0000"},
    };
    TQuery linha;
    linha.SetDatabaseName(QStringLiteral("Data_Base"));
    // ValorLiquidoTitulo is given the open dataset, so the row carries DESC_TIPO_DESCONTO beside
    // the table's own columns: '%' for type 'P' and '$' for anything else, null included.
    linha.SQL().Add(QStringLiteral("SELECT T.*, CASE T.TIPO_DESCONTO WHEN 'P' THEN '%' ELSE '$' END AS DESC_TIPO_DESCONTO"
                                   " FROM zorva_fin.titulo_pagar T WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"));
    int chave = 7000;
    for (const CasoValor& c : casos) {
        exec(InsereTitulo(++chave, c.colunas, c.valores));
        const QString sql = QStringLiteral("SELECT zorva_fin.pkg_titulo_pagar__valor_atualizado(%1, '%2')")
                                .arg(chave)
                                .arg(c.hoje.toString(Qt::ISODate));
        EXPECT_EQ(scalar(sql.toStdString()), c.esperado) << c.nome;
        linha.Close();
        linha.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
        linha.Open();
        EXPECT_EQ(ValorLiquidoTitulo(linha, c.hoje).toString(4), QString::fromLatin1(c.esperado)) << c.nome;
    }
}

TEST_F(TitulosTest, ReversedPaymentNetsToNothing)
{
    const std::string chave = scalar("SELECT sequencial_titulo_pagar FROM zorva_fin.titulo_pagar WHERE numero_titulo = 'EST-1'").toStdString();
    // The key is pasted into the SQL of the checks below, so the test stops here when it is empty.
    ASSERT_FALSE(chave.empty());
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_pago(" + chave + ")"), "60.00");
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_aberto(" + chave + ")"), "40.00");
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_liquidado(" + chave + ", now()::timestamp, 1)"), "60.00");
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_liquidado(" + chave + ", now()::timestamp, 2)"), "0");
    // The reversed payment is in the reversal, not among the payments.
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.estorno_pagamento_titulo WHERE sequencial_titulo_pagar = " + chave), "1");
}

TEST_F(TitulosTest, InvoicePaymentsCountInTheTitlesCurrencyOnlyForTheFirstForeignOne)
{
    exec(InsereTitulo(7101, "codigo_indice", "2"));
    exec(InsereTitulo(7102));
    // Title 7101 has index 2 and title 7102 keeps the default 1. The 30 paid on 7101 must
    // therefore count when index 2 is asked for and give 0 for index 1.
    exec("INSERT INTO zorva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, valor_liquido) VALUES"
         " (7101, 7101, '2026-06-10', 30), (7102, 7102, '2026-06-10', 20), (7103, 7102, '2026-06-16', 5)");
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_liquidado(7101, '2026-06-15', 2)"), "30.00");
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_liquidado(7101, '2026-06-15', 1)"), "0");
    // Paid to the date: the payment of the 16th is not yet counted.
    EXPECT_EQ(scalar("SELECT zorva_fin.pkg_titulo_pagar__valor_liquidado(7102, '2026-06-15', 1)"), "20.00");
}
