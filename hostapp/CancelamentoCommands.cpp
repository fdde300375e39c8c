// Cancelling a payment sent to the bank, as the host's title history does:
// "zorva-host cancela-pagamento ITEM [--confirma]", or from the menu, where
// the clerk types the item and answers the confirmation (Cancelar is the
// default).
#include "HostCommands.h"
#include "HostSession.h"

#include <zorva/CancelamentoPagamentoHost.h>

#include "platform/ui/Dialogs.h"

namespace {

const QString kTitulo = QStringLiteral("Cancelar pagamento enviado");

// The question in a window; its default button leaves everything as it was.
bool perguntaNaJanela(const QString& pergunta)
{
    return Application_MessageBox(pergunta, kTitulo, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

int cancela(HostContext& ctx)
{
    const bool confirmado = ctx.args.contains(QStringLiteral("--confirma"));
    QStringList resto = ctx.args;
    resto.removeAll(QStringLiteral("--confirma"));
    if (resto.size() != 1) {
        ctx.out << "uso: cancela-pagamento ITEM [--confirma]  (T e o número para uma transferência)" << Qt::endl;
        return 2;
    }
    try {
        const QString feito = CancelaPagamentoEnviado(ctx.session.conn(), resto[0], [&](const QString& pergunta) {
            if (ctx.interactive && !confirmado)
                return perguntaNaJanela(pergunta);
            ctx.out << pergunta << Qt::endl;
            return confirmado;
        });
        if (feito.isEmpty()) {
            ctx.out << (ctx.interactive ? "Nada foi cancelado." : "Nada foi cancelado: repita com --confirma para cancelar.")
                    << Qt::endl;
            return 1;
        }
        ctx.out << feito << Qt::endl;
        return 0;
    } catch (const EDatabaseError& e) {
        ctx.out << "Nada foi cancelado: " << e.Message() << Qt::endl;
        return 1;
    } catch (const Exception& e) {
        ctx.out << e.Message() << Qt::endl;
        return 1;
    }
}

void cancelaNaJanela(HostContext& ctx)
{
    QString numero;
    if (!InputQuery(kTitulo, QStringLiteral("Número do item de pagamento:"), numero) || numero.trimmed().isEmpty()) {
        ctx.status = QStringLiteral("Cancelamento desistido: nada foi cancelado");
        return;
    }
    const QString feito = CancelaPagamentoEnviado(ctx.session.conn(), numero, perguntaNaJanela);
    ctx.status = feito.isEmpty() ? QStringLiteral("Cancelamento desistido: nada foi cancelado") : feito;
    if (!feito.isEmpty())
        MessageDlg(feito, TMsgDlgType::Information, mbOK);
}

HostRegistrar c1("cancela-pagamento", "cancela-pagamento ITEM [--confirma]", cancela);
HostRegistrar m1("Re&messa", "Cancelar pagamento enviado...", cancelaNaJanela, 0);

}  // namespace
