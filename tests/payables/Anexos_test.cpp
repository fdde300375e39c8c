// Attachments of a payable title: the bytes stored unchanged, the required
// fields, the size limit, and what opening a stored file may do here (only
// the setting's types open, each opening in a folder of its own, the
// session's folders removed when the session ends).
#include "TitulosFixture.h"

#include "QtPrinters.h"
#include "Screenshot.h"

#include "payables/ocorrencias/ArquivosAnexos.h"
#include "payables/ocorrencias/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/ocorrencias/U_Titulo_Pagar_Notas_Entrada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

TEST(ArquivosAnexos, NomeSeguroETipos)
{
    // The name is what follows the last slash of either kind, without leading dots and dashes.
    // Characters with a meaning to a shell become underscores one by one, so "$(reboot).pdf" gives
    // two before the word and one after it. Spaces, inner dashes and accents stay. When nothing is
    // left, as for "pasta/", the name is "anexo".
    const struct {
        const char* guardado;
        const char* seguro;
    } nomes[] = {
        {"C:\\Users\\ana\\Nota 12.pdf", "Nota 12.pdf"},
        {"../../etc/passwd", "passwd"},
        {".bashrc", "bashrc"},
        {"a;rm -rf ~.sh", "a_rm -rf _.sh"},
        {"-rf.txt", "rf.txt"},
        {"$(reboot).pdf", "__reboot_.pdf"},
        {"", "anexo"},
        {"pasta/", "anexo"},
        {"Relatório de conferência.odt", "Relatório de conferência.odt"},
    };
    for (const auto& n : nomes)
        EXPECT_EQ(NomeSeguroAnexo(QString::fromUtf8(n.guardado)), QString::fromUtf8(n.seguro)) << n.guardado;
    // The 304 characters are cut to 120 from the stem and not from the end: 116 of the x's and the
    // 4 of ".pdf". Losing the extension would change whether the file opens.
    const QString longo = NomeSeguroAnexo(QString(300, u'x') + QStringLiteral(".pdf"));
    EXPECT_EQ(longo.size(), 120);
    EXPECT_TRUE(longo.endsWith(QStringLiteral(".pdf")));

    // An empty setting stands for the built-in list of types, and the comparison ignores case.
    const QStringList padrao = TiposAnexoAbrir(QString());
    for (const char* n : {"a.PDF", "b.jpeg", "c.docx", "d.tiff"})
        EXPECT_TRUE(AbreDireto(QString::fromLatin1(n), padrao)) << n;
    // Only the last extension counts, so "d.pdf.sh" is an sh file, and a name without an extension
    // does not open.
    for (const char* n : {"a.sh", "b.desktop", "c.exe", "semtipo", "d.pdf.sh"})
        EXPECT_FALSE(AbreDireto(QString::fromLatin1(n), padrao)) << n;
    // The setting's entries may carry blanks, a leading dot and capitals: "pdf; .DWG" has to match
    // "x.dwg".
    EXPECT_TRUE(AbreDireto(QStringLiteral("x.dwg"), TiposAnexoAbrir(QStringLiteral("pdf; .DWG"))));
    // An empty limit and a limit of 0 both give 20 MB, so 0 means neither "no limit" nor "no
    // attachments".
    EXPECT_EQ(LimiteAnexoMb(QString()), 20);
    EXPECT_EQ(LimiteAnexoMb(QStringLiteral("0")), 20);
    EXPECT_EQ(LimiteAnexoMb(QStringLiteral("1")), 1);
}

