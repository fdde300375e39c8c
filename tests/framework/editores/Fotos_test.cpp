// Pictures of the sample list, its editor and the filter dialog (saved under
// ZORVA_SHOTS_DIR when it is set).
#include "EditoresFixture.h"

#include "framework/C_FiltroGlobal.h"

#include "Screenshot.h"

TEST_F(EditoresTest, SampleScreensAreDrawn)
{
    TF_Cadastro_Exemplo* f = CreateForm<TF_Cadastro_Exemplo>(&TApplication::instance());
    forms.push_back(f);
    // Scripts are queued before the call that opens their window. This one runs inside ShowModal
    // at the end of the test, and each inner script is queued just before the click that opens its
    // dialog.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        // The title click comes first so that the list is drawn after a sort on limite.
        f->OnCliqueTitulo(f->DBGrid1->ColumnByFieldName("limite"));
        ExpectNotBlank(w, QStringLiteral("lista_exemplo"));
        dialogs.modalScripts.push_back([&](QWidget* e) {
            ExpectNotBlank(e, QStringLiteral("editor_exemplo"));
            return int(mrCancel);
        });
        f->MainTable->First();
        f->B_Altera->Click();
        // This has to fall between the two clicks on B_Altera: the first picture shows the
        // ordinary editor, the second the read-only one.
        proibe(0, 1, 0);
        dialogs.modalScripts.push_back([&](QWidget* e) {
            ExpectNotBlank(e, QStringLiteral("editor_somente_leitura"));
            return int(mrCancel);
        });
        f->B_Altera->Click();
        dialogs.modalScripts.push_back([&](QWidget* d) {
            auto* filtro = dynamic_cast<TF_FiltroGlobal*>(d);
            filtro->MemoWhere->SetText(QStringLiteral(" \"uf\" = 'SP' AND  \"limite\" >= 100"));
            ExpectNotBlank(d, QStringLiteral("filtro_criterio"));
            // Page index 1 is the ordering page, and it must be active before its picture is
            // taken.
            filtro->PageControl1->SetActivePageIndex(1);
            ExpectNotBlank(d, QStringLiteral("filtro_classificacao"));
            return int(mrCancel);
        });
        f->B_Filtro->Click();
        return int(mrCancel);
    });
    f->ShowModal();
}
