// "Processa Retorno": the rows that confirm a payment made settle their items
// in one transaction; schedulings, the file's consistency and rejections
// settle nothing; a second reading of the file adds no row for a settled item.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

#include <atomic>
#include <thread>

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

// The keys a settlement sends: each item once (number, part and Safra's
// mark), the first of its lines with its date, in the order first read.
TEST(ItensDeUmTipo, CadaItemUmaVezNaOrdemDaPrimeiraLinha)
{
    retorno_host::ItensDeUmTipo itens;
    const QDate d1(2025, 3, 14), d2(2025, 3, 15);
    itens.Inclui(QStringLiteral("30"), QStringLiteral("7"), d1, false);
    itens.Inclui(QStringLiteral("4"), QStringLiteral("0"), QDate(), true);
    itens.Inclui(QStringLiteral("30"), QStringLiteral("7"), d2, false);
    itens.Inclui(QStringLiteral("30"), QStringLiteral("8"), d2, false);
    itens.Inclui(QStringLiteral("4"), QStringLiteral("0"), d1, false);
    itens.Inclui(QStringLiteral("4"), QStringLiteral("0"), d2, true);
    itens.Inclui(QStringLiteral("12345678901234567890"), QStringLiteral("99"), d1, false);
    itens.SemRepetidos();
    EXPECT_EQ(itens.Numeros(), u"{30,4,30,4,12345678901234567890}");
    EXPECT_EQ(itens.Parcelas(), u"{7,0,8,0,99}");
    EXPECT_EQ(itens.Datas(), u"{2025-03-14,NULL,2025-03-15,2025-03-14,2025-03-14}");
    EXPECT_EQ(itens.SoSemOutro(), u"{f,t,f,f,f}");
    retorno_host::ItensDeUmTipo vazio;
    EXPECT_EQ(retorno_host::ItensDeUmTipo::Numeros({&itens, &vazio}), itens.Numeros());
    EXPECT_EQ(vazio.Numeros(), u"{}");
}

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
        // Batch 2 never sent, batch 3 sent from another bank's account, batch
        // 4 of a run stopped after its file was written.
        novoLote("2", "A", "");
        novoLote("3", "E", "PG010302.REM", "2");
        novoLote("4", "A", "");
        sql("insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) values (2, 998, '1');"
            "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,"
            " numero_conta) values (2, 2, 1, '1');"
            "insert into zorva_fin.remessa_pendente (sequencial_pagamento, estacao, caminho, temporario,"
            " nome_arquivo, resumo) values (4, 'CAIXA1', '/r/PG010303.REM', '/r/~PG010303.REM.tmp',"
            " 'PG010303.REM', 'abc')");
        item("401", "9401", "5401", "", "2");
        item("402", "9402", "5402", "", "3");
        item("403", "9403", "5403", "", "4");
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

    // Every item open again but 107, batch 1 the bank's, and a fresh screen
    // of the bank's rows.
    void reabre(const QString& banco, int modo, const std::vector<Linha_>& linhas)
    {
        sql("update zorva_fin.item_pagamento_eletronico set retorno = null, data_retorno = null"
            " where sequencial_item_pagamento <> 107;"
            " update zorva_fin.item_pagamento_transferencia set retorno = null, data_retorno = null");
        for (const BancoRetorno& b : BancosDeRetorno())
            if (banco == QLatin1String(b.chave) && *b.codigo)
                loteDoBanco(b.codigo);
        tela_ = std::make_unique<TF_Processar_Retorno>();
        tela_->BancoLido = banco;
        tela_->ModoRetorno = modo;
        for (const Linha_& l : linhas)
            linha(l);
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
    // The items of either kind with an answer, as "kind:number=RETORNO", in order.
    static QString marcas()
    {
        return testdb::scalar(
            conn_, "select coalesce(string_agg(k, ' ' order by k), '') from ("
                   " select 'D:' || sequencial_item_pagamento || '=' || retorno k"
                   "   from zorva_fin.item_pagamento_eletronico where retorno is not null"
                   " union all select 'T:' || id_item_pagamento_transf || '=' || retorno"
                   "   from zorva_fin.item_pagamento_transferencia where retorno is not null) x");
    }
    // A screen of title rows paid, in the order given.
    std::unique_ptr<TF_Processar_Retorno> telaPaga(const std::vector<int>& itens)
    {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        tela_->BancoLido = "brasil";
        for (int i : itens)
            linha({.numero = QString::number(i), .parcela = QString::number(5000 + i), .agendamento = "0"});
        return std::move(tela_);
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
        // A scheduling is never a payment made, whatever the bank; nor is
        // a code that the bank's table does not name.
        {"HSBC modo 0: agendado não baixa", "hsbc", 0,
         {{.numero = "101", .parcela = "5101", .agendamento = "1"},
          {.numero = "102", .parcela = "5102", .ocorrencias = {"BD"}}},
         ""},
        {"Unibanco: agendado não baixa", "unibanco", 0,
         {{.numero = "101", .parcela = "5101", .ocorrencias = {}, .agendamento = "1"}}, ""},
        {"Safra: agendado não baixa", "safra", 0, {{.numero = "101", .parcela = "5101", .agendamento = "1"}}, ""},
        {"BB: OK de código fora da tabela não baixa; 03 baixa", "brasil", 0,
         {{.numero = "101", .parcela = "5101", .ocorrencias = {"ZZ"}, .agendamento = "0"},
          {.numero = "102", .parcela = "5102", .ocorrencias = {"03"}, .agendamento = "0"}},
         "D:102" + d},
        {"parcela que não é a do item não baixa", "brasil", 0,
         {{.numero = "101", .parcela = "5102", .agendamento = "0"}}, ""},
        // The grid's rows are checked against the records again.
        {"lote não enviado ou de outro banco não baixa; o de envio interrompido baixa", "brasil", 0,
         {{.numero = "401", .parcela = "5401", .agendamento = "0"},
          {.numero = "402", .parcela = "5402", .agendamento = "0"},
          {.numero = "403", .parcela = "5403", .agendamento = "0"}},
         "D:403" + d},
    };
    for (const Caso& c : casos) {
        reabre(c.banco, c.modo, c.linhas);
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
    EXPECT_EQ(dialogos_->messages(),
              QStringList{"2 pagamentos baixados. 1 item recusado pelo banco foi marcado como rejeitado e pode ser "
                          "enviado de novo."});
    EXPECT_FALSE(tela_->b_processa->isEnabled());

    tela_->B_LerClick();
    confere("segunda leitura", {{{"NUMERO_PAGAMENTO", "102"}}, {{"NUMERO_PAGAMENTO", "103"}}});
    dialogos_->records.clear();
    static_cast<TSpeedButton*>(tela_->b_processa)->Click();
    EXPECT_EQ(dialogos_->messages(),
              QStringList{"Nenhum pagamento foi baixado: o arquivo não confirma pagamento de item em aberto."});
}

// The items the bank refused are marked "R" in the same transaction, so that
// they may be sent again; a paid item is never marked, and a refused item
// the bank pays later is settled.
TEST_F(LiquidacaoTeste, RejeitadosFicamMarcadosR)
{
    struct Caso {
        std::string nome;
        QString banco;
        std::vector<Linha_> linhas;
        QString esperado;
        int liquidados, rejeitados;
    };
    const std::vector<Caso> casos = {
        {"título e transferência rejeitados; o já liquidado fica pago",
         "brasil",
         {{.situacao = "REJEITADO", .numero = "101", .parcela = "5101", .ocorrencias = {"AB"}, .comData = false},
          {.situacao = "REJEITADO", .numero = "201", .parcela = "0", .tipo = "T", .ocorrencias = {"AB"},
           .comData = false},
          {.situacao = "REJEITADO", .numero = "107", .parcela = "5107", .ocorrencias = {"AB"}, .comData = false}},
         "D:101=R D:107=O T:201=R", 0, 2},
        {"linha repetida paga e rejeitada: o item fica pago",
         "brasil",
         {{.situacao = "REJEITADO", .numero = "102", .parcela = "5102", .ocorrencias = {"AB"}, .comData = false},
          {.numero = "102", .parcela = "5102", .agendamento = "0"}},
         "D:102=O D:107=O", 1, 0},
        {"sem situação, agendado ou de outra parcela não marca",
         "brasil",
         {{.situacao = "", .numero = "103", .parcela = "5103", .comData = false},
          {.numero = "104", .parcela = "5104", .ocorrencias = {"BD"}, .agendamento = "1"},
          {.situacao = "REJEITADO", .numero = "105", .parcela = "5101", .ocorrencias = {"AB"}, .comData = false}},
         "D:107=O", 0, 0},
        {"REJEITADO de um código que não é recusa não marca", "santander",
         {{.situacao = "REJEITADO", .numero = "101", .parcela = "5101", .ocorrencias = {"BD"}, .comData = false},
          {.situacao = "REJEITADO", .numero = "102", .parcela = "5102", .ocorrencias = {"ZZ"}, .comData = false}},
         "D:107=O", 0, 0},
    };
    for (const Caso& c : casos) {
        reabre(c.banco, 0, c.linhas);
        const retorno_host::ResultadoBaixa r = BaixaRetorno(*tela_);
        EXPECT_EQ(marcas(), c.esperado) << c.nome;
        EXPECT_EQ(r.liquidados, c.liquidados) << c.nome;
        EXPECT_EQ(r.rejeitados, c.rejeitados) << c.nome;
    }

    // A refused item paid by a later return is settled.
    sql("update zorva_fin.item_pagamento_eletronico set retorno = 'R' where sequencial_item_pagamento = 106");
    loteDoBanco("1");
    tela_ = std::make_unique<TF_Processar_Retorno>();
    tela_->BancoLido = "brasil";
    linha({.numero = "106", .parcela = "5106", .agendamento = "0"});
    EXPECT_EQ(LiquidaRetorno(*tela_), 1);
    EXPECT_EQ(liquidados(), "D:106@15/03/2024");
}

// A refused item a later return of its batch pays is settled, and the clerk
// is told which other batch holds the same part (sent again meanwhile), so
// that the bank is asked before it pays twice; an item paid without another
// batch of its part says nothing more.
TEST_F(LiquidacaoTeste, RejeitadoPagoDepoisDeEnviadoDeNovoNomeiaOOutroLote)
{
    sql("update zorva_fin.item_pagamento_eletronico set retorno = 'R' where sequencial_item_pagamento in (102, 103)");
    novoLote("5", "E", "PG010305.REM");
    novoLote("6", "A", "");
    item("1102", "9102", "5102", "", "5");
    item("1103", "9103", "5103", "", "6");
    PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno&) {});
    tela_->BancoLido = "brasil";
    for (const char* n : {"101", "102", "103"})
        linha({.numero = n, .parcela = QStringLiteral("5%1").arg(n), .agendamento = "0"});
    static_cast<TSpeedButton*>(tela_->b_processa)->Click();
    EXPECT_EQ(liquidados(), "D:101@15/03/2024 D:102@15/03/2024 D:103@15/03/2024");
    ASSERT_EQ(dialogos_->messages().size(), 2) << dialogos_->messages().join("\n").toStdString();
    EXPECT_EQ(dialogos_->messages().at(0), "3 pagamentos baixados.");
    EXPECT_EQ(dialogos_->records[1].type, int(TMsgDlgType::Warning));
    EXPECT_EQ(dialogos_->messages().at(1),
              "Atenção! o item 102 do lote 1 estava marcado como rejeitado e este retorno o confirma como pago, mas a "
              "mesma parcela está também no lote 5 (arquivo PG010305.REM); o item 103 do lote 1 estava marcado como "
              "rejeitado e este retorno o confirma como pago, mas a mesma parcela está também no lote 6, sem arquivo "
              "enviado. Pergunte ao banco se pagou também a parcela no outro lote: se pagou, a parcela foi paga duas "
              "vezes e um dos pagamentos deve ser devolvido; se ainda não pagou, peça ao banco que cancele o "
              "pagamento do outro lote.");
}

