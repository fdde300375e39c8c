/*
 * Parses a number out of a line edit's text on each read and formats it back on each write, so
 * entering the control or changing its decimals rounds what it holds. Keys are filtered against
 * text and caret before the edit happens. Focus drives the rest: entry rewrites and selects the
 * text, exit tests the range and takes the focus back on failure, and painting without focus draws
 * a formatted string that is not stored. The separator comes from the global settings at each use,
 * so it must not change while text is held.
 */
#include "framework/NumEdit.h"

#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

QChar decimalSeparator() { return formatSettings().DecimalSeparator; }

// Keys without text count as well, which is why keyPressEvent can take the first character of the
// text unchecked.
bool passesThrough(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return e->text().isEmpty();
    }
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(alignment_ | Qt::AlignVCenter);
    setText(fixedText(0));
}

TNumEdit::~TNumEdit() = default;

double TNumEdit::ValueOf(const QString& text, const QString& placeholder)
{
    // A control's name may contain digits that would otherwise be read as its value.
    if (!placeholder.isEmpty() && text == placeholder)
        return 0;
    const QChar sep = decimalSeparator();
    // The leading 0 makes an empty text read as 0. With "," as separator, "-1.234,5" becomes
    // "01234.5" and yields -1234.5.
    QString s = QStringLiteral("0");
    bool separator = false;
    for (QChar c : text) {
        if (c.isDigit()) {
            s += c;
        } else if (c == sep && !separator) {
            s += u'.';
            separator = true;
        }
    }
    // Testing for nonzero keeps "-0" from becoming a negative zero.
    double v = s.toDouble();
    if (v != 0 && text.startsWith(u'-'))
        v = -v;
    return v;
}

double TNumEdit::Value() const { return ValueOf(text(), objectName()); }

QString TNumEdit::fixedText(double v) const
{
    QString s = QString::number(v, 'f', decimals_);
    s.replace(u'.', decimalSeparator());
    return s;
}

// The range is not checked here, only when the control is left.
void TNumEdit::SetValue(double v)
{
    setText(fixedText(v));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int d)
{
    // Read before decimals_ changes, as the text is the only store: going from 2 to 0 and back
    // turns "12,34" into "12,00".
    const double v = Value();
    decimals_ = qBound(0, d, 20);
    SetValue(v);
}

void TNumEdit::SetAlignment(Qt::Alignment a)
{
    alignment_ = a & Qt::AlignHorizontal_Mask;
    setAlignment(alignment_ | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::SetShowSeparator(bool s)
{
    showSeparator_ = s;
    update();
}

QString TNumEdit::DisplayText() const
{
    if (hasFocus())
        return text();
    const QString fixed = fixedText(Value());
    return showSeparator_ ? InsertThousandSeparators(fixed) : fixed;
}

// False for an empty text, which has no selection.
bool TNumEdit::allSelected() const { return hasSelectedText() && selectedText() == text(); }

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
        passesThrough(e)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool backspace = e->key() == Qt::Key_Backspace;
    const QChar sep = decimalSeparator();
    QChar ch = e->text().at(0);
    if (ch == u',' || ch == u'.')
        ch = sep;
    auto refuse = [] { Beep(); };

    if (!(ch.isDigit() || ch == sep || ch == u'-' || backspace))
        return refuse();
    // A digit or separator put before the sign would leave the minus inside the number.
    QString t = text();
    if (!backspace && ch != u'-' && cursorPosition() == 0 && !hasSelectedText() && t.startsWith(u'-'))
        return refuse();
    if (ch == sep && decimals_ == 0)
        return refuse();

    // With everything selected the minus replaces the text instead; a value of 0 ignores the key.
    if (ch == u'-' && !allSelected()) {
        // The sign toggles; the caret stays beside the same digit.
        const double v = Value();
        int pos = cursorPosition();
        if (v > 0) {
            setText(u'-' + t);
            ++pos;
        } else if (v < 0) {
            setText(t.mid(1));
            pos = qMax(0, pos - 1);
        }
        setCursorPosition(pos);
        return;
    }

    if (ch == sep && !allSelected()) {
        const int at = int(t.indexOf(sep));
        if (at >= 0) {
            setCursorPosition(at + 1);
            return;
        }
        const int pos = cursorPosition();
        // With 2 decimals and the caret after the 1 of "12345", the text is cut to "123" and
        // becomes "1,23".
        if (pos < t.size() - decimals_) {
            // No more than Decimals digits may follow the separator.
            setText(t.left(pos + decimals_));
            setCursorPosition(pos);
        }
    }

    t = text();
    const int at = int(t.indexOf(sep));
    const int pos = cursorPosition();
    // With 2 decimals, a 9 typed right after the separator of "1,23" drops the 3 and gives "1,92";
    // at the end of the text it is refused.
    if (!backspace && at >= 0 && pos > at && !hasSelectedText() && t.size() - at - 1 >= decimals_) {
        if (pos >= t.size())
            return refuse();
        // Typing overwrites the decimals from the right.
        setText(t.left(t.size() - 1));
        setCursorPosition(pos);
    }

    if (backspace)
        QLineEdit::keyPressEvent(e);
    else
        insert(QString(ch));
}

void TNumEdit::CMEnter()
{
    setText(fixedText(Value()));
    selectAll();
}

bool TNumEdit::CMExit()
{
    // Both limits at 0 mean no limit.
    if (MinValue != 0 || MaxValue != 0) {
        const double v = Value();
        if (v < MinValue || v > MaxValue) {
            if (OnOutOfRange)
                OnOutOfRange(this);
            else
                Beep();
            selectAll();
            return false;
        }
    }
    update();
    return true;
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    CMEnter();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The focus change is still under way here, so taking it back waits for the event loop; the
    // timer is dropped if the control is destroyed first.
    if (!CMExit())
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    const bool had = hasFocus();
    QLineEdit::mousePressEvent(event);
    if (!had)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(alignment_ | Qt::AlignVCenter), DisplayText());
}
