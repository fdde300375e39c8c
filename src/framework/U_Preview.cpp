/*
 * Shows a report in a modal window and turns the buttons, page box, zoom list and shortcut menu
 * into calls on the viewer. Execute attaches the report and shows the form; FormShow clears
 * executed_ and NumEdit1Enter then generates the pages, once per showing. The viewer holds the
 * current page: the controls ask it to move, and its callbacks write the page number and status
 * back into the form. Keys in the page box come through eventFilter to NumEdit1KeyDown, which
 * scrolls or turns pages.
 */
#include "framework/U_Preview.h"

#include "framework/NumEdit.h"
#include "platform/app/Application.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

// Appends to the layout, so the order of the calls is the order on screen. An empty caption gives
// an icon-only button at least 40 wide, with the hint as its only text; with a caption the text
// goes under the icon and the minimum width is 87.
TSpeedButton* speedButton(QWidget* parent, QLayout* layout, const char* name, const QString& caption,
                          const QString& hint, QStyle::StandardPixmap glyph, TNotifyEvent onClick)
{
    auto* b = new TSpeedButton(parent, QString::fromLatin1(name));
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetGlyph(parent->style()->standardIcon(glyph));
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(caption.isEmpty() ? 40 : 87, 50);
    b->OnClick = std::move(onClick);
    layout->addWidget(b);
    return b;
}

}  // namespace

TF_Preview::TF_Preview(QObject* owner) : TForm(owner, QStringLiteral("F_Preview"))
{
    SetCaption(QStringLiteral("Visualização"));
    SetPosition(TPosition::poScreenCenter);

    ppViewer1 = new TReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->SetZoomSetting(TQRZoom::FitToWidth);
    L_Status = new QLabel(QStringLiteral("..."), this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    QHBoxLayout* bar = LayoutPreviewWindow(this, ppViewer1, L_Status);

    // The page box comes first in tab order, so it takes the focus as the window opens.
    Label2 = new QLabel(QStringLiteral("Paginação"), this);
    NumEdit1 = new TNumEdit(this);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setMaximumWidth(80);
    Label3 = new QLabel(QStringLiteral("Zoom"), this);
    KelvorComboBox1 = new QComboBox(this);
    KelvorComboBox1->setObjectName(QStringLiteral("KelvorComboBox1"));
    KelvorComboBox1->setToolTip(QStringLiteral("Zoom"));
    // KelvorComboBox1Change compares the first three texts literally, so they must change in both
    // places. Another item must be a whole number followed by %, because its text is converted to
    // the percentage.
    KelvorComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});

    B_Sair = speedButton(this, bar, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                         QStyle::SP_DialogCloseButton, [this](QObject*) { Close(); });
    B_Imprime = speedButton(this, bar, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                            QStyle::SP_FileIcon, [this](QObject*) { ppViewer1->Print(); });
    SpeedButton3 = speedButton(this, bar, "SpeedButton3", QString(), QStringLiteral("Primeira página"),
                               QStyle::SP_MediaSkipBackward, [this](QObject*) { ppViewer1->FirstPage(); });
    SpeedButton4 = speedButton(this, bar, "SpeedButton4", QString(), QStringLiteral("Página anterior"),
                               QStyle::SP_MediaSeekBackward, [this](QObject*) { ppViewer1->PriorPage(); });
    bar->addWidget(Label2);
    bar->addWidget(NumEdit1);
    SpeedButton5 = speedButton(this, bar, "SpeedButton5", QString(), QStringLiteral("Próxima página"),
                               QStyle::SP_MediaSeekForward, [this](QObject*) { ppViewer1->NextPage(); });
    SpeedButton6 = speedButton(this, bar, "SpeedButton6", QString(), QStringLiteral("Última página"),
                               QStyle::SP_MediaSkipForward, [this](QObject*) { ppViewer1->LastPage(); });
    bar->addSpacing(12);
    bar->addWidget(Label3);
    bar->addWidget(KelvorComboBox1);
    bar->addStretch(1);

    setTabOrder(NumEdit1, KelvorComboBox1);

    // The form holds the menu, so its short cuts work wherever the focus is.
    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                               [this](QObject*) { ppViewer1->Print(); });
    N1 = PopupMenu1->AddSeparator(QStringLiteral("N1"));
    Irparapgina1 = PopupMenu1->Add(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                   QKeySequence(Qt::CTRL | Qt::Key_G), [this](QObject*) { NumEdit1->setFocus(); });
    Zoom1 = PopupMenu1->Add(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                            [this](QObject*) { KelvorComboBox1->setFocus(); });
    N3 = PopupMenu1->AddSeparator(QStringLiteral("N3"));
    Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                            [this](QObject*) { Close(); });
    SetPopupMenu(PopupMenu1);

    // activated fires on a choice by the user, not on setCurrentIndex, so the reset in FormShow
    // does not run the handler.
    connect(KelvorComboBox1, &QComboBox::activated, this,
            [this] { TApplication::instance().RunGuarded([this] { KelvorComboBox1Change(); }); });
    connect(NumEdit1, &QLineEdit::returnPressed, this, [this] { NumEdit1Exit(); });

    ppViewer1->OnPageChange = [this] { ppViewer1PageChange(); };
    ppViewer1->OnStatusChange = [this] { ppViewer1StatusChange(); };
    resize(1000, 760);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TF_Preview::~TF_Preview() = default;

