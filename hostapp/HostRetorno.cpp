// The host's return screen: reads a bank's return file through the library's
// export and lists the rows ("zorva-host retorno BANCO ARQUIVO"), or, from the
// menu, shows the screen, where the clerk picks the bank and the file, reads
// it and settles the payments it confirms.
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"

#include "platform/db/Database.h"

#include <zorva/ProcessarRetornoHost.h>

#include <QCoreApplication>

namespace {

// The screen with its queries on the host's session.
class TelaDoHost : public TF_Processar_Retorno {
public:
    explicit TelaDoHost(HostContext& ctx) : lib_(ctx.lib)
    {
        // A child made after the screen's queries goes after them.
        database_ = new TDatabase(this);
        database_->SetHandle(ctx.session.conn());
        Q_LocalizaPagamento->SetDatabase(database_);
        PreparaTelaRetorno(*this, [this](const QString& banco, TF_Processar_Retorno& tela) {
            ProcessarArquivoRetorno(lib_.proc<ProcessarRetornoProc>(ExportRetorno(banco).constData()),
                                    tela.Edit2->text(), tela);
        });
    }

    // Shown from the menu, the screen goes when it is closed.
    bool LiberaAoFechar = false;
    void FormClose(QObject* Sender, TCloseAction& Action) override
    {
        TF_Processar_Retorno::FormClose(Sender, Action);
        if (LiberaAoFechar)
            Action = TCloseAction::caFree;
    }

private:
    HostLibrary& lib_;
    TDatabase* database_;
};

const HostRegistrar comando(
    QStringLiteral("retorno"), QStringLiteral("retorno BANCO ARQUIVO (") + BancosRetorno().join(u'|') + u')',
    [](HostContext& ctx) {
        if (ctx.args.size() != 2) {
            ctx.out << "uso: retorno BANCO ARQUIVO; bancos: " << BancosRetorno().join(QStringLiteral(", "))
                    << Qt::endl;
            return 2;
        }
        TelaDoHost t(ctx);
        const QString banco = ctx.args[0];
        const QByteArray exportacao = ExportRetorno(banco);
        t.EscolheBanco(banco);
        LeRetorno(t, banco, [&](TF_Processar_Retorno& tela) {
            ProcessarArquivoRetorno(ctx.lib.proc<ProcessarRetornoProc>(exportacao.constData()), ctx.args[1], tela);
        });
        EscreveTabelaRetorno(t, ctx.out);
        ctx.out << Qt::flush;
        return 0;
    });

const HostRegistrar menu(
    QStringLiteral("&Retorno"), QStringLiteral("Processar Arquivo Retorno..."),
    [](HostContext& ctx) {
        auto* tela = CreateForm<TelaDoHost>(ctx);
        tela->LiberaAoFechar = true;
        // Still open when the application ends: it goes before Qt's objects do.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, tela, [tela] { tela->Free(); });
        tela->Show();
    },
    0);

}  // namespace
