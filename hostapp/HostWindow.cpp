/*
 * Builds the main window from the registered menu definitions and runs each chosen entry inside
 * one common error handler. An entry works on the shared context and may leave a text in its
 * status, which the window shows afterwards; exceptions end here as a status message and, unless
 * they are silent aborts, the error form.
 */
#include "HostWindow.h"
#include "HostSession.h"

#include "framework/U_Erro.h"
#include "platform/db/Database.h"

#include <zorva/errors.h>

#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <memory>

void MostraErroDoHost(HostSession& session, const std::exception& e)
{
    if (dynamic_cast<const EAbort*>(&e))
        return;
    // The form asks the database through "Data_Base"; outside a form's action
    // the host has none, so it lends its session for the question.
    std::unique_ptr<TDatabase> emprestado;
    if (!TDatabase::FindDatabase(QStringLiteral("Data_Base"))) {
        emprestado = std::make_unique<TDatabase>();
        emprestado->SetDatabaseName(QStringLiteral("Data_Base"));
        emprestado->SetAllowOwnConnection(false);
        emprestado->SetHandle(session.conn());
    }
    TF_Erro* f = CreateForm<TF_Erro>(nullptr);
    f->HandleException(e);
    f->Free();
    // The connection still belongs to the session, so it is taken back before the temporary
    // database object is destroyed, and after the form that used it is freed.
    if (emprestado)
        emprestado->SetHandle(nullptr);
}

HostWindow::HostWindow(HostContext& ctx) : ctx_(ctx)
{
    setWindowTitle(QStringLiteral("ZORVA — Financeiro (host de teste)"));
    resize(900, 560);
    QMap<QString, QMenu*> menus;
    for (const HostMenuDef& def : hostMenus()) {
        // A reference into the map: a menu name seen for the first time yields a null pointer,
        // which the next lines fill, so later entries with that name join the same menu.
        QMenu*& m = menus[def.menu];
        if (!m)
            m = menuBar()->addMenu(def.menu);
        HostMenuAction run = def.run;
        m->addAction(def.caption, this, [this, run, caption = def.caption] {
            try {
                // Cleared first so that a text left by the previous entry is not shown for this
                // one; if it is still empty after the run, the caption with "concluído" is shown.
                ctx_.status.clear();
                run(ctx_);
                statusBar()->showMessage(ctx_.status.isEmpty() ? caption + QStringLiteral(": concluído") : ctx_.status);
            } catch (const EAbort&) {
                statusBar()->showMessage(caption + QStringLiteral(": cancelado"), 5000);
            } catch (const std::exception& e) {
                statusBar()->showMessage(caption + QStringLiteral(": erro"), 5000);
                MostraErroDoHost(ctx_.session, e);
            }
        });
    }
    QMenu* sair = menuBar()->addMenu(QStringLiteral("&Sair"));
    sair->addAction(QStringLiteral("Sair"), this, &QWidget::close);
    auto* label = new QLabel(QStringLiteral("Biblioteca carregada e ligada à sessão.\nEscolha uma função nos menus."), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    statusBar()->showMessage(QStringLiteral("Pronto"));
}