int TF_Preview::Execute(TQuickRep* Report)
{
    // The report must be attached before ShowModal, because FormShow generates it while the window
    // opens.
    ppViewer1->SetReport(Report);
    return ShowModal();
}

void TF_Preview::FormShow(QObject*)
{
    // Cleared before the focus moves: setFocus may already run NumEdit1Enter through eventFilter,
    // and the direct call below then returns at once. A second Execute on the same form generates
    // again.
    executed_ = false;
    // The viewer starts at page width, which the first item names.
    KelvorComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus();
    // Generated here, not only when the page box gets the focus: the window may
    // open without the focus reaching it.
    NumEdit1Enter();
}

void TF_Preview::NumEdit1Enter()
{
    if (executed_)
        return;
    ppViewer1->RegenerateReport();
    // Set after the generation, so if RegenerateReport throws, the next focus on the page box
    // tries again.
    executed_ = true;
}

// Runs on Enter and when the box loses the focus, so a typed page number takes effect either way.
void TF_Preview::NumEdit1Exit()
{
    NumEdit1->SetDecimals(0);
    ppViewer1->GotoPage(int(std::lround(NumEdit1->Value())));
}

void TF_Preview::ppViewer1PageChange() { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->Status()); }

// The named presets are matched first; the remaining items lose their % and become a number, so
// "75%" gives 75. "Tamanho Normal" and "100%" both end at 100.
void TF_Preview::KelvorComboBox1Change()
{
    const QString item = KelvorComboBox1->currentText();
    if (item == QStringLiteral("Largura da Página"))
        ppViewer1->SetZoomSetting(TQRZoom::FitToWidth);
    else if (item == QStringLiteral("Página Inteira"))
        ppViewer1->SetZoomSetting(TQRZoom::FitToPage);
    else if (item == QStringLiteral("Tamanho Normal"))
        ppViewer1->SetZoomPercentage(100);
    else
        ppViewer1->SetZoomPercentage(QString(item).remove(u'%').toInt());
    // The focus goes back to the page box so that the arrow and page keys scroll the report again
    // instead of changing the zoom item.
    NumEdit1->setFocus();
}

// The scroll bars hold the position within a page, the viewer the page itself. Returning true
// makes eventFilter swallow the key, so Left and Right scroll instead of moving the caret; digits
// reach the default case and are typed normally.
bool TF_Preview::NumEdit1KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // The mask drops other modifiers such as the keypad one, so Ctrl with the keypad's End still
    // counts, while Ctrl+Shift+End acts as plain End.
    const bool ctrlOnly = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // A jump is ten single steps, limited by the scroll bar's range: with a step of 20 and a
        // minimum of 0, a value of 150 stops at 0 instead of -50. A further press at the top turns
        // back a page and lands at its bottom; on page 1 it does nothing.
        if (v->value() > v->minimum()) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else if (ppViewer1->AbsolutePageNo() > 1) {
            ppViewer1->PriorPage();
            v->setValue(v->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        // A page that fits the window has equal minimum and maximum, so the key turns the page at
        // once. The bar is set after NextPage so that the new page starts at its top.
        if (v->value() >= v->maximum()) {
            if (ppViewer1->AbsolutePageNo() < ppViewer1->PageCount()) {
                ppViewer1->NextPage();
                v->setValue(v->minimum());
            }
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        return true;
    case Qt::Key_End:
        if (ctrlOnly)
            ppViewer1->LastPage();
        else
            v->setValue(v->maximum());
        return true;
    case Qt::Key_Home:
        if (ctrlOnly)
            ppViewer1->FirstPage();
        else
            v->setValue(v->minimum());
        return true;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); return true;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); return true;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); return true;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); return true;
    default: return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // A handled key stops here, while focus events go on to the base class so the box still
    // receives them.
    if (watched == NumEdit1) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (NumEdit1KeyDown(k->key(), k->modifiers()))
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            NumEdit1Enter();
        } else if (event->type() == QEvent::FocusOut) {
            NumEdit1Exit();
        }
    }
    return TForm::eventFilter(watched, event);
}
