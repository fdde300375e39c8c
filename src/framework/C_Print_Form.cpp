/*
 * Builds the report parameter window and runs its preview and print handlers one at a time. The
 * constructor creates the buttons and menu, FormCreate then moves whatever handlers the buttons
 * hold into the Evento fields and puts the guards in their place, and FormShow enables the buttons
 * by permission. From then on a click on either button goes through executa, which both share
 * along with the flag botaoClicado_.
 */
#include "framework/C_Print_Form.h"

#include "framework/U_Rotinas_Banco.h"
#include "platform/ui/Dialogs.h"

#include <QPrinter>

TF_Print_Form::TF_Print_Form(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("Relatorio"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetBorderIcons(false, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(467, 199);
    SetKeyPreview(true);
    MontaBarraFerramentas(this, 87, 26);
    B_Visualiza = BotaoBarra(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                             QStringLiteral("Exibe o relatório no vídeo"), 87, 26);
    B_Imprime = BotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                           QStringLiteral("Imprime o relatório"), 87, 26);
    ToolButton7 = new TToolButton(ToolBar1, QStringLiteral("ToolButton7"));
    B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fecha a tela"), 87, 26);
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    ToolBar1->Arrange();

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    // Visualiza and Imprime carry no action of their own: a descendant binds them if it wants them.
    Visualiza1 = PopupMenu1->Add(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                                 QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->AddSeparator(QStringLiteral("N1"));
    // Esc leaves, as on every other form.
    Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                            [this](QObject*) { B_Sair->Click(); });
    SetPopupMenu(PopupMenu1);
}

// Defined here, where QPrinter is a complete type: the header only declares it, and unique_ptr
// needs the full class to delete it.
TF_Print_Form::~TF_Print_Form() = default;

// Must run once, after the handlers are bound. A second run would store the guard as its own
// handler, and the descendant's would be lost.
void TF_Print_Form::FormCreate(QObject*)
{
    ProcessMessages();
    // The descendant bound its handlers in its constructor; the guards go in front of them.
    if (B_Visualiza->OnClick)
        EventoVisualizaFilho = B_Visualiza->OnClick;
    if (B_Imprime->OnClick)
        EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](QObject* s) { ExecutaVisualizaFilho(s); };
    B_Imprime->OnClick = [this](QObject* s) { ExecutaImprimeFilho(s); };
    botaoClicado_ = false;
}

void TF_Print_Form::FormShow(QObject*)
{
    // The right is looked up under the form's Name(), so the name given to the constructor decides
    // which permission applies.
    B_Imprime->SetEnabled(VerificaPermissao(QStringLiteral("print"), Name()));
    B_Visualiza->SetEnabled(VerificaPermissao(QStringLiteral("print"), Name()));
}

void TF_Print_Form::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, false); }

void TF_Print_Form::B_SairClick(QObject*) { Close(); }

QPrinter* TF_Print_Form::PrintDialog1()
{
    // Created on first request and kept, so settings chosen in the setup dialog hold for later
    // prints. The form owns it; callers must not delete it.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer_.get();
}

void TF_Print_Form::B_ConfiguraClick(QObject*)
{
    // Page numbers may be chosen in the dialog.
    PrintDialog1()->setPrintRange(QPrinter::AllPages);
    Dialogs().PrinterSetup(PrintDialog1());
}

void TF_Print_Form::executa(const TNotifyEvent& handler, QObject* sender)
{
    // The control being edited finishes its edit (its exit handler runs) before the report reads it.
    if (TControl* active = ActiveControl())
        active->Widget()->clearFocus();
    FocusControl(nullptr);
    // One flag serves both buttons: while a preview runs and processes events, a click on print
    // also returns here.
    if (botaoClicado_)
        return;
    botaoClicado_ = true;
    // Lowers the flag on every way out, even when the handler throws; otherwise both buttons would
    // stay dead.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{botaoClicado_};
    if (handler)
        handler(sender);
}

void TF_Print_Form::ExecutaVisualizaFilho(QObject* Sender) { executa(EventoVisualizaFilho, Sender); }

void TF_Print_Form::ExecutaImprimeFilho(QObject* Sender) { executa(EventoImprimeFilho, Sender); }