// Two clerks read the same file and press at once: the second, whose press
// waits for the first's rows, is told its items were just settled by the
// other session, not that the file confirms nothing open.
TEST_F(LiquidacaoTeste, SegundoBalconistaSabeQueOutraSessaoBaixou)
{
    struct Caso {
        std::string nome;
        std::vector<int> primeira, segunda;
        const char* mensagem;
    };
    const std::vector<Caso> casos = {
        {"os mesmos itens", {101, 102}, {102, 101},
         "Nenhum pagamento foi baixado por esta tela: 2 itens que o arquivo confirma acabaram de ser baixados por "
         "outra sessão, depois que o arquivo foi lido aqui, e ficaram como ela os deixou."},
        {"itens em parte comuns", {101}, {101, 104},
         "1 pagamento baixado. 1 item que o arquivo confirma acabou de ser baixado por outra sessão, depois que o "
         "arquivo foi lido aqui, e ficou como ela o deixou."},
    };
    for (const Caso& c : casos) {
        reabre("brasil", 0, {});
        const retorno_host::ItensDoRetorno primeira = retorno_host::ItensDaTela(*telaPaga(c.primeira));
        tela_ = telaPaga(c.segunda);
        PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno&) {});
        dialogos_->records.clear();

        // The first clerk's settlement, on its own session, holds its rows
        // until this screen's press waits for them, then commits.
        PGconn* outra = testdb::connect();
        PGconn* observa = testdb::connect();
        const std::string pid = std::to_string(PQbackendPID(conn_));
        const std::thread::id principal = std::this_thread::get_id();
        std::atomic<bool> travou{false};
        std::string erro;
        retorno_host::PassoDaBaixa() = [&](const char* passo) {
            if (std::string(passo) != "travados" || std::this_thread::get_id() == principal)
                return;
            travou = true;
            bool esperando = false;
            while (!esperando)
                esperando = testdb::scalar(observa, ("select count(*) from pg_locks where not granted and pid = "
                                                     + pid).c_str()) != u"0";
        };
        std::thread sessao([&] {
            try {
                TDatabase db;
                db.SetDatabaseName(QStringLiteral("Primeira"));
                db.SetHandle(outra);
                retorno_host::LiquidaItens(db, primeira);
                db.SetHandle(nullptr);
            } catch (const std::exception& e) {
                erro = e.what();
                travou = true;
            }
        });
        while (!travou)
            std::this_thread::yield();
        static_cast<TSpeedButton*>(tela_->b_processa)->Click();
        sessao.join();
        retorno_host::PassoDaBaixa() = nullptr;
        PQfinish(outra);
        PQfinish(observa);
        EXPECT_EQ(erro, "") << c.nome;
        EXPECT_EQ(dialogos_->messages(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
    }
}

