/*
 * Builds pop-up menus whose items run their handler in two ways: choosing an item triggers its
 * action, and a key given to IsShortCut is compared with the items in the order they were added.
 * Both end in Click. The menu is the QObject parent of its items, and items_ holds plain pointers
 * to them.
 */
#include "platform/ui/Menus.h"

#include "platform/app/Application.h"

TMenuItem::TMenuItem(TPopupMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortCut)
    : QAction(caption, menu)
{
    setObjectName(name);
    SetShortCut(shortCut);
    // A chosen item runs through RunGuarded, while IsShortCut calls Click directly and leaves
    // errors to its caller.
    QObject::connect(this, &QAction::triggered, this, [this] { TApplication::instance().RunGuarded([this] { Click(); }); });
}

void TMenuItem::SetShortCut(const QKeySequence& s)
{
    shortCut_ = s;
    // Shown in the menu; the form dispatches the key itself.
    setShortcut(s);
    setShortcutContext(Qt::WidgetShortcut);
}

void TMenuItem::Click()
{
    if (isEnabled() && OnClick)
        OnClick(this);
}

TPopupMenu::TPopupMenu(QWidget* owner, const QString& name) : QMenu(owner) { setObjectName(name); }

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption, const QKeySequence& shortCut, TNotifyEvent onClick)
{
    auto* item = new TMenuItem(this, name, caption, shortCut);
    item->OnClick = std::move(onClick);
    addAction(item);
    items_.push_back(item);
    return item;
}

TMenuItem* TPopupMenu::AddSeparator(const QString& name)
{
    // No text: styles that draw a separator's text as a section title would show the "-".
    auto* item = new TMenuItem(this, name, QString());
    item->setSeparator(true);
    addAction(item);
    items_.push_back(item);
    return item;
}

TMenuItem* TPopupMenu::Find(const QString& name) const
{
    for (TMenuItem* i : items_)
        if (i->objectName() == name)
            return i;
    return nullptr;
}

int NormalizeKey(int key) { return key == Qt::Key_Enter ? int(Qt::Key_Return) : key; }

Qt::KeyboardModifiers NormalizeModifiers(Qt::KeyboardModifiers m)
{
    // Drops flags such as KeypadModifier, so that keypad Enter matches a shortcut set with Return.
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool TPopupMenu::IsShortCut(int key, Qt::KeyboardModifiers mods)
{
    key = NormalizeKey(key);
    mods = NormalizeModifiers(mods);
    for (TMenuItem* i : items_) {
        const QKeySequence& s = i->ShortCut();
        if (s.isEmpty() || i->isSeparator())
            continue;
        // Only the first key combination of a sequence is compared.
        QKeyCombination c = s[0];
        if (NormalizeKey(c.key()) != key || NormalizeModifiers(c.keyboardModifiers()) != mods)
            continue;
        // The first item with a matching key ends the search, so a later item with the same
        // shortcut is not reached even when this one is disabled.
        if (i->isEnabled() && i->isVisible())
            i->Click();
        return true;
    }
    return false;
}
