/*
 * Drives the report printer from composing to delivery, with fake lp and lpstat programs and
 * scripted dialogs in place of a real printer and a person. A job runs through Abrir, then Imp or
 * ImpF, then Fechar, which sends it to a file, a queue or the preview and returns true only when
 * it counts as printed. A refused delivery throws, and the message ends with the path of the kept
 * job file. The fixture shares a temporary folder through which the tests steer the fakes with
 * marker files and read back what lp received. Environment variables and the table of file calls
 * are process-wide, so each test must leave them as it found them.
 */
#include <zorva/RDprint.h>
#include <zorva/errors.h>

#include "LpstatFalso.h"
#include "Screenshot.h"
#include "platform/textprint/TextRender.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <algorithm>
#include <string_view>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace textprint;

namespace {

// A file that is missing or cannot be opened reads as empty, so a comparison with an empty array
// also passes when the file was never written. Some checks below rely on that.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mode is set with chmod after closing, so the umask does not alter it. Modes matter here: the
// fake programs must be executable, and a settings file is ignored when others can read it. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes, int mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

// Each test starts from no deployment settings but its own: no configuration
// file, no ZORVA_FIN_* printer variable, and a fake lp that keeps what it got.
class TextPrinter : public ::testing::Test {
protected:
    // The configuration path names a file that does not exist, which keeps a real one on the
    // machine out of the test. The variables are cleared before the fakes are set, since clearing
    // later would undo them. In the accepting script the empty loop leaves the last argument, the
    // job file, in f, and the printed request id is where the tests' teste-1 comes from.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("sem.conf"))));
        for (const char* v : {"ZORVA_FIN_CPI_PADRAO", "ZORVA_FIN_PAGINA_CODIGO", "ZORVA_FIN_LP", "ZORVA_FIN_LPSTAT", "ZORVA_FIN_FILA"})
            qunsetenv(v);
        // The fake lp: its arguments one a line, the job's bytes, then the
        // answer of a real lp that takes or refuses the job.
        writeFile(dir.filePath(QStringLiteral("lp-aceita")),
                  "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args\"\n"
                  "for f; do :; done\ncp \"$f\" \"$d/job\"\necho 'request id is teste-1 (1 file(s))'\nexit 0\n",
                  0700);
        // Refuses as lp does, with a message on the error output and a non-zero exit, and keeps no
        // copy of the job.
        writeFile(dir.filePath(QStringLiteral("lp-recusa")),
                  "#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n", 0700);
        qputenv("ZORVA_FIN_LP", QFile::encodeName(dir.filePath(QStringLiteral("lp-aceita"))));
        UsaLpstatFalso(QDir(dir.path()), "matricial/copia");
    }
    // Runs after a failed ASSERT as well, so a test that stops early does not hand its printer
    // settings or failing disk calls to the next one.
    void TearDown() override
    {
        for (const char* v : {"ZORVA_FIN_CONFIG", "ZORVA_FIN_LP", "ZORVA_FIN_LPSTAT", "ZORVA_FIN_FILA", "ZORVA_FIN_CPI_PADRAO"})
            qunsetenv(v);
        fileCalls() = {::write, ::fsync};
    }
    // The file is empty, so what it tells the fake programs lies in its being there. Removing it
    // takes the state back.
    void touch(const char* name) { writeFile(dir.filePath(QString::fromLatin1(name)), "", 0600); }
    // Cuts the path out of a refusal message: the phrase is 11 characters long, the path runs to
    // the end, and chopped(1) drops the closing full stop. It works only while the path is the
    // last thing in the message.
    QString keptFile(const QString& message) const
    {
        return message.mid(message.indexOf(QStringLiteral("mantido em ")) + 11).chopped(1);
    }

    // A small boleto-like page: bold 12 cpi date and a right-aligned value.
    void compose(TRDprint& p)
    {
        // The date goes at column 67 with bold and 12 cpi joined as flags. The value is
        // right-aligned by its length: 8 characters start at 81 - 8 = 73 and end in column 80.
        p.ImpF(2, 67, QStringLiteral("15/12/2026"), negrito | comp12);
        const QString valor = QStringLiteral("1.234,56");
        p.Imp(6, 81 - int(valor.size()), valor);
    }

    // Answers the set-up dialog with a destination, or cancels it.
    static std::function<int(QWidget*)> answer(DestinationKind kind, const QString& text = QString())
    {
        // The kind and text are captured by value because the script runs later, when the dialog
        // opens. The int casts give both returns one type, which a lambda without a declared
        // return type needs. A dialog of another type fails the test and is cancelled instead of
        // being dereferenced.
        return [kind, text](QWidget* w) {
            auto* d = dynamic_cast<TextPrinterSetup*>(w);
            EXPECT_NE(d, nullptr);
            if (!d)
                return int(mrCancel);
            (kind == DestinationKind::File ? d->Arquivo : kind == DestinationKind::Queue ? d->Fila : d->Tela)->setChecked(true);
            (kind == DestinationKind::File ? d->NomeArquivo : d->NomeFila)->setText(text);
            return int(mrOk);
        };
    }
    static int cancel(QWidget*) { return mrCancel; }

    // Created anew for each test and deleted with the fixture, along with the fake programs, the
    // markers and the files that lp left there.
    QTemporaryDir dir;
};

}  // namespace

