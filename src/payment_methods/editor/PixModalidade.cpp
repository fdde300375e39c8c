// The PIX key sections of the payment-method editor (Itaú, Bradesco CNAB 240,
// Sofisa, Banrisul): the kind's room and the key-press filter, and the one
// key rule when the key is left and when the part is saved, so the row keeps
// the key in the central bank's form.
#include "framework/ChavePix.h"
#include "framework/HabilitaControles.h"
#include "payment_methods/codbar/SecoesPix.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <QTextCursor>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The key edit may be a one-line or a multi-line control; a widget of neither kind is left as it
// is.
void CursorNoFim(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->end(false);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->moveCursor(QTextCursor::End);
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::montaPix()
{
    for (const SecaoPix& s : SecoesPix()) {
        auto* grupo = Controle<TDBRadioGroup>(S(s.grupoTipo));
        QWidget* chave = findChild<QWidget*>(S(s.editChave));
        Q_ASSERT(grupo && chave && ControlOf(chave));
        grupo->SetItems(ItensTipoChavePix(s));
        // The handlers keep this address after the loop ends, so the table behind SecoesPix() must
        // live as long as they do.
        const SecaoPix* secao = &s;
        grupo->OnClick = [this, secao](QObject*) {
            TipoChavePixMudou(*secao);
            // Runs second, after the new kind has set the room and perhaps cleared the key.
            if (secao->cliqueTipo)
                TipoChaveBanrisulClick();
        };
        TControl* c = ControlOf(chave);
        c->OnKeyPress = [this, secao](QObject*, QChar& Key) { TeclaChavePix(*secao, Key); };
        c->OnExit = [this, secao](QObject*) { SaidaChavePix(*secao); };
    }
    // The save checks the key of the row's own section.
    DBM_chave_pixExit = [this] {
        if (!MainTable || !MainTable->Active())
            return;
        // The row's bank code picks the section. A bank without one gives null and nothing is
        // checked, while a bad key aborts inside SaidaChavePix and so stops the caller too.
        if (const SecaoPix* s = SecaoPixDe(int(VarToFloat(MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->Value()))))
            SaidaChavePix(*s);
    };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixMudou(const SecaoPix& Secao)
{
    const MudancaTipoChavePix m = MudaTipoChavePix(Secao, Controle<TDBRadioGroup>(S(Secao.grupoTipo))->ItemIndex());
    auto* chave = dynamic_cast<TCustomEdit*>(findChild<QWidget*>(S(Secao.editChave)));
    // The room follows the kind even when the key is kept, so it is set before the early return.
    chave->SetMaxLength(m.tamanhoMaximo);
    if (!m.limpaChave)
        return;
    // Edit and row are cleared together; otherwise a key of the former kind would stay in
    // CHAVE_PIX.
    chave->SetText(QString());
    gravaNaLinha({{S("CHAVE_PIX"), Null()}});
}

// Sets only the room of each section's edit and, unlike TipoChavePixMudou, never touches the text
// or the row. Sections whose edit is not found are skipped.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimitaChavesPix()
{
    for (const SecaoPix& s : SecoesPix())
        if (auto* chave = dynamic_cast<TCustomEdit*>(findChild<QWidget*>(S(s.editChave))))
            chave->SetMaxLength(TamanhoMaximoChavePixDoIndice(Controle<TDBRadioGroup>(S(s.grupoTipo))->ItemIndex()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TeclaChavePix(const SecaoPix& Secao, QChar& Key)
{
    QWidget* w = findChild<QWidget*>(S(Secao.editChave));
    auto* chave = dynamic_cast<TCustomEdit*>(w);
    const int indice = Controle<TDBRadioGroup>(S(Secao.grupoTipo))->ItemIndex();
    // The kind the row holds decides the room, however it came there.
    chave->SetMaxLength(TamanhoMaximoChavePixDoIndice(indice));
    const QString tipo = TipoChavePixDoIndice(indice);
    const ::TeclaChavePix t = FiltraTeclaChavePix(tipo, chave->Text(), Key);
    // The filter may rewrite the whole text. Replacing it can move the cursor, so it is put at the
    // end, where typing goes on.
    if (t.novoTexto) {
        chave->SetText(*t.novoTexto);
        CursorNoFim(w);
    }
    // Key is a reference: a null character tells the caller to drop the key press.
    if (t.descarta)
        Key = QChar();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaChavePix(const SecaoPix& Secao)
{
    QWidget* w = findChild<QWidget*>(S(Secao.editChave));
    auto* chave = dynamic_cast<TCustomEdit*>(w);
    const QString tipo = TipoChavePixDoIndice(Controle<TDBRadioGroup>(S(Secao.grupoTipo))->ItemIndex());
    const ChavePixGravada g = ChavePixParaGravar(tipo, chave->Text());
    // A refused key must not get past this block. Abort() has to leave the method, since the lines
    // below would write the key to the row.
    if (g.problema) {
        MessageDlg(*g.problema, TMsgDlgType::Error, mbOK);
        // The save also comes through here, when the edit may be unable to take the focus, so that
        // is asked first.
        if (ControlOf(w)->CanFocus())
            ControlOf(w)->SetFocus();
        Abort();
    }
    if (chave->Text() != g.chave)
        chave->SetText(g.chave);
    // An empty key is stored as null, never as an empty text.
    gravaNaLinha({{S("CHAVE_PIX"), g.chave.isEmpty() ? Null() : Variant(g.chave)}});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChaveBanrisulClick()
{
    auto* grupo = Controle<TDBRadioGroup>(S("ckb_Banrisul_tipo_chave_pix"));
    // Both the group's enabled state and the chosen kind decide, so the account edits must be
    // refreshed when either changes.
    const bool editavel = BanrisulContaFornecedorEditavel(grupo->isEnabled(), grupo->ItemIndex());
    for (const QString& nome : EditsContaFornecedorBanrisul())
        if (QWidget* e = findChild<QWidget*>(nome))
            HabilitaCampoEdicao(e, editavel);
    if (auto* b = Controle<TSpeedButton>(S(BotaoBancoFornecedorBanrisul)))
        b->SetEnabled(editavel);
}
