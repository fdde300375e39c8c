// Pictures of the sample list, its editor and the filter dialog, for a person
// to look at: written only when ZORVA_EDITOR_SHOTS names a folder.
#include "EditoresFixture.h"

#include "framework/C_FiltroGlobal.h"

#include <QDir>

TEST_F(EditoresTest, PicturesOfTheSampleScreens)
{
    const QString pasta = qEnvironmentVariable("ZORVA_EDITOR_SHOTS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZORVA_EDITOR_SHOTS not set";
    QDir().mkpath(pasta);
    TF_Cadastro_Exemplo* f = CreateForm<TF_Cadastro_Exemplo>(&TApplication::instance());
    forms.push_back(f);
    auto foto = [&](QWidget* w, const char* nome) {
        w->show();
        ProcessMessages();
        EXPECT_TRUE(w->grab().save(pasta + u'/' + QString::fromUtf8(nome))) << nome;
    };
    dialogs.modalScripts.push_back([&](QWidget* w) {
        f->OnCliqueTitulo(f->DBGrid1->ColumnByFieldName("limite"));
        foto(w, "lista.png");
        dialogs.modalScripts.push_back([&](QWidget* e) {
            foto(e, "editor.png");
            return int(mrCancel);
        });
        f->MainTable->First();
        f->B_Altera->Click();
        dialogs.modalScripts.push_back([&](QWidget* d) {
            auto* filtro = dynamic_cast<TF_FiltroGlobal*>(d);
            filtro->MemoWhere->SetText(QStringLiteral(" \"uf\" = 'SP' AND  \"limite\" >= 100"));
            foto(d, "filtro.png");
            filtro->PageControl1->SetActivePageIndex(1);
            foto(d, "filtro-classificacao.png");
            return int(mrCancel);
        });
        f->B_Filtro->Click();
        return int(mrCancel);
    });
    f->ShowModal();
}
