// The session-private tables as two workstations of the same login meet them:
// what one writes, the other neither reads nor changes, whatever it sets or
// tries, and the hand-over token reaches only the connection it was meant for.
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Resultado {
    std::string estado;  // SQLSTATE, empty on success
    std::string mensagem;
    int linhas = 0;  // rows changed
};

Resultado executa(PGconn* conn, const std::string& sql, const std::vector<std::string>& valores = {})
{
    std::vector<const char*> v;
    for (const std::string& s : valores)
        v.push_back(s.c_str());
    PGresult* r = PQexecParams(conn, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    Resultado out;
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        out.estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        out.mensagem = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    } else {
        out.linhas = atoi(PQcmdTuples(r));
    }
    PQclear(r);
    return out;
}

std::string valor(PGconn* conn, const char* sql) { return testdb::scalar(conn, sql).toStdString(); }

const std::string semPermissao = "42501";

class SessaoPrivada : public ::testing::Test {
protected:
    void SetUp() override
    {
        a_ = testdb::connectWorkstation();
        b_ = testdb::connectWorkstation();
        chaveA_ = valor(a_, "select zorva.sessao_atual()");
    }
    void TearDown() override
    {
        PQfinish(a_);
        PQfinish(b_);
    }
    PGconn* a_ = nullptr;
    PGconn* b_ = nullptr;
    std::string chaveA_;
};

struct CasoTabela {
    const char* nome;
    const char* grava;   // writes one row of the session
    const char* visao;
    const char* altera;  // SET clause of an update through the view
    const char* base;    // the table beneath
    const char* colunas; // columns of an insert into the base, the session key first
};

const CasoTabela tabelas[] = {
    {"session table", "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES ('*BDE*USER NAME', 'ana', 1)",
     "zorva.zorva_session", "c_value = 'outro'", "zorva.zorva_session_dados", "sessao, name"},
    {"membership lists", "INSERT INTO zorva.clausula_in (chave, numero) VALUES (0, 42)", "zorva.clausula_in",
     "numero = 43", "zorva.clausula_in_dados", "sessao, chave"},
    {"remittance log",
     "INSERT INTO zorva_fin.log_remessa_pagfor (sequencial_titulo_pagar, codigo_fornecedor, observacao) "
     "VALUES (10, 5, 'Título já está liquidado!')",
     "zorva_fin.log_remessa_pagfor", "observacao = 'outra'", "zorva_fin.log_remessa_pagfor_dados",
     "sessao, observacao"},
    {"inconsistency list",
     "SELECT zorva_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, current_date, 'C', 'NF', '1', 'x');"
     "SELECT zorva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()",
     "zorva_fis.inconsistencia_contabilizacao", "descricao_erro = 'outra'",
     "zorva_fis.inconsistencia_contabilizacao_dados", "sessao, chave"},
    {"inconsistencies of a run",
     "SELECT zorva_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, current_date, 'C', 'NF', '1', 'x')",
     "zorva_fis.inconsistencia_contabil_pendente", "descricao_erro = 'outra'",
     "zorva_fis.inconsistencia_contabil_pendente_dados", "sessao, chave"},
};

TEST_F(SessaoPrivada, AnotherSessionNeitherReadsNorChangesTheRows)
{
    for (const CasoTabela& c : tabelas) {
        SCOPED_TRACE(c.nome);
        const std::string visao = c.visao;
        const std::string conta = "select count(*) from " + visao;
        testdb::exec(a_, c.grava);
        ASSERT_EQ(valor(a_, conta.c_str()), "1");
        EXPECT_EQ(valor(b_, conta.c_str()), "0");

        // Through the view: nothing of the other session to change.
        EXPECT_EQ(executa(b_, "UPDATE " + visao + " SET " + c.altera).linhas, 0);
        EXPECT_EQ(executa(b_, "DELETE FROM " + visao).linhas, 0);

        // The table beneath is closed to the role, for every kind of statement.
        const std::string base = c.base;
        EXPECT_EQ(executa(b_, "SELECT count(*) FROM " + base).estado, semPermissao);
        EXPECT_EQ(executa(b_, "UPDATE " + base + " SET sessao = sessao").estado, semPermissao);
        EXPECT_EQ(executa(b_, "DELETE FROM " + base).estado, semPermissao);
        EXPECT_EQ(executa(b_, "INSERT INTO " + base + " (" + c.colunas + ") VALUES ($1, '1')", {chaveA_}).estado,
                  semPermissao);

        // The old key setting, and a role of its own, make it no other session.
        testdb::exec(b_, "SELECT set_config('zorva.sessao', '" + chaveA_ + "', false)");
        EXPECT_EQ(valor(b_, conta.c_str()), "0");
        testdb::exec(b_, "RESET zorva.sessao");

        // A role taken for a while leaves the session its own rows.
        testdb::exec(a_, "SET ROLE zorva_user");
        EXPECT_EQ(valor(a_, "select current_user"), "zorva_user");
        EXPECT_EQ(valor(a_, conta.c_str()), "1");
        testdb::exec(a_, "RESET ROLE");

        testdb::exec(a_, "DELETE FROM " + visao);
    }
}

