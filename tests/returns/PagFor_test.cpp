// The Bradesco PAG-FOR reader: header test and mode, the three kinds of
// detail, the situation over the five occurrence codes, the button.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

namespace {

// Builds 500-column PAG-FOR return files line by line, has the Bradesco reader read them and
// compares what it leaves: grid rows, mode, caption, button, messages and the answers stored on
// the items. The builders compose a file as header, details and trailer; the fixture writes it to
// a temporary file, points the batch's account at bank 237 and runs the reader on the screen. The
// rows put in by dados() decide which details find an open item, so the expected grids depend on
// them as much as on the lines. Reading writes nothing to the items; only the press of the process
// button does.
QString cabecalho(const QString& modo, const QString& remessa = "1")
{
    return Linha(500).em(1, "0").em(68, modo).em(106, remessa);
}
// Closes the file so that the last detail is read: the reader drops the final line whatever it
// holds.
QString trailer() { return Linha(500).em(1, "9"); }

// Filled by position in the cases, so the field order matters: {"D101", "XX", "01", "00000000"}
// changes only the codes and the date, and has to repeat the default mode to reach the date.
struct Det {
    // The first character is the type and the rest the number, so "D101" gives TIPO D and number
    // 101. When digits start at column 120, all 16 are the number and TIPO becomes X. With
    // modalidade 30 the rest is a tracking code instead.
    QString tipoENumero;  // columns 120-135
    // Two-letter codes side by side, five at most: "XXYYHF" puts HF in the third, shown as IR3.
    QString ocorrencias = "BW";
    // "30" makes the reader look for the part by tracking code instead of the item by number.
    QString modalidade = "01";
    // Year, month, day without separators; all zeros stands for no date.
    QString pagamento = "20240315";
};

QString detalhe(const Det& d)
{
    // The supplier and title texts are longer than the 26 characters the grid keeps, so the cut is
    // tested too. Amounts lie in two pieces, whole part and cents: "00000123" at 195 and "45" at
    // 203 read as 123,45.
    return Linha(500)
        .em(1, "1")
        .em(3, "012345678000190")
        .em(18, "FORNECEDOR COM NOME DE 30 CARA")
        .em(96, "237")
        .em(99, "01234")
        .em(104, "5")
        .em(105, "0000000012345")
        .em(118, "67")
        .em(120, d.tipoENumero)
        .em(166, "20240310")
        .em(195, "00000123")
        .em(203, "45")
        .em(205, "0000000000678")
        .em(218, "90")
        .em(250, "01")
        .em(264, d.modalidade)
        .em(266, d.pagamento)
        .em(279, d.ocorrencias)
        .em(416, "TITULO NUMERO COM MAIS DE 26 LETRAS");
}

QStringList arquivoPagFor(const QString& modo, const QStringList& detalhes)
{
    QStringList l{cabecalho(modo)};
    return l << detalhes << trailer();
}

class PagForTeste : public RetornoTeste {
protected:
    // Runs at the end of the fixture's SetUp, on tables just emptied, so each test starts from
    // these rows.
    void dados() override
    {
        itensPadrao();
        // Parts 5201 to 5203 cover the outcomes of a tracking code: 5201 has the open item 105,
        // 5202 has no item and still gives a row with number 0, and 5203 has only the settled item
        // 106 and gives no row.
        item("105", "9105", "5201");
        item("106", "9106", "5203", "O");
        modalidade("5201", "RASTRO1");
        modalidade("5202", "RASTRO2");
        modalidade("5203", "RASTRO3");
    }
};

TEST_F(PagForTeste, Casos)
{
    // The plain function must be held directly: the fixture recognises the reader by its function
    // pointer to pick the batch's bank, and a lambda around it would get bank 1 instead of 237.
    const Leitor pagFor = ProcessarRetornoBradesco;
    // Only the columns listed are compared, but the number of rows must match exactly. The first
    // case has five details and four rows because item 103 is already settled.
    confere({
        {"pagamentos: título, transferência, número na coluna 120, códigos fora da tabela sem situação",
         pagFor,
         arquivoPagFor("0", {detalhe({"D101"}), detalhe({"T201", "AB"}), detalhe({"0000000000000104", "HF"}),
                             detalhe({"D102", "ABCD"}), detalhe({"D103"})}),
         {{{"ID", "1"}, {"SITUACAO", "OK"}, {"CGC", "012345678000190"}, {"FORNECEDOR", "FORNECEDOR COM NOME DE 30 "},
           {"BANCO", "237"}, {"AGENCIA", "01234"}, {"DIGITO_AGENCIA", "5"}, {"CONTA_CORRENTE", "12345"},
           {"DIGITO_CONTA_CORRENTE", "67"}, {"CAMPO_TOTAL", "237/01234-5/12345-67"}, {"NUMERO_PAGAMENTO", "101"},
           {"VALOR_DOCUMENTO", "123,45"}, {"VALOR_PAGAMENTO", "678,9"}, {"TIPO_DOCUMENTO", "1"},
           {"FORMA_PAGAMENTO", "1"}, {"DATA_VENCIMENTO", "10/03/2024"}, {"DATA_PAGAMENTO", "15/03/2024"},
           {"IR1", "BW"}, {"NUMERO_TITULO", "TITULO NUMERO COM MAIS DE "}, {"TIPO", "D"},
           {"ID_TITULO_PAGAR_MODALIDADE", "5101"}, {"CODIGO_BANCO", ""}, {"AGENDAMENTO", ""}},
          {{"ID", "2"}, {"TIPO", "T"}, {"SITUACAO", ""}, {"DATA_PAGAMENTO", ""},
           {"ID_TITULO_PAGAR_MODALIDADE", "0"}, {"NUMERO_PAGAMENTO", "201"}},
          {{"ID", "3"}, {"TIPO", "X"}, {"NUMERO_PAGAMENTO", "0000000000000104"}, {"SITUACAO", "OK"}},
          {{"ID", "4"}, {"SITUACAO", ""}, {"IR2", "CD"}}},
         0, "Confirmação de Pagamentos", true},
        {"agendamento: todos BD aceitos como agendamentos e botão desligado",
         pagFor,
         arquivoPagFor("1", {detalhe({"D101", "BD"}), detalhe({"D102", "XXHA"})}),
         {{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}}, {{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}}},
         1, "Confirmação de Agendamento", false},
        {"agendamento: BW e HF são pagamentos em qualquer modo e ligam o botão",
         pagFor,
         arquivoPagFor("1", {detalhe({"D101", "XX"}), detalhe({"D102", "XXYYHF"}), detalhe({"D104", "BW"})}),
         {{{"SITUACAO", ""}, {"AGENDAMENTO", ""}}, {{"SITUACAO", "OK"}, {"IR3", "HF"}, {"AGENDAMENTO", ""}},
          {{"SITUACAO", "OK"}, {"AGENDAMENTO", ""}}},
         1, "Confirmação de Agendamento", true},
        {"data de pagamento zerada não dá situação",
         pagFor,
         arquivoPagFor("0", {detalhe({"D101", "XX", "01", "00000000"})}),
         {{{"SITUACAO", ""}, {"DATA_PAGAMENTO", ""}}},
         0, "Confirmação de Pagamentos", true},
        {"modalidade 30 pelo rastreamento: com item, sem item, já liquidado, desconhecido",
         pagFor,
         arquivoPagFor("0", {detalhe({"DRASTRO1", "BW", "30"}), detalhe({"DRASTRO2", "BW", "30"}),
                             detalhe({"DRASTRO3", "BW", "30"}), detalhe({"DRASTRO9", "BW", "30"})}),
         {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "105"}, {"ID_TITULO_PAGAR_MODALIDADE", "5201"}, {"FORMA_PAGAMENTO", "30"}},
          {{"ID", "2"}, {"NUMERO_PAGAMENTO", "0"}, {"ID_TITULO_PAGAR_MODALIDADE", "5202"}}},
         0, "Confirmação de Pagamentos", true},
        {"a última linha nunca é lida",
         pagFor,
         {cabecalho("0"), detalhe({"D101"}), detalhe({"D102"})},
         {{{"NUMERO_PAGAMENTO", "101"}}},
         0, "Confirmação de Pagamentos", true},
    });
}

