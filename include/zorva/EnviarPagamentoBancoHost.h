#pragma once
// The host's side of sending a payment batch to its bank: the send-to-bank
// screen's forms built as the screen builds them, the batch chosen among those
// not yet sent, the paying account's parameters opened, an empty inconsistency
// log handed over, and the bank's export called (resolved by the caller in the
// loaded library). The library's errors and its silent abort reach the caller
// unchanged.
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QString>
#include <vector>

typedef struct pg_conn PGconn;

// A batch the screen offers.
struct TLoteEnvio {
    qint64 SequencialPagamento = 0;
    qint64 NumeroPagamento = 0;
    QString DataPagamento;  // as the screen shows it
    QString Empresa;
    qint64 CodigoBanco = 0;
    QString Banco;
    QString Remessa;  // the bank's remittance routine ("brasil"), empty when it has none
    qint64 QtdePagamentos = 0;
    Currency ValorPagamentos;
};

// What the batch is after the export.
struct TResultadoEnvio {
    QString Situacao;     // "E" once recorded as sent
    QString NomeArquivo;  // as recorded (no directory, no extension)
    QString Caminho;      // the file written: the name chosen in the dialog, or directory + name + extension
};

namespace envio_banco_host {

// The host's database component over its own session (released, never closed).
class BancoHost {
public:
    explicit BancoHost(PGconn* conexao)
    {
        db.SetAllowOwnConnection(false);
        db.SetHandle(conexao);
    }
    ~BancoHost() { db.SetHandle(nullptr); }
    TDatabase db;
};

}  // namespace envio_banco_host

// The batches not yet sent, in the screen's order.
inline std::vector<TLoteEnvio> LotesParaEnvio(PGconn* Conexao)
{
    envio_banco_host::BancoHost banco(Conexao);
    TF_Enviar_Pagamento_Banco envio(&banco.db);
    TQuery& q = *envio.Q_Pagamento;
    q.Open();
    std::vector<TLoteEnvio> lotes;
    for (q.First(); !q.Eof(); q.Next()) {
        TLoteEnvio l;
        l.SequencialPagamento = q.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->AsInteger();
        l.NumeroPagamento = q.FieldByName(QStringLiteral("NUMERO_PAGAMENTO"))->AsInteger();
        l.DataPagamento = q.FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsString();
        l.Empresa = q.FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))->AsString();
        l.CodigoBanco = q.FieldByName(QStringLiteral("CODIGO_BANCO"))->AsInteger();
        l.Banco = q.FieldByName(QStringLiteral("NOME_BANCO"))->AsString();
        l.Remessa = q.FieldByName(QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO"))->AsString();
        l.QtdePagamentos = q.FieldByName(QStringLiteral("QTDE_PAGAMENTOS"))->AsInteger();
        l.ValorPagamentos = q.FieldByName(QStringLiteral("VALOR_PAGAMENTOS"))->AsCurrency();
        lotes.push_back(l);
    }
    return lotes;
}

// Sends the batch whose key is SequencialPagamento through Exporta, exactly as
// the host's screen does, and reads back what the batch became. A batch
// already sent, or unknown, is refused before the library is called.
inline TResultadoEnvio EnviaPagamentoBanco(PGconn* Conexao, qint64 SequencialPagamento, GeraPagamentoEletronicoProc Exporta,
                                           const QString& Extensao = QStringLiteral(".REM"))
{
    envio_banco_host::BancoHost banco(Conexao);
    TF_Enviar_Pagamento_Banco envio(&banco.db);
    TF_Enviar_Pagamento_Banco_Senha senha;

    TQuery& pagamento = *envio.Q_Pagamento;
    pagamento.Open();
    if (!pagamento.Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(SequencialPagamento)))
        throw Exception(QStringLiteral("O pagamento %1 não existe ou já foi enviado ao banco.").arg(SequencialPagamento));

    TQuery& parametro = *envio.Q_Parametro;
    parametro.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(pagamento.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
    parametro.Open();

    // The screen hands over an empty log of this session.
    banco.db.Execute(QStringLiteral("DELETE FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"));

    TF_Enviar_Pagamento_Banco* formulario = &envio;
    Exporta(&formulario, &senha);

    TQuery lido;
    lido.SetDatabase(&banco.db);
    lido.SQL().SetText(QStringLiteral("SELECT SITUACAO, NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                      " WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO"));
    lido.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).SetAsInteger(SequencialPagamento);
    lido.Open();
    TResultadoEnvio r;
    r.Situacao = lido.FieldByName(QStringLiteral("SITUACAO"))->AsString();
    r.NomeArquivo = lido.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString();
    if (r.Situacao == u"E") {
        r.Caminho = senha.OpenDialog1->FileName.isEmpty()
                        ? parametro.FieldByName(QStringLiteral("DIRETORIO_ARQUIVO_REMESSA"))->AsString() + r.NomeArquivo + Extensao
                        : senha.OpenDialog1->FileName;
    }
    return r;
}
