// The Unibanco reader: records of type 1 and 2 with their sub-types, the
// processing flag and the situation it gives.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

namespace {

QString tipo1(const QString& item, const QString& status, const QString& pagamento = "150324")
{
    return Linha(500)
        .em(1, "1")
        .em(165, "FORNECEDOR COM NOME DE 30 CARA")
        .em(195, "0123")
        .em(199, "012345")
        .em(205, "6")
        .em(215, "341")
        .em(273, item)
        .em(376, status)
        .em(378, pagamento)
        .em(399, "100324")
        .em(405, "0000000012345")
        .em(488, "0000000012300");
}

QString tipo2(const QString& subtipo, const QString& item, const QString& ocorrencia = "  ",
              const QString& status = "52")
{
    Linha l(500);
    l.em(1, "2").em(65, subtipo).em(66, "0000000004567").em(376, status);
    if (subtipo == "9") {
        l.em(44, "0237").em(100, "150324").em(106, "CEDENTE").em(231, item).em(253, "100324").em(378, ocorrencia);
    } else if (subtipo == "6") {
        l.em(2, "0123").em(6, "012345").em(12, "7").em(13, "CONTRIBUINTE").em(334, "1").em(351, "240310")
            .em(357, item).em(384, ocorrencia);
    } else {
        l.em(44, "0237").em(48, "0123").em(52, "0000012345").em(79, item).em(106, "FAVORECIDO").em(253, "100324")
            .em(324, "4").em(325, "6").em(351, "150324").em(384, ocorrencia);
    }
    return l;
}

class UnibancoTeste : public RetornoTeste {
protected:
    void dados() override
    {
        for (const char* n : {"101", "102", "103", "104", "105", "106", "107"})
            item(n, std::string("9") + n, std::string("5") + n);
    }
};

TEST_F(UnibancoTeste, Registros)
{
    tela_->ModoRetorno = 1;
    tela_->Label8->setText("anterior");
    le(ProcessarRetornoUnibanco,
       {Linha(500).em(1, "0"), tipo1("101", "17"), tipo1("102", "05"), tipo2("0", "103"), tipo2("3", "104", "00"),
        tipo2("5", "107"), tipo2("6", "105"), tipo2("9", "106", "  ", "17"), Linha(500).em(1, "9"),
        tipo1("107", "22")});
    confere("Unibanco",
            {{{"ID", "1"}, {"SITUACAO", "OK"}, {"PROCESSAR", "1"}, {"DATA_PAGAMENTO", "15/03/2024"},
              {"FORNECEDOR", "FORNECEDOR COM NOME DE 30 "}, {"BANCO", "341"}, {"CONTA_CORRENTE", "12345"},
              {"CAMPO_TOTAL", "341/0123/12345-6/FORNECEDOR COM NOME DE 30 "}, {"VALOR_DOCUMENTO", "123,45"},
              {"VALOR_PAGAMENTO", "123"}, {"DATA_VENCIMENTO", "10/03/2024"}, {"NUMERO_PAGAMENTO", "101"},
              {"NUMERO_TITULO", "9101"}, {"ID_TITULO_PAGAR_MODALIDADE", "5101"}, {"TIPO", "D"},
              {"TIPO_DOCUMENTO", "0"}, {"FORMA_PAGAMENTO", ""}, {"CODIGO_BANCO", "409"}, {"IR1", ""}},
             {{"ID", "2"}, {"SITUACAO", ""}, {"PROCESSAR", "0"}, {"DATA_PAGAMENTO", ""}},
             {{"ID", "3"}, {"SITUACAO", "OK"}, {"PROCESSAR", "1"}, {"BANCO", "237"}, {"DIGITO_AGENCIA", "4"},
              {"CAMPO_TOTAL", "237/0123-4/12345-6"}, {"VALOR_DOCUMENTO", "45,67"}, {"VALOR_PAGAMENTO", "45,67"},
              {"DATA_PAGAMENTO", "15/03/2024"}},
             {{"ID", "4"}, {"SITUACAO", "OK"}, {"IR1", "00"}, {"DATA_PAGAMENTO", "15/03/2024"}},
             {{"ID", "6"}, {"SITUACAO", "OK"}, {"BANCO", "409"}, {"CAMPO_TOTAL", "409/DARF/CONTRIBUINTE"},
              {"AGENCIA", "0123"}, {"CONTA_CORRENTE", "12345"}, {"DIGITO_CONTA_CORRENTE", "7"},
              {"DATA_VENCIMENTO", "10/03/2024"}, {"DATA_PAGAMENTO", "10/03/2024"}},
             {{"ID", "7"}, {"SITUACAO", ""}, {"PROCESSAR", "0"}, {"CAMPO_TOTAL", "237/CEDENTE"}, {"AGENCIA", ""}},
             {{"ID", "8"}, {"SITUACAO", "OK"}, {"NUMERO_PAGAMENTO", "107"}}});
    EXPECT_EQ(tela_->ModoRetorno, 1);
    EXPECT_EQ(tela_->Label8->text(), "anterior");
    EXPECT_TRUE(tela_->b_processa->isEnabled());
}

// Unibanco has no table of refusals: "00" in IR1 is no refusal, and any
// other code there is neither paid nor refused, and is named; through
// "Processa Retorno" only the processed lines are settled.
TEST_F(UnibancoTeste, ZeroZeroNaoERecusaEOutroCodigoEDito)
{
    confere(std::vector<CasoDeResposta>{
        {"00, código desconhecido, não processados", ProcessarRetornoUnibanco, "unibanco",
         {Linha(500).em(1, "0"), tipo2("0", "101", "00"), tipo2("0", "102", "XY"), tipo1("104", "05"),
          tipo2("9", "105", "00", "17"), tipo1("106", "22"), Linha(500).em(1, "9")},
         {{{"SITUACAO", "OK"}, {"DATA_PAGAMENTO", "15/03/2024"}}, {{"SITUACAO", ""}}, {{"SITUACAO", ""}},
          {{"SITUACAO", ""}}, {{"SITUACAO", "OK"}}},
         true, "D:101=O D:102=- D:103=- D:104=- D:105=- D:106=O D:107=-", "linha 3 (código \"XY\")"},
    });
}

TEST_F(UnibancoTeste, DataDePagamentoInvalidaDeRegistroAceitoEncerraLeitura)
{
    EXPECT_THROW(le(ProcessarRetornoUnibanco, {Linha(500).em(1, "0"), tipo1("101", "17", "310224")}), EConvertError);
    EXPECT_EQ(linhas(), 0);
}

TEST_F(UnibancoTeste, TributoAceitoSemDataFicaSemSituacaoEALeituraContinua)
{
    QString semData = tipo2("6", "105");
    semData.replace(350, 6, QStringLiteral("000000"));
    le(ProcessarRetornoUnibanco, {Linha(500).em(1, "0"), semData, tipo1("101", "17")});
    confere("Unibanco",
            {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "105"}, {"PROCESSAR", "1"}, {"SITUACAO", ""}, {"DATA_PAGAMENTO", ""},
              {"DATA_VENCIMENTO", ""}},
             {{"ID", "2"}, {"SITUACAO", "OK"}, {"NUMERO_PAGAMENTO", "101"}}});
}

