#include "HostWindow.h"

#include <zorva/errors.h>

#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

HostWindow::HostWindow(HostContext& ctx) : ctx_(ctx)
{
    setWindowTitle(QStringLiteral("ZORVA — Financeiro (host de teste)"));
    resize(900, 560);
    QMap<QString, QMenu*> menus;
    for (const HostMenuDef& def : hostMenus()) {
        QMenu*& m = menus[def.menu];
        if (!m)
            m = menuBar()->addMenu(def.menu);
        HostMenuAction run = def.run;
        m->addAction(def.caption, this, [this, run, caption = def.caption] {
            try {
                ctx_.status.clear();
                run(ctx_);
                statusBar()->showMessage(ctx_.status.isEmpty() ? caption + QStringLiteral(": concluído") : ctx_.status);
            } catch (const EAbort&) {
                statusBar()->showMessage(caption + QStringLiteral(": cancelado"), 5000);
            } catch (const std::exception& e) {
                QMessageBox::critical(this, caption, QString::fromUtf8(e.what()));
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