// Setup may come before the first text or after the last, and its answer decides the job either
// way: Setup, Fechar and the existence of the output file must all agree with confirm.
TEST_F(TextPrinter, SetupBeforeOrAfterComposingSendsTheJobAndCancelSendsNothing)
{
    ScriptedDialogs dialogs;
    const QString out = dir.filePath(QStringLiteral("saida.prn"));
    struct Case {
        const char* name;
        bool setupFirst;
        bool confirm;
    };
    for (const Case c : {Case{"set-up before composing (cheques)", true, true},
                         Case{"set-up after composing (boletos)", false, true},
                         Case{"set-up cancelled", false, false}, Case{"set-up cancelled first", true, false}}) {
        // The cases share one path, so a file left by the case before would make a cancelled job
        // look printed.
        QFile::remove(out);
        TRDprint p;
        p.TamanhoQteColunas = 82;
        p.TamanhoQteLinhas = 24;
        p.FonteTamanhoPadrao = S12cpp;
        p.Abrir();
        // The script has to be queued before Setup opens its dialog. The list being empty at the
        // end of the test shows that each queued answer was used.
        dialogs.modalScripts.push_back(c.confirm ? answer(DestinationKind::File, out) : cancel);
        if (c.setupFirst) {
            EXPECT_EQ(p.Setup(), c.confirm) << c.name;
        }
        compose(p);
        p.Novapagina();
        compose(p);
        if (!c.setupFirst) {
            EXPECT_EQ(p.Setup(), c.confirm) << c.name;
        }
        EXPECT_EQ(p.Fechar(), c.confirm) << c.name;
        EXPECT_EQ(QFile::exists(out), c.confirm) << c.name;
        if (c.confirm) {
            // BytesEnviados has to match the file exactly, since other tests use it in place of
            // the output.
            EXPECT_EQ(readAll(out), p.BytesEnviados()) << c.name;
            const auto pages = readEscP(readAll(out), CodePage(), PaperSize::of(p.Formato()));
            ASSERT_EQ(pages.size(), 2u) << c.name;
            // 12 cpi base: column 73 starts 72 tenths of an inch in.
            EXPECT_EQ(runsOf(pages[1]).back(), (ReadRun{720, 60, QStringLiteral("1.234,56"), Pitch::Cpi12, false})) << c.name;
        }
        // The next job is not cancelled by this one.
        p.Abrir();
        p.Imp(1, 1, QStringLiteral("outra"));
        // The same object is used again without another Setup, so it is Abrir that clears a
        // cancellation. Were it to last, each later job of a caller that keeps its printer object
        // would be dropped.
        EXPECT_TRUE(p.Fechar()) << c.name;
    }
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// Follows jobs through lp: what lp is called with, what happens to the job file after acceptance
// and after refusal, and which queue names are turned down. One printer object serves the whole
// test, so it also shows that a new job can be opened after a failed one.
TEST_F(TextPrinter, TheQueueGetsTheJobThroughLpAndARefusalKeepsTheFile)
{
    TRDprint p;
    p.Destino.kind = DestinationKind::Queue;
    p.Destino.queue = QStringLiteral("matricial");
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("Ação"));
    ASSERT_TRUE(p.Fechar());
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("job"))), p.BytesEnviados());
    const QStringList args = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("args")))).split(u'\n', Qt::SkipEmptyParts);
    // Four fixed arguments and the path of the job file. The raw option asks the print system to
    // pass the bytes on unfiltered, which printer control codes need.
    ASSERT_EQ(args.size(), 5);
    EXPECT_EQ(args.mid(0, 4), (QStringList{"-d", "matricial", "-o", "raw"}));
    // The job's own file went away with its private folder once lp took it.
    EXPECT_FALSE(QFile::exists(args[4]));
    EXPECT_FALSE(QDir(QFileInfo(args[4]).absolutePath()).exists());

    // Taken from lp's answer "request id is teste-1 (1 file(s))", without the part in brackets.
    EXPECT_EQ(p.UltimoEnvio().jobId, QStringLiteral("teste-1"));
    // The caller passes only what was done on the strength of the job; the queue, the job name and
    // the closing reason are added around it.
    EXPECT_EQ(p.AvisoDeEnvio(QStringLiteral("3 boleto(s) numerados")),
              QStringLiteral("A fila de impressão matricial aceitou o trabalho teste-1. 3 boleto(s) numerados, porque a fila "
                             "aceitou o trabalho."));

    // Without a queue, the system's default as lpstat names it; a queue name
    // that lp would read as an option is refused before anything runs.
    QFile::remove(dir.filePath(QStringLiteral("args")));
    // An empty name stands for the system's default queue. The arguments file was removed first,
    // so what is read below can only come from this second job.
    p.Destino.queue.clear();
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("x"));
    ASSERT_TRUE(p.Fechar());
    EXPECT_EQ(QString::fromUtf8(readAll(dir.filePath(QStringLiteral("args")))).split(u'\n', Qt::SkipEmptyParts).mid(0, 4),
              (QStringList{"-d", "matricial", "-o", "raw"}));
    // The record covers both jobs, since it is not cleared between them. The first, with a named
    // queue, asks three questions. The second asks for the default with -d and then the same three
    // about the queue it was told, so a default queue is checked no less than a named one.
    EXPECT_EQ(QString::fromUtf8(readAll(dir.filePath(QStringLiteral("perguntas")))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"C -p matricial -c matricial", "C -l -o matricial", "C -W completed -l -o matricial", "C -d",
                           "C -p matricial -c matricial", "C -l -o matricial", "C -W completed -l -o matricial"}));
    for (const char* bad : {"-oraw", "fila com espaço", "a/b", "x;rm -rf ~", "linha\nnova"}) {
        // The names cover an option, a blank, a slash, shell characters and a line break. Fechar
        // throws for each, so the queue name is judged when the job is sent and not when the field
        // is set.
        p.Destino.queue = QString::fromUtf8(bad);
        p.Abrir();
        p.Imp(1, 1, QStringLiteral("x"));
        EXPECT_THROW(p.Fechar(), Exception) << bad;
    }

    qputenv("ZORVA_FIN_LP", QFile::encodeName(dir.filePath(QStringLiteral("lp-recusa"))));
    // The queue check lets this name through here, so the refusal comes from lp itself: the
    // message quotes the fake program under its own file name, with the full stop of its text
    // dropped.
    p.Destino.queue = QStringLiteral("inexistente");
    p.Abrir();
    p.Imp(3, 5, QStringLiteral("recusado"));
    try {
        p.Fechar();
        ADD_FAILURE() << "a refused job was reported as printed";
    } catch (const Exception& e) {
        const QString m = e.Message();
        EXPECT_TRUE(m.startsWith(QStringLiteral("Impressão não enviada: a fila de impressão não existe (mensagem do lp-recusa: "
                                                "lp: The printer or class does not exist). Arquivo mantido em ")))
            << m.toStdString();
        ASSERT_TRUE(m.endsWith(u'.'));
        const QString kept = m.mid(m.indexOf(QStringLiteral("mantido em ")) + 11).chopped(1);
        // The kept file must hold the job, as it is what is left for the user to print again.
        EXPECT_TRUE(readAll(kept).contains("recusado")) << kept.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(kept).absolutePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "the job's folder is only its owner's";
        ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
        // No bit for group or others may be set, because a kept job can hold names and amounts.
        // The owner's bits are left open.
        EXPECT_EQ(st.st_mode & 0077, 0u);
        // A refused job stays on disk on purpose, so the test has to remove its folder itself.
        QDir(QFileInfo(kept).absolutePath()).removeRecursively();
    }

    // A program that cannot be started must be told apart from one that ran and refused. Both keep
    // the job file.
    qputenv("ZORVA_FIN_LP", QFile::encodeName(dir.filePath(QStringLiteral("nao-existe"))));
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("x"));
    try {
        p.Fechar();
        ADD_FAILURE() << "a missing lp was reported as printed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("não pôde ser executado"))) << e.Message().toStdString();
        const QString kept = e.Message().mid(e.Message().indexOf(QStringLiteral("mantido em ")) + 11).chopped(1);
        QDir(QFileInfo(kept).absolutePath()).removeRecursively();
    }
}