// PAG-FOR's own codes in every mode, never the FEBRABAN meanings ("HF" is a
// payment, "HA" a scheduling), through "Processa Retorno"; no refusal of
// PAG-FOR is known, so a code outside them marks nothing and is named.
TEST_F(PagForTeste, CodigosDoPagForEmQualquerModo)
{
    const Esperado pago{{"SITUACAO", "OK"}, {"AGENDAMENTO", ""}, {"DATA_PAGAMENTO", "15/03/2024"}};
    const Esperado agendado{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"DATA_PAGAMENTO", "15/03/2024"}};
    // The detail does carry 15/03/2024; the date stays empty because no code gave the line a
    // meaning.
    const Esperado semResposta{{"SITUACAO", ""}, {"DATA_PAGAMENTO", ""}};
    // This overload also presses the button and rolls the items back after each case, so the
    // second starts with everything open again. Items 103 and 106 show O from the start; of the
    // others only BW and HF settle theirs, while a scheduling leaves its item unanswered.
    confere(std::vector<CasoDeResposta>{
        {"modo 0", ProcessarRetornoBradesco, "bradesco",
         arquivoPagFor("0", {detalhe({"D101", "BD"}), detalhe({"D102", "HA"}), detalhe({"D104", "BW"}),
                             detalhe({"T201", "HF"}), detalhe({"D105", "AB"})}),
         {agendado, agendado, pago, pago, semResposta}, true,
         "D:101=- D:102=- D:103=O D:104=O D:105=- D:106=O T:201=O", "linha 6 (código \"AB\")"},
        {"modo 1: só agendamentos", ProcessarRetornoBradesco, "bradesco",
         arquivoPagFor("1", {detalhe({"D101", "BD"}), detalhe({"D102", "HA"})}), {agendado, agendado}, false,
         "D:101=- D:102=- D:103=O D:104=- D:105=- D:106=O T:201=-"},
    });
}

