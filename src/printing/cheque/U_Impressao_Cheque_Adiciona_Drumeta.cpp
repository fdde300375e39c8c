/*
 * Offers cheque movements of the account chosen in the owner form and adds the picked one to that
 * form's list. The radio group decides between unnumbered cheques and those numbered in a period,
 * and b_executaClick builds its query from that choice. B_SairClick hands the current row's key to
 * the owner through cheques_, has the owner redraw, then runs the query again so that the row just
 * added drops out. The owner must outlive the dialog, because cheques_ is read for every query.
 */
#include "printing/cheque/U_Impressao_Cheque_Adiciona_Drumeta.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/Dialogs.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"

TF_Impressao_Cheque_Adiciona_Drumeta::TF_Impressao_Cheque_Adiciona_Drumeta(TF_Impressao_Cheque_Drumeta* owner)
    : TF_Single_Form(owner, QStringLiteral("F_Impressao_Cheque_Adiciona_Drumeta")), cheques_(owner)
{
    SetCaption(QStringLiteral("Adicionar Cheques"));
    SetClientSize(520, 400);
    B_Sair->SetCaption(QStringLiteral("&OK"));
    B_Sair->SetHint(QString());
    B_Cancela = BotaoBarra(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), 80, 26);
    // Closing undoes nothing: each movement already added with OK stays in the owner's list.
    B_Cancela->OnClick = [this](QObject*) { Close(); };

    RG_Tipo = new TRadioGroup(this, QStringLiteral("RG_Tipo"));
    RG_Tipo->SetItems({QStringLiteral("Não Impressos"), QStringLiteral("Impressos")});
    RG_Tipo->SetColumns(2);
    RG_Tipo->SetBounds(8, 44, 250, 46);
    RG_Tipo->SetItemIndex(0);
    RG_Tipo->OnClick = [this](QObject* s) { RG_TipoClick(s); };
    Rotulo(this, "L_Periodo", "Período", 270, 44, 120);
    E_DataInicial = new TDateEdit(this, QStringLiteral("E_DataInicial"));
    E_DataInicial->SetBounds(270, 62, 100, 22);
    E_DataFinal = new TDateEdit(this, QStringLiteral("E_DataFinal"));
    E_DataFinal->SetBounds(376, 62, 100, 22);
    // The period starts disabled to match item 0 of RG_Tipo; RG_TipoClick enables it for item 1.
    E_DataInicial->SetEnabled(false);
    E_DataFinal->SetEnabled(false);
    b_executa = Botao(this, "b_executa", "E&xecuta", 420, 96, 92, 26, [this](QObject* s) { b_executaClick(s); });

    Q_Movimentos = new TQuery(this);
    Q_Movimentos->SetDatabaseName(QStringLiteral("Data_Base"));
    DS_Movimentos = new TDataSource(this, Q_Movimentos);
    DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetBounds(8, 128, 504, 264);
    DBGrid1->SetDataSource(DS_Movimentos);
    DBGrid1->AddColumn(QStringLiteral("documento"), QStringLiteral("Nº"), 90);
    DBGrid1->AddColumn(QStringLiteral("nominal"), QStringLiteral("Nominal"), 250);
    DBGrid1->AddColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 130);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBGrid1->OnDblClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_Impressao_Cheque_Adiciona_Drumeta::RG_TipoClick(QObject*)
{
    const bool impressos = RG_Tipo->ItemIndex() == 1;
    if (!impressos) {
        // Unnumbered cheques are not filtered by date, so the period is emptied as well as
        // disabled.
        E_DataInicial->SetDate(QDate());
        E_DataFinal->SetDate(QDate());
    }
    E_DataInicial->SetEnabled(impressos);
    E_DataFinal->SetEnabled(impressos);
}

void TF_Impressao_Cheque_Adiciona_Drumeta::b_executaClick(QObject*)
{
    const bool impressos = RG_Tipo->ItemIndex() == 1;
    if (impressos) {
        if (E_DataInicial->IsEmpty() || E_DataFinal->IsEmpty()) {
            MessageDlg(QStringLiteral("Período inicial e/ou final não pode ficar em branco !"), TMsgDlgType::Error, mbOK);
            return;
        }
        if (E_DataInicial->Date() > E_DataFinal->Date()) {
            MessageDlg(QStringLiteral("Período inicial não pode ser maior que o final !"), TMsgDlgType::Error, mbOK);
            return;
        }
    }
    Q_Movimentos->Close();
    Q_Movimentos->SQL().Clear();
    // A documento of "-" marks a cheque without a number. Pending movements are left out by key,
    // so one that was excluded from the owner's list is offered here again.
    Q_Movimentos->SQL().Add(QStringLiteral(
        "select documento, nominal, valor, sequencial_movimento_bancario from zorva_fin.movimento_bancario"
        " where sequencial_conta_corrente = :conta and codigo_especie_movimento = 'CHE'"
        " and not (sequencial_movimento_bancario = any (cast(:pendentes as numeric[])))"));
    if (impressos)
        Q_Movimentos->SQL().Add(QStringLiteral(" and documento <> '-' and data >= :inicio and data < :fim"));
    else
        Q_Movimentos->SQL().Add(QStringLiteral(" and documento = '-'"));
    Q_Movimentos->SQL().Add(QStringLiteral(" order by documento, sequencial_movimento_bancario"));
    NamedValues v{{QStringLiteral("conta"), cheques_->seq_conta},
                  {QStringLiteral("pendentes"), ListaDeChaves(cheques_->MovimentosPendentes())}};
    if (impressos) {
        v.push_back({QStringLiteral("inicio"), E_DataInicial->Date()});
        // The end bound is exclusive and one day later: a final date of 31 January becomes data <
        // 1 February, which keeps any time of day on the 31st.
        v.push_back({QStringLiteral("fim"), E_DataFinal->Date().addDays(1)});
    }
    LigaValores(*Q_Movimentos, v);
    Q_Movimentos->Open();
    Q_Movimentos->FieldAttributes(QStringLiteral("valor")).DisplayFormat = QStringLiteral("###,###,##0.00");
}

void TF_Impressao_Cheque_Adiciona_Drumeta::B_SairClick(QObject* Sender)
{
    if (!Q_Movimentos->Active() || Q_Movimentos->IsEmpty())
        return;
    const qint64 mov = Q_Movimentos->FieldByName(QStringLiteral("sequencial_movimento_bancario"))->AsInteger();
    // On refusal the owner has already shown its message, and neither list needs a refresh.
    if (!cheques_->AdicionaMovimento(mov))
        return;
    // The owner goes first: its b_executaClick looks the account up again and sets seq_conta,
    // which the query below binds as :conta.
    cheques_->b_executaClick(Sender);
    b_executaClick(Sender);
}

void TF_Impressao_Cheque_Adiciona_Drumeta::Sair1Click(QObject*) { Close(); }
