#pragma once
// Form translations: one dispatcher holds the active language (1 Portuguese,
// 2 Spanish, 3 English) and every translated form keeps a table of its texts
// per language, attached to the dispatcher. A text missing in the active
// language falls back to the Portuguese one.
//
//     siLang = new TsiLang(this, "siLang_F_DetailGrid5");
//     siLang->AddProperty("B_Novo.Caption", [this](const QString& t) { B_Novo->SetCaption(t); },
//                         "&Novo", "&Nuevo", "&New");
//     siLang->AddString("IDS_0", "Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?");
//     MessageDlg(siLang->GetText("IDS_0"), ...);
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

class TsiLang;

enum : int { LangPortuguese = 1, LangSpanish = 2, LangEnglish = 3 };

class TsiLangDispatcher {
public:
    int ActiveLanguage() const { return active_; }
    // Switches every attached form; a number with no language means Portuguese.
    void SetActiveLanguage(int language);
    QStringList LangNames() const { return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}; }
    void Attach(TsiLang* lang);
    void Detach(TsiLang* lang);

private:
    int active_ = LangPortuguese;
    std::vector<TsiLang*> langs_;
};

// The library's one dispatcher.
TsiLangDispatcher& siLangDispatcher_Main();

// Sets the active language from the connection parameter "LANGUAGE" as DBSync
// reads it: empty, missing or not a whole number gives 1.
void SetFormLanguage(const QString& languageParameter);

class TsiLang : public QObject {
public:
    // The owner is the translated form; the table attaches to the dispatcher.
    TsiLang(QObject* owner, const QString& name);
    ~TsiLang() override;

    using Texts = std::array<QString, 3>;
    // A message by id.
    void AddString(const QString& id, const QString& portuguese, const QString& spanish = QString(),
                   const QString& english = QString());
    // A property of a control (caption, hint, column title): set now and at
    // every change of language.
    void AddProperty(const QString& name, std::function<void(const QString&)> setter, const QString& portuguese,
                     const QString& spanish = QString(), const QString& english = QString());
    // The message in the active language, Portuguese when that one is missing;
    // an unknown id gives empty text.
    QString GetText(const QString& id) const;
    QString GetTextOrDefault(const QString& id, const QString& defaultText) const;
    int ActiveLanguage() const;
    // Applies the property texts of a language.
    void ApplyLanguage(int language);

private:
    static QString pick(const Texts& t, int language);
    struct Property {
        QString name;
        std::function<void(const QString&)> setter;
        Texts texts;
    };
    std::map<QString, Texts> strings_;
    std::vector<Property> properties_;
};