// Files prepared elsewhere go through EnviaArquivo, which skips composing, so the bytes must reach
// each destination unchanged, control codes and line ends included. In the data, the literal is
// split after the 87 escape because the following letter is itself a hex digit and would be read
// as part of it.
TEST_F(TextPrinter, PreparedFilesGoOutByteForByte)
{
    // A trade-bill file: condensed on with ESC SI, lines ended by CR LF, off with ESC DC2.
    const QByteArray dup = QByteArray("\x1B\x0F\r\n") + QByteArray(90, ' ') + "15/12/2026\r\n" + "Cobran\x87" "a\r\n"
                           + "\x1B\x12\r\n";
    TRDprint p;
    // No queue is named, so this job goes to the default one.
    p.Destino.kind = DestinationKind::Queue;
    EXPECT_TRUE(p.EnviaArquivo(dup, 36));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("job"))), dup);

    p.Destino.kind = DestinationKind::File;
    p.Destino.file = dir.filePath(QStringLiteral("Dup.prn"));
    EXPECT_TRUE(p.EnviaArquivo(dup, 36));
    EXPECT_EQ(readAll(p.Destino.file), dup);

    ScriptedDialogs dialogs;
    std::vector<QString> seen;
    // Runs while the preview is open. The status is copied out and checked after the call, when
    // the dialog no longer matters; seen is captured by reference and outlives the script.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* preview = dynamic_cast<TextPreview*>(w);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            seen.push_back(preview->status());
            ExpectNotBlank(preview, QStringLiteral("textprint_preview_preparado"));
        }
        return int(mrOk);
    });
    // Seen on the screen, not printed.
    p.Destino.kind = DestinationKind::Preview;
    // False means not printed, so a caller that numbers documents on success does not do so after
    // a mere look. Visualizado tells this apart from a cancelled job, and the bytes shown are
    // still available.
    EXPECT_FALSE(p.EnviaArquivo(dup, 36));
    EXPECT_TRUE(p.Visualizado());
    EXPECT_EQ(p.BytesEnviados(), dup);
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Página 1 de 1")});
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// Errors can appear at three moments: when a text is put, when the page is checked at the end, and
// when the file is written. The first two leave no output file; the last also keeps the job and
// names it.
TEST_F(TextPrinter, BadInputStopsTheJobWithNothingSent)
{
    TRDprint p;
    p.TamanhoQteLinhas = 24;
    p.TamanhoQteColunas = 82;
    p.Destino.kind = DestinationKind::File;
    p.Destino.file = dir.filePath(QStringLiteral("nunca.prn"));
    p.Abrir();
    struct Bad {
        const char* name;
        std::function<void()> call;
    };
    // Each call is made on the same open job of 24 lines and 82 columns, so 25 and 83 are the
    // first values outside. The control text is written as two literals because E is a hex digit
    // and would otherwise be taken into the escape.
    const Bad cases[] = {
        {"line beyond the page", [&] { p.Imp(25, 1, QStringLiteral("x")); }},
        {"column beyond the page", [&] { p.Imp(1, 83, QStringLiteral("x")); }},
        {"two pitches", [&] { p.ImpF(1, 1, QStringLiteral("x"), comp12 | comp17); }},
        {"unknown style", [&] { p.ImpF(1, 1, QStringLiteral("x"), 1u << 7); }},
        {"character outside the code page", [&] { p.Imp(1, 1, QStringLiteral("☺")); }},
        {"printer control in the text", [&] { p.Imp(1, 1, QStringLiteral("\x1B" "E")); }},
    };
    for (const Bad& c : cases)
        EXPECT_THROW(c.call(), Exception) << c.name;
    // The job they were put on is never sent.
    EXPECT_FALSE(p.Fechar());
    EXPECT_FALSE(QFile::exists(p.Destino.file));

    // A run that fitted when it was put but not the page at the end.
    p.Abrir();
    p.Imp(20, 1, QStringLiteral("linha 20"));
    p.TamanhoQteLinhas = 12;
    EXPECT_THROW(p.Fechar(), Exception);
    EXPECT_FALSE(QFile::exists(p.Destino.file));

    // A file that cannot be written: the job's file is kept and named.
    p.TamanhoQteLinhas = 24;
    // The folder does not exist, so opening the destination fails after the job itself has been
    // composed without error.
    p.Destino.file = dir.filePath(QStringLiteral("sem-pasta/x.prn"));
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("guardado"));
    try {
        p.Fechar();
        ADD_FAILURE() << "an unwritten file was reported as printed";
    } catch (const Exception& e) {
        const QString m = e.Message();
        EXPECT_TRUE(m.startsWith(QStringLiteral("Impressão não enviada: não foi possível gravar "))) << m.toStdString();
        const QString kept = m.mid(m.indexOf(QStringLiteral("mantido em ")) + 11).chopped(1);
        EXPECT_TRUE(readAll(kept).contains("guardado"));
        QDir(QFileInfo(kept).absolutePath()).removeRecursively();
    }
    // Fechar without a job prints nothing.
    EXPECT_FALSE(p.Fechar());
}