// Two clerks settle the same return at once, each file in its own order: the
// second waits at the rows the first locked, never deadlocks, and settles
// (and counts) only what the first left open.
TEST_F(LiquidacaoTeste, DuasBaixasAoMesmoTempoNaoSeTravamEBaixamCadaItemUmaVez)
{
    struct Caso {
        std::string nome;
        std::vector<int> primeira, segunda;  // the items of each screen, in its order
        int liquidadosPrimeira, liquidadosSegunda;
    };
    const std::vector<Caso> casos = {
        {"mesmos itens em ordem inversa", {101, 102, 103, 104, 105, 106}, {106, 105, 104, 103, 102, 101}, 6, 0},
        {"itens em parte comuns", {101, 102, 103}, {105, 104, 103, 102}, 3, 2},
    };
    for (const Caso& c : casos) {
        reabre("brasil", 0, {});
        const auto primeira = telaPaga(c.primeira);
        const retorno_host::ItensDoRetorno segunda = retorno_host::ItensDaTela(*telaPaga(c.segunda));

        PGconn* outra = testdb::connect();
        PGconn* observa = testdb::connect();
        const std::string pid = std::to_string(PQbackendPID(outra));
        std::atomic<bool> terminou{false};
        retorno_host::ResultadoBaixa daSegunda;
        std::string erroDaSegunda;
        std::thread sessao;
        retorno_host::PassoDaBaixa() = [&](const char* passo) {
            if (std::string(passo) != "travados" || sessao.joinable())
                return;
            // The second settlement runs on its own session while the first
            // holds its rows, and is let go on only once it waits for them.
            sessao = std::thread([&] {
                try {
                    TDatabase db;
                    db.SetDatabaseName(QStringLiteral("Segunda"));
                    db.SetHandle(outra);
                    daSegunda = retorno_host::LiquidaItens(db, segunda);
                    db.SetHandle(nullptr);
                } catch (const std::exception& e) {
                    erroDaSegunda = e.what();
                }
                terminou = true;
            });
            bool esperando = false;
            while (!esperando && !terminou)
                esperando = testdb::scalar(observa, ("select count(*) from pg_locks where not granted and pid = "
                                                     + pid).c_str()) != u"0";
            EXPECT_TRUE(esperando) << c.nome << ": a segunda baixa não esperou pela primeira";
        };
        const retorno_host::ResultadoBaixa daPrimeira = BaixaRetorno(*primeira);
        retorno_host::PassoDaBaixa() = nullptr;
        sessao.join();
        PQfinish(outra);
        PQfinish(observa);
        EXPECT_EQ(erroDaSegunda, "") << c.nome;
        EXPECT_EQ(daPrimeira.liquidados, c.liquidadosPrimeira) << c.nome;
        EXPECT_EQ(daSegunda.liquidados, c.liquidadosSegunda) << c.nome;
        EXPECT_EQ(int(liquidados().count(u'@')), c.liquidadosPrimeira + c.liquidadosSegunda) << c.nome;
    }
}

