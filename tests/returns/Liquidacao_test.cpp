// "Processa Retorno": the rows that confirm a payment made settle their items
// in one transaction; schedulings, the file's consistency and rejections
// settle nothing; a second reading of the file adds no row for a settled item.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

namespace {

// A grid row as a reader leaves it.
struct Linha_ {
    QString situacao = "OK";
    QString numero;
    QString parcela;
    QString tipo = "D";
    QStringList ocorrencias = {"00"};
    QString agendamento;
    bool comData = true;
};

class LiquidacaoTeste : public RetornoTeste {
protected:
    void dados() override
    {
        for (int i = 1; i <= 6; ++i)
            item(std::to_string(100 + i), std::to_string(9100 + i), std::to_string(5100 + i));
        item("107", "9107", "5107", "O");
        // Same number as a title item: the kind tells them apart, and in a
        // file without kinds the amount does.
        transferencia("101", "", "999.99");
        transferencia("201");
        item("301", "9301", "0");  // an item without a payment part
    }

    void linha(const Linha_& l)
    {
        TDataSet& q = *tela_->Q_Retorno;
        q.Append();
        q.FieldByName("ID")->SetAsInteger(q.RecordCount() + 1);
        q.FieldByName("SITUACAO")->SetAsString(l.situacao);
        q.FieldByName("NUMERO_PAGAMENTO")->SetAsString(l.numero);
        q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->SetAsString(l.parcela);
        q.FieldByName("TIPO")->SetAsString(l.tipo);
        for (int i = 0; i < l.ocorrencias.size(); ++i)
            q.FieldByName(QStringLiteral("IR%1").arg(i + 1))->SetAsString(l.ocorrencias[i]);
        q.FieldByName("AGENDAMENTO")->SetAsString(l.agendamento);
        if (l.comData)
            q.FieldByName("DATA_PAGAMENTO")->SetValue(QDate(2024, 3, 15));
        q.Post();
    }

    // The settled items as "kind:number", in order.
    static QString liquidados()
    {
        return testdb::scalar(
            conn_,
            "select coalesce(string_agg(k, ' ' order by k), '') from ("
            " select 'D:' || sequencial_item_pagamento || '@' || to_char(data_retorno, 'DD/MM/YYYY') k"
            "   from zorva_fin.item_pagamento_eletronico where retorno = 'O' and sequencial_item_pagamento <> 107"
            " union all select 'T:' || id_item_pagamento_transf || '@' || to_char(data_retorno, 'DD/MM/YYYY')"
            "   from zorva_fin.item_pagamento_transferencia where retorno = 'O') x");
    }
};

TEST_F(LiquidacaoTeste, SoPagamentosConfirmadosBaixamPorBanco)
{
    const QString d = "@15/03/2024";
    struct Caso {
        std::string nome;
        QString banco;
        int modo;
        std::vector<Linha_> linhas;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"BB: pago, agendado, rejeitado, sem data, já liquidado",
         "brasil", 0,
         {{.numero = "00000000000000000101", .parcela = "5101", .agendamento = "0"},
          {.numero = "102", .parcela = "5102", .ocorrencias = {"BD"}, .agendamento = "1"},
          {.situacao = "REJEITADO", .numero = "103", .parcela = "5103", .ocorrencias = {"AB"}, .agendamento = "0"},
          {.situacao = "", .numero = "104", .parcela = "5104", .comData = false},
          {.numero = "107", .parcela = "5107", .agendamento = "0"}},
         "D:101" + d},
        {"genérico e Bradesco CNAB 240 como o BB", "cnab240", 0,
         {{.numero = "101", .parcela = "5101", .agendamento = "0"},
          {.numero = "102", .parcela = "5102", .agendamento = "1"}},
         "D:101" + d},
        {"Real: só IR1 00", "real", 0,
         {{.numero = "101", .parcela = "5101"}, {.numero = "102", .parcela = "5102", .ocorrencias = {"BD"}}},
         "D:101" + d},
        {"HSBC modo 1 é consistência", "hsbc", 1, {{.numero = "101", .parcela = "5101", .ocorrencias = {"BD"}}}, ""},
        {"HSBC modo 0: título e transferência", "hsbc", 0,
         {{.numero = "102", .parcela = "5102"}, {.numero = "201", .parcela = "0", .tipo = "T"}},
         "D:102" + d + " T:201" + d},
        {"Itaú: 00 entre as ocorrências, qualquer modo", "itau", 1,
         {{.numero = "101", .parcela = "5101", .ocorrencias = {"BD", "00"}},
          {.numero = "102", .parcela = "5102", .ocorrencias = {"BD"}}},
         "D:101" + d},
        {"Santander: 00 entre as ocorrências", "santander", 0,
         {{.numero = "103", .parcela = "5103", .ocorrencias = {"XX", "YY", "00"}}}, "D:103" + d},
        {"PAG-FOR: BW ou HF; BD e HA são agendamentos", "bradesco", 1,
         {{.numero = "101", .parcela = "5101", .ocorrencias = {"BW"}},
          {.numero = "102", .parcela = "5102", .ocorrencias = {"XX", "HF"}},
          {.numero = "103", .parcela = "5103", .ocorrencias = {"BD"}},
          {.numero = "104", .parcela = "5104", .ocorrencias = {"HA"}},
          {.numero = "201", .parcela = "0", .tipo = "T", .ocorrencias = {"BW"}}},
         "D:101" + d + " D:102" + d + " T:201" + d},
        {"Unibanco: o OK baixa", "unibanco", 0,
         {{.numero = "105", .parcela = "5105", .ocorrencias = {}},
          {.situacao = "REJEITADO", .numero = "106", .parcela = "5106", .ocorrencias = {"01"}, .comData = false}},
         "D:105" + d},
        {"Safra: título pela parcela; transferência sem parcela", "safra", 0,
         {{.numero = "106", .parcela = "5106", .ocorrencias = {"00", "00", "00", "00", "00"}},
          {.numero = "201", .parcela = "0", .tipo = "X", .ocorrencias = {"00"}}},
         "D:106" + d + " T:201" + d},
        {"Safra: item sem parcela e sem transferência do número baixa o item", "safra", 0,
         {{.numero = "301", .parcela = "0", .tipo = "X"}}, "D:301" + d},
        {"parcela que não é a do item não baixa", "brasil", 0,
         {{.numero = "101", .parcela = "5102", .agendamento = "0"}}, ""},
    };
    for (const Caso& c : casos) {
        sql("update zorva_fin.item_pagamento_eletronico set retorno = null, data_retorno = null"
            " where sequencial_item_pagamento <> 107;"
            " update zorva_fin.item_pagamento_transferencia set retorno = null, data_retorno = null");
        tela_ = std::make_unique<TF_Processar_Retorno>();
        tela_->BancoLido = c.banco;
        tela_->ModoRetorno = c.modo;
        for (const Linha_& l : c.linhas)
            linha(l);
        const int n = LiquidaRetorno(*tela_);
        EXPECT_EQ(liquidados(), c.esperado) << c.nome;
        EXPECT_EQ(n, c.esperado.isEmpty() ? 0 : int(c.esperado.count(u'@'))) << c.nome;
    }
}