TEST(ArquivosAnexos, PastasDeSessao)
{
    // Drops whatever session folder an earlier test left in this process, so that
    // PastaSessaoAnexos below has to set one up again.
    RemovePastaSessaoAnexos();
    QDir().mkpath(PastaBaseAnexos());
    // Another session, still running (it holds its lock), and one that ended.
    const QString viva = PastaBaseAnexos() + QStringLiteral("/sessao-vivaTT");
    const QString morta = PastaBaseAnexos() + QStringLiteral("/sessao-mortaT");
    // Both folders get the same lock file. Only the lock taken below tells them apart, so the test
    // shows that the lock decides and not the file's presence.
    for (const QString& p : {viva, morta}) {
        QDir().mkpath(p);
        QFile t(p + QStringLiteral("/.trava"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    }
    // flock belongs to the open file description, so a lock taken through this descriptor also
    // conflicts with another open of the same file in this very process. That lets the test play a
    // second session. The descriptor must stay open until the checks are done, since closing it
    // gives up the lock.
    const int fd = ::open(QFile::encodeName(viva + QStringLiteral("/.trava")).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    // Asking for the session folder also sweeps the base: the folder without a lock holder goes,
    // the locked one stays.
    const QString minha = PastaSessaoAnexos();
    EXPECT_TRUE(QFileInfo(viva).isDir());
    EXPECT_FALSE(QFileInfo::exists(morta));
    // The mask leaves the read bits of group and others, and neither may be set.
    EXPECT_EQ(QFileInfo(minha).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    RemovePastaSessaoAnexos();
    EXPECT_FALSE(QFileInfo::exists(minha));
    ::close(fd);
    // Removing this session leaves other sessions' folders alone, so the test has to clear the one
    // it made up.
    QDir(viva).removeRecursively();
}

// A base folder someone planted (a link, a folder of another user or one
// that others may write) is refused before anything under it or behind it is
// touched: its target keeps its mode and its session folders.
TEST(ArquivosAnexos, BaseFolderCheckedAsOpenedBeforeAnythingIsTouched)
{
    RemovePastaSessaoAnexos();
    const QByteArray base = QFile::encodeName(PastaBaseAnexos());
    // The base itself must be gone, because each case below creates its own thing at that path.
    QDir(PastaBaseAnexos()).removeRecursively();
    QTemporaryDir lugar;
    ASSERT_TRUE(lugar.isValid());
    // The link's target lies outside the base, readable by others and with a session folder in it.
    // A sweep through the link would show in the folder, and a chmod through it in the read bit
    // for others.
    const QString alvo = lugar.path() + QStringLiteral("/alvo");
    const QString outraSessao = alvo + QStringLiteral("/sessao-outraT");
    ASSERT_TRUE(QDir().mkpath(outraSessao));
    ::chmod(QFile::encodeName(alvo).constData(), 0755);
    struct Caso {
        const char* nome;
        std::function<void()> planta;
    };
    const Caso casos[] = {
        {"a link", [&] { ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), base.constData()), 0); }},
        {"a folder others may write", [&] {
             // The wide mode comes from the chmod that follows, because the mode given to mkdir is
             // cut by the umask: with 022, a 0777 there would end as 0755.
             ASSERT_EQ(::mkdir(base.constData(), 0700), 0);
             ::chmod(base.constData(), 0777);
             ASSERT_TRUE(QDir().mkpath(PastaBaseAnexos() + QStringLiteral("/sessao-outraT")));
         }},
        {"a folder of another user", [&] {
             ASSERT_EQ(::mkdir(base.constData(), 0700), 0);
             ASSERT_TRUE(QDir().mkpath(PastaBaseAnexos() + QStringLiteral("/sessao-outraT")));
             // Only root may give a folder away, so without root this case is skipped in the loop
             // below.
             if (::getuid() == 0) {
                 ASSERT_EQ(::chown(base.constData(), 65534, 65534), 0);
             }
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (std::string(c.nome) == "a folder of another user" && ::getuid() != 0)
            continue;
        c.planta();
        // Both ways in are tried. The sweep has to leave a planted base alone without raising,
        // while asking for a session folder has to raise.
        LimpaPastasAnexosAbandonadas();
        EXPECT_THROW(PastaSessaoAnexos(), Exception);
        EXPECT_TRUE(QFileInfo(outraSessao).isDir());
        // Seen through the base path: for the link this is the target's folder again, for the
        // other two cases the one planted inside the base.
        EXPECT_TRUE(QFileInfo(PastaBaseAnexos() + QStringLiteral("/sessao-outraT")).isDir());
        EXPECT_EQ(QFileInfo(alvo).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
        // A link is taken away by itself. Removing it recursively would reach into the target,
        // which the later cases still check.
        if (QFileInfo(PastaBaseAnexos()).isSymLink())
            ::unlink(base.constData());
        else
            QDir(PastaBaseAnexos()).removeRecursively();
    }
    // A base of this user's own is made owner-only and used.
    const QString minha = PastaSessaoAnexos();
    // The slash makes sure the session folder lies under the base and does not merely share the
    // start of its name.
    EXPECT_TRUE(minha.startsWith(PastaBaseAnexos() + u'/'));
    RemovePastaSessaoAnexos();
}

// Only a regular file is attached, and never more than the limit is read:
// a FIFO or a device is refused at once, a file grown past the limit too.
TEST(ArquivosAnexos, OnlyRegularFilesAndAtMostTheLimitAreRead)
{
    QTemporaryDir lugar;
    ASSERT_TRUE(lugar.isValid());
    const QString fifo = lugar.path() + QStringLiteral("/fila");
    // Nobody ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Three things that are no regular files: a FIFO, a device whose reading never ends, and a
    // folder. RecusaTamanhoAnexo returns the message, while LeArquivoAnexo has to refuse by
    // itself, without relying on an earlier check.
    for (const QString& c : {fifo, QStringLiteral("/dev/zero"), lugar.path()}) {
        SCOPED_TRACE(c.toStdString());
        const auto recusa = RecusaTamanhoAnexo(c, 1);
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(*recusa, QStringLiteral("Somente arquivos comuns podem ser anexados: \"") + c + QStringLiteral("\"."));
        EXPECT_THROW(LeArquivoAnexo(c, 1), Exception);
    }
    const QString grande = lugar.path() + QStringLiteral("/grande.bin");
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(1024 * 1024, 'x'));
    // QFile buffers its writes; the flush brings the size on disk to the full 1048576 bytes while
    // the file stays open for one more.
    g.flush();
    // Exactly the limit is still read whole.
    EXPECT_EQ(LeArquivoAnexo(grande, 1).size(), 1024 * 1024);
    // One byte more, 1048577 in all, and both functions must refuse with the same message.
    g.write("y");
    g.close();
    EXPECT_EQ(*RecusaTamanhoAnexo(grande, 1), QStringLiteral("Arquivo maior que 1 MB não pode ser anexado!"));
    try {
        LeArquivoAnexo(grande, 1);
        ADD_FAILURE() << "a file above the limit was read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Arquivo maior que 1 MB não pode ser anexado!"));
    }
}

// Fixture with title 7601 stored and the program that opens attachments replaced by a recorder.
// The tests work inside modal scripts: linha queues what happens in the line form, and the click
// that follows in the editor opens that form and uses the script up. The order is therefore always
// linha first, then the click.
class AnexosTest : public TitulosTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the insert below needs what it sets up.
        TitulosTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        exec(InsereTitulo(7601));
        // Stands in for the desktop's program: it notes the path and reports success, so a test
        // can read the written file and nothing is started.
        DefineAbridorAnexo([this](const QString& c) {
            abertos << c;
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it is taken out before the fixture goes away.
        DefineAbridorAnexo({});
        RemovePastaSessaoAnexos();
        if (f)
            f->Close();
        TitulosTest::TearDown();
    }
    // Writes a file into the test's folder and returns its path. The QFile closes as the function
    // returns, so the bytes are on disk before the caller uses the path.
    QString arquivo(const char* nome, const QByteArray& bytes)
    {
        const QString c = pasta.path() + u'/' + QString::fromUtf8(nome);
        QFile a(c);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bytes);
        return c;
    }
    // Runs the steps inside the modal editor of title 7601, reached as a user would: search, row,
    // change button. The steps hold only while B_AlteraClick runs, and mostrou catches an editor
    // that never opened, which would otherwise pass with no step checked.
    void noEditor(const std::function<void(TF_Titulo_Pagar_Detalhe*)>& passos)
    {
        f = lista();
        f->Show();
        f->Word_Search->setText(QStringLiteral("7601"));
        f->CheckBox1->SetChecked(false);
        f->B_PesquisaClick(nullptr);
        ASSERT_TRUE(f->Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(7601)));
        bool mostrou = false;
        // Capturing locals by reference works because the script runs within B_AlteraClick, before
        // this function returns.
        dialogs.modalScripts.push_back([&](QWidget* w) {
            mostrou = true;
            passos(dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w));
            dialogs.messageAnswers.push_back(mrNo);  // the closing question, when it comes
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
        EXPECT_TRUE(mostrou);
    }
    // Runs the line form: the file chosen (when given), the description typed (when given), saved.
    void linha(const QString& caminho, const char* descricao)
    {
        // The script runs only at the later click, after linha has returned, so its arguments are
        // captured by value. For descricao that copies just the pointer, which is enough for the
        // string literals the tests pass.
        dialogs.modalScripts.push_back([=, this](QWidget* w) {
            auto* l = dynamic_cast<TF_Titulo_Pagar_Detalhe_Anexos*>(w);
            try {
                if (!caminho.isEmpty()) {
                    // The answer to the file dialog must be waiting before the click that opens
                    // it.
                    dialogs.fileAnswers.push_back(caminho);
                    l->B_AnexoClick(nullptr);
                }
                if (descricao)
                    l->MainTable->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromUtf8(descricao));
                // One picture per test is enough, and the flag lasts as long as the fixture
                // object.
                if (!fotografou) {
                    ExpectNotBlank(l, QStringLiteral("titulo_anexo_linha"));
                    fotografou = true;
                }
                l->B_GravaClick(nullptr);
            } catch (const EAbort&) {
                // A refused file or a refused save raises EAbort. The script then cancels the
                // line, as the user would, so that the next line starts afresh.
                l->Cancela();
                return int(mrCancel);
            }
            return int(mrOk);
        });
    }
    // Reads the stored bytes straight from the table, without the form's queries. The last
    // argument asks for the binary format, and the length comes from PQgetlength because the
    // content may hold NULs. It returns an empty array unless exactly one row matches.
    QByteArray guardado(const char* nome)
    {
        PGresult* r = PQexecParams(conn,
                                   "SELECT arquivo FROM zorva_fin.titulo_pagar_anexos WHERE sequencial_titulo_pagar = 7601 AND nome_arquivo = $1",
                                   1, nullptr, &nome, nullptr, nullptr, 1);
        QByteArray b;
        if (PQntuples(r) == 1)
            b = QByteArray(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
        PQclear(r);
        return b;
    }
    // Clicks the file link on that attachment's row. It returns true only when the recorder got a
    // new path, so an offer to save counts as not opened.
    bool abre(TF_Titulo_Pagar_Detalhe* e, const char* nome)
    {
        EXPECT_TRUE(e->Q_TituloPagarAnexos->Locate(QStringLiteral("NOME_ARQUIVO"), Variant(QString::fromUtf8(nome)))) << nome;
        const qsizetype antes = abertos.size();
        e->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
        return abertos.size() > antes;
    }
    QTemporaryDir pasta;
    QStringList abertos;
    TF_Titulo_Pagar* f = nullptr;
    bool fotografou = false;
};

