// A return settles only what its bank was sent: a line is matched to an item
// of a batch recorded as sent, with its file, through the reader's bank and,
// where the file names it, from its account; any other item's line is shown
// "NÃO IDENTIFICADO", named with the reason, and never settled. The items of
// a batch whose run was interrupted after its file was written settle, with
// a warning. The reading changes nothing in the database.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

namespace {

// The lines of a file of one reader, paid items given by number.
struct Leiaute {
    const char* nome;
    const char* chave;    // as the screen names the bank
    Leitor leitor;
    const char* banco;    // the bank the file is of
    bool nomeiaConta;     // the file names the paying account
    std::function<QStringList(const QStringList& itens)> arquivo;
};

// CNAB 240: a file header naming the bank, agency 1234 and the account (the
// account's HSBC number in HSBC's file), one lot of segments A.
QStringList cnab240(const QString& banco, const QStringList& itens, const QString& conta = "000000056789")
{
    const bool hsbc = banco == u"399", real = banco == u"356";
    QStringList l{Linha(240).em(1, banco).em(8, "0").em(53, "01234").em(59, hsbc ? "000000987654" : conta)
                      .em(143, "2").em(181, "0"),
                  Linha(240).em(1, banco).em(8, "1").em(10, "20").em(12, "03")};
    for (const QString& item : itens) {
        Linha a(240);
        a.em(1, banco).em(8, "3").em(14, "A").em(21, "001").em(44, "FORNECEDOR").em(74, item).em(94, "10032024")
            .em(120, "000000000012345").em(155, "15032024").em(163, "000000000012345").em(231, "00");
        if (hsbc)
            a.em(122, "00000000123").em(133, "45");
        if (hsbc || real)
            a.em(94, "15032024");
        l << a;
    }
    l << fim240(banco) << trailer240(banco);
    return l;
}

QStringList pagFor(const QStringList& itens)
{
    QStringList l{Linha(500).em(68, "0").em(106, "1")};
    for (const QString& item : itens)
        l << Linha(500).em(120, "D" + item).em(195, "00000123").em(203, "45").em(205, "0000000000123").em(218, "45")
                 .em(264, "01").em(266, "20240315").em(279, "BW");
    return l << Linha(500).em(1, "9");
}

QStringList unibanco(const QStringList& itens)
{
    QStringList l{Linha(500).em(1, "0")};
    for (const QString& item : itens)
        l << Linha(500).em(1, "1").em(165, "FORNECEDOR").em(195, "0123").em(199, "012345").em(205, "6").em(215, "341")
                 .em(273, item).em(376, "17").em(378, "150324").em(399, "100324").em(405, "0000000012345")
                 .em(488, "0000000012345");
    return l << Linha(500).em(1, "9");
}

QStringList safra(const QStringList& itens)
{
    QStringList l{Linha(400).em(1, "0").em(2, "2")};
    for (const QString& item : itens)
        l << Linha(400).em(1, "1").em(38, "D").em(39, item).em(108, "L").em(109, "00").em(147, "100324")
                 .em(153, "0000000012345").em(218, "0000000012345").em(247, "341").em(250, "0001234")
                 .em(260, "0000067890").em(296, "FORNECEDOR").em(385, "150324");
    return l << Linha(400).em(1, "9");
}

std::vector<Leiaute> leiautes()
{
    return {
        {"Banco do Brasil", "brasil", ProcessarRetornoBrasil, "1", true, [](auto i) { return cnab240("001", i); }},
        {"genérico", "cnab240", ProcessarRetornoCNAB240, "104", true, [](auto i) { return cnab240("104", i); }},
        {"Bradesco CNAB 240", "bradescocnab240", ProcessarRetornoBradescoCNAB240, "237", true, [](auto i) { return cnab240("237", i); }},
        {"Real", "real", ProcessarRetornoREAL, "356", true, [](auto i) { return cnab240("356", i); }},
        {"HSBC", "hsbc", ProcessarRetornoHSBC, "399", true, [](auto i) { return cnab240("399", i); }},
        {"Itaú", "itau", ProcessarRetornoItau, "341", true, [](auto i) { return cnab240("341", i); }},
        {"Santander", "santander", ProcessarRetornoSantander, "33", true, [](auto i) { return cnab240("033", i); }},
        {"PAG-FOR", "bradesco", ProcessarRetornoBradesco, "237", false, pagFor},
        {"Unibanco", "unibanco", ProcessarRetornoUnibanco, "409", false, unibanco},
        {"Safra", "safra", ProcessarRetornoSafra, "422", false, safra},
    };
}

class OrigemTeste : public RetornoTeste {
protected:
    void dados() override
    {
        // Batch 1 (sent, the reader's bank, account 1) is the fixture's.
        novoLote("2", "A", "");                         // never sent
        novoLote("3", "E", "PG010302.REM", "2");        // another bank's account
        novoLote("4", "E", "PG010303.REM", "3");        // another account of the reader's bank
        novoLote("5", "A", "");                         // its run stopped after the file was written
        novoLote("6", "E", "");                         // marked, without its file
        novoLote("7", "A", "");                         // its interrupted file moved aside by a later run
        novoLote("8", "A", "");                         // the clerk said the bank did not take its file
        sql("insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) values"
            " (2, 998, '1234'), (3, 1, '4321');"
            "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,"
            " numero_conta, numero_conta_hsbc) values (2, 2, 1, '56789', '0987654'), (3, 3, 1, '11111', '2222');"
            "insert into zorva_fin.remessa_pendente (sequencial_pagamento, estacao, caminho, temporario,"
            " nome_arquivo, resumo) values (5, 'CAIXA1', '/remessa/PG010304.REM', '/remessa/~PG010304.REM.tmp',"
            " 'PG010304.REM', 'abc123');"
            "insert into zorva_fin.remessa_interrompida (sequencial_pagamento, nome_arquivo, caminho, estacao, resumo,"
            " data_interrupcao, destino, resolucao) values"
            " (7, 'PG010305.REM', '/remessa/PG010305.REM', 'CAIXA2', 'def456', now(), '/remessa/PG010305.REM.interrompido',"
            " 'RETIRADO'),"
            " (8, 'PG010306.REM', '/remessa/PG010306.REM', 'CAIXA2', 'fed654', now(), '', 'LIBERADO')");
        for (int lote = 1; lote <= 8; ++lote)
            item(std::to_string(100 + lote), std::to_string(9100 + lote), std::to_string(5100 + lote), "",
                 std::to_string(lote));
    }
    // The accounts of batches 1 and 4 are of this bank.
    static void doBanco(const char* banco)
    {
        sql(std::string("update zorva_fin.agencia set codigo_banco = ") + banco + " where sequencial_agencia in (1, 3)");
    }
    static QString liquidados()
    {
        return testdb::scalar(conn_, "select coalesce(string_agg(sequencial_item_pagamento::text, ' '"
                                     " order by sequencial_item_pagamento), '')"
                                     " from zorva_fin.item_pagamento_eletronico where retorno = 'O'");
    }
};

TEST_F(OrigemTeste, SoItensDeLoteEnviadoPorEsteBancoEConta)
{
    const QStringList itens{"101", "102", "103", "104", "105", "106", "107", "108"};
    for (const Leiaute& c : leiautes()) {
        sql("update zorva_fin.item_pagamento_eletronico set retorno = null, data_retorno = null");
        doBanco(c.banco);
        tela_ = std::make_unique<TF_Processar_Retorno>();
        PreparaTelaRetorno(*tela_, [&](const QString&, TF_Processar_Retorno& t) { c.leitor(t); });
        ASSERT_TRUE(tela_->EscolheBanco(c.chave)) << c.nome;
        dialogos_->records.clear();
        tela_->Edit2->setText(arquivo(c.arquivo(itens)));
        const QString antes = estadoDoBanco();
        tela_->B_LerClick();
        EXPECT_EQ(estadoDoBanco(), antes) << c.nome << ": a leitura mudou o banco de dados";

        const QString nao = QStringLiteral("NÃO IDENTIFICADO");
        const QString contaOk = c.nomeiaConta ? nao : QStringLiteral("OK");
        confere(c.nome, {{{"NUMERO_PAGAMENTO", "101"}, {"SITUACAO", "OK"}},
                         {{"NUMERO_PAGAMENTO", "102"}, {"SITUACAO", nao}},
                         {{"NUMERO_PAGAMENTO", "103"}, {"SITUACAO", nao}},
                         {{"NUMERO_PAGAMENTO", "104"}, {"SITUACAO", contaOk}},
                         {{"NUMERO_PAGAMENTO", "105"}, {"SITUACAO", "OK"}},
                         {{"NUMERO_PAGAMENTO", "106"}, {"SITUACAO", nao}},
                         {{"NUMERO_PAGAMENTO", "107"}, {"SITUACAO", "OK"}},
                         {{"NUMERO_PAGAMENTO", "108"}, {"SITUACAO", nao}}});
        const QString avisos = dialogos_->messages().join(" | ");
        for (const QString& trecho : QStringList{
                 "(item 102): o pagamento 2 não está registrado como enviado ao banco",
                 "(item 103): o pagamento 3 é de outro banco (998), não do banco " + QString(c.banco) + " deste arquivo",
                 "(item 106): o pagamento 6 não está registrado como enviado ao banco",
                 "O envio do pagamento 5 (arquivo PG010304.REM), do pagamento 7 (arquivo PG010305.REM) foi"
                 " interrompido depois de gravado o arquivo",
                 "(item 108): o pagamento 8 não está registrado como enviado ao banco",
                 "Não envie esse pagamento de novo."})
            EXPECT_TRUE(avisos.contains(trecho)) << c.nome << ": " << trecho.toStdString() << "\n  em: "
                                                 << avisos.toStdString();
        EXPECT_EQ(avisos.contains("(item 104): o pagamento 4 foi enviado de outra conta (agência 4321, conta"),
                  c.nomeiaConta)
            << c.nome << ": " << avisos.toStdString();

        ASSERT_TRUE(tela_->b_processa->isEnabled()) << c.nome;
        static_cast<TSpeedButton*>(tela_->b_processa)->Click();
        EXPECT_EQ(liquidados(), c.nomeiaConta ? "101 105 107" : "101 104 105 107") << c.nome;
    }
}

// A file of another account, another company's database or the bank's test
// environment carries only numbers this database did not send from there:
// nothing is settled, and the button stays off.
TEST_F(OrigemTeste, ArquivoDeOutraContaNaoBaixaNada)
{
    doBanco("1");
    le(ProcessarRetornoBrasil, cnab240("001", {"101", "105"}, "000000099999"));
    confere("outra conta", {{{"SITUACAO", "NÃO IDENTIFICADO"}}, {{"SITUACAO", "NÃO IDENTIFICADO"}}});
    EXPECT_FALSE(tela_->b_processa->isEnabled());
    EXPECT_TRUE(dialogos_->messages().join(" ").contains(
        "linha 3 (item 101): o pagamento 1 foi enviado de outra conta (agência 1234, conta 56789), não da agência "
        "1234, conta 99999 deste arquivo"))
        << dialogos_->messages().join(" | ").toStdString();
}

// A header account written with its check digit inside columns 59-70
// (column 71 blank), or with the agency blank, is the batch's account only
// when no other account of the company could be meant; the warning says
// which form matched. Any other form is named as another account's, as
// before.
TEST_F(OrigemTeste, ContaDoCabecalhoComDigitoOuSemAgencia)
{
    doBanco("1");
    sql("update zorva_fin.conta_corrente set digito_conta = '3' where sequencial_conta_corrente = 1");
    struct Caso {
        std::string nome;
        QString agencia, conta, digito;
        std::string outraConta;  // an account of the company inserted first ("" = none)
        QString situacao;
        QString aviso;  // "" = none of the forms is said
    };
    const QString comDigito = "a conta 567893 das colunas 59 a 70, com a coluna 71 em branco, foi lida como a conta "
                              "56789 com o dígito 3, da agência 1234 (pagamento 1)";
    const QString semAgencia = "a agência está em branco e a conta 56789 foi lida como a da agência 1234, a única "
                               "conta da empresa neste banco com esse número (pagamento 1)";
    const std::vector<Caso> casos = {
        {"dígito dentro da conta", "01234", "000000567893", " ", "", "OK", comDigito},
        {"dígito dentro da conta e também na coluna 71", "01234", "000000567893", "3", "", "NÃO IDENTIFICADO", ""},
        {"outro dígito dentro da conta", "01234", "000000567894", " ", "", "NÃO IDENTIFICADO", ""},
        {"a agência tem uma conta com o número todo", "01234", "000000567893", " ", "(9, 1, 1, '567893')",
         "NÃO IDENTIFICADO", ""},
        {"agência em branco, uma só conta com o número", "     ", "000000056789", " ", "", "OK", semAgencia},
        {"agência em branco, outra conta do banco com o número", "     ", "000000056789", " ", "(9, 3, 1, '56789')",
         "NÃO IDENTIFICADO", ""},
        {"conta da agência como sempre", "01234", "000000056789", "3", "", "OK", ""},
    };
    for (const Caso& c : casos) {
        sql("delete from zorva_fin.conta_corrente where sequencial_conta_corrente = 9");
        if (!c.outraConta.empty())
            sql("insert into zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,"
                " numero_conta) values " + c.outraConta);
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        QStringList l = cnab240("001", {"101"}, c.conta);
        l[0] = Linha(240).em(1, l[0]).em(53, c.agencia).em(71, c.digito);
        le(ProcessarRetornoBrasil, l);
        confere(c.nome, {{{"SITUACAO", c.situacao}}});
        const QString avisos = dialogos_->messages().join(" | ");
        EXPECT_EQ(avisos.contains("não traz a conta pagadora na forma do leiaute"), !c.aviso.isEmpty())
            << c.nome << ": " << avisos.toStdString();
        EXPECT_TRUE(avisos.contains(c.aviso)) << c.nome << ": " << avisos.toStdString();
        EXPECT_EQ(avisos.contains("foi enviado de outra conta"), c.situacao != u"OK") << c.nome;
    }
}

// Telling a bare number's kind, settled items too: a line whose number is a
// settled title's and an open transfer's is settled as neither unless its
// amount tells which it is.
class TipoDoNumeroTeste : public RetornoTeste {};

TEST_F(TipoDoNumeroTeste, ItensLiquidadosContamParaDistinguir)
{
    // A file without marks: Unibanco's bare numbers, no transfer marked.
    auto linha = [](const QString& item, const QString& valor) {
        return Linha(500).em(1, "1").em(165, "FORNECEDOR").em(195, "0123").em(199, "012345").em(205, "6")
            .em(215, "341").em(273, item).em(376, "17").em(378, "150324").em(399, "100324").em(405, valor)
            .em(488, valor);
    };
    struct Caso {
        const char* nome;
        const char* tituloRetorno;  // RETORNO of title item 101, whose part is of 1.500,00
        const char* transferenciaRetorno;
        const char* valorTransferencia;
        QString valorLinha;  // centavos
        QString situacao;    // "" = no row
        QString tipo;
    };
    const Caso casos[] = {
        {"título liquidado, transferência aberta do mesmo valor", "O", "", "1500.00", "0000000150000",
         "NÃO IDENTIFICADO", "X"},
        {"título liquidado, linha do valor da transferência", "O", "", "777.00", "0000000077700", "OK", "T"},
        {"título liquidado, linha do valor do título", "O", "", "777.00", "0000000150000", "", ""},
        {"título aberto, transferência liquidada, linha do valor do título", "", "O", "777.00", "0000000150000", "OK",
         "D"},
        {"título aberto, transferência liquidada, linha do valor dela", "", "O", "777.00", "0000000077700", "", ""},
        {"os dois liquidados", "O", "O", "777.00", "0000000077700", "", ""},
    };
    for (const Caso& c : casos) {
        sql("delete from zorva_fin.item_pagamento_eletronico; delete from zorva_fin.item_pagamento_transferencia;"
            " delete from zorva_fin.titulo_pagar_modalidade");
        item("101", "9101", "5101", c.tituloRetorno);
        transferencia("101", c.transferenciaRetorno, c.valorTransferencia);
        sql("insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, valor, valor_documento)"
            " values (5101, 1500.00, 1500.00)");
        tela_ = std::make_unique<TF_Processar_Retorno>();
        const QString antes = estadoDoBanco();
        le(ProcessarRetornoUnibanco, {Linha(500).em(1, "0"), linha("101", c.valorLinha), Linha(500).em(1, "9")});
        EXPECT_EQ(estadoDoBanco(), antes) << c.nome;
        if (c.situacao.isEmpty()) {
            EXPECT_EQ(linhas(), 0) << c.nome;
            continue;
        }
        confere(c.nome, {{{"SITUACAO", c.situacao}, {"TIPO", c.tipo}}});
    }
}

}  // namespace