// A transfer is written "9" and its number in fourteen digits; a bare number
// of a file written before that mark is a title's, or a transfer's when no
// title has it, and neither when an open title and an open transfer of the
// line's amount both have it.
TEST_F(UnibancoTeste, TransferenciaMarcadaENumeroSemMarca)
{
    transferencia("101", "", "45.67");
    transferencia("501", "", "45.67");
    le(ProcessarRetornoUnibanco,
       {Linha(500).em(1, "0"), tipo2("0", "000000000000101"), tipo2("0", "000000000000501"), Linha(500).em(1, "9")});
    confere("sem marcas", {{{"ID", "1"}, {"SITUACAO", "NÃO IDENTIFICADO"}, {"TIPO", "X"}, {"NUMERO_TITULO", ""}},
                           {{"ID", "2"}, {"SITUACAO", "OK"}, {"TIPO", "T"}, {"NUMERO_TITULO", "501"},
                            {"ID_TITULO_PAGAR_MODALIDADE", "0"}}});
    ASSERT_EQ(dialogos_->messages().size(), 1);
    EXPECT_TRUE(dialogos_->messages().at(0).contains("linha 2 (número 000000000000101)"))
        << dialogos_->messages().at(0).toStdString();

    le(ProcessarRetornoUnibanco,
       {Linha(500).em(1, "0"), tipo2("0", "900000000000501"), tipo2("0", "000000000000101"), Linha(500).em(1, "9")});
    confere("com marcas", {{{"TIPO", "T"}, {"NUMERO_PAGAMENTO", "00000000000501"}, {"NUMERO_TITULO", "501"}},
                           {{"TIPO", "D"}, {"NUMERO_TITULO", "9101"}, {"SITUACAO", "OK"}}});
}