// A settlement that fails in the database says first, in Portuguese, what
// became of the payments and what to do, then the server's text; nothing is
// settled.
TEST_F(LiquidacaoTeste, FalhaDoBancoDizOQueHouveEmPortugues)
{
    struct Caso {
        const char* nome;
        const char* codigo;  // raised by the update; empty: the session is killed
        const char* inicio;
    };
    const Caso casos[] = {
        {"tempo limite", "query_canceled", "A baixa do retorno passou do tempo limite"},
        {"impasse", "deadlock_detected", "A baixa do retorno foi desfeita porque outro usuário"},
        {"itens presos", "lock_not_available", "Os pagamentos deste retorno estão sendo alterados"},
        {"outra falha", "check_violation", "A baixa do retorno falhou e foi desfeita"},
        {"sessão encerrada", "", "A conexão com o banco de dados caiu"},
    };
    for (const Caso& c : casos) {
        // The session killed is one of its own; the others raise in the fixture's.
        PGconn* propria = *c.codigo ? nullptr : testdb::connect();
        TDatabase db;
        db.SetDatabaseName(QStringLiteral("Propria"));
        db.SetHandle(propria);
        tela_ = std::make_unique<TF_Processar_Retorno>();
        if (propria)
            tela_->Q_LocalizaPagamento->SetDatabase(&db);
        PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno&) {});
        tela_->BancoLido = "brasil";
        linha({.numero = "101", .parcela = "5101", .agendamento = "0"});
        if (*c.codigo)
            sql(std::string("create or replace function pg_temp.falha() returns trigger language plpgsql as $$ begin"
                            " raise exception 'falha do servidor' using errcode = '") + c.codigo + "'; end $$;"
                "create trigger falha before update on zorva_fin.item_pagamento_eletronico"
                " for each row execute function pg_temp.falha();"
                "alter table zorva_fin.item_pagamento_eletronico enable always trigger falha");
        else
            sql("select pg_terminate_backend(" + std::to_string(PQbackendPID(propria)) + ", 10000)");
        dialogos_->records.clear();
        static_cast<TSpeedButton*>(tela_->b_processa)->Click();
        if (*c.codigo)
            sql("drop trigger falha on zorva_fin.item_pagamento_eletronico");
        ASSERT_EQ(dialogos_->records.size(), 1u) << c.nome;
        const QString m = dialogos_->records[0].text;
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.inicio))) << c.nome << ": " << m.toStdString();
        EXPECT_TRUE(m.contains("Mensagem do banco de dados: ")) << c.nome;
        EXPECT_EQ(liquidados(), "") << c.nome;
        tela_.reset();
        db.SetHandle(nullptr);
        if (propria)
            PQfinish(propria);
    }
}

