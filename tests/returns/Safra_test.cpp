// The Safra reader: layout letters, rejection codes, lookups it does not run.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

namespace {

// Column 2 tells a return from a remittance. The default "2" is what the reader accepts, and "1"
// is used below to have the file refused.
QString cabecalho(const QString& remessa = "2") { return Linha(400).em(1, "0").em(2, remessa); }
QString trailer() { return Linha(400).em(1, "9"); }

// Builds one detail line of 400 columns. The fields common to all letters go in first, then those
// of the letter in column 108, so an expected value shows which columns were read: L gives 111,11
// and 222,22, K gives 333,33. A letter with no branch here, such as A or X, keeps its amount
// columns unset.
QString detalhe(const QString& tipo, const QString& item, const QString& letra, const QString& codigo = "00")
{
    Linha l(400);
    l.em(1, "1").em(38, tipo).em(39, item).em(63, "12345678000190").em(80, "TIT0000001").em(108, letra)
        .em(109, codigo).em(147, "100324").em(296, "FORNECEDOR COM NOME DE 30 CARA");
    // C carries no payment date, which is why its accepted rows are expected with an empty
    // SITUACAO.
    if (letra == "C")
        l.em(127, "237").em(153, "0000000012345").em(346, "0012345").em(353, "0000054321");
    else if (letra == "L")
        l.em(153, "0000000011111").em(218, "0000000022222").em(247, "341").em(250, "0001234").em(260, "0000067890")
            .em(385, "150324");
    else if (letra == "K")
        l.em(358, "0000000033333").em(371, "150324");
    return l;
}

class SafraTeste : public RetornoTeste {
protected:
    void dados() override
    {
        // Each number gives three keys: "101" becomes item 101, title 9101 and modality 5101, so a
        // row that took the wrong one shows it.
        for (const char* n : {"101", "102", "103", "104", "105"})
            item(n, std::string("9") + n, std::string("5") + n);
        transferencia("201");
    }
};

TEST_F(SafraTeste, Detalhes)
{
    // The finished detail is laid over a new line so that two more codes can follow the one in
    // column 109: "11", "001" and "002" are expected in IR1, IR2 and IR3.
    const QString rejeitado = Linha(400).em(1, detalhe("D", "102", "L", "11")).em(166, "001").em(169, "002");
    // Thirteen blanks cover the whole paid amount. Blanks are expected as 0 and the row stays OK,
    // unlike the letters in an amount tested further down.
    const QString semValorPago = Linha(400).em(1, detalhe("D", "105", "L")).em(218, QString(13, u' '));
    le(ProcessarRetornoSafra,
       {cabecalho(), detalhe("D", "101", "C"), rejeitado, detalhe("D", "103", "K", "11"), detalhe("D", "103", "A"),
        detalhe("D", "0", "L"), detalhe("D", "ABC", "L"), detalhe("T", "201", "L"), detalhe("D", "103", "K"),
        detalhe("D", "000104", "X", "15"), semValorPago, detalhe("D", "101", "L"), trailer()});
    // ID follows the detail lines, not the rows: the expected list goes from 2 to 7, and the
    // eleventh detail has ID 11. Item 101 appears twice, as IDs 1 and 11, so a repeated item gets
    // a second row. The name is cut to 26 characters, the account loses its leading zeros and the
    // agency keeps them. With the unknown letter X the amount is 0 and the total field empty, yet
    // code 15 still rejects the line.
    confere("Safra",
            {{{"ID", "1"}, {"SITUACAO", ""}, {"DATA_PAGAMENTO", ""}, {"CGC", "12345678000190"},
              {"NUMERO_TITULO", "TIT0000001"}, {"NUMERO_PAGAMENTO", "101"}, {"BANCO", "237"}, {"AGENCIA", "0012345"},
              {"CONTA_CORRENTE", "54321"}, {"CAMPO_TOTAL", "237/0012345/54321"}, {"VALOR_DOCUMENTO", "123,45"},
              {"VALOR_PAGAMENTO", "123,45"}, {"DATA_VENCIMENTO", "10/03/2024"}, {"IR1", "00"}, {"IR5", "00"},
              {"TIPO", "D"}, {"TIPO_DOCUMENTO", "0"}, {"FORMA_PAGAMENTO", "0"}, {"ID_TITULO_PAGAR_MODALIDADE", "5101"},
              {"FORNECEDOR", "FORNECEDOR COM NOME DE 30 "}, {"CODIGO_BANCO", ""}},
             {{"ID", "2"}, {"SITUACAO", "REJEITADO"}, {"IR1", "11"}, {"IR2", "001"}, {"IR3", "002"}, {"IR4", ""},
              {"IR5", ""}, {"DATA_PAGAMENTO", ""}, {"VALOR_PAGAMENTO", "222,22"}},
             {{"ID", "7"}, {"TIPO", "X"}, {"ID_TITULO_PAGAR_MODALIDADE", "0"}, {"SITUACAO", "OK"},
              {"DATA_PAGAMENTO", "15/03/2024"}},
             {{"ID", "8"}, {"SITUACAO", "OK"}, {"CAMPO_TOTAL", "/FORNECEDOR COM NOME DE 30 "}, {"AGENCIA", ""},
              {"VALOR_DOCUMENTO", "333,33"}, {"VALOR_PAGAMENTO", "333,33"}, {"DATA_PAGAMENTO", "15/03/2024"}},
             {{"ID", "9"}, {"SITUACAO", "REJEITADO"}, {"VALOR_DOCUMENTO", "0"}, {"IR1", "15"}, {"NUMERO_PAGAMENTO", "104"},
              {"CAMPO_TOTAL", ""}},
             {{"ID", "10"}, {"VALOR_PAGAMENTO", "0"}, {"SITUACAO", "OK"}},
             {{"ID", "11"}, {"SITUACAO", "OK"}, {"DATA_PAGAMENTO", "15/03/2024"}}});
    EXPECT_TRUE(tela_->b_processa->isEnabled());
}

// Safra's refusals, with or without a payment date ("C" has none), are
// marked "R" through "Processa Retorno"; any other code is a payment made,
// settled when the line has its date.
TEST_F(SafraTeste, RecusasComOuSemDataEPagamentos)
{
    const Esperado pago{{"SITUACAO", "OK"}, {"DATA_PAGAMENTO", "15/03/2024"}};
    const Esperado recusado{{"SITUACAO", "REJEITADO"}, {"DATA_PAGAMENTO", ""}};
    // The last string gives the state of each item after processing: R refused, O settled, - left
    // alone. Items 101 and 102 are both C lines without a date: code 12 makes the first R, while
    // the second, with "00", stays "-". Code 17 on item 103 counts as a payment.
    confere(std::vector<CasoDeResposta>{
        {"C, L, K e outra letra", ProcessarRetornoSafra, "safra",
         {cabecalho(), detalhe("D", "101", "C", "12"), detalhe("D", "102", "C"), detalhe("D", "103", "L", "17"),
          detalhe("D", "104", "K", "21"), detalhe("T", "201", "X", "19"), detalhe("D", "105", "L"), trailer()},
         {recusado, {{"SITUACAO", ""}}, pago, recusado, recusado, pago}, true,
         "D:101=R D:102=- D:103=O D:104=R D:105=O T:201=R"},
    });
}

// Its file confirms payments: the mode and caption of a scheduling read
// before on the same screen do not stay.
TEST_F(SafraTeste, UltimaLinhaNuncaLidaEModoEOsDoSafra)
{
    tela_->ModoRetorno = 1;
    tela_->Label8->setText("Confirmação de Agendamento");
    // No trailer closes this file, so the detail of 102 is its last line and gives no row. A test
    // that needs its last detail read must put another line after it.
    le(ProcessarRetornoSafra, {cabecalho(), detalhe("D", "101", "L"), detalhe("D", "102", "L")});
    confere("última linha", {{{"NUMERO_PAGAMENTO", "101"}}});
    EXPECT_EQ(tela_->ModoRetorno, 0);
    EXPECT_EQ(tela_->Label8->text(), "Confirmação de Pagamentos");
    EXPECT_TRUE(tela_->b_processa->isEnabled());
}

TEST_F(SafraTeste, LinhaCortadaRecusaOArquivo)
{
    // Column 390 in the message is the end of the payment date of an L line: it starts at column
    // 385 and takes six columns.
    EXPECT_THROW(le(ProcessarRetornoSafra, {cabecalho(), detalhe("D", "101", "L").left(300), trailer()}), EAbort);
    ASSERT_EQ(dialogos_->messages().size(), 1);
    EXPECT_TRUE(dialogos_->messages().at(0).contains("termina na coluna 300, antes da coluna 390"))
        << dialogos_->messages().at(0).toStdString();
}

TEST_F(SafraTeste, RecusaArquivoDeRemessa)
{
    // The detail is a good one, so the empty grid checked below comes from the header alone.
    EXPECT_THROW(le(ProcessarRetornoSafra, {cabecalho("1"), detalhe("D", "101", "L"), trailer()}), EAbort);
    EXPECT_EQ(dialogos_->messages(), QStringList{"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"});
    EXPECT_EQ(linhas(), 0);
}

// A non-numeric amount is not taken as 0: the reading ends naming the line.
TEST_F(SafraTeste, ValorNaoNumericoEncerraLeitura)
{
    // The letters replace just the paid amount, columns 218 to 230, and the rest of the line stays
    // valid.
    const QString ruim = Linha(400).em(1, detalhe("D", "102", "L")).em(218, "00000000ABC22");
    try {
        le(ProcessarRetornoSafra, {cabecalho(), detalhe("D", "101", "L"), ruim, trailer()});
        FAIL() << "sem erro";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("linha 3")) << e.Message().toStdString();
    }
    EXPECT_EQ(linhas(), 1);
}

}  // namespace
