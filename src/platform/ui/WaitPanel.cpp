/*
 * Shows a message panel over a widget for as long as the object lives, with an optional button
 * that cancels the wait. The constructor links the panel to the previous one through g_current,
 * and the destructor undoes this, so nested panels must end in reverse order of creation.
 */
#include "platform/ui/WaitPanel.h"

#include "platform/ui/Controls.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
TWaitPanel* g_current = nullptr;
}

TWaitPanel::TWaitPanel(QWidget* over, TDatabase& db, const QString& text, bool cancellable)
    : wait_(db, cancellable), over_(over), previous_(g_current)
{
    g_current = this;
    QWidget* window = over->window();
    if (cancellable) {
        // Only the Cancelar takes input while the statement runs.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isEnabled()) {
                // Only children that were enabled are recorded, so the destructor does not enable
                // one that was disabled before the wait.
                child->setEnabled(false);
                disabled_.emplace_back(child);
            }
    }
    // Created after the loop above, so the panel and its button are not disabled with the other
    // children.
    frame_ = new QFrame(window);
    frame_->setObjectName(QStringLiteral("PainelEspera"));
    frame_->setFrameShape(QFrame::Box);
    frame_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame_);
    label_ = new QLabel(text, frame_);
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(label_);
    if (cancellable) {
        cancel_ = new TButton(frame_, QStringLiteral("B_CancelarEspera"));
        cancel_->SetCaption(QStringLiteral("Cancelar"));
        cancel_->setCursor(Qt::ArrowCursor);
        cancel_->OnClick = [this](QObject*) {
            cancel_->setEnabled(false);
            label_->setText(QStringLiteral("Cancelando…"));
            wait_.Cancel();
        };
        layout->addWidget(cancel_, 0, Qt::AlignCenter);
    }
    // The label already has this text; the call is needed to size and place the frame.
    SetText(text);
    frame_->show();
    frame_->raise();
    if (cancel_)
        cancel_->setFocus();
    // Painted before the first statement goes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TWaitPanel::~TWaitPanel()
{
    g_current = previous_;
    delete frame_.data();
    // A child may have been deleted during the wait, which leaves its QPointer null.
    for (const QPointer<QWidget>& w : disabled_)
        if (w)
            w->setEnabled(true);
}

void TWaitPanel::SetText(const QString& text)
{
    label_->setText(text);
    frame_->adjustSize();
    const QSize size = frame_->sizeHint().expandedTo(QSize(260, 0));
    QWidget* window = frame_->parentWidget();
    // The centre is converted to window coordinates, the frame's own. A centre of (400, 300) and a
    // size of 260 by 40 put the top left corner at (270, 280).
    const QPoint middle = over_ ? over_->mapTo(window, over_->rect().center()) : window->rect().center();
    frame_->setGeometry(QRect(middle - QPoint(size.width() / 2, size.height() / 2), size));
}

TWaitPanel* TWaitPanel::Current() { return g_current; }
