/*
 * Tests how the language of one shared dispatcher reaches a form's texts. A TsiLang is created on
 * a form and given setters and strings with a text per language; a change in the dispatcher runs
 * the setters, while strings are fetched through GetText. The order inside a test matters:
 * register, switch, then compare.
 */
#include "platform/lang/siLang.h"

#include <gtest/gtest.h>

namespace {
struct LangFixture : ::testing::Test {
    // The dispatcher keeps its language from test to test, so it is put back to Portuguese here,
    // even after a failed assertion.
    void TearDown() override { siLangDispatcher_Main().SetActiveLanguage(LangPortuguese); }
};
}  // namespace

TEST_F(LangFixture, LanguageParameterAsDBSyncReadsIt)
{
    struct Case { const char* name; const char* value; int language; };
    const Case cases[] = {
        {"Spanish", "2", 2}, {"English with blanks", " 3 ", 3}, {"empty", "", 1},
        {"not a number", "EN", 1}, {"no such language", "7", 1}, {"Portuguese", "1", 1},
    };
    for (const Case& c : cases) {
        // Starting from English means that the 1 expected for "", "EN" and "7" has to be set by
        // SetFormLanguage and cannot be left over from the case before.
        siLangDispatcher_Main().SetActiveLanguage(LangEnglish);
        SetFormLanguage(QString::fromUtf8(c.value));
        EXPECT_EQ(siLangDispatcher_Main().ActiveLanguage(), c.language) << c.name;
    }
}

TEST_F(LangFixture, FormsSwitchWithTheDispatcherAndFallBackToPortuguese)
{
    QObject form;
    auto* lang = new TsiLang(&form, QStringLiteral("siLang_F_Teste"));
    QString caption;
    lang->AddProperty(QStringLiteral("B_Sair.Caption"), [&](const QString& t) { caption = t; },
                      QStringLiteral("&Sair"), QStringLiteral("&Salir"), QString());
    lang->AddString(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"),
                    QStringLiteral("Desea borrar el registro?"), QStringLiteral("Do you delete record?"));
    EXPECT_EQ(caption, "&Sair");
    siLangDispatcher_Main().SetActiveLanguage(LangSpanish);
    EXPECT_EQ(caption, "&Salir");
    EXPECT_EQ(lang->GetText(QStringLiteral("IDS_0")), "Desea borrar el registro?");
    siLangDispatcher_Main().SetActiveLanguage(LangEnglish);
    EXPECT_EQ(caption, "&Sair") << "no English caption: the Portuguese one";
    EXPECT_EQ(lang->GetText(QStringLiteral("IDS_0")), "Do you delete record?");
    EXPECT_EQ(lang->GetText(QStringLiteral("IDS_9")), "");
}

TEST_F(LangFixture, AFreedFormLeavesTheDispatcher)
{
    int calls = 0;
    {
        QObject form;
        auto* lang = new TsiLang(&form, QStringLiteral("siLang_F_Teste"));
        lang->AddProperty(QStringLiteral("Caption"), [&](const QString&) { ++calls; }, QStringLiteral("Teste"));
    }
    // The single call came from AddProperty itself. The form took its TsiLang with it, so this
    // switch must not reach the setter.
    siLangDispatcher_Main().SetActiveLanguage(LangSpanish);
    EXPECT_EQ(calls, 1);
}