TEST_F(AnexosTest, BytesGoInUnchangedAndOnlyTheSettingsTypesOpen)
{
    // The length is given because the text has NULs inside, where a construction without it would
    // stop. The 17 bytes are the 16 written out and the literal's closing NUL.
    QByteArray binario("%PDF-1.4\0\0\x01\xff fim", 17);
    noEditor([&](TF_Titulo_Pagar_Detalhe* e) {
        linha(arquivo("nota.pdf", binario), "Nota fiscal digitalizada");
        e->B_AdicionaAnexosClick(nullptr);
        linha(arquivo("instala.sh", "#!/bin/sh\nrm -rf ~\n"), "Script");
        e->B_AdicionaAnexosClick(nullptr);
        linha(arquivo("atalho.desktop", "[Desktop Entry]\nExec=sh\n"), "Atalho");
        e->B_AdicionaAnexosClick(nullptr);
        EXPECT_EQ(guardado("nota.pdf"), binario);
        ASSERT_EQ(e->Q_TituloPagarAnexos->RecordCount(), 3);
        e->PageControl1->SetActivePage(e->tabAnexos);
        EXPECT_TRUE(e->B_ModificaAnexos->Enabled());
        ExpectNotBlank(e, QStringLiteral("titulo_anexos"));

        // A type of the setting opens, written without execute permission.
        ASSERT_TRUE(abre(e, "nota.pdf"));
        const QString primeiro = abertos.last();
        QFile lido(primeiro);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), binario);
        // None of the execute bits may be set, nor reading by others.
        EXPECT_EQ(QFileInfo(primeiro).permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther |
                                                        QFileDevice::ReadOther),
                  QFileDevice::Permissions());
        EXPECT_TRUE(primeiro.startsWith(PastaBaseAnexos()));
        // The same name again: a folder of its own, the first file stays.
        ASSERT_TRUE(abre(e, "nota.pdf"));
        // The folders are compared and not the names, since both copies are called nota.pdf.
        EXPECT_NE(QFileInfo(abertos.last()).absolutePath(), QFileInfo(primeiro).absolutePath());
        EXPECT_TRUE(QFileInfo::exists(primeiro));

        // Others are only offered for saving.
        for (const char* nome : {"instala.sh", "atalho.desktop"}) {
            const QString destino = pasta.path() + QStringLiteral("/salvo-") + QString::fromLatin1(nome);
            // This time the answer serves the save dialog: the script file goes to the chosen
            // path, is not opened, and arrives without execute permission.
            dialogs.fileAnswers.push_back(destino);
            EXPECT_FALSE(abre(e, nome)) << nome;
            EXPECT_TRUE(QFileInfo::exists(destino)) << nome;
            EXPECT_FALSE(QFileInfo(destino).isExecutable()) << nome;
        }
        EXPECT_EQ(dialogs.fileOptions.back().title, QStringLiteral("Salvar como…"));
        // Changed while the editor is open: the same row that was only offered for saving now
        // opens, so the setting counts at the click.
        exec("UPDATE zorva.config_zorva SET tipos_anexo_abrir = 'pdf;sh'");
        EXPECT_TRUE(abre(e, "instala.sh"));

        // A new description keeps the stored bytes.
        ASSERT_TRUE(e->Q_TituloPagarAnexos->Locate(QStringLiteral("NOME_ARQUIVO"), Variant(QStringLiteral("nota.pdf"))));
        // An empty path skips the file dialog, so only the description changes.
        linha(QString(), "Nota fiscal (segunda via)");
        e->B_ModificaAnexosClick(nullptr);
        EXPECT_EQ(scalar("SELECT descricao FROM zorva_fin.titulo_pagar_anexos WHERE nome_arquivo = 'nota.pdf'"),
                  QStringLiteral("Nota fiscal (segunda via)"));
        EXPECT_EQ(guardado("nota.pdf"), binario);

        dialogs.messageAnswers.push_back(mrYes);
        // The row deleted is the current one, leaving 2 of the 3.
        e->B_ExcluiAnexosClick(nullptr);
        EXPECT_EQ(e->Q_TituloPagarAnexos->RecordCount(), 2) << mensagens().join(u'|').toStdString();
    });
}