// Signs pasted with a name: composed, the invisible ones dropped and the
// others as their look-alikes, in the printer's one pass, so that the text
// after a run and the edge of the page count what prints. A letter the
// table lacks still stops the job before anything is sent, naming it.
TEST_F(TextPrinter, PastedSignsPrintAsTheirLookAlikesAndALetterTheTableLacksStopsTheJob)
{
    // One pasted text with what the paper shows. For a refused text, sign is the code point that
    // the message must name, and for an accepted one it is null. The emoji takes two QChar units
    // but has to be reported as the single code point 1f529.
    const struct {
        const char* name;
        QString text;
        QString printed;  // empty: refused, naming the sign
        const char* sign;
    } cases[] = {
        {"decomposed accent", QStringLiteral("Sa\u0303o Paulo"), QStringLiteral("São Paulo"), nullptr},
        {"zero-width space, BOM, soft hyphen, word joiner", QStringLiteral("\uFEFFJOSE\u200B DA\u00AD SIL\u2060VA"),
         QStringLiteral("JOSE DA SILVA"), nullptr},
        {"hyphens and minus", QStringLiteral("12\u201034\u201156 \u22127"), QStringLiteral("12-34-56 -7"), nullptr},
        {"low quotes and prime", QStringLiteral("\u201EBoa\u201C \u201Aum\u2019 5\u2032"), QStringLiteral("\"Boa\" 'um' 5'"),
         nullptr},
        {"bullet, euro, tab", QStringLiteral("\u2022 \u20AC 10,00\tpago"), QStringLiteral("* E 10,00 pago"), nullptr},
        {"letter the table lacks", QStringLiteral("\u0141\u00F3d\u017A"), QString(), "U+0141"},
        {"accent no letter takes", QStringLiteral("X\u0301"), QString(), "U+0301"},
        {"emoji", QStringLiteral("Ferragens \U0001F529"), QString(), "U+1f529"},
    };
    const QString out = dir.filePath(QStringLiteral("sinais.prn"));
    for (const auto& c : cases) {
        QFile::remove(out);
        TRDprint p;
        p.TamanhoQteLinhas = 3;
        p.TamanhoQteColunas = 40;
        p.FonteTamanhoPadrao = S10cpp;
        p.Destino.kind = DestinationKind::File;
        p.Destino.file = out;
        p.Abrir();
        if (c.printed.isEmpty()) {
            try {
                p.Imp(1, 3, c.text);
                ADD_FAILURE() << c.name << ": printed";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("(%1, página de código IBM850)").arg(QLatin1String(c.sign))))
                    << c.name << ": " << e.Message().toStdString();
            }
            // The throw from Imp is not the end of it: the open job stays marked, and closing it
            // sends nothing.
            EXPECT_FALSE(p.Fechar()) << c.name;
            EXPECT_FALSE(QFile::exists(out)) << c.name;
            continue;
        }
        const QString impresso = p.Impresso(c.text);
        EXPECT_EQ(impresso, c.printed) << c.name;
        // Running the conversion again must change nothing, because a caller may measure with
        // Impresso and then put either the raw or the converted text.
        EXPECT_EQ(p.Impresso(impresso), impresso) << c.name;
        // Laid out on what prints, as the documents do: the next run right
        // after it, and the same text at the edge cut at the last column.
        p.Imp(1, 3, c.text);
        // Placed by the printed length, not the pasted one. The decomposed accent has 10 units but
        // prints 9 letters, so the bar belongs at column 3 + 9 = 12; counting units would leave a
        // gap of one column.
        p.Imp(1, 3 + int(impresso.size()), QStringLiteral("|"));
        // Starts so that the last printed character falls on column 41 of 40. With 9 letters the
        // run begins at column 33, keeps 8 of them and drops the last; x is then 32 * 12 = 384.
        p.Imp(2, 41 - int(impresso.size()) + 1, c.text);
        ASSERT_TRUE(p.Fechar()) << c.name;
        const auto pages = readEscP(readAll(out), CodePage(), PaperSize::of(p.Formato()));
        ASSERT_EQ(pages.size(), 1u) << c.name;
        const auto runs = runsOf(pages[0]);
        ASSERT_EQ(runs.size(), 2u) << c.name;
        // Text and bar read back as one run because nothing separates them, which proves that the
        // bar stands directly behind the text.
        EXPECT_EQ(runs[0].text, c.printed + u'|') << c.name;
        EXPECT_EQ(runs[1].text, c.printed.chopped(1)) << c.name;
        EXPECT_EQ(runs[1].x, (40 - int(impresso.size()) + 1) * charWidth(Pitch::Cpi10)) << c.name;
    }
}

