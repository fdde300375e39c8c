#include "framework/C_Print_Form.h"

#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toolButton(QWidget* parent, QLayout* layout, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(87, 26);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(pal);
    layout->addWidget(b);
    return b;
}

}  // namespace

TF_Print_Form::TF_Print_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Print_Form"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(467, 199);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto* bar = new QHBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    B_Visualiza = toolButton(Panel_ToolBar, bar, "B_Visualiza", QStringLiteral("&Visualiza"),
                             QStringLiteral("Exibe o relatório no vídeo"));
    B_Imprime = toolButton(Panel_ToolBar, bar, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprime o relatório"));
    ToolButton7 = new QFrame(Panel_ToolBar);
    ToolButton7->setFrameShape(QFrame::VLine);
    bar->addWidget(ToolButton7);
    B_Sair = toolButton(Panel_ToolBar, bar, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fecha a tela"));
    bar->addStretch(1);
    top->addWidget(Panel_ToolBar);
    top->addStretch(1);

    // The menu's items carry no action of their own: a descendant binds them if it wants them.
    PopupMenu1 = new QMenu(this);
    Visualiza1 = PopupMenu1->addAction(QStringLiteral("&Visualiza"));
    Visualiza1->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    Imprime1 = PopupMenu1->addAction(QStringLiteral("&Imprime"));
    Imprime1->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(QStringLiteral("&Sair"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {Visualiza1, Imprime1, Sair1})
        addAction(a);

    // The buttons run the descendant's handlers behind the guard.
    connect(B_Visualiza, &QToolButton::clicked, this,
            [this] { TApplication::instance().RunGuarded([this] { ExecutaVisualizaFilho(B_Visualiza); }); });
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { TApplication::instance().RunGuarded([this] { ExecutaImprimeFilho(B_Imprime); }); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    QApplication::processEvents();
    botaoClicado_ = false;
}

TF_Print_Form::~TF_Print_Form() = default;

int TF_Print_Form::ShowModal()
{
    FormShow();
    shown_ = true;
    const int result = Dialogs().ShowModal(this);
    shown_ = false;
    return result;
}

void TF_Print_Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_)
        FormShow();
}

void TF_Print_Form::FormShow()
{
    B_Imprime->setEnabled(VerificaPermissao(QStringLiteral("print"), objectName()));
    B_Visualiza->setEnabled(VerificaPermissao(QStringLiteral("print"), objectName()));
}

bool TF_Print_Form::FormKeyPress(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    if (auto* grid = dynamic_cast<QAbstractItemView*>(focusWidget()); grid && grid->model()) {
        const int columns = grid->model()->columnCount(grid->rootIndex());
        QModelIndex current = grid->currentIndex();
        if (columns > 0) {
            const int row = current.isValid() ? current.row() : 0;
            const int next = current.isValid() ? (current.column() + 1) % columns : 0;
            grid->setCurrentIndex(grid->model()->index(row, next, grid->rootIndex()));
        }
        return true;
    }
    focusNextChild();
    return true;
}

void TF_Print_Form::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyPress(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void TF_Print_Form::B_SairClick() { close(); }

QPrinter* TF_Print_Form::PrintDialog1()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer_.get();
}

void TF_Print_Form::B_ConfiguraClick()
{
    // Page numbers may be chosen in the dialog.
    PrintDialog1()->setPrintRange(QPrinter::AllPages);
    Dialogs().PrinterSetup(PrintDialog1());
}

void TF_Print_Form::executa(const std::function<void(QObject*)>& handler, QObject* sender)
{
    // The control being edited finishes its edit before the report reads it.
    if (QWidget* active = focusWidget())
        active->clearFocus();
    if (botaoClicado_)
        return;
    botaoClicado_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{botaoClicado_};
    if (handler)
        handler(sender);
}

void TF_Print_Form::ExecutaVisualizaFilho(QObject* Sender) { executa(EventoVisualizaFilho, Sender); }

void TF_Print_Form::ExecutaImprimeFilho(QObject* Sender) { executa(EventoImprimeFilho, Sender); }

void TF_Print_Form::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }
