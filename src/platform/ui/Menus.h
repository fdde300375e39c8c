#pragma once
// Pop-up menus with shortcuts. A shortcut works while the focus is inside the
// control that holds the menu (or the form, when the form holds it): the form
// looks the key up before any handler sees it and clicks the enabled item.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <vector>

#include "platform/ui/Controls.h"

class TPopupMenu;

class TMenuItem : public QAction {
public:
    TMenuItem(TPopupMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortCut = {});
    QString Name() const { return objectName(); }
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    QKeySequence ShortCut() const { return shortCut_; }
    void SetShortCut(const QKeySequence& s);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool v) { setVisible(v); }
    bool Separator() const { return isSeparator(); }

    TNotifyEvent OnClick;
    // Runs OnClick when the item is enabled (errors reach the caller).
    void Click();

private:
    QKeySequence shortCut_;
};

class TPopupMenu : public QMenu {
public:
    // The menu lives as long as its owner widget (normally the form).
    explicit TPopupMenu(QWidget* owner, const QString& name = QString());
    TMenuItem* Add(const QString& name, const QString& caption, const QKeySequence& shortCut = {},
                   TNotifyEvent onClick = {});
    TMenuItem* AddSeparator(const QString& name = QString());
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int i) const { return items_[size_t(i)]; }
    TMenuItem* Find(const QString& name) const;
    // Clicks the enabled, visible item whose shortcut is this key; true when
    // an item has the shortcut (even a disabled one swallows the key).
    bool IsShortCut(int key, Qt::KeyboardModifiers mods);
    // Shows the menu at a screen position without waiting.
    void Popup(const QPoint& globalPos) { popup(globalPos); }

private:
    std::vector<TMenuItem*> items_;
};

// A key as the shortcuts compare it: keypad Enter counts as Enter.
int NormalizeKey(int key);
Qt::KeyboardModifiers NormalizeModifiers(Qt::KeyboardModifiers m);