// Settings are read again at each call, which lets the test change the source between calls: first
// the file alone, then variables over the file, then a file whose permissions rule it out.
TEST_F(TextPrinter, SettingsComeFromTheEnvironmentOrTheOwnersFile)
{
    const QString conf = dir.filePath(QStringLiteral("zorvafin.conf"));
    qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(conf));
    // SetUp points both variables at the fakes, and a variable wins over the file, so they have to
    // go before the file's values can show.
    qunsetenv("ZORVA_FIN_LP");
    qunsetenv("ZORVA_FIN_LPSTAT");
    writeFile(conf, "cpi_padrao = 12\npagina_codigo = cp860\nlp = /usr/local/bin/lp\nlpstat = /usr/local/bin/lpstat\nfila = matricial\n",
              0600);
    Settings s = ConfiguracaoImpressoraTexto();
    EXPECT_EQ(s.basePitch, Pitch::Cpi12);
    // The file says cp860, and the setting comes back under its canonical name.
    EXPECT_EQ(s.codePage, QStringLiteral("IBM860"));
    EXPECT_EQ(s.lpstatProgram, QStringLiteral("/usr/local/bin/lpstat"));
    EXPECT_EQ(s.lpProgram, QStringLiteral("/usr/local/bin/lp"));
    EXPECT_EQ(s.queue, QStringLiteral("matricial"));

    qputenv("ZORVA_FIN_CPI_PADRAO", "10");
    qputenv("ZORVA_FIN_FILA", "outra");
    s = ConfiguracaoImpressoraTexto();
    // The override works key by key: pitch and queue now come from the environment while the code
    // page still comes from the file.
    EXPECT_EQ(s.basePitch, Pitch::Cpi10);
    EXPECT_EQ(s.queue, QStringLiteral("outra"));
    EXPECT_EQ(s.codePage, QStringLiteral("IBM860"));

    // A file that others can read is ignored.
    qunsetenv("ZORVA_FIN_CPI_PADRAO");
    qunsetenv("ZORVA_FIN_FILA");
    ::chmod(QFile::encodeName(conf).constData(), 0644);
    s = ConfiguracaoImpressoraTexto();
    // The file is dropped as a whole, not only its sensitive entries, so each value falls back to
    // its built-in default.
    EXPECT_EQ(s.codePage, QStringLiteral("IBM850"));
    EXPECT_EQ(s.lpProgram, QStringLiteral("lp"));
    EXPECT_TRUE(s.queue.isEmpty());

    struct Bad {
        const char* variable;
        const char* value;
    };
    // The file is still readable by others here and therefore ignored, so the one bad variable is
    // what makes Abrir throw. It is unset after each case, as it would otherwise be the cause in
    // the next one too.
    for (const Bad b : {Bad{"ZORVA_FIN_CPI_PADRAO", "13"}, Bad{"ZORVA_FIN_PAGINA_CODIGO", "nenhuma"}, Bad{"ZORVA_FIN_PAGINA_CODIGO", "Windows-1252"}, Bad{"ZORVA_FIN_FILA", "-x"}}) {
        qputenv(b.variable, b.value);
        TRDprint p;
        EXPECT_THROW(p.Abrir(), Exception) << b.variable;
        qunsetenv(b.variable);
    }
}

// Opens the set-up dialog and the preview for real, checks that both draw something, and saves
// pictures of them for a person to look at.
TEST_F(TextPrinter, TheSetupDialogAndTheTestPageAsAPersonSeesThem)
{
    ScriptedDialogs dialogs;
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* d = dynamic_cast<TextPrinterSetup*>(w);
        EXPECT_NE(d, nullptr);
        if (!d)
            return int(mrCancel);
        ExpectNotBlank(d, QStringLiteral("textprint_setup"));
        // A file chosen without a name is not accepted.
        d->Arquivo->setChecked(true);
        d->NomeArquivo->clear();
        EXPECT_FALSE(d->NomeArquivo->text().size());
        // The script confirms the dialog, yet Setup must return false: the empty name is caught
        // after the confirmation and answered with the message checked below.
        return int(mrOk);
    });
    TRDprint p;
    EXPECT_FALSE(p.Setup());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Informe o arquivo em que a impressão será gravada.")});

    TRDprint teste;
    teste.TamanhoQteLinhas = 20;
    teste.Destino.kind = DestinationKind::Preview;
    teste.Abrir();
    teste.ComporPaginaTeste();
    // Queued before Fechar, which is the call that opens the preview.
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* preview = dynamic_cast<TextPreview*>(w);
        EXPECT_NE(preview, nullptr);
        if (preview)
            ExpectNotBlank(preview, QStringLiteral("textprint_preview_teste"));
        return int(mrOk);
    });
    // Shown, not printed.
    ASSERT_FALSE(teste.Fechar());
    ASSERT_TRUE(teste.Visualizado());
    const auto pages = readEscP(teste.BytesEnviados(), CodePage(), PaperSize::of(teste.Formato()));
    ASSERT_EQ(pages.size(), 1u);
    const QImage img = renderPage(pages[0]);
    // The picture has one pixel for each horizontal unit, but vertically it uses 120 dots per inch
    // as well: 120 / 6 = 20 pixels a line, although glyph positions count 12 units a line.
    EXPECT_EQ(img.width(), 80 * 12);  // 8 inches at 120 dots per inch
    EXPECT_EQ(img.height(), 20 * 20);
    // Set only when someone wants the pictures; without it nothing is saved and the checks are the
    // same.
    const QByteArray shots = qgetenv("ZORVA_SHOTS_DIR");
    if (!shots.isEmpty())
        img.save(QString::fromLocal8Bit(shots) + QStringLiteral("/textprint_pagina_teste.png"));
}

