// The host's return screen: reads a bank's return file through the library's
// export and lists the rows ("zorva-host retorno BANCO ARQUIVO"), or, from the
// menu, shows the screen with the rows read.
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"

#include "platform/db/Database.h"

#include <zorva/ProcessarRetornoHost.h>

#include <QFileDialog>
#include <QInputDialog>
#include <memory>

namespace {

// The screen's own queries run on the host's session.
struct TelaDoHost {
    explicit TelaDoHost(HostSession& session)
    {
        database.SetHandle(session.conn());
        tela.Q_LocalizaPagamento->SetDatabase(&database);
    }
    TDatabase database;
    TF_Processar_Retorno tela;
};

void le(HostContext& ctx, TelaDoHost& t, const QString& banco, const QString& arquivo)
{
    t.tela.Edit1->setText(banco);
    ProcessarArquivoRetorno(ctx.lib.proc<ProcessarRetornoProc>(ExportRetorno(banco).constData()), arquivo, t.tela);
}

const HostRegistrar comando(
    QStringLiteral("retorno"), QStringLiteral("retorno BANCO ARQUIVO (") + BancosRetorno().join(u'|') + u')',
    [](HostContext& ctx) {
        if (ctx.args.size() != 2) {
            ctx.out << "uso: retorno BANCO ARQUIVO; bancos: " << BancosRetorno().join(QStringLiteral(", "))
                    << Qt::endl;
            return 2;
        }
        TelaDoHost t(ctx.session);
        le(ctx, t, ctx.args[0], ctx.args[1]);
        ctx.out << TabelaRetorno(t.tela) << Qt::flush;
        return 0;
    });

const HostRegistrar menu(
    QStringLiteral("&Retorno"), QStringLiteral("Processar Arquivo Retorno..."),
    [](HostContext& ctx) {
        bool ok = false;
        const QString banco = QInputDialog::getItem(nullptr, QStringLiteral("Processar Arquivo Retorno"),
                                                    QStringLiteral("Banco"), BancosRetorno(), 0, false, &ok);
        if (!ok)
            return;
        const QString arquivo = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Arquivo retorno"));
        if (arquivo.isEmpty())
            return;
        // The screen stays open after the menu returns, until the next reading.
        static std::unique_ptr<TelaDoHost> aberta;
        aberta = std::make_unique<TelaDoHost>(ctx.session);
        aberta->tela.resize(1000, 500);
        aberta->tela.show();
        le(ctx, *aberta, banco, arquivo);
    },
    0);

}  // namespace