TEST_F(AnexosTest, RequiredFieldsAndTheSizeLimitStoreNothing)
{
    exec("UPDATE zorva.config_zorva SET tamanho_maximo_anexo_mb = 1");
    noEditor([&](TF_Titulo_Pagar_Detalhe* e) {
        // Reads away earlier messages, so that the comparison below sees only those of the four
        // lines.
        mensagens();
        // Each line breaks one rule at most: no file, no description, 1048577 bytes against a
        // limit of 1048576, and last the limit itself, which must pass.
        linha(QString(), "Sem arquivo");
        e->B_AdicionaAnexosClick(nullptr);
        linha(arquivo("vazio.txt", "x"), nullptr);
        e->B_AdicionaAnexosClick(nullptr);
        linha(arquivo("grande.pdf", QByteArray(1024 * 1024 + 1, 'a')), "Grande");
        e->B_AdicionaAnexosClick(nullptr);
        linha(arquivo("limite.pdf", QByteArray(1024 * 1024, 'a')), "No limite");
        e->B_AdicionaAnexosClick(nullptr);
        EXPECT_EQ(mensagens(),
                  QStringList({QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."),
                               QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."),
                               QStringLiteral("Arquivo maior que 1 MB não pode ser anexado!")}));
        // One aggregated text shows both that the file at the limit went in whole and that none of
        // the three refused lines left a row.
        EXPECT_EQ(scalar("SELECT string_agg(nome_arquivo || ':' || length(arquivo), ',') FROM zorva_fin.titulo_pagar_anexos"
                         " WHERE sequencial_titulo_pagar = 7601"),
                  QStringLiteral("limite.pdf:1048576"));
    });
}