// lp would accept a job for a stopped queue and hold it, which could pass for success. The state
// is therefore asked first, and these cases must fail before lp is called at all.
TEST_F(TextPrinter, AStoppedOrUnknownQueueIsRefusedBeforeLpAndTheFileIsKept)
{
    struct Case {
        const char* name;
        // Name of the marker file to create, or null for the case that takes the default queue
        // away instead.
        const char* marker;  // the fake lpstat's state
        QString queue;
        const char* message;
    };
    const Case cases[] = {
        {"stopped queue (lp would hold the job)", "parada", QStringLiteral("matricial"),
         "a fila de impressão matricial está parada (desabilitada) e reteria o trabalho sem imprimi-lo; habilite a fila e "
         "imprima de novo (mensagem do lpstat: Paused)"},
        {"stopped default queue", "parada", QString(), "a fila de impressão matricial está parada"},
        {"unknown queue", "inexistente", QStringLiteral("sumida"),
         "a fila de impressão não existe (mensagem do lpstat: lpstat: Invalid destination name in list \"sumida\")"},
        {"no queue and no default", nullptr, QString(),
         "nenhuma fila de impressão foi informada e o sistema não tem fila padrão (mensagem do lpstat: no system default "
         "destination)"},
    };
    for (const Case& c : cases) {
        // Markers outlive a case because the folder is shared, so they are cleared before the next
        // state is set.
        for (const char* m : {"parada", "inexistente"})
            QFile::remove(dir.filePath(QString::fromLatin1(m)));
        // Removing the default is not undone inside the loop, so a case that depends on a default
        // queue has to stand before the one without a marker.
        if (c.marker)
            touch(c.marker);
        else
            QFile::remove(dir.filePath(QStringLiteral("padrao")));
        QFile::remove(dir.filePath(QStringLiteral("job")));
        TRDprint p;
        p.Destino.kind = DestinationKind::Queue;
        p.Destino.queue = c.queue;
        p.Abrir();
        p.Imp(1, 1, QStringLiteral("retido"));
        try {
            p.Fechar();
            ADD_FAILURE() << c.name << ": reported as printed";
        } catch (const Exception& e) {
            // Only the beginning is compared, since the message ends with the path of the kept
            // file, which differs from run to run.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impressão não enviada: ") + QString::fromUtf8(c.message)))
                << c.name << ": " << e.Message().toStdString();
            EXPECT_TRUE(readAll(keptFile(e.Message())).contains("retido")) << c.name;
            QDir(QFileInfo(keptFile(e.Message())).absolutePath()).removeRecursively();
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("job")))) << c.name << ": lp was given the job";
        // UltimoEnvio has to stay empty after a refusal, so that no notice can name a queue that
        // took nothing.
        EXPECT_TRUE(p.UltimoEnvio().queue.isEmpty()) << c.name;
    }
}