TEST_F(PagForTeste, RecusaArquivoDeRemessa)
{
    // The opposite of the file's mode 0, so a mode set before the refusal would show.
    tela_->ModoRetorno = 1;
    tela_->Label8->setText("anterior");
    EXPECT_THROW(le(ProcessarRetornoBradesco, {cabecalho("0", "0"), detalhe({"D101"}), trailer()}), EAbort);
    EXPECT_EQ(dialogos_->messages(), QStringList{"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"});
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(tela_->ModoRetorno, 1);
    EXPECT_EQ(tela_->Label8->text(), "anterior");
}

// An empty file, a header without the mode digit (a Safra file among them)
// and a detail cut before its occurrence codes are refused in a sentence,
// before the screen changes.
TEST_F(PagForTeste, ArquivoVazioDeOutroBancoOuCortadoRecusado)
{
    const QString safra = Linha(400).em(1, "0").em(2, "2");
    // mensagem is only the beginning of the expected text; what follows it is not compared.
    const struct {
        QStringList conteudo;
        const char* mensagem;
    } casos[] = {
        {{}, "O arquivo de retorno está vazio."},
        {{cabecalho("X"), detalhe({"D101"}), trailer()}, "O arquivo não é um retorno do Bradesco (PAG-FOR): "},
        {{safra, Linha(400).em(1, "1").em(38, "D101"), Linha(400).em(1, "9")},
         "Atenção! O arquivo não é um retorno do Bradesco (PAG-FOR): a primeira linha é o cabeçalho de um arquivo "
         "de outro leiaute, de 400 colunas (Safra)"},
        {{cabecalho("0"), detalhe({"D101"}).left(270), trailer()},
         "Atenção! A linha 2 do arquivo de retorno termina na coluna 270, antes da coluna 280"},
    };
    for (const auto& c : casos) {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        // Drops the previous case's message, since exactly one is expected below.
        dialogos_->records.clear();
        tela_->ModoRetorno = 1;
        tela_->Label8->setText("anterior");
        EXPECT_THROW(le(ProcessarRetornoBradesco, c.conteudo), EAbort) << c.mensagem;
        // Stops here when there is no message, because the next check reads the first one.
        ASSERT_EQ(dialogos_->messages().size(), 1) << c.mensagem;
        EXPECT_TRUE(dialogos_->messages().at(0).startsWith(QString::fromUtf8(c.mensagem)))
            << dialogos_->messages().at(0).toStdString();
        EXPECT_EQ(tela_->ModoRetorno, 1);
        EXPECT_EQ(tela_->Label8->text(), "anterior");
    }
}

