/*
 * Turns both the texts a test expects and the bytes a print produced into sorted runs of glyphs,
 * so the two can be compared position by position. For each test it also opens a database session
 * inside a transaction and writes two fake lp scripts to a temporary folder; TearDown rolls the
 * transaction back. The sample rows are loaded for the whole suite on a connection of their own,
 * so that rollback does not remove them. Environment variables point the print code at the fakes
 * and are cleared afterwards.
 */
#include "ImpressaoFixture.h"

#include "LpstatFalso.h"
#include "platform/textprint/TextJob.h"
#include "platform/textprint/TextSinks.h"

#include <QFile>
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace textprint;

namespace {

std::string arquivoDoProjeto(const char* relativo)
{
    QFile f(QStringLiteral(ZORVA_SOURCE_DIR) + u'/' + QString::fromLatin1(relativo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo;
    return f.readAll().toStdString();
}

void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(caminho).constData(), 0700);
}

}  // namespace

std::vector<ReadRun> RunsEsperados(const std::vector<Texto>& textos, Pitch base, int linhasPorPolegada)
{
    ReadPage pagina;
    for (const Texto& t : textos)
        for (qsizetype i = 0; i < t.texto.size(); ++i)
            if (t.texto[i] != u' ')
                pagina.glyphs.push_back({(t.coluna - 1) * charWidth(base) + int(i) * charWidth(t.pitch),
                                         (t.linha - 1) * lineHeight(linhasPorPolegada), t.texto[i], t.pitch, t.negrito});
    // Order is top to bottom, then left to right; glyphs at the same point keep the order in which
    // they were added.
    std::stable_sort(pagina.glyphs.begin(), pagina.glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return runsOf(pagina);
}

std::vector<std::vector<ReadRun>> RunsImpressos(const QByteArray& bytes, const PaperSize& papel)
{
    std::vector<std::vector<ReadRun>> out;
    for (ReadPage& p : readEscP(bytes, CodePage(), papel)) {
        std::stable_sort(p.glyphs.begin(), p.glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        out.push_back(runsOf(p));
    }
    return out;
}

QString Descreve(const std::vector<ReadRun>& runs, Pitch base, int linhasPorPolegada)
{
    QString s;
    for (const ReadRun& r : runs) {
        // Column 1 is x = 0. The division is done in double because text in another pitch can
        // begin between two base columns.
        const double coluna = double(r.x) / charWidth(base) + 1;
        s += QStringLiteral("\n  linha %1 coluna %2 %3 cpi%4: \"%5\"")
                 .arg(r.y / lineHeight(linhasPorPolegada) + 1)
                 .arg(coluna)
                 .arg(int(r.pitch))
                 .arg(r.bold ? QStringLiteral(" negrito") : QString())
                 .arg(r.text);
    }
    return s;
}

void ImpressaoTest::SetUpTestSuite()
{
    PGconn* c = testdb::connect();
    if (testdb::scalar(c, "SELECT count(*) FROM zorva_fin.titulo_receber") == "0") {
        // Companies may be there without any title, and then their script is not run again.
        if (testdb::scalar(c, "SELECT count(*) FROM zorva_fis.empresa") == "0")
            testdb::exec(c, arquivoDoProjeto("db/sample/000_company.sql"));
        testdb::exec(c, arquivoDoProjeto("db/sample/300_boletos_duplicatas.sql"));
    }
    PQfinish(c);
}

void ImpressaoTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("sem.conf"))));
    for (const char* v : {"ZORVA_FIN_CPI_PADRAO", "ZORVA_FIN_PAGINA_CODIGO", "ZORVA_FIN_LP", "ZORVA_FIN_LPSTAT", "ZORVA_FIN_FILA"})
        qunsetenv(v);
    // The empty for loop leaves f holding the last argument, the job's file: called with -d fila
    // x.prn, the script copies x.prn to job.
    escreve(dir.filePath(QStringLiteral("lp-aceita")),
            "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args\"\n"
            "for f; do :; done\ncp \"$f\" \"$d/job\"\necho 'request id is teste-1 (1 file(s))'\nexit 0\n");
    escreve(dir.filePath(QStringLiteral("lp-recusa")), "#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    usaLp(true);
    UsaLpstatFalso(QDir(dir.path()));

    conn = testdb::connect();
    db.SetHandle(conn);
    exec("BEGIN");
}

void ImpressaoTest::TearDown()
{
    db.CloseDataSets();
    exec("ROLLBACK");
    // Detached before PQfinish frees the connection, so that db is not left holding a closed one.
    db.SetHandle(nullptr);
    PQfinish(conn);
    for (const char* v : {"ZORVA_FIN_CONFIG", "ZORVA_FIN_LP", "ZORVA_FIN_LPSTAT"})
        qunsetenv(v);
    textprint::fileCalls() = {::write, ::fsync};
}

QByteArray ImpressaoTest::le(const QString& caminho) const
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ImpressaoTest::perdeConexao(const QString& pid)
{
    PGconn* outra = testdb::connect();
    testdb::exec(outra, "SELECT pg_terminate_backend(" + pid.toStdString() + ")");
    PQfinish(outra);
}

void ImpressaoTest::reconecta()
{
    db.CloseDataSets();
    db.SetHandle(nullptr);
    PQfinish(conn);
    conn = testdb::connect();
    db.SetHandle(conn);
    exec("BEGIN");
}

void ImpressaoTest::usaLp(bool aceita)
{
    qputenv("ZORVA_FIN_LP", QFile::encodeName(dir.filePath(aceita ? QStringLiteral("lp-aceita") : QStringLiteral("lp-recusa"))));
}
