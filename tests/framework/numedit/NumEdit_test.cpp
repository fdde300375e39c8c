/*
 * Drives a TNumEdit with simulated key presses and direct calls, and compares its text, value,
 * display text, beeps and exit result with tables of expected outcomes. The keystroke and range
 * tests build a new control for each row, while the value test carries one control through its
 * whole sequence. A ScriptedDialogs that lives as long as the row collects the dialog records,
 * from which the beeps are counted. In the expected texts the comma separates decimals and the
 * full stop groups thousands.
 */
#include "framework/NumEdit.h"
#include "platform/ui/Dialogs.h"
#include "QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

int beeps(const ScriptedDialogs& d)
{
    int n = 0;
    for (const DialogRecord& r : d.records)
        n += r.kind == "beep" ? 1 : 0;
    return n;
}

// Sends one key event per character, so the control's own key rules run, which setText would not
// show. An empty string sends nothing.
void type(TNumEdit& e, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        if (*k == '\b')
            QTest::keyClick(&e, Qt::Key_Backspace);
        else
            QTest::keyClick(&e, *k);
    }
}

}  // namespace

TEST(NumEdit, KeystrokeRules)
{
    struct Case {
        const char* name;
        int decimals;
        const char* text;
        int cursor;  // -1: all text selected
        const char* keys;
        const char* expected;
        int beeps;
    };
    // The decimal rows follow from inserting and then cutting to two places: in "12,34" a 5 at
    // cursor 3 gives "12,534" and so "12,53", at cursor 4 "12,354" and so "12,35". At cursor 5 the
    // new digit itself would be cut, so it is refused with a beep.
    const Case cases[] = {
        {"typed with comma", 2, "", 0, "1234,5", "1234,5", 0},
        {"full stop is the separator", 2, "", 0, "1234.5", "1234,5", 0},
        {"minus makes negative", 2, "12,00", 5, "-", "-12,00", 0},
        {"minus twice back to positive", 2, "12,00", 5, "--", "12,00", 0},
        {"minus on zero does nothing", 2, "0,00", 4, "-", "0,00", 0},
        {"minus replaces a whole selection", 2, "12,00", -1, "-", "-", 0},
        {"no separator without decimals", 0, "12", 2, ",", "12", 1},
        {"letters refused", 2, "12", 2, "a+ ", "12", 3},
        {"decimals full at the end", 2, "12,34", 5, "5", "12,34", 1},
        {"digit before the last decimal", 2, "12,34", 4, "5", "12,35", 0},
        {"digit after the separator shifts", 2, "12,34", 3, "5", "12,53", 0},
        {"backspace at the end still works", 2, "12,34", 5, "\b", "12,3", 0},
        {"in front of a negative number", 2, "-5", 0, "1", "-5", 1},
        {"separator jumps behind the existing one", 2, "12,34", 1, ",9", "12,93", 0},
        {"separator cuts to the decimals", 2, "12345", 1, ",", "1,23", 0},
        {"typing over a selection", 2, "12,00", -1, "7", "7", 0},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        TNumEdit e;
        // Decimals are set before the text because changing them rewrites text that is already
        // there.
        e.SetDecimals(c.decimals);
        e.setText(QString::fromUtf8(c.text));
        if (c.cursor < 0)
            e.selectAll();
        else
            e.setCursorPosition(c.cursor);
        type(e, c.keys);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(beeps(dialogs), c.beeps) << c.name;
    }
}

TEST(NumEdit, ValueAndDisplay)
{
    struct Case {
        const char* name;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"thousands skipped", "1.234,50", 1234.5},
        {"negative", "-0,5", -0.5},
        {"signs inside skipped", "1-2,3", 12.3},
        {"second separator skipped", "1,2,3", 1.23},
        {"no digits", "abc", 0},
        {"minus on zero", "-0,00", 0},
        {"the control's name", "NumEdit1", 0},
    };
    TNumEdit e;
    // The text "NumEdit1" has to read as 0 because it equals the object name; by its digit alone
    // it would read as 1.
    e.setObjectName("NumEdit1");
    for (const Case& c : cases) {
        e.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(e.Value(), c.value) << c.name;
    }

    e.setText("1234,5");
    EXPECT_EQ(e.DisplayText(), "1.234,50") << "without the focus, with separators and two decimals";
    e.SetShowSeparator(false);
    EXPECT_EQ(e.DisplayText(), "1234,50");
    // The value is rounded to the two decimals and stored without thousands separators, which only
    // DisplayText adds.
    e.SetValue(-1234567.891);
    EXPECT_EQ(e.text(), "-1234567,89");
    e.SetShowSeparator(true);
    EXPECT_EQ(e.DisplayText(), "-1.234.567,89");
    e.CMEnter();
    EXPECT_EQ(e.text(), "-1234567,89");
    EXPECT_EQ(e.selectedText(), e.text());
    // Fewer decimals reformat the text at once and round it, so -1234567,89 becomes -1234568
    // rather than -1234567.
    e.SetDecimals(0);
    EXPECT_EQ(e.text(), "-1234568");
}

TEST(NumEdit, RangeCheckedOnExit)
{
    struct Case {
        const char* name;
        double min, max;
        const char* text;
        bool handler;
        bool leaves;
        int beeps, handled;
    };
    // A minimum and maximum of 0 switch the check off, so 999 may leave. The maximum itself is
    // still inside, as 10 in 1 to 10 shows.
    const Case cases[] = {
        {"no range", 0, 0, "999", false, true, 0, 0},
        {"inside", 1, 10, "10", false, true, 0, 0},
        {"above beeps", 1, 10, "11", false, false, 1, 0},
        {"below fires the event", 1, 10, "0,5", true, false, 0, 1},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        TNumEdit e;
        e.MinValue = c.min;
        e.MaxValue = c.max;
        int handled = 0;
        // With a handler the event takes the place of the beep, but the exit is still refused.
        if (c.handler)
            e.OnOutOfRange = [&](TNumEdit*) { ++handled; };
        e.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(e.CMExit(), c.leaves) << c.name;
        EXPECT_EQ(beeps(dialogs), c.beeps) << c.name;
        EXPECT_EQ(handled, c.handled) << c.name;
        if (!c.leaves) {
            EXPECT_EQ(e.selectedText(), e.text()) << c.name;
        }
    }
}