// Another bank's file is refused as such, before its lines are taken for
// cut ones; a file that names no bank gives no row, the clerk is told and the
// button stays off. A record cut before its fields refuses the file.
TEST_F(UnibancoTeste, ArquivoDeOutroBancoOuCortado)
{
    struct Caso {
        std::string nome;
        QStringList linhas;
        QString texto;
    };
    const Caso casos[] = {
        {"CNAB 240 do BB", {Linha(240).em(1, "00100000").em(143, "2"), Linha(240).em(1, "00100013").em(14, "A")},
         "a primeira linha é o cabeçalho de um arquivo CNAB 240 do banco 001"},
        {"Safra", {Linha(400).em(1, "02RETORNO11PAGTOS FORNECED").em(77, "422SAFRA"), Linha(400).em(1, "1")},
         "a primeira linha é o cabeçalho de um arquivo do banco 422"},
    };
    for (const Caso& c : casos) {
        tela_->b_processa->setEnabled(true);
        dialogos_->records.clear();
        EXPECT_THROW(le(ProcessarRetornoUnibanco, c.linhas), EAbort) << c.nome;
        EXPECT_FALSE(tela_->b_processa->isEnabled()) << c.nome;
        ASSERT_EQ(dialogos_->messages().size(), 1) << c.nome;
        EXPECT_TRUE(dialogos_->messages().at(0).contains("O arquivo não é um retorno do Unibanco: " + c.texto))
            << c.nome << ": " << dialogos_->messages().at(0).toStdString();
    }

    dialogos_->records.clear();
    le(ProcessarRetornoUnibanco, {Linha(240).em(1, "0"), Linha(240).em(1, "7")});
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
    ASSERT_EQ(dialogos_->messages().size(), 2);
    EXPECT_TRUE(dialogos_->messages().at(0).contains("não é um retorno deste banco"));
    EXPECT_TRUE(dialogos_->messages().at(1).contains("linha 2 (registro de tipo \"7\" na coluna 1"))
        << dialogos_->messages().at(1).toStdString();

    dialogos_->records.clear();
    EXPECT_THROW(le(ProcessarRetornoUnibanco, {Linha(500).em(1, "0"), tipo1("101", "17").left(450)}), EAbort);
    ASSERT_EQ(dialogos_->messages().size(), 1);
    EXPECT_TRUE(dialogos_->messages().at(0).contains("A linha 2 do arquivo de retorno termina na coluna 450"))
        << dialogos_->messages().at(0).toStdString();
}

// A line after the trailer that is no record of the layout (too wide, a
// control byte, UTF-8) is named with what follows it and left, as the other
// readers leave what follows their trailers; records after a trailer line
// are read, as the layout's other lines are.
TEST_F(UnibancoTeste, DepoisDoTrailerNomeadoEIgnorado)
{
    const QByteArray cabecalho = QString(Linha(500).em(1, "0")).toLatin1(), trailer = QString(Linha(500).em(1, "9")).toLatin1();
    const QByteArray depois[] = {QByteArray(600, 'X'), QByteArray("1\0\x01 LIXO", 8), QByteArray("JOS\xC3\x89")};
    for (const QByteArray& d : depois) {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        tela_->Edit2->setText(arquivo(cabecalho + "\r\n" + tipo1("101", "17").toLatin1() + "\r\n" + trailer + "\r\n" + d
                                      + "\r\n"));
        loteDoBanco("409");
        ProcessarRetornoUnibanco(*tela_);
        confere("depois do trailer", {{{"NUMERO_PAGAMENTO", "101"}, {"SITUACAO", "OK"}}});
        ASSERT_EQ(dialogos_->messages().size(), 1);
        EXPECT_TRUE(dialogos_->messages().at(0).contains("linha 4 (e as seguintes: vêm depois do trailer do arquivo"))
            << dialogos_->messages().at(0).toStdString();
    }
}

}  // namespace
