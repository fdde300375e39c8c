/*
 * Keeps the translated texts of forms and pushes them to controls when the language changes.
 * Tables attach to one shared dispatcher for as long as they live, and the dispatcher calls each
 * one on a switch. Property texts are pushed through setters, while messages are looked up when
 * asked for.
 */
#include "platform/lang/siLang.h"

#include <algorithm>

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    active_ = language >= LangPortuguese && language <= LangEnglish ? language : LangPortuguese;
    // Setters run foreign code that may attach another table and so reallocate langs_; the loop
    // walks a copy. A table attached meanwhile already sees the new language, because active_ is
    // set first.
    auto langs = langs_;
    for (TsiLang* l : langs)
        l->ApplyLanguage(active_);
}

void TsiLangDispatcher::Attach(TsiLang* lang)
{
    // A second entry for the same table would run its setters twice at each switch.
    if (std::find(langs_.begin(), langs_.end(), lang) == langs_.end())
        langs_.push_back(lang);
}

void TsiLangDispatcher::Detach(TsiLang* lang) { langs_.erase(std::remove(langs_.begin(), langs_.end(), lang), langs_.end()); }

TsiLangDispatcher& siLangDispatcher_Main()
{
    // Built at the first call, so it exists before any table attaches.
    static TsiLangDispatcher dispatcher;
    return dispatcher;
}

void SetFormLanguage(const QString& languageParameter)
{
    bool ok = false;
    int n = languageParameter.trimmed().toInt(&ok);
    siLangDispatcher_Main().SetActiveLanguage(ok ? n : LangPortuguese);
}

TsiLang::TsiLang(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    siLangDispatcher_Main().Attach(this);
}

// The dispatcher holds plain pointers, so the table must leave the list before it is gone.
TsiLang::~TsiLang() { siLangDispatcher_Main().Detach(this); }

QString TsiLang::pick(const Texts& t, int language)
{
    // Languages count from 1 and the array from 0: Spanish, 2, reads t[1]. An empty translation
    // falls through to t[0].
    if (language >= LangPortuguese && language <= LangEnglish && !t[size_t(language - 1)].isEmpty())
        return t[size_t(language - 1)];
    return t[0];
}

void TsiLang::AddString(const QString& id, const QString& portuguese, const QString& spanish, const QString& english)
{
    // Adding an id again replaces its three texts.
    strings_[id] = Texts{portuguese, spanish, english};
}

void TsiLang::AddProperty(const QString& name, std::function<void(const QString&)> setter, const QString& portuguese,
                          const QString& spanish, const QString& english)
{
    properties_.push_back({name, std::move(setter), Texts{portuguese, spanish, english}});
    const Property& p = properties_.back();
    if (p.setter)
        p.setter(pick(p.texts, ActiveLanguage()));
}

QString TsiLang::GetText(const QString& id) const { return GetTextOrDefault(id, QString()); }

QString TsiLang::GetTextOrDefault(const QString& id, const QString& defaultText) const
{
    auto it = strings_.find(id);
    return it == strings_.end() ? defaultText : pick(it->second, ActiveLanguage());
}

int TsiLang::ActiveLanguage() const { return siLangDispatcher_Main().ActiveLanguage(); }

// Setters run in the order they were added. The dispatcher's active language is not changed here,
// so GetText still follows that one.
void TsiLang::ApplyLanguage(int language)
{
    for (const Property& p : properties_)
        if (p.setter)
            p.setter(pick(p.texts, language));
}
