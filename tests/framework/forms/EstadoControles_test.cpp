// The screen-state applier: each property reaches the control named, and a
// name the form lacks goes by the one policy, a stop in tests and a logged
// warning, the rest applied, in a running system.
#include "framework/EstadoControles.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The string given to each control is the key the state uses to find it. The menu entry is found
// as Item1, its name, not as Item, its caption; a radio button is found by group and caption, as
// in Grupo:B.
struct Tela : TForm {
    Tela()
    {
        Edit = new TEdit(this, QStringLiteral("Edit"));
        Botao = new TButton(this, QStringLiteral("Botao"));
        Grupo = new TRadioGroup(this, QStringLiteral("Grupo"));
        Grupo->SetItems({QStringLiteral("A"), QStringLiteral("B")});
        Menu = new TPopupMenu(this, QStringLiteral("Menu"));
        Item = Menu->Add(QStringLiteral("Item1"), QStringLiteral("Item"));
    }
    TEdit* Edit;
    TButton* Botao;
    TRadioGroup* Grupo;
    TPopupMenu* Menu;
    TMenuItem* Item;
};

// Kept at file level because a Qt message handler is a plain function and cannot capture a local
// list.
QStringList avisos;
void guarda(QtMsgType tipo, const QMessageLogContext&, const QString& m)
{
    if (tipo == QtWarningMsg)
        avisos << m;
}

}  // namespace

TEST(EstadoControles, EachPropertyReachesItsControl)
{
    Tela t;
    EstadoControles s;
    s.Controles[QStringLiteral("Edit")].SomenteLeitura = true;
    // The first use of a key creates its entry and later ones add to it, so Edit ends up with
    // three properties in a single entry.
    s.Controles[QStringLiteral("Edit")].Cor = clMenu;
    s.Controles[QStringLiteral("Edit")].Tamanho = 7;
    s.Controles[QStringLiteral("Botao")].Habilitado = false;
    s.Controles[QStringLiteral("Botao")].Visivel = false;
    // The part before the colon names the group and the rest is the button's caption. B is the
    // second caption, so Buttons(1) is disabled and Buttons(0) must stay as it was.
    s.Controles[QStringLiteral("Grupo:B")].Habilitado = false;
    s.Controles[QStringLiteral("Item1")].Habilitado = false;
    s.Controles[QStringLiteral("Item1")].Visivel = false;
    AplicaEstadoControles(&t, s);
    EXPECT_TRUE(t.Edit->ReadOnly());
    EXPECT_EQ(t.Edit->Color(), clMenu);
    EXPECT_EQ(t.Edit->maxLength(), 7);
    EXPECT_FALSE(t.Botao->isEnabled());
    // The form is never shown, so isVisible() would be false for any control on it. isHidden() is
    // true only when the control itself was hidden.
    EXPECT_TRUE(t.Botao->isHidden());
    EXPECT_TRUE(t.Grupo->Buttons(0)->isEnabled());
    EXPECT_FALSE(t.Grupo->Buttons(1)->isEnabled());
    EXPECT_FALSE(t.Item->isEnabled());
    EXPECT_FALSE(t.Item->isVisible());
}

TEST(EstadoControles, AnUnknownNameStopsTestsAndIsLoggedInProduction)
{
    struct Caso {
        const char* nome;
        const char* controle;
        std::function<void(PropriedadesControle&)> propriedade;
        const char* mensagem;
    };
    // The message tells which step failed. Grupo:C finds the group but not the item and quotes the
    // whole key; Outro:A does not find the group and quotes only Outro.
    const Caso casos[] = {
        {"controle", "Sumido", [](PropriedadesControle& p) { p.Habilitado = false; }, "Controle inexistente na tela: Sumido"},
        {"item do grupo", "Grupo:C", [](PropriedadesControle& p) { p.Habilitado = false; }, "Item inexistente na tela: Grupo:C"},
        {"grupo do item", "Outro:A", [](PropriedadesControle& p) { p.Habilitado = false; }, "Controle inexistente na tela: Outro"},
        {"somente leitura num botão", "Botao", [](PropriedadesControle& p) { p.SomenteLeitura = true; },
         "Controle editável inexistente na tela: Botao"},
        {"título num edit", "Edit", [](PropriedadesControle& p) { p.Titulo = QStringLiteral("x"); },
         "Controle com título inexistente na tela: Edit"},
        {"cor num item de menu", "Item1", [](PropriedadesControle& p) { p.Cor = clMenu; },
         "Propriedade de item de menu inexistente na tela: Item1"},
    };
    for (const Caso& c : casos) {
        // The good names around the bad one still get their state where it is only logged.
        Tela t;
        EstadoControles s;
        c.propriedade(s.Controles[QString::fromUtf8(c.controle)]);
        // When the bad name is Edit or Item1, this lands in the same entry as the unsupported
        // property. The later checks still expect it to be applied, so one refused property must
        // not cost the control its others.
        s.Controles[QStringLiteral("Edit")].Habilitado = false;
        s.Controles[QStringLiteral("Item1")].Habilitado = false;
        try {
            AplicaEstadoControles(&t, s);
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem)) << c.nome;
        }

        // A second form, because the call that threw may have changed part of the first.
        Tela p;
        avisos.clear();
        // The policy and the message handler are both global, so both are put back before the
        // results are checked. EXPECT_NO_THROW catches an exception, so the restoring lines run
        // even when the call fails.
        DefineNomeDesconhecido(NomeDesconhecido::Avisa);
        const QtMessageHandler antes = qInstallMessageHandler(guarda);
        EXPECT_NO_THROW(AplicaEstadoControles(&p, s)) << c.nome;
        qInstallMessageHandler(antes);
        // The next case begins by expecting an exception, so the throwing policy has to be in
        // force again.
        DefineNomeDesconhecido(NomeDesconhecido::Lanca);
        // Comparing the whole list also proves that one bad name gives exactly one warning.
        EXPECT_EQ(avisos, QStringList{QStringLiteral("zorvafin: ") + QString::fromUtf8(c.mensagem)}) << c.nome;
        EXPECT_FALSE(p.Edit->isEnabled()) << c.nome;
        EXPECT_FALSE(p.Item->isEnabled()) << c.nome;
    }
}
