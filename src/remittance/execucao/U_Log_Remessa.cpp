#include "remittance/execucao/U_Log_Remessa.h"

#include "platform/db/Query.h"
#include "remittance/execucao/U_Relatorio_Log_Remessa_Pagfor.h"

#include <zorva/errors.h>

#include <libpq-fe.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The log's own connection. It lives on the heap until FechaConexaoLogRemessa,
// never in a static destructor, so it never outlives the database registry.
struct LogConnection {
    TDatabase db;
    PGconn* source = nullptr;  // the "Data_Base" session it was opened for
    int sourcePid = 0;

    ~LogConnection() { close(); }

    void close()
    {
        db.CloseDataSets();
        PGconn* own = db.Handle();
        db.SetHandle(nullptr);
        if (own)
            PQfinish(own);
        source = nullptr;
        sourcePid = 0;
    }
};

LogConnection*& logConnection()
{
    static LogConnection* c = nullptr;
    return c;
}

// A second connection with the parameters the host session was opened with.
PGconn* connectLike(PGconn* source) { return ConnectLike(source, "zorva log remessa"); }

// A one-time token with which another connection takes over the host
// session's identity; only the host session itself can ask for it.
QString tokenSessao(TDatabase& host)
{
    TQuery q;
    q.SetDatabase(&host);
    q.SQL().Add(QStringLiteral("select zorva.gera_token_sessao() token"));
    q.Open();
    return q.FieldByName(QStringLiteral("token"))->AsString();
}

void exec(TDatabase& db, const QStringList& sql, const std::function<void(TQuery&)>& bind = {})
{
    TQuery q;
    q.SetDatabase(&db);
    q.SQL().SetLines(sql);
    if (bind)
        bind(q);
    q.ExecSQL();
}

}  // namespace

TDatabase& ConexaoLogRemessa()
{
    TDatabase* host = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!host)
        throw EDatabaseError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado."));
    PGconn* source = host->Connection();
    LogConnection*& c = logConnection();
    if (c && c->source == source && c->sourcePid == PQbackendPID(source) && c->db.Handle() &&
        PQstatus(c->db.Handle()) == CONNECTION_OK)
        return c->db;
    if (!c)
        c = new LogConnection;
    c->close();
    const QString token = tokenSessao(*host);
    c->db.SetHandle(connectLike(source));
    try {
        exec(c->db, {QStringLiteral("select zorva.assume_sessao(:token)")},
             [&](TQuery& q) { q.ParamByName(QStringLiteral("token")).SetAsString(token); });
    } catch (...) {
        c->close();
        throw;
    }
    c->source = source;
    c->sourcePid = PQbackendPID(source);
    return c->db;
}

void FechaConexaoLogRemessa()
{
    LogConnection*& c = logConnection();
    delete c;
    c = nullptr;
}

void GravaLogRemessa(const QString& Mensagem, double SequencialTituloPagar, double CodigoFornecedor)
{
    // No transaction is open on the log's connection: the insert commits by itself.
    exec(ConexaoLogRemessa(),
         {QStringLiteral("INSERT INTO ZORVA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, OBSERVACAO) "),
          QStringLiteral(" VALUES (:SEQUENCIAL, :CODIGO, :MENSAGEM) ")},
         [&](TQuery& q) {
             q.ParamByName(QStringLiteral("sequencial")).SetAsFloat(SequencialTituloPagar);
             q.ParamByName(QStringLiteral("codigo")).SetAsFloat(CodigoFornecedor);
             q.ParamByName(QStringLiteral("mensagem")).SetAsString(Mensagem);
         });
}

bool ExisteLogRemessa()
{
    TQuery q;
    q.SetDatabase(&ConexaoLogRemessa());
    q.SQL().Add(QStringLiteral("Select * from zorva_fin.log_remessa_pagfor"));
    q.SQL().Add(QStringLiteral(" LIMIT 1"));
    q.Open();
    return !q.IsEmpty();
}

void LimpaLogRemessa() { exec(ConexaoLogRemessa(), {QStringLiteral("DELETE FROM ZORVA_FIN.LOG_REMESSA_PAGFOR")}); }

void ExibeRelatorioLogRemessa(const QString& Empresa, const QString& NumeroPagamento, const QString& DataPagamento,
                              QObject* Owner)
{
    auto relatorio = std::make_unique<TF_Relatorio_Log_Remessa_Pagfor>(Owner);
    relatorio->QRLabel2->Caption = QStringLiteral("Empresa: ") + Empresa;
    relatorio->QRLabel11->Caption = QStringLiteral("Número Pagamento: ") + NumeroPagamento;
    relatorio->QRLabel3->Caption = QStringLiteral("Data Pagamento: ") + DataPagamento;
    relatorio->Q_Relatorio->Close();
    relatorio->Q_Relatorio->Open();
    relatorio->Preview();
}
