/*
 * Line form for a title's attachments: the user picks a file, its name goes into the row, and its
 * bytes are stored when the row is saved. B_AnexoClick keeps the full path in arquivoAnexado, and
 * GravaConteudo, run from OnCommit, reads that file and writes the blob. Liga must supply the
 * dataset first.
 */
#include "payables/ocorrencias/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/ocorrencias/ArquivosAnexos.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QFile>
#include <QFileInfo>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Refuses a file above the size setting, before anything is read.
void exigeTamanho(const QString& caminho)
{
    // The setting is read at each call, so a changed limit applies to the next file without
    // reopening the form.
    if (const auto recusa = RecusaTamanhoAnexo(caminho, LimiteAnexoMb(VarToStr(ValorConfiguracao(S("TAMANHO_MAXIMO_ANEXO_MB")))))) {
        MessageDlg(*recusa, TMsgDlgType::Error, mbOK);
        Abort();
    }
}

}  // namespace

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(QObject* owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"))
{
    SetCaption(S("Título Pagar Detalhe Anexos"));
    SetClientSize(520, 230);
    DS_Anexos = new TDataSource(this);
    Rotulo(this, S("Label1"), S("Arquivo"), 12, 44);
    edtArquivo = CampoDe<TDBEdit>(this, S("edtArquivo"), DS_Anexos, S("NOME_ARQUIVO"), 12, 62, 464);
    TravaCampo(edtArquivo, true);
    // The name is filled by B_AnexoClick, yet the edit stays in the tab order so that F3 can be
    // pressed on it.
    edtArquivo->SetTabStop(true);
    B_Anexo = Botao(this, S("B_Anexo"), S("..."), 480, 62, 28, 22, [this](QObject* s) { B_AnexoClick(s); });
    B_Anexo->SetHint(S("Escolhe o arquivo (F3)"));
    edtArquivo->OnKeyDown = [this](QObject* s, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) {
            // Zeroing the key marks it as handled before the dialog opens.
            Key = 0;
            B_AnexoClick(s);
        }
    };
    Rotulo(this, S("Label2"), S("Descrição"), 12, 92);
    edtDescricao = CampoDe<TDBMemo>(this, S("edtDescricao"), DS_Anexos, S("DESCRICAO"), 12, 110, 496, 108);
    edtDescricao->SetMaxLength(250);
    FirstTabField = edtArquivo;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormCreate(QObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    // The bytes go inside the save's unit of work, after the row.
    OnCommit = [this](bool Excluindo) {
        if (!Excluindo)
            GravaConteudo();
    };
    FirstTabField = edtArquivo;
}

void TF_Titulo_Pagar_Detalhe_Anexos::Liga(TDataSet* Anexos) { DS_Anexos->SetDataSet(Anexos); }

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(QObject* Sender)
{
    // A path left from an earlier use would otherwise be written into the next row saved.
    arquivoAnexado.clear();
    if (edtArquivo->CanFocus())
        edtArquivo->SetFocus();
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(QObject* Sender)
{
    if (edtArquivo->CanFocus())
        edtArquivo->SetFocus();
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(QObject*)
{
    // In Browse the row is not being edited, so there is no field to put the name into.
    if (!MainTable || MainTable->State() == TDataSetState::Browse)
        return;
    FileDialogOptions o;
    o.title = S("Anexar arquivo");
    o.filter = S("Todos os arquivos (*.*)|*.*");
    const QString caminho = Dialogs().OpenFile(o);
    if (caminho.isEmpty())
        return;
    // Checked before the path and the name are set, so a refused file leaves the row as it was.
    exigeTamanho(caminho);
    arquivoAnexado = caminho;
    MainTable->FieldByName(S("NOME_ARQUIVO"))->SetAsString(QFileInfo(caminho).fileName());
    if (edtDescricao->CanFocus())
        edtDescricao->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Anexos::GravaConteudo()
{
    // No new file was chosen, as when only the description changes: the stored bytes stay as they
    // are.
    if (arquivoAnexado.isEmpty())
        return;
    // Checked again: the file may have grown or changed since it was chosen.
    exigeTamanho(arquivoAnexado);
    const QByteArray bytes = LeArquivoAnexo(arquivoAnexado, LimiteAnexoMb(VarToStr(ValorConfiguracao(S("TAMANHO_MAXIMO_ANEXO_MB")))));
    TQuery q;
    q.SetDatabaseName(S("Data_Base"));
    // An UPDATE by key, so the row must already have been inserted in this unit of work.
    q.SQL().SetText(S("UPDATE ZORVA_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :ARQUIVO"
                      " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS /*PRG #4044*/"));
    q.ParamByName(S("ARQUIVO")).SetAsBlob(bytes);
    q.ParamByName(S("ID_TITULO_PAGAR_ANEXOS")).SetValue(MainTable->FieldByName(S("ID_TITULO_PAGAR_ANEXOS"))->Value());
    q.ExecSQL();
    // Cleared only after the update went through; if it raises, the path remains for another
    // attempt to save.
    arquivoAnexado.clear();
}
