/*
 * Runs a modal editor over one record, with the mode held in operation. The entry points go
 * through mostra, FormShow rearms the activation work, and FormActivate then edits, inserts or
 * disables the controls. OK posts the record and, in new mode, begins another at once, while
 * FormClose cancels what is still unposted. After the showing press_ok tells whether OK was
 * clicked.
 */
#include "framework/C_Detail_Grid.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"

TF_Detail_Grid::TF_Detail_Grid(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("Inserir o nome"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetBorderIcons(false, false);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    MontaBarraFerramentas(this, 70, 26);
    BotoesOKCancela(70, 26, B_OK, B_Cancela);
    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
}

int TF_Detail_Grid::mostra(QChar op, TDataSet* table)
{
    operation = op;
    MainTable = table;
    int r = mrNone;
    try {
        r = ShowModal();
    } catch (...) {
        // The controls are given back on failure too, since the same form can be shown again in an
        // editing mode. A guarded pointer is null once its widget is destroyed, hence the test.
        for (auto& w : desabilitados_)
            if (w)
                w->setEnabled(true);
        desabilitados_.clear();
        throw;
    }
    for (auto& w : desabilitados_)
        if (w)
            w->setEnabled(true);
    desabilitados_.clear();
    return r;
}

int TF_Detail_Grid::NovoRegistro(TDataSet* CurrentTable) { return mostra(u'N', CurrentTable); }
int TF_Detail_Grid::AlteraRegistro(TDataSet* CurrentTable) { return mostra(u'A', CurrentTable); }
int TF_Detail_Grid::ConsultaRegistro(TDataSet* CurrentTable) { return mostra(u'C', CurrentTable); }

void TF_Detail_Grid::FormShow(QObject*) { ativado_ = false; }

void TF_Detail_Grid::focaPrimeiro()
{
    if (FirstTabField && FirstTabField->CanFocus())
        FirstTabField->SetFocus();
}

void TF_Detail_Grid::FormActivate(QObject*)
{
    if (ativado_)
        return;  // activated again (after a message box): the mode's work is done
    ativado_ = true;
    // Reset at each showing, so that a reused form does not report the OK of an earlier one.
    press_ok = false;
    if (!MainTable) {
        MessageDlg(QStringLiteral("Procedimento inválido de ativação do formulário."), TMsgDlgType::Error, mbOK);
        Abort();
    }
    if (operation == u'A') {
        MainTable->Edit();
        focaPrimeiro();
    } else if (operation == u'N') {
        MainTable->Insert();
        focaPrimeiro();
    } else if (operation == u'C') {
        // The search restarts from the beginning each time and ends only because every control it
        // finds is disabled and no longer comes up.
        while (TControl* c = FindNextControl(nullptr, true, true)) {
            ObjectField = c;
            ObjectFieldClass = ClassName(c->Widget());
            c->SetEnabled(false);
            desabilitados_.emplace_back(c->Widget());
        }
        // The loop may have disabled OK as well, and in this mode OK is a way to close.
        B_OK->SetEnabled(true);
    }
}

void TF_Detail_Grid::atualiza()
{
    // Re-reads the record where the data set knows how; a memory data set holds it already.
    auto* q = dynamic_cast<TQuery*>(MainTable);
    if (q && q->UpdateObject() && q->UpdateObject()->RefreshSQL.Count() > 0)
        q->RefreshRecord();
}

void TF_Detail_Grid::B_OKClick(QObject*)
{
    press_ok = true;
    if (operation == u'A') {
        MainTable->Post();
        atualiza();
        Close();
    } else if (operation == u'C') {
        Close();
    } else if (operation == u'N') {
        // The posted row is read back before Insert moves away from it, because RefreshRecord
        // works on the current record.
        MainTable->Post();
        atualiza();
        MainTable->Insert();
        focaPrimeiro();
    }
}

void TF_Detail_Grid::B_CancelaClick(QObject*)
{
    if (MainTable)
        MainTable->Cancel();
    Close();
}

void TF_Detail_Grid::FormClose(QObject*, TCloseAction&)
{
    // The record inserted for the next entry ("N" after OK) is no entry: an
    // unposted record never outlives the showing.
    if (MainTable && (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert))
        MainTable->Cancel();
}

void TF_Detail_Grid::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, true); }