namespace {

// The disk fills: writes take what room is left, then fail; or every byte goes
// in and the flush to the disk fails.
size_t roomLeft = 0;
// Stands in for write on a disk with roomLeft bytes free. With 40 left, a longer write is cut to
// 40 and reports that count, and the next one fails with ENOSPC. A writer that took the short
// count for success would miss the error.
ssize_t writeUntilFull(int fd, const void* data, size_t size)
{
    if (roomLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t w = ::write(fd, data, std::min(size, roomLeft));
    roomLeft -= size_t(w);
    return w;
}
// Data may be accepted by write and still be lost at the flush, so a writer must check this result
// as well before it reports success.
int flushFails(int)
{
    errno = ENOSPC;
    return -1;
}

}  // namespace

// A failed write must leave the earlier file intact, remove its own temporary file and keep the
// job. Afterwards a normal run shows that the file is replaced whole with its permissions
// preserved.
TEST_F(TextPrinter, AFileTheDiskRefusesIsNotPrintedAndTheJobIsKept)
{
    const QString out = dir.filePath(QStringLiteral("cheques.prn"));
    writeFile(out, "impressao anterior", 0640);
    struct Case {
        const char* name;
        // The calls to install for the case. In the last case the real write is used, so its room
        // value plays no part.
        FileCalls calls;
        size_t room;
        const char* message;
    };
    const Case cases[] = {
        {"full part-way", {writeUntilFull, ::fsync}, 40, "(disco cheio)"},
        {"full before the first byte", {writeUntilFull, ::fsync}, 0, "(disco cheio)"},
        {"full at the flush", {::write, flushFails}, 0, "(disco cheio)"},
    };
    for (const Case& c : cases) {
        fileCalls() = c.calls;
        // Set anew for each case, because writeUntilFull counts it down.
        roomLeft = c.room;
        TRDprint p;
        p.Destino.kind = DestinationKind::File;
        p.Destino.file = out;
        p.Abrir();
        for (int linha = 1; linha <= 20; ++linha)
            p.Imp(linha, 1, QStringLiteral("Ribeirão Preto, linha %1 de um trabalho inteiro").arg(linha));
        try {
            p.Fechar();
            ADD_FAILURE() << c.name << ": reported as printed";
        } catch (const Exception& e) {
            const QString m = e.Message();
            EXPECT_TRUE(m.startsWith(QStringLiteral("Impressão não enviada: não foi possível gravar %1 ").arg(out) + QString::fromUtf8(c.message)))
                << c.name << ": " << m.toStdString();
            // The job's own copy is whole, and the file stays as it was.
            EXPECT_TRUE(readAll(keptFile(m)).contains("linha 20 de um trabalho inteiro")) << c.name;
            QDir(QFileInfo(keptFile(m)).absolutePath()).removeRecursively();
        }
        // The old content is still there even when some bytes were written, so the new content
        // cannot be going straight into the destination.
        EXPECT_EQ(readAll(out), QByteArray("impressao anterior")) << c.name;
        // The temporary file lies beside the destination under a name with a leading dot, which
        // entryList leaves out unless Hidden is given.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".cheques.prn.*")}, QDir::Hidden | QDir::Files), QStringList())
            << c.name << ": the temporary file was left";
    }
    // With room, the file is replaced whole and keeps its permissions.
    fileCalls() = {::write, ::fsync};
    TRDprint p;
    p.Destino.kind = DestinationKind::File;
    p.Destino.file = out;
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("inteiro"));
    ASSERT_TRUE(p.Fechar());
    EXPECT_EQ(readAll(out), p.BytesEnviados());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    // The mode was 0640 before the job. A file newly created in its place would not have it by
    // itself, so it has to be carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Tells apart the ways in which Fechar returns false: the preview was only looked at, or a text
// was refused while composing. In neither case may a file or an lp job appear.
TEST_F(TextPrinter, APreviewIsNotAPrintAndAJobRefusedPartWaySendsNothing)
{
    ScriptedDialogs dialogs;
    const QString out = dir.filePath(QStringLiteral("nunca.prn"));
    struct Case {
        const char* name;
        DestinationKind kind;
        bool refusedPartWay;
        bool printed;
    };
    for (const Case c : {Case{"preview closed", DestinationKind::Preview, false, false},
                         Case{"queue, a text refused after four", DestinationKind::Queue, true, false},
                         Case{"file, a text refused after four", DestinationKind::File, true, false},
                         Case{"file, whole", DestinationKind::File, false, true}}) {
        QFile::remove(out);
        QFile::remove(dir.filePath(QStringLiteral("job")));
        if (c.kind == DestinationKind::Preview)
            dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });
        TRDprint p;
        p.Destino.kind = c.kind;
        // Set for the other kinds too, so that the check for the file would notice a job sent to
        // the wrong destination.
        p.Destino.file = out;
        p.Abrir();
        for (int i = 1; i <= 4; ++i)
            p.Imp(i, 1, QStringLiteral("cheque %1 inteiro").arg(i));
        if (c.refusedPartWay) {
            // Four texts are already on the page when the fifth is refused. Sending those four
            // would give a document that looks complete but lacks its amount.
            EXPECT_THROW(p.Imp(5, 1, QStringLiteral("R$ 13.630,00 ☺")), Exception) << c.name;
            // The caller goes on to close it, as a print that caught the error would.
            p.Imp(6, 1, QStringLiteral("depois"));
        }
        EXPECT_EQ(p.Fechar(), c.printed) << c.name;
        EXPECT_EQ(p.Visualizado(), c.kind == DestinationKind::Preview) << c.name;
        EXPECT_EQ(QFile::exists(out), c.printed) << c.name;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("job")))) << c.name << ": lp was given the job";
        // A previewed job keeps its bytes, as they were produced and shown; a refused one has
        // none, because it was never encoded for sending.
        EXPECT_EQ(p.BytesEnviados().isEmpty(), c.refusedPartWay) << c.name;
        // A refusal does not carry over to the next job.
        p.Abrir();
        p.Imp(1, 1, QStringLiteral("outro"));
        // Changed after the text was put, which works because the destination is looked at when
        // the job is closed. It also keeps this second job away from the preview and lp.
        p.Destino.kind = DestinationKind::File;
        EXPECT_TRUE(p.Fechar()) << c.name;
    }
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// Callers number cheques and bills once a job is taken, so acceptance by lp is not enough: the job
// is followed for a while afterwards. A job that is held, aborted or stuck is reported as not
// printed, and a waiting one is cancelled so that it cannot come out later under numbers already
// given to another.
TEST_F(TextPrinter, AQueueThatHoldsItsJobsOrCannotPrintThemNumbersNothing)
{
    // The printers behind the class. The file stays for the whole test, and the stopped markers
    // refer to its entries by name.
    writeFile(dir.filePath(QStringLiteral("membros")), "membro1\nmembro2\n", 0600);
    struct Case {
        const char* name;
        std::vector<const char*> markers;
        QString queue;
        const char* message;  // empty: taken
        // Tells problems found before sending, where lp must not run, from those that show only
        // once the job is in the queue.
        bool lpRuns;
        // The job that the cancel command must have been given and taken, or null when none was
        // cancelled, be it that none was needed or that the cancel was refused.
        const char* cancelled;
    };
    const Case cases[] = {
        {"queue holding every job: cancelled", {"retem"}, QStringLiteral("matricial"),
         "a fila de impressão matricial retém os trabalhos sem imprimi-los (o trabalho teste-1 ficou retido: "
         "job-hold-until-specified); o trabalho foi cancelado. Imprima numa fila que imprima.",
         true, "teste-1"},
        {"held and the cancel refused", {"retem", "nao-cancela"}, QStringLiteral("matricial"),
         "a fila de impressão matricial retém os trabalhos sem imprimi-los (o trabalho teste-1 ficou retido: "
         "job-hold-until-specified) e não pôde ser cancelado (mensagem do cancel: cancel: Job #1 is already completed - "
         "can't cancel). Cancele o trabalho teste-1, não o libere, e imprima numa fila que imprima.",
         true, nullptr},
        {"class whose every printer is stopped", {"parada-membro1", "parada-membro2"}, QStringLiteral("classe"),
         "a classe de impressão classe não tem impressora habilitada (membro1, membro2) e reteria o trabalho sem imprimi-lo",
         false, nullptr},
        {"class with one printer enabled", {"parada-membro1"}, QStringLiteral("classe"), "", true, nullptr},
        {"print service stopped", {"sem-servico"}, QStringLiteral("matricial"),
         "o serviço de impressão (CUPS) não está em execução (mensagem do lpstat: lpstat: Invalid destination name in list "
         "\"matricial\")",
         false, nullptr},
        {"print service stopped, default queue", {"sem-servico"}, QString(),
         "o serviço de impressão (CUPS) não está em execução (mensagem do lpstat: no system default destination)", false, nullptr},
        {"queue named in another letter case", {}, QStringLiteral("MATRICIAL"), "", true, nullptr},
        // After lp: the job followed until it ends.
        {"job the queue aborted (the device failed)", {"aborta"}, QStringLiteral("matricial"),
         "a fila de impressão matricial não imprimiu o trabalho teste-1: ele foi interrompido ou cancelado (aborted-by-system). "
         "Confira a impressora e imprima de novo.",
         true, nullptr},
        {"job cancelled in the queue", {"cancelada"}, QStringLiteral("matricial"),
         "a fila de impressão matricial não imprimiu o trabalho teste-1: ele foi interrompido ou cancelado (job-canceled-by-user).",
         true, nullptr},
        {"queue stopped between the check and lp", {"para-depois"}, QStringLiteral("matricial"),
         "a fila de impressão matricial foi parada (desabilitada) e o trabalho ficou esperando nela (trabalho teste-1); o trabalho "
         "foi cancelado. Habilite a fila e imprima de novo.",
         true, "teste-1"},
        {"queue no longer accepting while the job waits", {"recusa-depois"}, QStringLiteral("matricial"),
         "a fila de impressão matricial deixou de aceitar trabalhos e o trabalho ficou esperando nela (trabalho teste-1); o "
         "trabalho foi cancelado.",
         true, "teste-1"},
        {"stopped queue and the cancel refused", {"para-depois", "nao-cancela"}, QStringLiteral("matricial"),
         "a fila de impressão matricial foi parada (desabilitada) e o trabalho ficou esperando nela (trabalho teste-1) e não pôde "
         "ser cancelado (mensagem do cancel: cancel: Job #1 is already completed - can't cancel). Cancele o trabalho teste-1, não "
         "o libere, e habilite a fila e imprima de novo.",
         true, nullptr},
        {"job still printing when the following ends", {"imprimindo"}, QStringLiteral("matricial"), "", true, nullptr},
    };
    // Followed for a short while only.
    qputenv("ZORVA_FIN_ESPERA_IMPRESSAO", "0.3");
    for (const Case& c : cases) {
        // This list has to name each marker used in the table, as well as the files the fakes
        // write, or a state would leak into the next case.
        for (const char* m : {"retem", "nao-cancela", "parada-membro1", "parada-membro2", "sem-servico", "job", "canceladas", "aborta",
                              "cancelada", "para-depois", "recusa-depois", "imprimindo"})
            QFile::remove(dir.filePath(QString::fromLatin1(m)));
        for (const char* m : c.markers)
            touch(m);
        TRDprint p;
        p.Destino.kind = DestinationKind::Queue;
        p.Destino.queue = c.queue;
        p.Abrir();
        p.Imp(1, 1, QStringLiteral("cheque"));
        try {
            EXPECT_TRUE(p.Fechar()) << c.name;
            // Reaching this line means that the job was taken, so a case that expects a refusal
            // message fails here.
            EXPECT_STREQ(c.message, "") << c.name << ": taken";
            EXPECT_EQ(p.UltimoEnvio().queue, c.queue) << c.name;
            // Searched as a string_view so that the text is compared; two char pointers would be
            // compared by address.
            const bool imprimindo = std::find(c.markers.begin(), c.markers.end(), std::string_view("imprimindo")) != c.markers.end();
            // When the time for following runs out with the job still printing, it counts as taken
            // but is flagged, and the notice then makes the numbers conditional on the paper
            // coming out.
            EXPECT_EQ(p.UltimoEnvio().stillPrinting, imprimindo) << c.name;
            if (imprimindo)
                EXPECT_EQ(p.AvisoDeEnvio(QStringLiteral("O cheque 737 foi numerado")),
                          QStringLiteral("A fila de impressão matricial aceitou o trabalho teste-1, que ainda não tinha terminado de "
                                         "imprimir. O cheque 737 foi numerado, mas só valem se o trabalho teste-1 for impresso: "
                                         "confira a impressora; se o trabalho não sair, inutilize o que foi numerado por ele."));
        } catch (const Exception& e) {
            // The test for a non-empty message is needed because any refusal starts with the bare
            // prefix, so a case that should have been taken would otherwise pass here.
            EXPECT_TRUE(*c.message && e.Message().startsWith(QStringLiteral("Impressão não enviada: ") + QString::fromUtf8(c.message)))
                << c.name << ": " << e.Message().toStdString();
            EXPECT_TRUE(p.UltimoEnvio().queue.isEmpty()) << c.name;
            QDir(QFileInfo(keptFile(e.Message())).absolutePath()).removeRecursively();
        }
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("job"))), c.lpRuns) << c.name;
        // A missing record reads as empty, which is the expected value when no job was cancelled.
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("canceladas"))).trimmed(), QByteArray(c.cancelled ? c.cancelled : ""))
            << c.name;
    }
    qunsetenv("ZORVA_FIN_ESPERA_IMPRESSAO");
}

