/*
 * Builds the small dialogs that set where each item is printed on a cheque. The base class does
 * the shared work: it binds two spin edits to the line and column fields that each derived class
 * names. The data source comes from the global F_Banco, so the bank editor has to exist before a
 * dialog is constructed for its edits to be bound. The dialogs change the editor's current row and
 * do not post it themselves.
 */
#include "payment_methods/banco/U_Detalhe_Banco_Cheque.h"

#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/U_Banco.h"

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(QObject* owner, const char* name, const char* caption,
                                                 const char* linha, const char* coluna, int altura)
    : TF_Single_Form(owner, QString::fromLatin1(name))
{
    // The caption may hold accented letters and is read as UTF-8. The form and field names are
    // plain ASCII, for which Latin-1 gives the same text.
    SetCaption(QString::fromUtf8(caption));
    SetClientSize(300, altura);
    SetBorderStyle(TBorderStyle::bsDialog);
    DS_Banco = F_Banco ? F_Banco->DS_Banco : nullptr;
    Rotulo(this, "L_Linha", "Linha", 16, 48, 120);
    E_Linha = CampoDe<TRxDBSpinEdit>(this, "E_Linha", DS_Banco, QString::fromLatin1(linha), 16, 66, 120);
    Rotulo(this, "L_Coluna", "Coluna", 156, 48, 120);
    E_Coluna = CampoDe<TRxDBSpinEdit>(this, "E_Coluna", DS_Banco, QString::fromLatin1(coluna), 156, 66, 120);
}

void TF_Detalhe_Banco_Cheque::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    // A derived dialog opts out of this focus by clearing focaLinha_ in its constructor, before
    // the form is ever shown.
    if (focaLinha_ && E_Linha->CanFocus())
        E_Linha->SetFocus();
}

void TF_Detalhe_Banco_Cheque::B_SairClick(QObject* Sender)
{
    // Clearing the active control runs its exit, which writes what was typed.
    if (TControl* ativo = ActiveControl())
        ativo->DoExit();
    SetActiveControl(nullptr);
    TF_Single_Form::B_SairClick(Sender);
}

// This dialog and the next four differ only in name, caption and field pair; the default height of
// 150 leaves room for just the two spin edits.
TF_Detalhe_Banco_Cheque_Valores::TF_Detalhe_Banco_Cheque_Valores(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Valores", "Detalhes do Valor...", "linha_valor", "coluna_valor")
{
}

TF_Detalhe_Banco_Cheque_Extenso::TF_Detalhe_Banco_Cheque_Extenso(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Extenso", "Detalhes do Extenso 1...", "linha_extenso1",
                              "coluna_extenso1")
{
}

TF_Detalhe_Banco_Cheque_Extenso2::TF_Detalhe_Banco_Cheque_Extenso2(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Extenso2", "Detalhes do Extenso 2...", "linha_extenso2",
                              "coluna_extenso2")
{
}

TF_Detalhe_Banco_Cheque_Nominal::TF_Detalhe_Banco_Cheque_Nominal(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Nominal", "Detalhes do Nominal...", "linha_nominal",
                              "coluna_nominal")
{
}

TF_Detalhe_Banco_Cheque_Data::TF_Detalhe_Banco_Cheque_Data(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Data", "Detalhes da Cidade e Data...", "linha_data",
                              "coluna_data")
{
}

TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Ano", "Detalhes do Ano...", "linha_ano", "coluna_ano", 160)
{
    // The choices for the number of year digits live in an in-memory table, which is only defined
    // here; FormShow opens and fills it.
    T_Casas = new TMemDataSet(this);
    T_Casas->SetName(QStringLiteral("T_Casas"));
    T_Casas->AddFieldDef(QStringLiteral("casas"), TFieldType::Integer);
    T_Casas->AddFieldDef(QStringLiteral("descricao"), TFieldType::String, 10);
    DS_Casas = new TDataSource(this, T_Casas);
    Rotulo(this, "L_Casas", "Qtd. Caracteres", 16, 100, 120);
    // The base constructor has already set DS_Banco, so the combo edits the same bank row as the
    // line and column.
    CB_Casas = CampoDe<TRxDBLookupCombo>(this, "CB_Casas", DS_Banco, QStringLiteral("ano_quantidade_casas"), 16, 118, 120);
    CB_Casas->SetLookupSource(DS_Casas);
    // The combo stores casas and displays descricao: picking "2 - AA" writes 2 to
    // ano_quantidade_casas.
    CB_Casas->SetLookupField(QStringLiteral("casas"));
    CB_Casas->SetLookupDisplay(QStringLiteral("descricao"));
}

void TF_Detalhe_Banco_Cheque_Ano::FormShow(QObject* Sender)
{
    // The list is reopened and refilled at each show, and before the base handler runs, so the
    // choices are present by the time the focus is set.
    T_Casas->Close();
    T_Casas->Open();
    for (auto [casas, texto] : {std::pair{4, "4 - AAAA"}, std::pair{2, "2 - AA"}}) {
        T_Casas->Append();
        T_Casas->FieldByName(QStringLiteral("casas"))->SetAsInteger(casas);
        T_Casas->FieldByName(QStringLiteral("descricao"))->SetAsString(QString::fromLatin1(texto));
        T_Casas->Post();
    }
    TF_Detalhe_Banco_Cheque::FormShow(Sender);
}

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(QObject* owner)
    : TF_Detalhe_Banco_Cheque(owner, "F_Detalhe_Banco_Cheque_Vencimento", "Detalhes Vencimento", "linha_vencimento",
                              "coluna_vencimento", 160)
{
    // This dialog sets no focus of its own when shown.
    focaLinha_ = false;
    Rotulo(this, "L_Descricao", "Descrição", 16, 100, 120);
    // The text goes to the same bank row as the position. It sits below the spin edits, which is
    // why this dialog asks for a height of 160.
    E_Descricao = CampoDe<TDBEdit>(this, "E_Descricao", DS_Banco, QStringLiteral("descricao_vencimento"), 16, 118, 260);
}
