/*
 * Builds the form that lists accounting inconsistencies in a read-only grid and prints the same
 * rows. One query, Q_Inconsistencia, feeds the grid through DS_Inconsistencia and the report
 * directly. FormCreate sets the company name and period text; when B_Imprime starts a print, the
 * report calls RelatorioBeforePrint, which copies both texts into it before its header labels are
 * filled.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"

#include <QStyle>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QObject* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"))
{
    SetCaption(QStringLiteral("Inconsistências Contábeis"));
    SetClientSize(760, 400);
    B_Imprime = BotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                           QStringLiteral("Imprimir o relatório"), 90, 26);
    B_Imprime->SetGlyph(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The lambda calls the virtual method at click time, so a derived form's override is used.
    B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };
    B_Imprime->SetTabOrder(0);
    ToolBar1->Arrange();

    Q_Inconsistencia = new TQuery(this);
    Q_Inconsistencia->SetName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->SetDatabaseName(QStringLiteral("Data_Base"));
    // i.* supplies DESCRICAO_ERRO, which the report prints whole; the grid shows the alias
    // descricao, cut to 250 characters. Dropping either leaves the grid or the report without its
    // column.
    Q_Inconsistencia->SQL().SetLines({
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from zorva_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
        QStringLiteral(" "),
    });
    DS_Inconsistencia = new TDataSource(this, Q_Inconsistencia);

    cxGrid1 = new TcxGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->SetAlign(TAlign::alClient);
    cxGrid1DBTableView1 = cxGrid1->CreateView<TcxGridDBTableView>(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->SetDataSource(DS_Inconsistencia);
    cxGrid1DBTableView1->SetReadOnly(true);
    const struct {
        const char* caption;
        const char* field;
        int width;
    } colunas[] = {
        {"Empresa", "CODIGO_EMPRESA", 80}, {"Data", "DATA", 80},          {"Chave", "CHAVE", 90},
        {"Espécie", "ESPECIE", 70},        {"Documento", "DOCUMENTO", 90}, {"Descrição", "DESCRICAO", 330},
    };
    for (const auto& c : colunas) {
        // The captions hold accented letters in UTF-8, so they need fromUtf8; the field names are
        // plain ASCII.
        TGridColumn* col = cxGrid1DBTableView1->CreateColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        col->SetTitleAlignment(Qt::AlignCenter);
    }
    Relatorio = new TRelatorioInconsistenciaContabil(Q_Inconsistencia, this);
    Relatorio->RelatorioBeforePrint = [this](TRelatorioInconsistenciaContabil* r) { RelatorioBeforePrint(r); };
    cxGrid1DBTableView1->SetFooter(true);
    // Columns(0) is the Empresa column made by the loop above, so the footer count must be added
    // after it.
    cxGrid1DBTableView1->AddFooterSummary(cxGrid1DBTableView1->Columns(0), TSummaryKind::skCount, QStringLiteral("Total:,0"));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Read as the form is created, so a later change of the session's company does not alter the
    // text printed from an open form.
    sEmpresaContabil = NomeEmpresa(VarToFloat(EmpresaAtual()));
    const QString f = formatSettings().qtDateFormat();
    sPeriodoContabil = DataServidor().toString(f) + QStringLiteral(" a ") + DataServidor().toString(f);
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) { TF_Single_Form5::FormShow(Sender); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) { Relatorio->Print(); }

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TRelatorioInconsistenciaContabil* Sender)
{
    Sender->sEmpresaContabil = sEmpresaContabil;
    Sender->sPeriodoContabil = sPeriodoContabil;
}
