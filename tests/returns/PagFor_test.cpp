// The Bradesco PAG-FOR reader: header test and mode, the three kinds of
// detail, the situation over the five occurrence codes, the button.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

namespace {

QString cabecalho(const QString& modo, const QString& remessa = "1")
{
    return Linha(500).em(1, "0").em(68, modo).em(106, remessa);
}
QString trailer() { return Linha(500).em(1, "9"); }

struct Det {
    QString tipoENumero;  // columns 120-135
    QString ocorrencias = "BW";
    QString modalidade = "01";
    QString pagamento = "20240315";
};

QString detalhe(const Det& d)
{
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
    void dados() override
    {
        itensPadrao();
        item("105", "9105", "5201");
        item("106", "9106", "5203", "O");
        modalidade("5201", "RASTRO1");
        modalidade("5202", "RASTRO2");
        modalidade("5203", "RASTRO3");
    }
};

TEST_F(PagForTeste, Casos)
{
    const Leitor pagFor = ProcessarRetornoBradesco;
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
    const Esperado semResposta{{"SITUACAO", ""}, {"DATA_PAGAMENTO", ""}};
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
    const struct {
        QStringList conteudo;
        const char* mensagem;
    } casos[] = {
        {{}, "O arquivo de retorno está vazio."},
        {{cabecalho("X"), detalhe({"D101"}), trailer()}, "O arquivo não é um retorno do Bradesco (PAG-FOR): "},
        {{safra, Linha(400).em(1, "1").em(38, "D101"), Linha(400).em(1, "9")},
         "O arquivo não é um retorno do Bradesco (PAG-FOR): "},
        {{cabecalho("0"), detalhe({"D101"}).left(270), trailer()},
         "Atenção! A linha 2 do arquivo de retorno termina na coluna 270, antes da coluna 280"},
    };
    for (const auto& c : casos) {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        tela_->ModoRetorno = 1;
        tela_->Label8->setText("anterior");
        EXPECT_THROW(le(ProcessarRetornoBradesco, c.conteudo), EAbort) << c.mensagem;
        ASSERT_EQ(dialogos_->messages().size(), 1) << c.mensagem;
        EXPECT_TRUE(dialogos_->messages().at(0).startsWith(QString::fromUtf8(c.mensagem)))
            << dialogos_->messages().at(0).toStdString();
        EXPECT_EQ(tela_->ModoRetorno, 1);
        EXPECT_EQ(tela_->Label8->text(), "anterior");
    }
}

}  // namespace
