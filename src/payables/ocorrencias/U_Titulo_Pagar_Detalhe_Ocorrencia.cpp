/*
 * Edits one occurrence of a payable title and keeps its row in step with the occurrence type. A
 * code typed in DBEdit1 or picked in the global search ends in DBEdit1Exit, which reads the type
 * through LeTipoOcorrencia, refuses it without permission and prepares the complement edit.
 * KelvorMaskEdit1Change then copies that edit into COMPLEMENTO. Liga supplies the row's dataset
 * and the title whose numbers can fill the complement, and tipoAplicado_ remembers which type the
 * edit was last prepared for.
 */
#include "payables/ocorrencias/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Janela only breaks out of the switch, so it shares the final return with any value the cases do
// not list: both give clWindow.
QColor corDe(ComplementoInicial::Cor c)
{
    switch (c) {
    case ComplementoInicial::Cor::FaceBotao: return clBtnFace;
    case ComplementoInicial::Cor::Menu: return clMenu;
    case ComplementoInicial::Cor::Janela: break;
    }
    return clWindow;
}

}  // namespace

// Returns nullopt for a null or blank id without querying, and also for an id that has no row, so
// callers handle a single "no type" case. The permission is computed by the same query, which
// spares a second round trip.
std::optional<TipoOcorrenciaLido> LeTipoOcorrencia(const Variant& Id)
{
    if (VarIsNull(Id) || VarToStr(Id).trimmed().isEmpty())
        return std::nullopt;
    ConsultaTitulo t("SELECT O.TIPO_COMPLEMENTO, O.DESCRICAO, O.CAMPO_MODIFICACAO, O.COMPLEMENTO,"
                     " ZORVA_FIN.PKG_OCORRENCIA_PAGAR__PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) AS PERMISSAO"
                     " FROM ZORVA_FIN.OCORRENCIA_PAGAR O"
                     " WHERE O.ID_OCORRENCIA_PAGAR = CAST(:ID AS NUMERIC) /*PRG #4044*/",
                     {{QStringLiteral("ID"), Variant(VarToStr(Id).trimmed())}});
    if (t.Vazia())
        return std::nullopt;
    TipoOcorrenciaLido l;
    l.Tipo.TipoComplemento = VarToStr(t.Valor(QStringLiteral("TIPO_COMPLEMENTO"))).trimmed();
    l.Tipo.Descricao = VarToStr(t.Valor(QStringLiteral("DESCRICAO")));
    l.Tipo.CampoModificacao = VarToStr(t.Valor(QStringLiteral("CAMPO_MODIFICACAO"))).trimmed();
    // The flags arrive as text: a trimmed "1" means true, and whatever else the column holds reads
    // as false.
    l.Tipo.PedeComplemento = VarToStr(t.Valor(QStringLiteral("COMPLEMENTO"))).trimmed() == u"1";
    l.Permitido = VarToStr(t.Valor(QStringLiteral("PERMISSAO"))).trimmed() == u"1";
    return l;
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(QObject* owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"))
{
    SetCaption(S("Detalhes Ocorrências"));
    SetClientSize(560, 290);
    DS_Ocorrencia = new TDataSource(this);
    Rotulo(this, S("Label1"), S("Data"), 12, 44);
    KelvorDBDateTimeEdit1 = CampoDe<TDBDateEdit>(this, S("KelvorDBDateTimeEdit1"), DS_Ocorrencia, S("DATA"), 12, 62, 120);
    KelvorDBDateTimeEdit1->SetEnabled(false);
    Rotulo(this, S("Label2"), S("Ocorrência"), 144, 44);
    DBEdit1 = CampoDe<TDBEdit>(this, S("DBEdit1"), DS_Ocorrencia, S("ID_OCORRENCIA_PAGAR"), 144, 62, 80);
    b_ocorrencia = Botao(this, S("b_ocorrencia"), S("..."), 226, 62, 24, 22, [this](QObject* s) { b_ocorrenciaClick(s); });
    b_ocorrencia->SetHint(S("Pesquisa a ocorrência (F3)"));
    DBText1 = CampoDe<TDBText>(this, S("DBText1"), DS_Ocorrencia, S("descricao_ocorrencia"), 258, 65, 290);
    Rotulo(this, S("Label3"), S("Complemento"), 12, 92);
    KelvorMaskEdit1 = new TMaskEdit(this, S("KelvorMaskEdit1"));
    KelvorMaskEdit1->SetBounds(12, 110, 536, 22);
    KelvorMaskEdit1->SetMaxLength(100);
    Rotulo(this, S("Label4"), S("Observação"), 12, 140);
    DBMemo1 = CampoDe<TDBMemo>(this, S("DBMemo1"), DS_Ocorrencia, S("OBSERVACAO"), 12, 158, 536, 120);
    DBMemo1->SetMaxLength(1024);

    DBEdit1->OnExit = [this](QObject* s) { DBEdit1Exit(s); };
    // Setting Key to 0 consumes the key press before the search opens. While the button is
    // disabled F3 is left untouched.
    DBEdit1->OnKeyDown = [this](QObject* s, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && b_ocorrencia->Enabled()) {
            Key = 0;
            b_ocorrenciaClick(s);
        }
    };
    KelvorMaskEdit1->OnChange = [this](QObject* s) { KelvorMaskEdit1Change(s); };
    FirstTabField = DBEdit1;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Liga(TDataSet* Ocorrencias, TDataSet* TituloPagar)
{
    DS_Ocorrencia->SetDataSet(Ocorrencias);
    Titulo = TituloPagar;
}

// Undoes what the previous showing left behind. If tipoAplicado_ survived, choosing the same type
// for the next row would take the early return in DBEdit1Exit and leave the complement unprepared.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    KelvorDBDateTimeEdit1->SetEnabled(false);
    KelvorMaskEdit1->SetEditMask(QString());
    KelvorMaskEdit1->SetText(QString());
    KelvorMaskEdit1->SetEnabled(true);
    KelvorMaskEdit1->SetColor(clWindow);
    tipoAplicado_.clear();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(QObject* Sender)
{
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

// Lists only types the session user may use, then calls DBEdit1Exit directly, because a code
// written into the field does not by itself count as leaving the edit. A cancelled search returns
// null and changes nothing.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(QObject*)
{
    if (!MainTable)
        return;
    PesquisaGlobal()->Query->Close();
    PesquisaGlobal()->Query->DefineSQL(
        "SELECT O.DESCRICAO AS \"Descrição\", O.ID_OCORRENCIA_PAGAR AS \"Código\""
        "  FROM ZORVA_FIN.OCORRENCIA_PAGAR O"
        " WHERE O.DESCRICAO LIKE :WordSearch"
        "   AND ZORVA_FIN.PKG_OCORRENCIA_PAGAR__PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1 /*PRG #4044*/");
    // The result is the second selected column, the code, and not the description shown first.
    PesquisaGlobal()->ResultField = 2;
    PesquisaGlobal()->WordSearch = true;
    const Variant escolhido = PesquisaGlobal()->Open();
    if (VarIsNull(escolhido))
        return;
    // A browsed row has to enter edit state before its field is written. DBEdit1Exit also ignores
    // a row in Browse, so without this the chosen type would not be applied.
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(S("ID_OCORRENCIA_PAGAR"))->SetValue(escolhido);
    DBEdit1Exit(DBEdit1);
}

// Works from the field's value, not from the edit's text. An unknown or blank code clears the
// description and tipoAplicado_, while a known one prepares the complement and is remembered, so
// that the next exit with the same code does nothing.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(QObject*)
{
    if (!MainTable || MainTable->State() == TDataSetState::Browse)
        return;
    const QString id = MainTable->FieldByName(S("ID_OCORRENCIA_PAGAR"))->AsString().trimmed();
    // Leaving the type again (the save runs the exit too) keeps what the
    // user typed into the complement.
    if (!id.isEmpty() && id == tipoAplicado_)
        return;
    const std::optional<TipoOcorrenciaLido> lido = LeTipoOcorrencia(MainTable->FieldByName(S("ID_OCORRENCIA_PAGAR"))->Value());
    if (lido) {
        // Removes the mask of the type applied before; a type without a date complement sets none
        // of its own and would otherwise inherit it.
        KelvorMaskEdit1->SetEditMask(QString());
        if (!lido->Permitido) {
            MessageDlg(MensagemSemPermissaoTipo(UsuarioAtual(), lido->Tipo.Descricao), TMsgDlgType::Error, mbOK);
            if (DBEdit1->CanFocus())
                DBEdit1->SetFocus();
            // Ends the handler before tipoAplicado_ and the description take the refused type, so
            // leaving the field again repeats the check.
            Abort();
        }
        const QString numero = Titulo ? Titulo->FieldByName(S("NUMERO_TITULO"))->AsString() : QString();
        const QString banco = Titulo ? Titulo->FieldByName(S("NUMERO_TITULO_BANCO"))->AsString() : QString();
        const ComplementoInicial c = ComplementoDoTipo(lido->Tipo, numero, banco);
        if (c.MascaraData)
            KelvorMaskEdit1->SetEditMask(S("99/99/9999"));
        KelvorMaskEdit1->SetEnabled(c.Habilitado);
        KelvorMaskEdit1->SetColor(corDe(c.Fundo));
        // Texto is optional: when the rule gives none, the edit keeps the text it has.
        if (c.Texto)
            KelvorMaskEdit1->SetText(*c.Texto);
        // Called explicitly so that COMPLEMENTO matches the edit even when no text was set above
        // and no change event was raised.
        KelvorMaskEdit1Change(KelvorMaskEdit1);
        tipoAplicado_ = id;
    } else {
        tipoAplicado_.clear();
    }
    MainTable->FieldByName(S("descricao_ocorrencia"))->SetAsString(lido ? lido->Tipo.Descricao : QString());
}

// With the date mask on, 12/05/2024 is stored as 12052024. Without a mask the slashes are the
// user's own text and stay. A row in Browse is left alone, since its fields cannot be written.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::KelvorMaskEdit1Change(QObject*)
{
    if (!MainTable || MainTable->State() == TDataSetState::Browse)
        return;
    QString texto = KelvorMaskEdit1->Text();
    // The date mask's literals are not stored.
    if (!KelvorMaskEdit1->inputMask().isEmpty())
        texto.remove(u'/');
    MainTable->FieldByName(S("COMPLEMENTO"))->SetAsString(texto);
}

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QObject* owner) : TF_Single_Form(owner, QStringLiteral("F_Titulo_Pagar_Ocorrencia"))
{
    SetCaption(S("Observação"));
    SetClientSize(460, 240);
    mObservacao = new TMemo(this, S("mObservacao"));
    mObservacao->SetBounds(8, 40, 444, 192);
    mObservacao->SetReadOnly(true);
}

void TF_Titulo_Pagar_Ocorrencia::FormCreate(QObject* Sender)
{
    TF_Single_Form::FormCreate(Sender);
    // Whatever the memo held is dropped here, so a text to show has to be set after FormCreate has
    // run.
    mObservacao->SetText(QString());
}
