#pragma once
// The system's numeric edit: a floating-point value with a fixed number of
// decimals, kept only in its text. It filters keystrokes, shows thousand
// separators while it does not have the focus, and refuses to be left while
// its value is outside MinValue..MaxValue (unless both are 0).
#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
public:
    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);
    int Decimals() const { return decimals_; }
    void SetDecimals(int d);
    double MaxValue = 0;
    double MinValue = 0;
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool s);
    std::function<void(TNumEdit*)> OnOutOfRange;

    // The value the text holds: its digits and first decimal separator, every
    // other character skipped, negative when the text starts with "-".
    double Value() const;
    // Writes the value in fixed notation with Decimals decimals.
    void SetValue(double v);

    // The text as the control shows it without the focus.
    QString DisplayText() const;
    // The control is being left: false (focus kept, text selected) when the
    // value is out of range.
    bool CMExit();
    // The control is entered: the text in fixed notation, all selected.
    void CMEnter();

    // The value of a text by the rule of Value (the control's name reads as 0).
    static double ValueOf(const QString& text, const QString& placeholder = QString());

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString fixedText(double v) const;
    bool allSelected() const;
    Qt::Alignment alignment_ = Qt::AlignRight;
    int decimals_ = 2;
    bool showSeparator_ = true;
};