TEST_F(SessaoPrivada, ATokenHandsTheSessionOverOnceToOneConnection)
{
    testdb::exec(a_, "INSERT INTO zorva.clausula_in (chave, numero) VALUES (7, 1)");
    // Asked for inside a transaction of the host's, still pending.
    testdb::exec(a_, "BEGIN");
    const std::string token = valor(a_, "select zorva.gera_token_sessao()");
    ASSERT_FALSE(token.empty());

    PGconn* log = testdb::connectWorkstation();
    ASSERT_EQ(executa(log, "select zorva.assume_sessao($1)", {token}).estado, "");
    EXPECT_EQ(valor(log, "select zorva.sessao_atual()"), chaveA_);
    EXPECT_EQ(valor(log, "select count(*) from zorva.clausula_in where chave = 7"), "1");
    testdb::exec(log, "INSERT INTO zorva.clausula_in (chave, numero) VALUES (7, 2)");
    EXPECT_EQ(valor(a_, "select count(*) from zorva.clausula_in where chave = 7"), "2");
    testdb::exec(a_, "COMMIT");
    EXPECT_EQ(valor(b_, "select count(*) from zorva.clausula_in"), "0") << "only the redeeming backend";

    const std::string tokenB = valor(b_, "select zorva.gera_token_sessao()");
    const std::string chaveB = valor(b_, "select zorva.sessao_atual()");
    std::string outraAssinatura = token;
    outraAssinatura.back() = outraAssinatura.back() == '0' ? '1' : '0';
    std::string maiusculas = token;
    std::transform(maiusculas.end() - 64, maiusculas.end(), maiusculas.end() - 64,
                   [](unsigned char ch) { return char(std::toupper(ch)); });
    std::string outroAleatorio = token;
    outroAleatorio[chaveA_.size() + 1] = outroAleatorio[chaveA_.size() + 1] == '0' ? '1' : '0';
    struct Caso {
        const char* nome;
        std::string token;
    };
    const Caso recusados[] = {
        {"used already", token},
        {"another session's key under B's signature", chaveA_ + tokenB.substr(chaveB.size())},
        {"signature changed", outraAssinatura},
        {"random part changed", outroAleatorio},
        {"upper-case signature", maiusculas},
        {"line end after it", token + "\n"},
        {"carriage return after it", token + "\r"},
        {"key alone", chaveA_},
        {"empty", ""},
    };
    for (const Caso& c : recusados) {
        const Resultado r = executa(b_, "select zorva.assume_sessao($1)", {c.token});
        EXPECT_EQ(r.mensagem, "Token de sessão inválido ou já usado.") << c.nome;
        EXPECT_EQ(valor(b_, "select zorva.sessao_atual()"), chaveB) << c.nome;
    }
    EXPECT_EQ(executa(b_, "select zorva.assume_sessao(NULL)").mensagem, "Token de sessão inválido ou já usado.");

    // A session that has ended hands nothing over.
    PGconn* fim = testdb::connectWorkstation();
    const std::string tokenFim = valor(fim, "select zorva.gera_token_sessao()");
    const std::string pidFim = std::to_string(PQbackendPID(fim));
    PQfinish(fim);
    PGconn* depois = testdb::connectWorkstation();
    const std::string ativo = "select count(*) from pg_stat_activity where pid = " + pidFim;
    for (int i = 0; i < 100 && valor(depois, ativo.c_str()) != "0"; ++i)
        usleep(20000);  // the backend's exit follows the disconnect
    EXPECT_EQ(executa(depois, "select zorva.assume_sessao($1)", {tokenFim}).mensagem,
              "Token de sessão inválido ou já usado.");

    // What the hand-over keeps, and the key that signs, are closed to the role,
    // and so is the backend identity of other sessions.
    for (const char* sql : {"SELECT * FROM zorva.sessao_chave", "SELECT * FROM zorva.sessao_token_usado",
                            "SELECT * FROM zorva.sessao_assumida", "SELECT zorva.sessao_backend(1)",
                            "SELECT zorva.sessao_viva('1@1')"})
        EXPECT_EQ(executa(b_, sql).estado, semPermissao) << sql;
    EXPECT_EQ(executa(b_, "INSERT INTO zorva.sessao_assumida VALUES (zorva.sessao_atual(), $1)", {chaveA_}).estado,
              semPermissao);
    PQfinish(depois);
    PQfinish(log);
}

}  // namespace