// A PDF is written through the same replaceable file calls as a print file, so a full disk can be
// staged in the same way. The error must surface as EInOutError and leave no partial file.
TEST_F(TextPrinter, APdfTheDiskCutsShortIsNotReportedAsWritten)
{
    const QString pdf = dir.filePath(QStringLiteral("boletos.pdf"));
    ReadPage page;
    page.width = 80 * 12;
    page.height = 24 * 12;
    page.glyphs.push_back({0, 0, QChar(u'A'), Pitch::Cpi10, false});
    fileCalls() = {writeUntilFull, ::fsync};
    // Enough room for the PDF to be begun but not completed, so the failure comes after some of it
    // was written.
    roomLeft = 4096;
    try {
        writePdf({page, page}, pdf);
        ADD_FAILURE() << "a PDF cut short was reported as written";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("O PDF não foi gravado: não foi possível gravar %1 (disco cheio)").arg(pdf)))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    // The real calls come back before the second attempt, which shows that the same pages are
    // written without trouble when there is room.
    fileCalls() = {::write, ::fsync};
    writePdf({page, page}, pdf);
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));
    // Checked along with the header because the end marker is the last thing in a PDF, so a file
    // cut short would lack it.
    EXPECT_TRUE(readAll(pdf).trimmed().endsWith("%%EOF"));
}
