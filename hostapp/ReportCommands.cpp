// Reports of the framework over sample data: previewed, or written to a PDF
// (no display needed). The host works here in its own copy of the report code,
// on its own session.
#include "HostCommands.h"
#include "HostSession.h"

#include "framework/U_Relatorio_Inconsistencia_Contabil.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "remittance/execucao/U_Log_Remessa.h"
#include "remittance/execucao/U_Relatorio_Log_Remessa_Pagfor.h"

#include <memory>

namespace {

// The host's copy of the code finds the session under the library's name.
struct HostDataBase {
    // Borrows the session's connection instead of opening one. Each command declares its
    // HostDataBase first, so it is destroyed last, after the report and data sets that work
    // through it.
    TDatabase db;
    explicit HostDataBase(HostSession& s)
    {
        db.SetDatabaseName(QStringLiteral("Data_Base"));
        db.SetHandle(s.conn());
    }
    ~HostDataBase()
    {
        // The log's connection is closed while db still has its handle; the handle is then
        // detached, so db no longer holds the session's connection when it is destroyed.
        FechaConexaoLogRemessa();
        db.SetHandle(nullptr);
    }
};

// The first argument, when there is one, is the path of the PDF; without arguments the report is
// previewed. Both ways return 0.
int finish(HostContext& ctx, TQuickRep& rep)
{
    if (!ctx.args.isEmpty()) {
        rep.ExportToPdf(ctx.args.first());
        ctx.out << "Relatório gravado em " << ctx.args.first() << Qt::endl;
    } else {
        rep.Preview();
    }
    return 0;
}

int logReport(HostContext& ctx)
{
    HostDataBase hdb(ctx.session);
    // Emptied before the samples go in, so that the report shows these three entries and none left
    // from earlier work.
    LimpaLogRemessa();
    GravaLogRemessa(QStringLiteral("Fornecedor sem banco, agência ou conta cadastrados"), 0, 0);
    GravaLogRemessa(QStringLiteral("Código de barras inválido"), 0, 0);
    GravaLogRemessa(QStringLiteral("CPF/CNPJ do favorecido inválido"), 0, 0);
    TF_Relatorio_Log_Remessa_Pagfor rep;
    rep.QRLabel2->Caption = QStringLiteral("Empresa: 1 - FERRAGENS EXEMPLO");
    rep.QRLabel11->Caption = QStringLiteral("Número Pagamento: 1");
    rep.QRLabel3->Caption = QStringLiteral("Data Pagamento: 15/12/2026");
    // Opened after the entries are written; the log is cleared again only once finish() has
    // returned, so the samples last for the whole print and do not stay behind.
    rep.Q_Relatorio->Open();
    int rc = finish(ctx, rep);
    LimpaLogRemessa();
    return rc;
}

int inconsistencyReport(HostContext& ctx)
{
    HostDataBase hdb(ctx.session);
    TMemDataSet rows;
    // The fields must be defined before Open(); after it each row goes through Append, the field
    // values and Post.
    rows.AddFieldDef("CODIGO_EMPRESA", TFieldType::Integer);
    rows.AddFieldDef("DATA", TFieldType::DateTime);
    rows.AddFieldDef("CHAVE", TFieldType::String, 30);
    rows.AddFieldDef("ESPECIE", TFieldType::String, 10);
    rows.AddFieldDef("DOCUMENTO", TFieldType::String, 20);
    rows.AddFieldDef("DESCRICAO_ERRO", TFieldType::String, 200);
    rows.Open();
    const char* erros[] = {"Conta contábil do fornecedor não informada", "Centro de custo inativo",
                           "Histórico padrão não cadastrado"};
    // The bound matches the three texts in erros. The values follow i: the last row (i = 2) is
    // dated 12/12/2026 with key 1002 and document 4502, inside the period printed in the heading.
    for (int i = 0; i < 3; ++i) {
        rows.Append();
        rows.FieldByName("CODIGO_EMPRESA")->SetAsInteger(1);
        rows.FieldByName("DATA")->SetAsDateTime(QDateTime(QDate(2026, 12, 10 + i), QTime(0, 0)));
        rows.FieldByName("CHAVE")->SetAsString(QString::number(1000 + i));
        rows.FieldByName("ESPECIE")->SetAsString("NF");
        rows.FieldByName("DOCUMENTO")->SetAsString(QString::number(4500 + i));
        rows.FieldByName("DESCRICAO_ERRO")->SetAsString(QString::fromUtf8(erros[i]));
        rows.Post();
    }
    // The report gets a pointer to rows, so the data set is declared before it and outlives it.
    TRelatorioInconsistenciaContabil rep(&rows);
    rep.sEmpresaContabil = QStringLiteral("1 - FERRAGENS EXEMPLO");
    rep.sPeriodoContabil = QStringLiteral("01/12/2026 a 31/12/2026");
    return finish(ctx, rep);
}

HostRegistrar c1("relatorio-log", "relatorio-log [ARQUIVO.pdf]", logReport);
HostRegistrar c2("relatorio-inconsistencias", "relatorio-inconsistencias [ARQUIVO.pdf]", inconsistencyReport);
// The context is passed by reference, so arguments left in it would be taken by finish() as a PDF
// path; clearing them makes the menu entries preview.
HostRegistrar m1("Re&latórios", "Inconsistências da remessa", [](HostContext& c) { c.args.clear(); logReport(c); }, 0);
HostRegistrar m2("Re&latórios", "Inconsistências contábeis", [](HostContext& c) { c.args.clear(); inconsistencyReport(c); }, 0);

}  // namespace
