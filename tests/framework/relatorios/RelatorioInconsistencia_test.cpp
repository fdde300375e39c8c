/*
 * Fills an in-memory data set with two inconsistency rows, prepares the report on it and compares
 * the printed lines with the expected page. The company and period in the heading come from the
 * RelatorioBeforePrint handler, not from the rows, so it has to be assigned before Prepare. The
 * print time is fixed too, which keeps the footer the same on every run.
 */
#include "framework/U_Relatorio_Inconsistencia_Contabil.h"
#include "platform/db/Query.h"
#include "QtPrinters.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(RelatorioInconsistenciaContabil, ListsTheRowsUnderCompanyAndPeriod)
{
    TMemDataSet ds;
    for (const char* f : {"ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "CHAVE"})
        ds.AddFieldDef(f, TFieldType::String);
    ds.AddFieldDef("CODIGO_EMPRESA", TFieldType::LargeInt);
    ds.AddFieldDef("DATA", TFieldType::Date);
    ds.Open();
    // Long enough to test that a description is not cut off; the first row has a short one for
    // comparison.
    const QString longa = QStringLiteral("Conta contábil não parametrizada para o evento de pagamento do título, "
                                         "verifique o plano de contas da empresa e o cadastro do evento.");
    struct Row {
        int empresa;
        QDate data;
        const char* chave;
        const char* especie;
        const char* documento;
        QString descricao;
    };
    for (const Row& r : {Row{1, QDate(2024, 3, 5), "4471", "TP", "NF-123", "Centro de custo inválido"},
                         Row{1, QDate(2024, 3, 6), "4480", "MB", "CH-77", longa}}) {
        ds.Append();
        ds.FieldByName("CODIGO_EMPRESA")->SetAsInteger(r.empresa);
        ds.FieldByName("DATA")->SetAsDateTime(r.data.startOfDay());
        ds.FieldByName("CHAVE")->SetAsString(r.chave);
        ds.FieldByName("ESPECIE")->SetAsString(r.especie);
        ds.FieldByName("DOCUMENTO")->SetAsString(r.documento);
        ds.FieldByName("DESCRICAO_ERRO")->SetAsString(r.descricao);
        ds.Post();
    }

    TRelatorioInconsistenciaContabil rep(&ds);
    rep.SetPrintDateTime(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    rep.RelatorioBeforePrint = [](TRelatorioInconsistenciaContabil* r) {
        r->sEmpresaContabil = "COMÉRCIO DE FERRAGENS EXEMPLO LTDA";
        // This text is independent of the data: the rows dated 5 and 6 March still print under a
        // period of 7 March.
        r->sPeriodoContabil = "07/03/2024 a 07/03/2024";
    };
    const TReportDocument& doc = rep.Prepare();
    ASSERT_EQ(doc.PageCount(), 1);
    const QStringList lines = doc.Pages[0].Lines();
    // Stops the test before lines[5] is read if too little was printed, and shows the lines it did
    // get.
    ASSERT_GE(lines.size(), 8) << lines.join(" / ").toStdString();
    EXPECT_EQ(lines.mid(0, 5), (QStringList{
        "Relação Inconsistências Contabilização",
        "Empresa: COMÉRCIO DE FERRAGENS EXEMPLO LTDA",
        "Período: 07/03/2024 a 07/03/2024",
        "Empresa Espécie Documento Descrição Data Chave",
        "1 TP NF-123 Centro de custo inválido 05/03/2024 4471",
    }));
    // Only the two ends of this line are compared, because the long description stands between
    // them. Texts() below checks that the description is there in full.
    EXPECT_TRUE(lines[5].startsWith("1 MB CH-77 Conta contábil")) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith("06/03/2024 4480")) << lines[5].toStdString();
    EXPECT_TRUE(doc.Pages[0].Texts().contains(longa)) << "the description prints whole";
    EXPECT_EQ(lines.last(), "Zorva - Sistemas Corporativos - RB Emissão: 07/03/2024 Pag.: 1");
    // The page image is written only when the environment variable names a folder, which is
    // created if needed.
    if (const QByteArray dir = qgetenv("ZORVA_REPORT_SHOTS"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        doc.PageImage(0, 1.5).save(QString::fromLocal8Bit(dir) + "/inconsistencia.png");
    }
}