// Safra: a row without a payment part whose number is both an open title item
// without one and an open transfer settles neither.
TEST_F(LiquidacaoTeste, SafraAmbiguoNaoBaixaNada)
{
    transferencia("301");
    tela_->BancoLido = "safra";
    linha({.numero = "301", .parcela = "0", .tipo = "X"});
    EXPECT_EQ(LiquidaRetorno(*tela_), 0);
    EXPECT_EQ(liquidados(), "");
}

QString segA(const QString& item, const QString& ocorrencia)
{
    return Linha(240).em(1, "001").em(8, "3").em(14, "A").em(21, "001").em(44, "FORNECEDOR").em(74, item)
        .em(94, "10032024").em(155, "15032024").em(163, "000000000012345").em(231, ocorrencia);
}

// Through the screen's button: the count is said, the button goes off, a
// failure rolls every row back, and reading the file again shows only what is
// still open.
TEST_F(LiquidacaoTeste, BotaoBaixaDizQuantosEASegundaLeituraNaoTrazOsBaixados)
{
    PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno& t) { ProcessarRetornoBrasil(t); });
    ASSERT_TRUE(tela_->EscolheBanco("brasil"));
    const QStringList arquivoBB = {Linha(240).em(1, "001").em(8, "0").em(143, "2"), segA("101", "00"),
                                   segA("102", "BD"), segA("103", "AB"), segA("104", "00"),
                                   Linha(240).em(1, "001").em(8, "9")};
    tela_->Edit2->setText(arquivo(arquivoBB));
    tela_->B_LerClick();
    ASSERT_EQ(linhas(), 4);
    ASSERT_TRUE(tela_->b_processa->isEnabled());

    // A failure on the second item leaves the first unsettled too.
    sql("create function pg_temp.falha() returns trigger language plpgsql as $$ begin"
        " if new.sequencial_item_pagamento = 104 then raise exception 'falha'; end if; return new; end $$;"
        " create trigger falha before update on zorva_fin.item_pagamento_eletronico"
        " for each row execute function pg_temp.falha();"
        " alter table zorva_fin.item_pagamento_eletronico enable always trigger falha");
    static_cast<TSpeedButton*>(tela_->b_processa)->Click();
    sql("drop trigger falha on zorva_fin.item_pagamento_eletronico");
    EXPECT_EQ(liquidados(), "");
    ASSERT_EQ(dialogos_->records.size(), 1u);
    EXPECT_EQ(dialogos_->records[0].type, int(TMsgDlgType::Error));

    dialogos_->records.clear();
    static_cast<TSpeedButton*>(tela_->b_processa)->Click();
    EXPECT_EQ(liquidados(), "D:101@15/03/2024 D:104@15/03/2024");
    EXPECT_EQ(dialogos_->messages(), QStringList{"2 pagamentos baixados."});
    EXPECT_FALSE(tela_->b_processa->isEnabled());

    tela_->B_LerClick();
    confere("segunda leitura", {{{"NUMERO_PAGAMENTO", "102"}}, {{"NUMERO_PAGAMENTO", "103"}}});
    dialogos_->records.clear();
    static_cast<TSpeedButton*>(tela_->b_processa)->Click();
    EXPECT_EQ(dialogos_->messages(),
              QStringList{"Nenhum pagamento foi baixado: o arquivo não confirma pagamento de item em aberto."});
}

}  // namespace