// A tracking code names the part, not the batch: after a re-send its line
// answers the part's item still unanswered in a batch sent, never the old
// refused one. Settled through the screen, the database compared after.
TEST_F(PagForTeste, ModalidadeTrintaRespondeOItemSemRespostaDoLoteEnviado)
{
    novoLote("21", "E", "PG210301.REM");
    novoLote("23", "E", "PG230301.REM");
    novoLote("24", "A", "");
    modalidade("5301", "RASTRO30");
    // Three items share part 5301, so RASTRO30 alone can't tell them apart: 2107 is already
    // refused, 2407 was not sent, and 2307 is the one left to answer.
    item("2107", "9301", "5301", "R", "21");
    item("2307", "9301", "5301", "", "23");
    item("2407", "9301", "5301", "", "24");  // a batch never sent
    modalidade("5302", "RASTRO31");
    item("2108", "9302", "5302", "", "21");  // sent once, unanswered
    struct Caso {
        std::string nome;
        QString rastreamento, ocorrencias;
        Esperado linha;
        QString marcas;    // the items of the parts with an answer after the press
        QString aviso;     // a warning of the reading that holds this, "" = none
    };
    const std::vector<Caso> casos = {
        {"pagamento depois do reenvio baixa o item do lote 23", "RASTRO30", "BW",
         {{"NUMERO_PAGAMENTO", "2307"}, {"SITUACAO", "OK"}}, "2107=R 2307=O", ""},
        // PAG-FOR has no table of refusals: any other code leaves the item
        // sent and unanswered, named for the clerk to ask the bank.
        {"código sem significado depois do reenvio não marca nada", "RASTRO30", "AB",
         {{"NUMERO_PAGAMENTO", "2307"}, {"SITUACAO", ""}}, "2107=R", "linha 2 (código \"AB\")"},
        {"código sem significado de parte enviada uma vez não marca nada", "RASTRO31", "AB",
         {{"NUMERO_PAGAMENTO", "2108"}, {"SITUACAO", ""}}, "2107=R", "linha 2 (código \"AB\")"},
    };
    for (const Caso& c : casos) {
        // The presses here are not rolled back. Without this reset the O given to 2307 by the
        // first case would leave the second with no open item; 2107 keeps its R.
        sql("update zorva_fin.item_pagamento_eletronico set retorno = null where sequencial_item_pagamento in "
            "(2307, 2407, 2108)");
        tela_ = std::make_unique<TF_Processar_Retorno>();
        // Makes the screen's own read button run the PAG-FOR reader, so the test follows the
        // clerk's path.
        PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno& t) { ProcessarRetornoBradesco(t); });
        ASSERT_TRUE(tela_->EscolheBanco("bradesco"));
        dialogos_->records.clear();
        tela_->Edit2->setText(arquivo(arquivoPagFor("0", {detalhe({"D" + c.rastreamento, c.ocorrencias, "30"})})));
        // Needed by hand because le(), which sets the bank elsewhere, is not used here.
        loteDoBanco("237");
        tela_->B_LerClick();
        confere(c.nome, {c.linha});
        EXPECT_EQ(dialogos_->messages().join("\n").contains(c.aviso), true)
            << c.nome << ": " << dialogos_->messages().join("\n").toStdString();
        if (tela_->b_processa->isEnabled())
            static_cast<TSpeedButton*>(tela_->b_processa)->Click();
        // Numbers above 2000 leave out the standard items, of which 103 and 106 are already
        // answered.
        EXPECT_EQ(testdb::scalar(conn_, "select coalesce(string_agg(sequencial_item_pagamento || '=' || retorno, ' '"
                                        " order by sequencial_item_pagamento), '') from"
                                        " zorva_fin.item_pagamento_eletronico where retorno is not null"
                                        " and sequencial_item_pagamento > 2000"),
                  c.marcas)
            << c.nome;
    }
}

// The PAG-FOR header echoes the company's identification at the bank: a file
// of another contract settles nothing and names why; a blank or zero field
// is read as before.
TEST_F(PagForTeste, ArquivoDeOutroContratoNaoBaixaNada)
{
    sql("update zorva_fin.conta_corrente set identificacao_empresa = '00345678' where sequencial_conta_corrente = 1");
    struct Caso {
        QString empresa;
        QString situacao;
    };
    // Leading zeros and trailing blanks don't count: "345678  " matches the stored "00345678".
    const Caso casos[] = {{"99999999", "NÃO IDENTIFICADO"}, {"00345678", "OK"}, {"345678  ", "OK"},
                          {"        ", "OK"},                {"00000000", "OK"}};
    for (const Caso& c : casos) {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        const QString antes = estadoDoBanco();
        // Lays the whole header down first and then the eight characters of the company over
        // columns 2 to 9; the other order would blank them.
        le(ProcessarRetornoBradesco,
           {Linha(500).em(1, cabecalho("0")).em(2, c.empresa), detalhe({"D101"}), detalhe({"D102"}), trailer()});
        const std::string nome = "empresa \"" + c.empresa.toStdString() + "\"";
        // A foreign contract is not refused with EAbort: both rows still appear, marked NÃO
        // IDENTIFICADO.
        confere(nome, {{{"SITUACAO", c.situacao}}, {{"SITUACAO", c.situacao}}});
        EXPECT_EQ(estadoDoBanco(), antes) << nome;
        const bool outro = c.situacao != u"OK";
        // Checked both ways: the warning must appear for the foreign contract and be absent for
        // the other four values.
        EXPECT_EQ(dialogos_->messages().join("\n").contains(
                      "linha 2 (item 101): o pagamento 1 foi enviado com a identificação da empresa 345678 no banco, "
                      "não com a 99999999 deste arquivo (o arquivo é de outro contrato)"),
                  outro)
            << nome << ": " << dialogos_->messages().join("\n").toStdString();
        EXPECT_EQ(tela_->b_processa->isEnabled(), !outro) << nome;
    }
}

}  // namespace
