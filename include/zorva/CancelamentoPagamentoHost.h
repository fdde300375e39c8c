#pragma once
// The host's cancellation of a payment sent to the bank: a title item of a
// batch whose file went to the bank (or may have, its run interrupted after
// the file was written) leaves the batch, in the transaction that records
// the cancellation in the title's history with what the bank had answered of
// it (its RETORNO and return date). The database lets a sent batch lose an
// item only so, and the run reads the history: a part whose cancelled item
// the bank had paid is never sent again. A transfer item has no such door.
#include <zorva/errors.h>

#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <libpq-fe.h>

// A title item of a sent batch, as the clerk confirms its cancellation.
struct TPagamentoEnviado {
    qint64 Item = 0;
    qint64 Lote = 0;
    QString Arquivo;      // the batch's file (that of the interrupted run, when so)
    bool Interrompido = false;
    QString Titulo;       // the title's number (its key when it has none)
    QString Parcela;      // the payment part's key, empty without one
    QString Retorno;      // "O" paid, "R" refused, empty unanswered
    QString DataRetorno;  // DD/MM/YYYY, empty without one
};

namespace cancelamento_host {

// The host's database component over its own session (released, never closed).
class Sessao {
public:
    explicit Sessao(PGconn* conexao)
    {
        db.SetAllowOwnConnection(false);
        db.SetHandle(conexao);
    }
    ~Sessao() { db.SetHandle(nullptr); }
    TDatabase db;
};

inline QString valor(const TPgResult& r, int coluna)
{
    return PQgetisnull(r.get(), 0, coluna) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, coluna)).trimmed();
}

// The item as it stands; lock: the row claimed for the cancellation.
inline TPagamentoEnviado le(TDatabase& db, qint64 item, bool trava)
{
    TParam numero;
    numero.SetAsString(QString::number(item));
    const TPgResult r = db.Execute(
        QStringLiteral("select i.sequencial_pagamento, pe.situacao, pe.nome_arquivo, rp.nome_arquivo,\n"
                       "       coalesce(nullif(trim(t.numero_titulo), ''), cast(i.sequencial_titulo_pagar as varchar)),\n"
                       "       cast(i.id_titulo_pagar_modalidade as varchar), i.retorno,\n"
                       "       to_char(i.data_retorno, 'DD/MM/YYYY')\n"
                       "  from zorva_fin.item_pagamento_eletronico i\n"
                       "  left join zorva_fin.pagamento_eletronico pe on pe.sequencial_pagamento = i.sequencial_pagamento\n"
                       "  left join zorva_fin.remessa_pendente rp\n"
                       "    on rp.sequencial_pagamento = i.sequencial_pagamento and coalesce(rp.resumo, '') <> ''\n"
                       "  left join zorva_fin.titulo_pagar t on t.sequencial_titulo_pagar = i.sequencial_titulo_pagar\n"
                       " where i.sequencial_item_pagamento = cast($1 as numeric)")
            + (trava ? QStringLiteral("\n   for update of i") : QString()),
        {&numero});
    if (r.rows() == 0)
        throw Exception(QStringLiteral("O item de pagamento %1 não existe (ou já foi cancelado).").arg(item));
    TPagamentoEnviado p;
    p.Item = item;
    p.Lote = valor(r, 0).toLongLong();
    const bool enviado = valor(r, 1) == u"E";
    p.Interrompido = !enviado && !valor(r, 3).isEmpty();
    p.Arquivo = enviado ? valor(r, 2) : valor(r, 3);
    if (!enviado && !p.Interrompido)
        throw Exception(QStringLiteral("O lote %1 do item %2 não foi enviado ao banco: não há pagamento enviado a "
                                       "cancelar. O item pode ser retirado do lote antes do envio.")
                            .arg(p.Lote)
                            .arg(item));
    p.Titulo = valor(r, 4);
    p.Parcela = valor(r, 5) == u"0" ? QString() : valor(r, 5);
    p.Retorno = valor(r, 6);
    p.DataRetorno = valor(r, 7);
    return p;
}

}  // namespace cancelamento_host

// What a transfer number is told: it cannot leave its batch.
inline QString SemCancelamentoDeTransferencia(const QString& numero)
{
    return QStringLiteral("A transferência %1 não pode ser cancelada por aqui: um item de transferência de um lote "
                          "enviado ao banco não tem cancelamento, e o banco ainda a paga. Peça ao banco que cancele "
                          "a transferência.")
        .arg(numero);
}

