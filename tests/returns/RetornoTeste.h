#pragma once
// Shared pieces of the return-reader tests: a line builder that places texts at
// 1-based columns, and a fixture with a return screen, the items in the
// database and the file written from lines.
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "QtPrinters.h"

// A blank line of a layout's width with texts at 1-based columns.
class Linha {
public:
    explicit Linha(int largura) : texto_(largura, u' ') {}
    Linha& em(int coluna, const QString& texto)
    {
        if (texto_.size() < coluna - 1 + texto.size())
            texto_.resize(coluna - 1 + texto.size(), u' ');
        texto_.replace(coluna - 1, texto.size(), texto);
        return *this;
    }
    operator QString() const { return texto_; }

private:
    QString texto_;
};

// A CNAB 240 lote trailer and file trailer of the bank, the frame a reader
// needs after the details.
inline QString fim240(const QString& banco) { return Linha(240).em(1, banco).em(8, "5"); }
inline QString trailer240(const QString& banco) { return Linha(240).em(1, banco).em(8, "9"); }

using Leitor = std::function<void(TF_Processar_Retorno&)>;
// Expected columns of one row, as the grid shows them (AsString); "" = empty.
using Esperado = std::map<QString, QString>;

class RetornoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testdb::available())
            return;
        conn_ = testdb::connect();
        db_ = new BaseDaBiblioteca;
        db_->SetHandle(conn_);
        // Items without their batches, titles and accounts.
        sql("set session_replication_role = replica");
        QFile f(QStringLiteral(ZORVA_SOURCE_DIR "/db/test/itens_sem_pais.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sql(f.readAll().toStdString());
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
    }

    void SetUp() override
    {
        if (!testdb::available())
            GTEST_SKIP() << "no test database cluster";
        sql("delete from zorva_fin.item_pagamento_eletronico; delete from zorva_fin.item_pagamento_transferencia;"
            " delete from zorva_fin.titulo_pagar_modalidade; delete from zorva_fin.remessa_pendente;"
            " delete from zorva_fin.pagamento_eletronico; delete from zorva_fin.conta_corrente;"
            " delete from zorva_fin.agencia");
        // The items' batch 1, recorded as sent with its file from agency 1234,
        // account 56789, of the bank of the reader that reads (le).
        novoLote("1", "E", "PG010301.REM");
        sql("insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) values (1, 1, '1234');"
            "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,"
            " numero_conta, numero_conta_hsbc) values (1, 1, 1, '56789', '0987654')");
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_ = std::make_unique<ScriptedDialogs>();
        dados();
    }
    // The rows a test suite works on.
    virtual void dados() {}
    // Open items 101, 102 and 104 (titles 91xx, parts 51xx), item 103 settled,
    // transfer 201.
    static void itensPadrao()
    {
        item("101", "9101", "5101");
        item("102", "9102", "5102");
        item("103", "9103", "5103", "O");
        item("104", "9104", "5104");
        transferencia("201");
    }
    void TearDown() override
    {
        tela_.reset();
        dialogos_.reset();
    }

    static void sql(const std::string& comando) { testdb::exec(conn_, comando); }
    // The rows a reading looks at, as one text: a reading writes nothing.
    static QString retrato()
    {
        return testdb::scalar(conn_, "select string_agg(t, ';' order by t) from ("
                                     " select i::text as t from zorva_fin.item_pagamento_eletronico i"
                                     " union all select x::text from zorva_fin.item_pagamento_transferencia x"
                                     " union all select m::text from zorva_fin.titulo_pagar_modalidade m) s");
    }

    // An open title item (retorno "O" = settled), of batch 1 unless named.
    static void item(const std::string& numero, const std::string& titulo, const std::string& modalidade,
                     const std::string& retorno = "", const std::string& lote = "1")
    {
        sql("insert into zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_titulo_pagar,"
            " id_titulo_pagar_modalidade, retorno, sequencial_pagamento) values (" + numero + ", " + titulo + ", "
            + modalidade + ", " + (retorno.empty() ? "null" : "'" + retorno + "'") + ", " + lote + ")");
    }
    // An open transfer item (retorno "O" = settled), with its amount when
    // given, of batch 1 unless named.
    static void transferencia(const std::string& numero, const std::string& retorno = "",
                              const std::string& valor = "", const std::string& lote = "1")
    {
        sql("insert into zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, retorno, valor,"
            " sequencial_pagamento) values (" + numero + ", " + (retorno.empty() ? "null" : "'" + retorno + "'")
            + ", " + (valor.empty() ? "null" : valor) + ", " + lote + ")");
    }
    // A batch of account 1 (situacao "E" and a file: recorded as sent), or of
    // the account given.
    static void novoLote(const std::string& numero, const std::string& situacao, const std::string& arquivo,
                     const std::string& conta = "1")
    {
        sql("insert into zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,"
            " sequencial_conta_corrente, data_pagamento, situacao, nome_arquivo) values (" + numero + ", " + numero
            + ", 1, " + conta + ", '2024-03-01', '" + situacao + "', "
            + (arquivo.empty() ? "null" : "'" + arquivo + "'") + ")");
    }
    // Batch 1's account is of this bank.
    static void loteDoBanco(const std::string& banco)
    {
        sql("update zorva_fin.agencia set codigo_banco = " + banco + " where sequencial_agencia = 1");
    }
    // The bank a reader reads the files of; the generic reader's is the one
    // its file header names.
    static std::string bancoDoLeitor(const Leitor& leitor, const QStringList& linhas)
    {
        using Funcao = void (*)(TF_Processar_Retorno&);
        const Funcao* f = leitor.target<Funcao>();
        const std::pair<Funcao, const char*> bancos[] = {
            {ProcessarRetornoBrasil, "1"}, {ProcessarRetornoBradescoCNAB240, "237"}, {ProcessarRetornoREAL, "356"},
            {ProcessarRetornoHSBC, "399"}, {ProcessarRetornoItau, "341"}, {ProcessarRetornoSantander, "33"},
            {ProcessarRetornoBradesco, "237"}, {ProcessarRetornoUnibanco, "409"}, {ProcessarRetornoSafra, "422"}};
        for (const auto& [funcao, banco] : bancos)
            if (f && *f == funcao)
                return banco;
        if (f && *f == ProcessarRetornoCNAB240 && !linhas.isEmpty() && linhas[0].mid(7, 1) == u"0"
            && linhas[0].left(3).trimmed().toInt() > 0)
            return std::to_string(linhas[0].left(3).toInt());
        return "1";
    }
    // What a reading must leave as it was: the items, their batches and markers.
    static QString estadoDoBanco()
    {
        return testdb::scalar(
            conn_, "select md5(string_agg(x, '|' order by x)) from ("
                   " select i::text x from zorva_fin.item_pagamento_eletronico i"
                   " union all select t::text from zorva_fin.item_pagamento_transferencia t"
                   " union all select p::text from zorva_fin.pagamento_eletronico p"
                   " union all select m::text from zorva_fin.titulo_pagar_modalidade m"
                   " union all select r::text from zorva_fin.remessa_pendente r) y");
    }
    static void modalidade(const std::string& id, const std::string& rastreamento)
    {
        sql("insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, codigo_rastreamento)"
            " values (" + id + ", '" + rastreamento + "')");
    }

    QString arquivo(const QByteArray& conteudo)
    {
        const QString nome = dir_.filePath(QStringLiteral("retorno%1.txt").arg(++arquivos_));
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return nome;
    }
    QString arquivo(const QStringList& linhas)
    {
        QByteArray b;
        for (const QString& l : linhas)
            b += l.toLatin1() + "\r\n";
        return arquivo(b);
    }

    // Reads the lines with the reader on the fixture's screen, batch 1 of
    // the reader's bank.
    void le(const Leitor& leitor, const QStringList& linhas)
    {
        tela_->Edit2->setText(arquivo(linhas));
        loteDoBanco(bancoDoLeitor(leitor, linhas));
        leitor(*tela_);
    }

    int linhas() const { return tela_->Q_Retorno->RecordCount(); }
    QString valor(int linha, const QString& coluna) const
    {
        TDataSet& q = *tela_->Q_Retorno;
        q.SetRecNo(linha);
        return q.FieldByName(coluna)->AsString();
    }
    // Every expected column of every row, the case named in the failure.
    void confere(const std::string& caso, const std::vector<Esperado>& esperado) const
    {
        ASSERT_EQ(linhas(), int(esperado.size())) << caso;
        for (size_t r = 0; r < esperado.size(); ++r)
            for (const auto& [coluna, v] : esperado[r])
                EXPECT_EQ(valor(int(r) + 1, coluna), v) << caso << ", linha " << r + 1 << ", " << coluna.toStdString();
    }

    // One reading and what it leaves on a fresh screen.
    struct Caso {
        std::string nome;
        Leitor leitor;
        QStringList linhas;
        std::vector<Esperado> linhasGrid;
        int modo;
        const char* legenda;
        bool processa;
    };
    void confere(const std::vector<Caso>& casos)
    {
        for (const Caso& c : casos) {
            tela_ = std::make_unique<TF_Processar_Retorno>();
            le(c.leitor, c.linhas);
            confere(c.nome, c.linhasGrid);
            EXPECT_EQ(tela_->ModoRetorno, c.modo) << c.nome;
            EXPECT_EQ(tela_->Label8->text(), QString::fromUtf8(c.legenda)) << c.nome;
            EXPECT_EQ(tela_->b_processa->isEnabled(), c.processa) << c.nome;
        }
    }

    // Every item's answer, "D:number=RETORNO" ("-" unanswered), titles then
    // transfers.
    static QString respostasDosItens()
    {
        return testdb::scalar(
            conn_, "select string_agg(k, ' ' order by k) from ("
                   " select 'D:' || sequencial_item_pagamento || '=' || coalesce(retorno, '-') k"
                   "   from zorva_fin.item_pagamento_eletronico"
                   " union all select 'T:' || id_item_pagamento_transf || '=' || coalesce(retorno, '-')"
                   "   from zorva_fin.item_pagamento_transferencia) x");
    }
    // A reading whose codes each bank's table answers, and what "Processa
    // Retorno" (pressed when the reading leaves it on) makes of the items.
    struct CasoDeResposta {
        std::string nome;
        Leitor leitor;
        QString banco;  // the export's name, whose table the screen reads
        QStringList linhas;
        std::vector<Esperado> linhasGrid;
        bool processa;
        QString itensDepois;  // respostasDosItens() after the press
        QString aviso = {};   // a text one warning of the reading holds
    };
    void confere(const std::vector<CasoDeResposta>& casos)
    {
        for (const CasoDeResposta& c : casos) {
            // Each case from the fixture's items, undone after.
            sql("begin");
            tela_ = std::make_unique<TF_Processar_Retorno>();
            dialogos_->records.clear();
            const QString antes = estadoDoBanco();
            le(c.leitor, c.linhas);
            tela_->MostraLeitura(c.banco);
            confere(c.nome, c.linhasGrid);
            EXPECT_EQ(estadoDoBanco(), antes) << c.nome << ": a leitura não grava nada";
            EXPECT_EQ(tela_->b_processa->isEnabled(), c.processa) << c.nome;
            const QString avisos = dialogos_->messages().join(u'\n');
            if (c.aviso.isEmpty())
                EXPECT_FALSE(avisos.contains(QStringLiteral("código de ocorrência"))) << c.nome << ": " << avisos.toStdString();
            else
                EXPECT_TRUE(avisos.contains(c.aviso)) << c.nome << ": " << avisos.toStdString();
            if (tela_->b_processa->isEnabled())
                ProcessaRetorno(*tela_);
            EXPECT_EQ(respostasDosItens(), c.itensDepois) << c.nome;
            sql("rollback");
        }
    }

    static inline PGconn* conn_ = nullptr;
    static inline TDatabase* db_ = nullptr;
    QTemporaryDir dir_;
    int arquivos_ = 0;
    std::unique_ptr<TF_Processar_Retorno> tela_;
    std::unique_ptr<ScriptedDialogs> dialogos_;
};