TEST_F(AnexosTest, InvoiceViewsListTheInvoicesFilesAndTitles)
{
    // The rows may exist already, and then they serve as they are.
    exec("INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada) VALUES (8801), (8802) ON CONFLICT DO NOTHING");
    // Title 7601 is tied to the invoice with origin T and 7602 with origin M. The issue dates set
    // here and below give the order of the second view.
    exec("UPDATE zorva_fin.titulo_pagar SET sequencial_nota_entrada = 8801, origem = 'T' WHERE sequencial_titulo_pagar = 7601");
    exec(InsereTitulo(7602, "sequencial_nota_entrada, origem", "8801, 'M'"));
    exec("UPDATE zorva_fin.titulo_pagar SET data_emissao = '2026-05-01' WHERE sequencial_titulo_pagar = 7602");
    exec("INSERT INTO zorva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo, arquivo)"
         " VALUES (99001, 7601, 'Boleto', 'boleto.pdf', '\\x25504446'::bytea)");
    // A title attachment alone gives the view one row, and its link opens the file.
    int linhas = -1;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* v = dynamic_cast<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada*>(w);
        linhas = v->Q_NotaEntradaAnexos->RecordCount();
        EXPECT_EQ(v->Q_NotaEntradaAnexos->FieldByName(QStringLiteral("ORIGEM"))->AsString(), QStringLiteral("Título - T-7601"));
        v->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
        ExpectNotBlank(v, QStringLiteral("titulo_nota_entrada_anexos"));
        return int(mrOk);
    });
    MostraAnexosNotaEntrada(nullptr, Variant(8801));
    EXPECT_EQ(linhas, 1);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos[0].endsWith(QStringLiteral("/boleto.pdf")));
    mensagens();
    // Invoice 8802 has no files, so a message comes in place of the view and no script is queued.
    MostraAnexosNotaEntrada(nullptr, Variant(8802));
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.")}));

    // Titles tied directly and through the due-date table, oldest first.
    exec(InsereTitulo(7603));
    exec("UPDATE zorva_fin.titulo_pagar SET data_emissao = '2026-04-01' WHERE sequencial_titulo_pagar = 7603");
    // Title 7603 names no invoice itself; only this due-date row ties it to 8801.
    exec("INSERT INTO zorva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar) VALUES (8801, 7603)");
    QStringList vistos;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* v = dynamic_cast<TF_Titulo_Pagar_Vencimentos_Notas_Entrada*>(w);
        TQuery* q = v->Q_VencimentosNotaEntrada;
        // Collected in the order of the query, so the comparison checks the sorting too: 7603 of
        // April comes before 7602 of May.
        for (q->First(); !q->Eof(); q->Next())
            vistos << q->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->AsString() + u':' +
                          q->FieldByName(QStringLiteral("ORIGEM"))->AsString() + u':' + q->FieldByName(QStringLiteral("VALOR_ABERTO"))->DisplayText();
        ExpectNotBlank(v, QStringLiteral("titulo_nota_entrada_vencimentos"));
        return int(mrOk);
    });
    MostraVencimentosNotaEntrada(nullptr, Variant(8801));
    EXPECT_EQ(vistos, QStringList({QStringLiteral("7603:Outras Despesas:100,00"), QStringLiteral("7602:Notas de Entradas:100,00"),
                                   QStringLiteral("7601:Contatos:100,00")}));
    // Below 1 nothing opens.
    MostraVencimentosNotaEntrada(nullptr, Variant(0));
    EXPECT_TRUE(dialogs.modalScripts.empty());
}