// The question the clerk answers before the item goes.
inline QString ConfirmacaoCancelamento(const TPagamentoEnviado& p)
{
    QString texto = QStringLiteral("Confirma o cancelamento do pagamento do item %1 (título %2%3) do lote %4, %5 %6?")
                        .arg(p.Item)
                        .arg(p.Titulo, p.Parcela.isEmpty() ? QString() : QStringLiteral(", parcela ") + p.Parcela)
                        .arg(p.Lote)
                        .arg(p.Interrompido ? QStringLiteral("cujo envio foi interrompido depois de gravar o arquivo")
                                            : QStringLiteral("enviado ao banco no arquivo"),
                             p.Arquivo);
    texto += QStringLiteral("\n\nO banco ainda paga este item, a menos que o pagamento tenha sido cancelado no "
                            "banco. Cancele-o no banco antes.");
    if (p.Retorno == u"O")
        texto += QStringLiteral("\n\nO banco já respondeu que pagou este item%1: cancelá-lo aqui não desfaz o "
                                "pagamento, e a parcela não poderá ser enviada de novo (um pagamento devolvido se "
                                "paga por uma nova parcela).")
                     .arg(p.DataRetorno.isEmpty() ? QString() : QStringLiteral(" em ") + p.DataRetorno);
    else if (p.Retorno == u"R")
        texto += QStringLiteral("\n\nO banco recusou este item%1.")
                     .arg(p.DataRetorno.isEmpty() ? QString() : QStringLiteral(" em ") + p.DataRetorno);
    texto += QStringLiteral("\n\nO item sai do lote e o cancelamento fica no histórico do título.");
    return texto;
}

// Cancels the item typed (its number; "T" and a number is a transfer's,
// refused): the item is read, the question asked (confirma: false leaves
// everything as it was and gives an empty text), then, in one transaction,
// the item claimed and read again (changed meanwhile: refused, nothing
// done), the history row written and the item deleted. The outcome as the
// clerk reads it; a refusal raises Exception with the reason.
inline QString CancelaPagamentoEnviado(PGconn* conexao, const QString& digitado,
                                       const std::function<bool(const QString& pergunta)>& confirma)
{
    const QString numero = digitado.trimmed().toUpper();
    if (numero.startsWith(u'T'))
        throw Exception(SemCancelamentoDeTransferencia(numero.mid(1).trimmed()));
    bool ok = false;
    const qint64 item = numero.toLongLong(&ok);
    if (!ok || item <= 0)
        throw Exception(QStringLiteral("\"%1\" não é o número de um item de pagamento.").arg(digitado.trimmed()));
    cancelamento_host::Sessao sessao(conexao);
    const TPagamentoEnviado lido = cancelamento_host::le(sessao.db, item, false);
    if (!confirma(ConfirmacaoCancelamento(lido)))
        return QString();
    TLocalTransaction t(sessao.db);
    const TPagamentoEnviado agora = cancelamento_host::le(sessao.db, item, true);
    if (agora.Lote != lido.Lote || agora.Retorno != lido.Retorno || agora.DataRetorno != lido.DataRetorno)
        throw Exception(QStringLiteral("O item %1 mudou enquanto o cancelamento era confirmado (o banco respondeu "
                                       "sobre ele ou outro usuário o alterou): nada foi cancelado. Confira o item e "
                                       "cancele de novo.")
                            .arg(item));
    TParam p;
    p.SetAsString(QString::number(item));
    sessao.db.Execute(QStringLiteral(
                          "insert into zorva_fin.historico_cancelamento_pagfor (sequencial_titulo_pagar,\n"
                          "       sequencial_pagamento, id_titulo_pagar_modalidade, retorno, data_baixa,\n"
                          "       usuario_cancelamento, data_cancelamento)\n"
                          "select sequencial_titulo_pagar, sequencial_pagamento, id_titulo_pagar_modalidade, retorno,\n"
                          "       data_retorno, session_user, localtimestamp\n"
                          "  from zorva_fin.item_pagamento_eletronico where sequencial_item_pagamento = cast($1 as numeric)"),
                      {&p});
    if (sessao.db.Execute(QStringLiteral("delete from zorva_fin.item_pagamento_eletronico\n"
                                         " where sequencial_item_pagamento = cast($1 as numeric)"),
                          {&p})
            .affected()
        != 1)
        throw Exception(QStringLiteral("O item %1 não pôde ser retirado do lote: nada foi cancelado.").arg(item));
    t.Commit();
    return QStringLiteral("Pagamento do item %1 do lote %2 cancelado; o cancelamento está no histórico do título %3.")
        .arg(item)
        .arg(lido.Lote)
        .arg(lido.Titulo);
}
