// Sending a payment batch to its bank, as the host's send-to-bank screen does.
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"

#include <zorva/EnviarPagamentoBancoHost.h>

#include "platform/ui/Dialogs.h"

#include <optional>

namespace {

// Sends one payment batch to a bank through the library export named after that bank: "brasil"
// gives ex_gera_pagamento_eletronico_brasil. The console command and the menu's batch chooser both
// end in send(), which looks up the export, passes it with the session's connection to
// EnviaPagamentoBanco, and turns the returned Situacao or an EAbort into output, a status text and
// an exit code. Without a complete --lote the command only lists the waiting batches.
QString exportName(const QString& bank) { return QStringLiteral("ex_gera_pagamento_eletronico_") + bank; }

// Sends a batch and says what became of it: on standard output, in the
// window's status bar and, from the window, in a message.
int send(HostContext& ctx, const QString& bank, qint64 lote)
{
    auto proc = ctx.lib.proc<GeraPagamentoEletronicoProc>(exportName(bank).toLatin1().constData());
    QString desfecho;
    // A batch without payments gives no file, and the library says so itself.
    bool semPagamentos = false;
    // Looked up before the send, while the batch is still among those waiting. A number not in the
    // list leaves semPagamentos false, so a result other than "E" is then told as a refused file.
    for (const TLoteEnvio& l : LotesParaEnvio(ctx.session.conn()))
        if (l.SequencialPagamento == lote)
            semPagamentos = l.QtdePagamentos == 0;
    // Only a cancellation is turned into an outcome here; any other exception passes to the caller
    // with no message or status set.
    try {
        TResultadoEnvio r = EnviaPagamentoBanco(ctx.session.conn(), lote, proc, ExtensaoDaRemessa(bank));
        ctx.out << "Lote " << lote << ": situação " << (r.Situacao.isEmpty() ? QStringLiteral("(não enviado)") : r.Situacao)
                << ", arquivo " << r.Caminho << Qt::endl;
        if (r.Situacao == u"E") {
            ctx.status = QStringLiteral("Lote %1 enviado: arquivo %2").arg(lote).arg(r.Caminho);
            return 0;  // the library has said so
        }
        // Returns before the message at the end, since the library has already told the user, but
        // still with 1 because no file was made.
        if (semPagamentos) {
            ctx.status = QStringLiteral("Lote %1: sem pagamentos, nenhum arquivo gerado").arg(lote);
            return 1;
        }
        desfecho = QStringLiteral("O arquivo do lote %1 foi recusado; o lote não foi enviado e nada foi registrado.").arg(lote);
        ctx.status = QStringLiteral("Lote %1: arquivo recusado, não enviado").arg(lote);
    } catch (const EAbort&) {
        ctx.out << "Lote " << lote << ": envio cancelado" << Qt::endl;
        desfecho = QStringLiteral("O envio do lote %1 foi cancelado; nada foi registrado.").arg(lote);
        ctx.status = QStringLiteral("Lote %1: envio cancelado").arg(lote);
    }
    // Only a refused file or a cancellation gets this far, and both have filled desfecho.
    if (ctx.interactive)
        MessageDlg(desfecho, TMsgDlgType::Information, mbOK);
    return 1;
}

int remessa(HostContext& ctx)
{
    if (ctx.args.isEmpty()) {
        ctx.out << "uso: remessa BANCO [--lote N]" << Qt::endl;
        return 2;
    }
    const QString bank = ctx.args.first();
    int at = int(ctx.args.indexOf(QStringLiteral("--lote")));
    // "brasil --lote 7" has at = 1 and three arguments, so 7 is sent; "brasil --lote" has only
    // two, so the list is shown instead.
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

// The batches not yet sent (of one bank's routine, when given) to choose from.
void remessaMenu(HostContext& ctx, const QString& rotina)
{
    std::vector<TLoteEnvio> lotes = LotesParaEnvio(ctx.session.conn());
    // The match is exact, so batches with an empty Remessa are offered only by the menu entry that
    // names no routine.
    if (!rotina.isEmpty())
        std::erase_if(lotes, [&](const TLoteEnvio& l) { return l.Remessa != rotina; });
    if (lotes.empty())
        throw Exception(QStringLiteral("Não há lote a enviar."));
    auto* tela = CreateForm<TF_Escolher_Lote_Envio>(ctx.session.conn(), std::move(lotes));
    // Holds a copy of the choice, because Lote() gives a pointer and the form is freed before the
    // batch is used.
    std::optional<TLoteEnvio> escolhido;
    if (tela->ShowModal() == mrOk && tela->Lote())
        escolhido = *tela->Lote();
    tela->Free();
    if (!escolhido) {
        ctx.status = QStringLiteral("Envio cancelado");
        return;
    }
    // A batch with no routine recorded goes out through the "brasil" export.
    send(ctx, escolhido->Remessa.isEmpty() ? QStringLiteral("brasil") : escolhido->Remessa,
         escolhido->SequencialPagamento);
}

HostRegistrar c1("remessa", "remessa BANCO [--lote N]", remessa);
HostRegistrar m1("Re&messa", "Enviar pagamento ao banco...", [](HostContext& c) { remessaMenu(c, {}); }, 0);
HostRegistrar m2("Re&messa", "Enviar pagamento ao Bradesco (PAG-FOR)...", [](HostContext& c) { remessaMenu(c, "bradesco"); }, 0);

}  // namespace
