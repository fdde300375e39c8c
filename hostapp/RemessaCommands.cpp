// Sending a payment batch to its bank, as the host's send-to-bank screen does.
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"

#include <zorva/EnviarPagamentoBancoHost.h>

#include <QInputDialog>

namespace {

QString exportName(const QString& bank) { return QStringLiteral("ex_gera_pagamento_eletronico_") + bank; }

int send(HostContext& ctx, const QString& bank, qint64 lote)
{
    auto proc = ctx.lib.proc<GeraPagamentoEletronicoProc>(exportName(bank).toLatin1().constData());
    try {
        TResultadoEnvio r = EnviaPagamentoBanco(ctx.session.conn(), lote, proc);
        ctx.out << "Lote " << lote << ": situação " << (r.Situacao.isEmpty() ? QStringLiteral("(não enviado)") : r.Situacao)
                << ", arquivo " << r.Caminho << Qt::endl;
        return r.Situacao == u"E" ? 0 : 1;
    } catch (const EAbort&) {
        ctx.out << "Lote " << lote << ": envio cancelado" << Qt::endl;
        return 1;
    }
}

int remessa(HostContext& ctx)
{
    if (ctx.args.isEmpty()) {
        ctx.out << "uso: remessa BANCO [--lote N]" << Qt::endl;
        return 2;
    }
    const QString bank = ctx.args.first();
    int at = int(ctx.args.indexOf(QStringLiteral("--lote")));
    if (at < 0 || at + 1 >= ctx.args.size()) {
        ctx.out << "Lotes não enviados:" << Qt::endl;
        for (const TLoteEnvio& l : LotesParaEnvio(ctx.session.conn()))
            ctx.out << "  --lote " << l.SequencialPagamento << "  nº " << l.NumeroPagamento << "  " << l.DataPagamento
                    << "  " << l.Banco << "  (" << (l.Remessa.isEmpty() ? QStringLiteral("sem remessa") : l.Remessa) << ")"
                    << Qt::endl;
        return 0;
    }
    return send(ctx, bank, ctx.args[at + 1].toLongLong());
}

void remessaMenu(HostContext& ctx)
{
    QStringList items;
    std::vector<TLoteEnvio> lotes = LotesParaEnvio(ctx.session.conn());
    for (const TLoteEnvio& l : lotes)
        items << QStringLiteral("%1 - nº %2 - %3 - %4").arg(l.SequencialPagamento).arg(l.NumeroPagamento).arg(l.DataPagamento, l.Banco);
    if (items.isEmpty())
        throw Exception(QStringLiteral("Não há lote a enviar."));
    bool ok = false;
    QString choice = QInputDialog::getItem(nullptr, QStringLiteral("Enviar pagamento ao banco"), QStringLiteral("Lote:"), items, 0, false, &ok);
    if (!ok)
        return;
    const TLoteEnvio& l = lotes[size_t(items.indexOf(choice))];
    send(ctx, l.Remessa.isEmpty() ? QStringLiteral("brasil") : l.Remessa, l.SequencialPagamento);
}

HostRegistrar c1("remessa", "remessa BANCO [--lote N]", remessa);
HostRegistrar m1("Re&messa", "Enviar pagamento ao banco...", remessaMenu, 0);

}  // namespace