// The server stopped at once and started again before a settlement and with
// its rows locked: the clerk reads in Portuguese first what became of the
// payments, nothing of the libpq session is printed before it, and nothing is
// settled.
TEST_F(LiquidacaoTeste, UmServidorReiniciadoDuranteABaixaEDitoEmPortuguesENadaFicaBaixado)
{
    for (const std::string passo : {"antes", "travados"}) {
        PGconn* propria = testdb::connect();
        TDatabase db;
        db.SetDatabaseName(QStringLiteral("Propria"));
        db.SetHandle(propria);
        tela_ = std::make_unique<TF_Processar_Retorno>();
        tela_->Q_LocalizaPagamento->SetDatabase(&db);
        PreparaTelaRetorno(*tela_, [](const QString&, TF_Processar_Retorno&) {});
        tela_->BancoLido = "brasil";
        linha({.numero = "101", .parcela = "5101", .agendamento = "0"});
        retorno_host::PassoDaBaixa() = [&](const char* p) {
            if (p == passo)
                testdb::restartServer();
        };
        if (passo == "antes")
            testdb::restartServer();
        dialogos_->records.clear();
        testing::internal::CaptureStderr();
        static_cast<TSpeedButton*>(tela_->b_processa)->Click();
        const std::string impresso = testing::internal::GetCapturedStderr();
        retorno_host::PassoDaBaixa() = nullptr;
        // The fixture's session went with the server too.
        PQfinish(conn_);
        conn_ = testdb::connect();
        db_->SetHandle(conn_);
        sql("set session_replication_role = replica");

        EXPECT_EQ(impresso, "") << passo;
        ASSERT_EQ(dialogos_->records.size(), 1u) << passo;
        const QString m = dialogos_->records[0].text;
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu durante a baixa do retorno.")))
            << passo << ": " << m.toStdString();
        EXPECT_TRUE(m.contains("Mensagem do banco de dados: ")) << passo;
        EXPECT_EQ(liquidados(), "") << passo;
        tela_.reset();
        db.SetHandle(nullptr);
        PQfinish(propria);
    }
}

}  // namespace
