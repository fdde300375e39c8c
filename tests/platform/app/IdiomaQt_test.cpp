// Qt's own texts and the locale of dates follow the library's language,
// whatever the environment says (the tests run under LC_ALL=C.UTF-8).
#include "platform/app/IdiomaQt.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <map>
#include <memory>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QKeySequence>
#include <gtest/gtest.h>

// The cases run in one process, each language replacing the one before, so this also checks that
// switching leaves no texts of the previous language behind.
TEST(IdiomaQt, StandardTextsKeyNamesAndDatesFollowTheLanguage)
{
    struct Case {
        const char* name;
        int idioma;
        QString cancel, yes, altReturn, weekday, locale;
    };
    const Case cases[] = {
        {"Portuguese", 1, "Cancelar", "&Sim", "Alt+Enter", "terça-feira", "pt_BR"},
        {"Spanish", 2, "Cancelar", "&Sí", "Alt+Retorno", "martes", "es_ES"},
        {"English", 3, "Cancel", "&Yes", "Alt+Return", "Tuesday", "en_US"},
        {"no such language means Portuguese", 9, "Cancelar", "&Sim", "Alt+Enter", "terça-feira", "pt_BR"},
    };
    for (const Case& c : cases) {
        // An unknown number still counts as success: 9 must return true and give the Portuguese
        // texts.
        EXPECT_TRUE(AplicaIdiomaQt(c.idioma)) << c.name;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), c.cancel) << c.name;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), c.yes) << c.name;
        // NativeText is needed because it passes key names through the translations; the portable
        // form stays English.
        EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_Return).toString(QKeySequence::NativeText), c.altReturn) << c.name;
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 15), QStringLiteral("dddd")), c.weekday) << c.name;
        // Built inside the loop, after the switch, because a new widget takes the default locale
        // of that moment.
        QCalendarWidget calendario;
        EXPECT_EQ(calendario.locale().name(), c.locale) << c.name;
    }
    RemoveIdiomaQt();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // The default locale belongs to the whole process, so it is set back to C for the tests that
    // run after this one.
    QLocale::setDefault(QLocale::c());
}

// The file dialog (attachments, saved reports, remittance files) speaks the
// library's language throughout, its dates and sizes too, nothing cut.
TEST(IdiomaQt, TheFileDialogIsPortugueseThroughout)
{
    ASSERT_TRUE(AplicaIdiomaQt(1));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("notas")));
    QFile arquivo(pasta.filePath(QStringLiteral("boleto.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // 1536 bytes are one and a half KiB, which makes the decimal comma show in the size column.
    arquivo.write(QByteArray(1536, 'x'));
    // The bytes must reach the file before its time is set; if they were still buffered, the write
    // on closing would replace the modification time with the current one.
    ASSERT_TRUE(arquivo.flush());
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
    arquivo.close();

    // Both modes share every expectation except the accept button, which reads Salvar or Abrir.
    for (const bool salvar : {false, true}) {
        SCOPED_TRACE(salvar ? "save" : "open");
        FileDialogOptions o;
        o.title = QStringLiteral("Anexar arquivo");
        o.initialDir = pasta.path();
        o.filter = QStringLiteral("Todos (*.*)|*.*");
        const std::unique_ptr<QFileDialog> dlg = NovoDialogoArquivo(nullptr, o, salvar);
        // Must come before the texts are gathered, since isVisible is false for the children of a
        // dialog not yet shown.
        dlg->show();
        auto* lista = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(lista, nullptr);
        QAbstractItemModel* m = lista->model();
        // Qt's file system model reads folders in the background, so the rows arrive later. Two
        // are awaited: the folder notas and boleto.pdf.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m->rowCount(lista->rootIndex()) == 2; }));
        QCoreApplication::processEvents();

        QStringList rotulos, botoes, dicas, colunas;
        for (auto* l : dlg->findChildren<QLabel*>())
            if (l->isVisible())
                rotulos << l->text();
        // Buttons that show only an icon have no text and are known by their tool tip, so these go
        // to a separate list.
        for (auto* b : dlg->findChildren<QAbstractButton*>())
            if (b->isVisible())
                (b->text().isEmpty() ? dicas : botoes) << (b->text().isEmpty() ? b->toolTip() : b->text());
        for (int c = 0; c < m->columnCount(); ++c)
            colunas << m->headerData(c, Qt::Horizontal).toString();
        // Sorting frees the comparison from the order in which Qt creates the child widgets; the
        // expected lists below are written in that sorted order.
        rotulos.sort();
        botoes.sort();
        dicas.sort();
        EXPECT_EQ(rotulos, QStringList({"&Nome do arquivo:", "Arquivos do tipo:", "Procurar em:"}));
        EXPECT_EQ(botoes, QStringList({salvar ? "&Salvar" : "&Abrir", "Cancelar"}));
        EXPECT_EQ(dicas, QStringList({"Avançar", "Criar nova pasta", "Exibição detalhada", "Exibição em lista", "Pasta superior",
                                      "Voltar"}));
        EXPECT_EQ(colunas, QStringList({"Nome", "Tamanho", "Tipo", "Data de modificação"}));

        // Rows are keyed by file name, so the order the view sorts them in does not matter.
        std::map<QString, QStringList> linhas;
        for (int r = 0; r < m->rowCount(lista->rootIndex()); ++r) {
            // Column 0 became the key, so the list starts at column 1: value(0) is the size,
            // value(1) the type and value(2) the date.
            QStringList linha;
            for (int c = 1; c < m->columnCount(); ++c)
                linha << m->index(r, c, lista->rootIndex()).data().toString();
            linhas[m->index(r, 0, lista->rootIndex()).data().toString()] = linha;
        }
        // value() gives an empty string when the row or column is absent, so a missing entry fails
        // the comparison instead of reading out of range.
        EXPECT_EQ(linhas[QStringLiteral("notas")].value(1), QStringLiteral("Pasta"));
        EXPECT_EQ(linhas[QStringLiteral("boleto.pdf")].value(0), QStringLiteral("1,50 KiB"));
        EXPECT_EQ(linhas[QStringLiteral("boleto.pdf")].value(2), QStringLiteral("15/12/2026 10:30"));

        // Every column as wide as its heading and its texts.
        for (int c = 0; c < m->columnCount(); ++c) {
            // Starts from the heading's own width and grows to the widest cell, giving the least
            // width at which nothing in the column is cut.
            int largura = lista->header()->sectionSizeHint(c);
            for (int r = 0; r < m->rowCount(lista->rootIndex()); ++r)
                largura = std::max(largura, lista->sizeHintForIndex(m->index(r, c, lista->rootIndex())).width());
            EXPECT_GE(lista->header()->sectionSize(c), largura) << colunas.value(c).toStdString();
        }
        // Saves pictures only on request: the variable holds a path prefix, so a value of foto
        // gives foto-abrir.png and foto-salvar.png.
        if (qEnvironmentVariableIsSet("ZORVA_FOTO_DIALOGO"))
            dlg->grab().save(qEnvironmentVariable("ZORVA_FOTO_DIALOGO") + (salvar ? "-salvar.png" : "-abrir.png"));
    }
    RemoveIdiomaQt();
    QLocale::setDefault(QLocale::c());
}
