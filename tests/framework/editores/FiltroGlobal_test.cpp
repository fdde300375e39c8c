// The filter dialog's memo buttons and ordering page.
#include "EditoresFixture.h"

#include "framework/C_FiltroGlobal.h"

namespace {

// Each test starts with a sample list and a filter dialog that has already run once on the list's
// main query. The dialog then holds real columns of several types, which the value conversions in
// the first test depend on.
class FiltroTest : public EditoresTest {
protected:
    void SetUp() override
    {
        EditoresTest::SetUp();
        f = lista();
        d = CreateForm<TF_FiltroGlobal>(&TApplication::instance());
        forms.push_back(d);
        d->SQL_MAINTABLE = f->MainTable->SQL().Text();
        // Starting the dialog hidden fills its lists and proves the empty filter.
        TQuery* q = f->MainTable;
        d->Filtro(q, true);
        // The hidden run may leave text in the memo, and the tests compare its whole text, so it
        // is emptied here.
        d->MemoWhere->SetText(QString());
    }
    // Expects exactly one exact match. A failed ASSERT leaves only this helper, so the calling
    // test carries on with no column chosen.
    void seleciona(const char* campo)
    {
        auto items = d->ListFieldWhere->findItems(QString::fromUtf8(campo), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        d->ListFieldWhere->setCurrentItem(items[0]);
    }
    TF_Cadastro_Exemplo* f = nullptr;
    TF_FiltroGlobal* d = nullptr;
};

}  // namespace

TEST_F(FiltroTest, OperatorButtonsWriteValuesForTheColumnsType)
{
    // One click of one button. The answers in respostas are queued in the order the dialog asks
    // for them, and memo is the complete text expected afterwards, including the leading space.
    struct Case {
        const char* name;
        const char* campo;  // nullptr: none selected
        // A pointer to member lets the table name the button; it is bound to the dialog only at
        // the click.
        TSpeedButton* TF_FiltroGlobal::*botao;
        QStringList respostas;
        const char* memo;
        const char* mensagem;  // nullptr: none
    };
    // The column's type decides how an answer is written. Text has its apostrophes doubled, so
    // D'Ávila becomes 'D''Ávila'; a number swaps the decimal comma, so 10,5 becomes 10.5; a date
    // goes through TO_DATE. The pattern buttons trim the answer first, so " Cam " gives 'Cam%'.
    const Case cases[] = {
        {"text with an apostrophe", "nome", &TF_FiltroGlobal::SpeedButton3, {"D'Ávila"}, " \"nome\" = 'D''Ávila'", nullptr},
        {"date", "data_cadastro", &TF_FiltroGlobal::SpeedButton15, {"05/03/2024"},
         " \"data_cadastro\" >= TO_DATE('05/03/2024', 'DD-MM-YYYY')", nullptr},
        {"no such date", "data_cadastro", &TF_FiltroGlobal::SpeedButton3, {"31/02/2024"}, "",
         "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"},
        {"number with a decimal comma", "limite", &TF_FiltroGlobal::SpeedButton14, {"10,5"}, " \"limite\" < 10.5", nullptr},
        {"not a number", "limite", &TF_FiltroGlobal::SpeedButton14, {"1 or 1=1"}, "", "Valor numérico inválido!"},
        {"empty answer", "nome", &TF_FiltroGlobal::SpeedButton6, {""}, "", nullptr},
        {"no column", nullptr, &TF_FiltroGlobal::SpeedButton3, {"x"}, "", "Selecione um campo disponível!"},
        {"starts with", "cidade", &TF_FiltroGlobal::SpeedButton7, {" Cam "}, " \"cidade\" like 'Cam%'", nullptr},
        {"contains", "cidade", &TF_FiltroGlobal::SpeedButton11, {"a'b"}, " \"cidade\" like '%a''b%'", nullptr},
        {"ends with", "codigo", &TF_FiltroGlobal::SpeedButton10, {"1"}, " \"codigo\" like '%1'", nullptr},
        {"period", "limite", &TF_FiltroGlobal::SpeedButton12, {"1", "2"}, " \"limite\" BETWEEN 1 AND 2", nullptr},
        {"period without a column", nullptr, &TF_FiltroGlobal::SpeedButton12, {}, "", "Selecione um campo disponível!"},
        {"and, or, parentheses", nullptr, &TF_FiltroGlobal::SpeedButton9, {}, " AND ", nullptr},
    };
    for (const Case& c : cases) {
        // All cases share one dialog, so text or a selection left by the previous case would
        // change the result of the next.
        d->MemoWhere->SetText(QString());
        d->ListFieldWhere->setCurrentItem(nullptr);
        d->ListFieldWhere->clearSelection();
        if (c.campo)
            seleciona(c.campo);
        for (const QString& r : c.respostas)
            dialogs.inputAnswers.push_back(r);
        // A click may end in EAbort. That is an accepted outcome here, because the memo and the
        // messages are checked either way.
        try {
            (d->*c.botao)->Click();
        } catch (const EAbort&) {
        }
        EXPECT_EQ(d->MemoWhere->Text(), QString::fromUtf8(c.memo)) << c.name;
        EXPECT_EQ(mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList()) << c.name;
        // An answer left in the queue means the button asked fewer questions than expected, and it
        // would also be handed to the next case.
        EXPECT_TRUE(dialogs.inputAnswers.empty()) << c.name;
    }
    d->ListFieldWhere->clearSelection();
    EXPECT_THROW(d->SpeedButton7->Click(), Exception);  // a pattern without a column: "Nenhum campo foi selecionado !"
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

TEST_F(FiltroTest, OrderingPageMovesColumnsBothWays)
{
    // Both lists are filled by hand, so the expected order does not depend on the sample table's
    // columns.
    d->ListFieldOrderSelect->SetItems({});
    d->ListFieldOrder->SetItems({QStringLiteral("nome"), QStringLiteral("limite")});
    auto escolhe = [](TListBox* l, const char* item) {
        auto items = l->findItems(QString::fromUtf8(item), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        l->setCurrentItem(items[0]);
    };
    // The direction is taken at the moment of the click: limite is added with the box ticked and
    // gets " desc", while nome is added after it is cleared and stays bare.
    d->ckDesc->SetChecked(true);
    escolhe(d->ListFieldOrder, "limite");
    d->B_adiciona->Click();
    d->ckDesc->SetChecked(false);
    escolhe(d->ListFieldOrder, "nome");
    d->B_adiciona->Click();
    EXPECT_EQ(d->ListFieldOrderSelect->Items(), (QStringList{"limite desc", "nome"}));
    EXPECT_TRUE(d->ListFieldOrder->Items().isEmpty());
    // The direction word has to stay outside the quotes, otherwise the database would look for a
    // column called "limite desc".
    EXPECT_EQ(d->MontaOrderBy(d->ListFieldOrderSelect->CommaText()), "\"limite\" desc,\"nome\"");
    escolhe(d->ListFieldOrderSelect, "limite desc");
    // Going back, the entry loses its " desc" suffix, so the available list shows the plain column
    // name again.
    d->B_Remove->Click();
    EXPECT_EQ(d->ListFieldOrder->Items(), QStringList{"limite"});
    EXPECT_EQ(d->ListFieldOrderSelect->Items(), QStringList{"nome"});
    d->ListFieldOrderSelect->clearSelection();
    d->ListFieldOrderSelect->setCurrentItem(nullptr);
    d->B_Remove->Click();  // nothing chosen: nothing moves
    EXPECT_EQ(d->ListFieldOrderSelect->Items(), QStringList{"nome"});
}
