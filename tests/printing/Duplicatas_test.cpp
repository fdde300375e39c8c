/*
 * Runs two exports that print trade bills, Ostrafield and Velmorani, against the fixture's
 * database and compares what was printed, byte by byte or as placed text. A test picks its
 * invoices or titles through rows of clausula_in, builds a host form, calls the export, then reads
 * the received job, the dialogs shown and the title's state letter, which goes from 'G' to 'I'
 * once a bill is marked. The tests share the fixture's connection, its scripted dialogs and the
 * job file, so answers must be queued before the export and an old job removed before its absence
 * can prove anything. Later tests hook the file flush to make something happen between the writing
 * of a job and the marking of its bills.
 */
#include "ImpressaoFixture.h"

#include "framework/Extenso.h"
#include "platform/db/Query.h"
#include "printing/U_Impressao_Duplicata_Ostrafield.h"
#include "printing/U_Impressao_Duplicata_Velmorani.h"

#include <zorva/TF_Nota_Faturada.h>
#include <zorva/errors.h>

#include <QDir>
#include <QFile>
#include <memory>

using namespace textprint;

namespace {

// Builds the gaps of the expected lines: sp(47) + text starts the text at column 47, counted from
// zero.
QString sp(int n) { return QString(n, u' '); }

// Starts each test from the same point: titles unprinted and nothing chosen under the two keys the
// exports read, 0 for Ostrafield (invoices) and 2 for Velmorani (titles).
class DuplicatasTest : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        // There is no WHERE, so an 'I' found later can come only from the test's own run or its
        // own statements.
        exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'G'");
        exec("DELETE FROM zorva.clausula_in WHERE chave IN (0, 2)");
    }
    // Replaces the list stored under one key: the old rows go first, then one row is added per
    // value. Other keys are left alone, so a test can choose invoices under 0 and titles under 2
    // side by side.
    void escolhe(int chave, std::initializer_list<int> valores)
    {
        exec("DELETE FROM zorva.clausula_in WHERE chave = " + std::to_string(chave));
        for (int v : valores)
            exec("INSERT INTO zorva.clausula_in (chave, numero) VALUES (" + std::to_string(chave) + ", " + std::to_string(v) + ")");
    }
    // Reads the state afresh from the database, so it shows what the export really stored and not
    // what the form holds.
    QString situacao(int titulo)
    {
        return scalar("SELECT situacao_duplicata FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = " + std::to_string(titulo));
    }
    // The host's form with its invoice list open, as the host calls the export.
    std::unique_ptr<TF_Nota_Faturada> formulario()
    {
        auto f = std::make_unique<TF_Nota_Faturada>(&db);
        f->Q_Nota_Faturada->Open();
        f->RDprint1->TamanhoQteLinhas = 36;
        f->RDprint1->TamanhoQteColunas = 80;
        f->RDprint1->FonteTamanhoPadrao = S10cpp;
        f->RDprint1->Destino.kind = DestinationKind::Queue;
        // With the question off, the export goes straight to the queue. A test that turns it on
        // must script an answer for the setup dialog.
        f->RDprint1->PerguntaDestino = false;
        return f;
    }
};

// A bill of the Ostrafield layout, built from its table.
QStringList Duplicata(const QString& emissao, const QString& nota, const QString& valor, const QString& numero,
                      const QString& vencimento, const QString& razao, const QString& endereco, const QString& cidade,
                      const QString& uf, const QString& cep, const QString& cgc, const QString& ie, const QString& palavras)
{
    // Starts from 36 empty lines, so the lines not filled below still count as line ends and keep
    // the next bill at the top of its own form. Index i is printed line i + 1.
    QStringList l;
    for (int i = 0; i < 36; ++i)
        l << QString();
    // This code opens each bill, while its counterpart ESC DC2 comes once, after the last bill,
    // and is therefore added by the test and not here.
    l[0] = QStringLiteral("\x1b\x0f");
    l[5] = sp(90) + emissao;
    // The gaps run from the end of the text before, so a shorter amount pulls the rest to the
    // left. With invoice 001234 the amount starts at column 61; after 1.234,56 the number starts
    // at 86, after 45,00 at 83.
    l[9] = sp(38) + nota + sp(17) + valor + sp(17) + numero + sp(9) + vencimento;
    l[16] = sp(47) + razao;
    l[17] = sp(47) + endereco;
    l[18] = sp(47) + cidade + sp(54) + uf;
    l[19] = sp(47) + cidade + QStringLiteral(" - ") + uf + sp(43) + cep;
    l[20] = sp(47) + endereco;
    l[21] = sp(47) + cgc + sp(43) + ie;
    // Holds words of up to 90 characters. Longer ones continue on the next line, which this helper
    // leaves empty.
    l[24] = sp(47) + palavras;
    return l;
}

// The file: the printer's table chosen (IBM850, the default), then the lines.
QByteArray Bytes(const QStringList& linhas)
{
    // The length is given because the sequence contains zero bytes; without it the array would end
    // at the first one. The parts are 8 + 3 + 3 = 14 bytes.
    QByteArray b = QByteArray("\x1B(t\x03\x00\x01\x03\x00\x1Bt\x01\x1BR\x00", 14);
    for (const QString& l : linhas) {
        // Only ã is translated to its IBM850 byte, and other characters keep their code value,
        // which is right for ASCII alone. An expected text with another accented letter needs its
        // own mapping here.
        for (QChar c : l)
            b += c == u'ã' ? char(0xC6) : char(c.unicode());
        // The last line gets its line end too, so splitting the job at CR LF yields one empty text
        // more than there are lines.
        b += "\r\n";
    }
    return b;
}

}  // namespace

// Sends the same two bills twice from one form, first to a queue that refuses and then to one that
// accepts, so the refusal must also leave the form fit for another run.
TEST_F(DuplicatasTest, OstrafieldTwoBillsByteForByteMarkedOnlyOnceTheQueueTookThem)
{
    // Title 3102 belongs to invoice 9001 as well. Cutting it loose leaves one bill for each
    // invoice, 3001 and 3002.
    exec("UPDATE zorva_fin.titulo_receber SET sequencial_nota_saida = NULL WHERE sequencial_titulo_receber = 3102");
    escolhe(0, {9001, 9002});
    QStringList esperado;
    esperado << Duplicata(QStringLiteral("01/12/2026"), QStringLiteral("001234"), QStringLiteral("1.234,56"), QStringLiteral("1234/1"),
                          QStringLiteral("15/01/2027"), QStringLiteral("Mercado Boa Vista Ltda"), QStringLiteral("Rua das Palmeiras, 120"),
                          QStringLiteral("São Carlos"), QStringLiteral("SP"), QStringLiteral("13560-000"),
                          QStringLiteral("45.723.174/0001-10"), QStringLiteral("637.046.521.110"),
                          QStringLiteral("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"))
             << Duplicata(QStringLiteral("03/12/2026"), QStringLiteral("001235"), QStringLiteral("45,00"), QStringLiteral("1235/1"),
                          QStringLiteral("20/01/2027"), QStringLiteral("Mercado Boa Vista Ltda"), QStringLiteral("Rua das Palmeiras, 120"),
                          QStringLiteral("São Carlos"), QStringLiteral("SP"), QStringLiteral("13560-000"),
                          QStringLiteral("45.723.174/0001-10"), QStringLiteral("637.046.521.110"),
                          QStringLiteral("QUARENTA E CINCO REAIS"))
             << QStringLiteral("\x1b\x12");
    // Two bills of 36 lines and the closing ESC DC2: 2 × 36 + 1 = 73.
    ASSERT_EQ(esperado.size(), 73);

    // Refused by the queue: nothing marked, the file kept and named.
    usaLp(false);
    auto nota = formulario();
    try {
        U_Impressao_Duplicata_Ostrafield(*nota);
        // ADD_FAILURE records the failure and goes on, so an export that wrongly succeeds is
        // reported here and the checks below still run.
        ADD_FAILURE() << "a recusa da fila não foi informada";
    } catch (const Exception& e) {
        const QString m = e.Message();
        ASSERT_TRUE(m.contains(QStringLiteral("Arquivo mantido em "))) << m.toStdString();
        // Takes what follows the marker and drops the last character, the punctuation that ends
        // the message, to get the bare path.
        const QString mantido = m.section(QStringLiteral("Arquivo mantido em "), 1).chopped(1);
        // Compares the same content line by line first, so that a difference shows as readable
        // text. Latin-1 maps each byte to one character, so nothing is lost; the strict comparison
        // of the bytes follows.
        EXPECT_EQ(QString::fromLatin1(le(mantido)).split(QStringLiteral("\r\n")).join(u'\n').toStdString(),
                  QString::fromLatin1(Bytes(esperado)).split(QStringLiteral("\r\n")).join(u'\n').toStdString());
        EXPECT_EQ(le(mantido), Bytes(esperado));
        // The export keeps this file on purpose after a refusal, so the test has to remove it.
        QFile::remove(mantido);
    }
    // The marks must wait for the queue's answer: marked earlier, these bills would count as
    // printed with no sheet to show for it.
    EXPECT_EQ(situacao(3001), QStringLiteral("G"));
    EXPECT_EQ(situacao(3002), QStringLiteral("G"));

    usaLp(true);
    U_Impressao_Duplicata_Ostrafield(*nota);
    EXPECT_EQ(trabalhoRecebido(), Bytes(esperado));
    EXPECT_EQ(nota->ArquivoDuplicata, Bytes(esperado));
    // The job carries its own printer codes, so it has to be passed on as raw data and not be
    // filtered as text.
    EXPECT_TRUE(le(arquivo(QStringLiteral("args"))).contains("raw"));
    EXPECT_EQ(situacao(3001), QStringLiteral("I"));
    EXPECT_EQ(situacao(3002), QStringLiteral("I"));
    // The form keeps the words of the last bill, in lower case; the sheet has them in capitals.
    EXPECT_EQ(nota->ExtensoLinha1, QStringLiteral("quarenta e cinco reais"));
}

TEST_F(DuplicatasTest, OstrafieldFallsBackToTheLoadListOnceAndWordsContinueOnLine26)
{
    // Invoice 9003's title reaches it only through the load list 52.
    escolhe(0, {9003});
    auto nota = formulario();
    U_Impressao_Duplicata_Ostrafield(*nota);
    // The fallback replaces the form's own query text with that of the load list. The check at the
    // end of the test shows that it stays replaced even when nothing is found.
    EXPECT_EQ(nota->SQL_INICIAL_Duplicata, nota->Q_Impressao_Duplicata_Romaneio->SQL().Text());
    EXPECT_EQ(situacao(3003), QStringLiteral("I"));
    const QStringList linhas = QString::fromLatin1(trabalhoRecebido()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 38);  // 36 lines, ESC DC2, and the empty text after the last line end
    const QString palavras = TExtenso().GetExtenso(Currency::fromString(QStringLiteral("987654.32"))).toUpper();
    // Longer than 90 and at most 180 characters means exactly two printed lines, which the next
    // checks rely on. Another amount in the data must keep within these bounds.
    ASSERT_GT(palavras.size(), 90);
    ASSERT_LE(palavras.size(), 180);
    // The cut falls at the 90th character and not at a word's end, so a word may be split over the
    // two lines.
    EXPECT_EQ(linhas[24], sp(47) + palavras.left(90));
    EXPECT_EQ(linhas[25], sp(47) + palavras.mid(90));
    EXPECT_EQ(linhas[26], QString());
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("A fila de impressão matricial aceitou o trabalho teste-1. 1 duplicata(s) marcada(s) como "
                                         "impressa(s), porque a fila aceitou o trabalho.")});
    // Clears the first run's message, so that the next comparison of the whole list sees the
    // second run alone.
    dialogs.records.clear();

    // Empty again (the title settled): no bill, the message, the text stays replaced.
    exec("UPDATE zorva_fin.titulo_receber SET data_baixa = '2026-12-20', situacao_duplicata = 'G' WHERE sequencial_titulo_receber = 3003");
    // The first run left a job here; once it is removed, a job found below could only come from
    // the second run.
    QFile::remove(arquivo(QStringLiteral("job")));
    U_Impressao_Duplicata_Ostrafield(*nota);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Nenhuma duplicata encontrada para impressão!")});
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("job"))));
    EXPECT_EQ(situacao(3003), QStringLiteral("G"));
    EXPECT_EQ(nota->SQL_INICIAL_Duplicata, nota->Q_Impressao_Duplicata_Romaneio->SQL().Text());
}

// The folder's name holds a command substitution in both spellings and a semicolon. If the path
// were ever put through a shell, one of the touch commands would leave a file named x, y or z.
TEST_F(DuplicatasTest, OstrafieldInAFolderWithBlanksAndShellCharactersRunsNoCommand)
{
    escolhe(0, {9002});
    const QString pasta = arquivo(QStringLiteral("pasta com espaço $(touch x) `touch y`; touch z"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta));
    auto nota = formulario();
    U_Impressao_Duplicata_Ostrafield(*nota);
    // The current folder belongs to the whole process, so it is put back before the checks and the
    // tests that follow.
    QDir::setCurrent(antes);
    EXPECT_FALSE(trabalhoRecebido().isEmpty());
    EXPECT_EQ(situacao(3002), QStringLiteral("I"));
    // Looks in each folder a command might have run in: the odd one, the fixture's own and the one
    // the process started in.
    for (const QString& onde : {pasta, dir.path(), antes})
        for (const char* nome : {"x", "y", "z"})
            EXPECT_FALSE(QFile::exists(onde + u'/' + QLatin1String(nome))) << onde.toStdString() << "/" << nome;
}

// Checks the formatting alone and needs no database, hence a plain TEST without the fixture.
TEST(FormataDocumento, DigitsAsCpfOrCnpjWithLeadingZeros)
{
    struct Caso {
        const char* texto;
        const char* cpf;
        const char* cnpj;
    };
    // Anything but digits is dropped, then leading zeros; the rest is cut to its first 11 or 14
    // digits or filled with zeros on the left. So 191 becomes 000.000.001-91, and 0045723174000110
    // as a CPF loses its two zeros, keeps 45723174000 and gives 457.231.740-00. A text without
    // digits gives all zeros.
    for (const Caso c : {Caso{"123.456.789-09", "123.456.789-09", "00.012.345/6789-09"},
                         Caso{"45.723.174/0001-10", "457.231.740-00", "45.723.174/0001-10"},
                         Caso{"", "000.000.000-00", "00.000.000/0000-00"},
                         Caso{"sem dígitos", "000.000.000-00", "00.000.000/0000-00"},
                         Caso{"191", "000.000.001-91", "00.000.000/0001-91"},
                         Caso{"0045723174000110", "457.231.740-00", "45.723.174/0001-10"}}) {
        EXPECT_EQ(FormataCPF(QString::fromUtf8(c.texto)), QLatin1String(c.cpf)) << c.texto;
        EXPECT_EQ(FormataCNPJ(QString::fromUtf8(c.texto)), QLatin1String(c.cnpj)) << c.texto;
    }
}

// Compares a whole Velmorani page, text by text with place and pitch, so a text moved, added or
// missing fails the test.
TEST_F(DuplicatasTest, VelmoraniPageOfAPersonWithARuralProperty)
{
    escolhe(2, {3101});
    auto nota = formulario();
    QFile::remove(arquivo(QStringLiteral("job")));
    dialogs.inputAnswers.push_back(QStringLiteral("5,00%"));
    U_Impressao_Duplicata_Velmorani(*nota);
    EXPECT_EQ(situacao(3101), QStringLiteral("I"));

    constexpr Pitch P10 = Pitch::Cpi10, P12 = Pitch::Cpi12, P17 = Pitch::Cpi17;
    // The words take 28 characters and are filled up with asterisks to 163, more than the three
    // slices of 43 (129) used below. The first line thus holds the words and 15 asterisks, the
    // other two asterisks only.
    const QString palavras = QStringLiteral("DOIS MIL E QUINHENTOS REAIS ") + QString(135, u'*');
    const std::vector<Texto> pagina = {
        {7, 56, QStringLiteral("05 DE DEZEMBRO DE 2026"), P10},
        {9, 7, QStringLiteral("DEZEMBRO"), P10}, {9, 22, QStringLiteral("2026"), P10},
        {11, 29, QStringLiteral("1237/1"), P17}, {11, 38, QStringLiteral("R$"), P10}, {11, 41, QStringLiteral("  2.500,00"), P10},
        {11, 53, QStringLiteral("1237/1"), P17}, {11, 62, QStringLiteral("C/Apresen."), P12},
        // The rebate with the commercial agreement; the observation from line 13.
        {13, 36, QStringLiteral("R$ 150,00 REF. ACORDO COMERCIAL"), P17},
        {13, 2, QStringLiteral("01"), P10}, {13, 5, QStringLiteral("1237"), P10}, {13, 13, QStringLiteral("Sem."), P10},
        {13, 17, QStringLiteral("   2500,00"), P10},
        {14, 38, QStringLiteral("APOS VCTO COBRAR COMIS.DE PERMANEN.DE 5,00% AO MES"), P17},
        {15, 39, QStringLiteral("José Antônio Prado"), P10},
        // The property's address, city, postal code, state and registration first.
        {16, 39, QStringLiteral("Sítio Santa Rita, Estrada do Broa km 4"), P10},
        {17, 39, QStringLiteral("Itirapina"), P10}, {17, 66, QStringLiteral("13530-000"), P17}, {17, 77, QStringLiteral("SP"), P17},
        {19, 39, QStringLiteral("Zona Rural"), P17},
        {20, 39, QStringLiteral("123.456.789-09"), P17}, {20, 66, QStringLiteral("12.345.678-9"), P17},
        {22, 38, palavras.left(43), P10}, {23, 38, palavras.mid(43, 43), P10}, {24, 38, palavras.mid(86, 43), P10},
        {31, 29, QStringLiteral("07"), P10},
        {32, 29, QStringLiteral("DUPLICATA MERCANTIL"), P10},
        {33, 29, QStringLiteral("REPRESENTANTE.: 11 - Carlos Eduardo Souza"), P10},
    };
    // Reads the job back into pages of placed texts; the form's own paper size is needed to tell
    // where a page ends.
    const auto paginas = RunsImpressos(trabalhoRecebido(), PaperSize::of(nota->RDprint1->Formato()));
    ASSERT_EQ(paginas.size(), 1u);
    const auto esperado = RunsEsperados(pagina, P10, 6);
    EXPECT_EQ(paginas[0], esperado) << "impresso:" << Descreve(paginas[0], P10, 6).toStdString()
                                    << "\nesperado:" << Descreve(esperado, P10, 6).toStdString();
}

// Prints title 3102 once per setting: 'V' must show the current due date, 15/02/2027, and 'O' the
// original one, 10/02/2027.
TEST_F(DuplicatasTest, VelmoraniFirmDiscountAndDueDateByTheConfiguration)
{
    struct Caso {
        const char* nome;
        const char* vencimento;  // impressao_vencimento_fat
        const char* data;
    };
    for (const Caso c : {Caso{"vencimento atual", "V", "15/02/2027"}, Caso{"vencimento original", "O", "10/02/2027"}}) {
        exec(std::string("UPDATE zorva.config_zorva SET impressao_vencimento_fat = '") + c.vencimento + "'");
        escolhe(2, {3102});
        auto nota = formulario();
        // Marks the rate as already asked, so the export does not stop for an input that has no
        // answer queued.
        nota->CondicaoInformada = true;
        exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'G'");  // each case prints the bill afresh
        U_Impressao_Duplicata_Velmorani(*nota);
        const auto paginas = RunsImpressos(trabalhoRecebido(), PaperSize::of(nota->RDprint1->Formato()));
        ASSERT_EQ(paginas.size(), 1u) << c.nome;
        QStringList textos;
        for (const ReadRun& r : paginas[0])
            textos << r.text;
        // The date must be a text of its own on the page. The checks below search the joined texts
        // instead, as their values may be part of a longer text.
        EXPECT_TRUE(textos.contains(QLatin1String(c.data))) << c.nome << ": " << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("45.723.174/0001-10 ") ) || textos.join(u'|').contains(QStringLiteral("45.723.174/0001-10")))
            << c.nome;
        EXPECT_TRUE(textos.join(u'|').contains(QStringLiteral("20,00"))) << c.nome;
        EXPECT_TRUE(textos.join(u'|').contains(QStringLiteral("05/02/2027"))) << c.nome;
        // Where there is a representative, a code stands between the label and the dash, as in "11
        // - Carlos Eduardo Souza". The dash must not follow the label directly.
        EXPECT_FALSE(textos.join(u'|').contains(QStringLiteral("REPRESENTANTE.: -"))) << c.nome;
    }
}

// Calls the export twice with one form: the first run is cancelled in the setup dialog, the second
// prints. The rate question must appear in the first run only, although its answer was blank and
// nothing was printed.
TEST_F(DuplicatasTest, VelmoraniSetupCancelledLeavesTheTitleAndABlankAnswerIsAskedOnce)
{
    escolhe(2, {3102});
    auto nota = formulario();
    nota->RDprint1->PerguntaDestino = true;
    // Blanks count as an answer: CondicaoInformada becomes true while CondicaoEspecial stays
    // empty, and that pair keeps the second run from asking again.
    dialogs.inputAnswers.push_back(QStringLiteral("   "));
    dialogs.modalScripts.push_back([](QWidget*) { return int(mrCancel); });
    QFile::remove(arquivo(QStringLiteral("job")));
    U_Impressao_Duplicata_Velmorani(*nota);
    EXPECT_EQ(situacao(3102), QStringLiteral("G"));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("job"))));
    EXPECT_TRUE(nota->CondicaoInformada);
    EXPECT_TRUE(nota->CondicaoEspecial.isEmpty());

    // Printed the second time, without being asked again and without line 14.
    nota->RDprint1->PerguntaDestino = false;
    U_Impressao_Duplicata_Velmorani(*nota);
    EXPECT_EQ(situacao(3102), QStringLiteral("I"));
    // The records are not cleared between the runs, so this counts the questions of both.
    int perguntas = 0;
    for (const DialogRecord& r : dialogs.records)
        perguntas += r.kind == u"input" ? 1 : 0;
    EXPECT_EQ(perguntas, 1);
    const auto paginas = RunsImpressos(trabalhoRecebido(), PaperSize::of(nota->RDprint1->Formato()));
    ASSERT_EQ(paginas.size(), 1u);
    for (const ReadRun& r : paginas[0])
        EXPECT_NE(r.y, 13 * 12) << r.text.toStdString();
}

// The Greek capital omega has no place in code page 850. The export must refuse the whole run,
// naming the text and the character, before a job is sent or a title marked.
TEST_F(DuplicatasTest, OstrafieldACharacterOutsideTheCodePageSendsAndMarksNothing)
{
    exec("UPDATE zorva_fin.cliente SET razao_social = 'Mercado Ωmega Ltda' WHERE codigo_cliente = 701");
    escolhe(0, {9002});
    auto nota = formulario();
    QFile::remove(arquivo(QStringLiteral("job")));
    try {
        U_Impressao_Duplicata_Ostrafield(*nota);
        ADD_FAILURE() << "o caractere foi aceito";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O texto \"Mercado Ωmega Ltda\" tem um caractere que a impressora não imprime "
                                              "(U+03a9, página de código IBM850)."));
    }
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("job"))));
    EXPECT_EQ(situacao(3002), QStringLiteral("G"));
}

namespace {

// Runs once, inside the write of the job's file: the moment the first run
// holds its bills and has not yet marked them.
std::function<void()> aoGravar;
// Takes the place of fsync in the printing code's file calls. With nothing waiting in aoGravar it
// is plain fsync, so it does not disturb later writes.
int gravaEChama(int fd)
{
    if (aoGravar) {
        // The callback is taken out before it is called, because it may run exports that flush
        // files themselves and would otherwise start it again. The explicit nullptr is needed, as
        // a moved-from std::function has no defined content.
        auto chamada = std::move(aoGravar);
        aoGravar = nullptr;
        chamada();
    }
    // The real flush still happens and its result is returned, so the first run goes on as if
    // nothing had come between.
    return ::fsync(fd);
}

}  // namespace

// Lets a second session try both layouts while the first run has written its bills but not marked
// them. Both attempts must be refused, since one claim covers the two layouts. It also changes one
// title meanwhile, to see that the first run marks the other and names the changed one.
TEST_F(DuplicatasTest, TwoRunsOnTheSameInvoicesNeverPrintOneBillTwice)
{
    escolhe(0, {9001});
    auto nota = formulario();
    nota->RDprint1->Destino.kind = DestinationKind::File;
    nota->RDprint1->Destino.file = arquivo(QStringLiteral("Dup.prn"));
    // The second host, in a session of its own, on the same invoice.
    PGconn* outra = testdb::connect();
    // Both forms use the same db object. What makes this one another session is the handle swapped
    // inside the callback.
    TF_Nota_Faturada segunda(&db);
    segunda.RDprint1->Destino.kind = DestinationKind::File;
    segunda.RDprint1->Destino.file = arquivo(QStringLiteral("Dup-2.prn"));
    segunda.RDprint1->PerguntaDestino = false;
    QStringList recusas;
    aoGravar = [&] {
        db.SetHandle(outra);
        // The try stands inside the loop, so the refusal of the first layout does not keep the
        // second from being tried.
        for (auto imprime : {U_Impressao_Duplicata_Ostrafield, U_Impressao_Duplicata_Velmorani})
            try {
                imprime(segunda);
            } catch (const Exception& e) {
                recusas << e.Message();
            }
        // The first run continues on this object as soon as the callback returns, so its own
        // session must be back before it marks its bills.
        db.SetHandle(conn);
        // Meanwhile another user marks the second bill of the invoice.
        exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'I' WHERE sequencial_titulo_receber = 3102");
    };
    textprint::fileCalls().flush = gravaEChama;
    // The second form does not set CondicaoInformada, so an answer is ready in case Velmorani asks
    // for the rate.
    dialogs.inputAnswers.push_back(QStringLiteral("5,00%"));
    try {
        U_Impressao_Duplicata_Ostrafield(*nota);
        ADD_FAILURE() << "a bill changed meanwhile was marked";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Título(s) 3102 alterado(s) por outro usuário: a duplicata não foi marcada como impressa. "
                                              "As folhas impressas para eles não valem: inutilize-as."));
    }
    // Each refusal says who holds the claim.
    ASSERT_EQ(recusas.size(), 2);
    for (const QString& r : recusas) {
        EXPECT_TRUE(r.startsWith(QStringLiteral("As duplicatas estão sendo impressas em outra sessão (estação "))) << r.toStdString();
        EXPECT_TRUE(r.contains(QStringLiteral(", usuário ")) && r.endsWith(QStringLiteral(
                        "). Nenhuma duplicata foi impressa: aguarde o fim daquela impressão e tente de novo.")))
            << r.toStdString();
    }
    EXPECT_FALSE(QFile::exists(segunda.RDprint1->Destino.file));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("Dup-2-3101.prn"))));
    // The error concerns the mark and not the print: the sheets are out, so the file stays, and
    // the message says which of them to void.
    EXPECT_TRUE(QFile::exists(nota->RDprint1->Destino.file));
    // One changed title does not hold back the others: 3001 is still marked, and 3102 alone is
    // reported.
    EXPECT_EQ(situacao(3001), QStringLiteral("I"));
    PQfinish(outra);
}

// A preview must leave the titles as they are, in both layouts. The name has a typographic
// apostrophe, which is printed as the plain one and not refused like the omega above.
TEST_F(DuplicatasTest, APreviewMarksNothingAndAnApostropheInANamePrints)
{
    exec("UPDATE zorva_fin.cliente SET razao_social = 'Padaria Sant’Ana Ltda' WHERE codigo_cliente = 701");
    escolhe(0, {9002});
    escolhe(2, {3102});
    for (auto imprime : {U_Impressao_Duplicata_Ostrafield, U_Impressao_Duplicata_Velmorani}) {
        auto nota = formulario();
        nota->RDprint1->Destino.kind = DestinationKind::Preview;
        nota->CondicaoInformada = true;
        dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });
        // Cleared for each layout, so that the first message below belongs to this run.
        dialogs.records.clear();
        imprime(*nota);
        // The scripted answer is used up only if the preview window was really opened.
        EXPECT_TRUE(dialogs.modalScripts.empty());
        // value(0) gives an empty text when there was no message, so the check fails cleanly
        // instead of reading past the list.
        EXPECT_TRUE(dialogs.messages().value(0).contains(QStringLiteral("visualizada"))) << dialogs.messages().join(u'|').toStdString();
        EXPECT_TRUE(nota->RDprint1->BytesEnviados().contains("Padaria Sant'Ana Ltda"));
    }
    EXPECT_EQ(situacao(3002), QStringLiteral("G"));
    EXPECT_EQ(situacao(3102), QStringLiteral("G"));
    auto nota = formulario();
    U_Impressao_Duplicata_Ostrafield(*nota);
    EXPECT_TRUE(trabalhoRecebido().contains("Padaria Sant'Ana Ltda"));
    EXPECT_EQ(situacao(3002), QStringLiteral("I"));
    // Printed once: a later run, which may have waited for this one, does not print it again.
    QFile::remove(arquivo(QStringLiteral("job")));
    try {
        U_Impressao_Duplicata_Ostrafield(*nota);
        ADD_FAILURE() << "a bill printed twice";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Duplicata já impressa do(s) título(s) 3002. Nenhuma duplicata foi impressa!"));
    }
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("job"))));
}

// Runs both layouts with a refused and a granted reprint of bill 3001. Ostrafield works by invoice
// and can still print the new bill 3102 beside it; Velmorani works by the chosen title and has
// nothing left to print when the reprint is refused.
TEST_F(DuplicatasTest, APrintedBillIsSkippedAndNamedOrPrintedAgainUnmarkedWhenAsked)
{
    // Invoice 9001's first bill (3001) was printed; its second (3102) is new.
    exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'I' WHERE sequencial_titulo_receber = 3001");
    escolhe(0, {9001});
    escolhe(2, {3001});
    // Bill 3001 got its 'I' from a plain UPDATE, so no first print is on record and the question
    // has to say that the old sheet's values are not known.
    const QString pergunta = QStringLiteral("Duplicata 1234/1 (título 3001) já impressa: imprimir de novo?\nA duplicata impressa antes "
                                            "deixa de valer: inutilize-a e destrua-a, para que não circulem duas. A nova folha sai "
                                            "como o título está agora (valor 1.234,56, vencimento 15/01/2027). O que a primeira "
                                            "folha trazia não é conhecido: se o valor ou o vencimento mudou desde então, a folha "
                                            "antiga não vale mais.");
    struct Caso {
        const char* nome;
        void (*imprime)(TF_Nota_Faturada&);
        bool reimprime;
        const char* recusa;        // nullptr: printed
        QStringList numeros;       // the bills on the job
        const char* aviso;         // the last message, or nullptr
    };
    const Caso casos[] = {
        {"ostrafield, Não: a nova da nota, a impressa nomeada", U_Impressao_Duplicata_Ostrafield, false, nullptr,
         {QStringLiteral("1234/2")}, "Duplicata(s) já impressa(s), não impressa(s) de novo: 1234/1 (título 3001)."},
        {"ostrafield, Sim: as duas, só a nova marcada", U_Impressao_Duplicata_Ostrafield, true, nullptr,
         {QStringLiteral("1234/1"), QStringLiteral("1234/2")},
         "A fila de impressão matricial aceitou o trabalho teste-1. 1 duplicata(s) marcada(s) como impressa(s); 1 duplicata(s) "
         "impressa(s) de novo, sem nova marca (inutilize e destrua as folhas de antes), porque a fila aceitou o trabalho."},
        {"velmorani, Não: nada a imprimir", U_Impressao_Duplicata_Velmorani, false,
         "Duplicata já impressa do(s) título(s) 3001. Nenhuma duplicata foi impressa!", {}, nullptr},
        {"velmorani, Sim: impressa sem nova marca", U_Impressao_Duplicata_Velmorani, true, nullptr, {QStringLiteral("1234/1")},
         "A fila de impressão matricial aceitou o trabalho teste-1. A duplicata 1234/1 foi impressa de novo, sem nova marca "
         "(inutilize e destrua a folha de antes), porque a fila aceitou o trabalho."},
    };
    for (const Caso& c : casos) {
        // Ostrafield marks 3102 in its cases, so it is made new again before each one; 3001 stays
        // printed throughout.
        exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'G' WHERE sequencial_titulo_receber = 3102");
        QFile::remove(arquivo(QStringLiteral("job")));
        auto nota = formulario();
        nota->CondicaoInformada = true;
        QStringList perguntas;
        // With this handler the question is answered yes. Without it the question goes to the
        // fixture's dialogs, where these cases count as a no.
        if (c.reimprime)
            nota->RDprint1->AoPerguntarReimpressao = [&](const QString& q) {
                perguntas << q;
                return true;
            };
        dialogs.records.clear();
        try {
            c.imprime(*nota);
            EXPECT_EQ(c.recusa, nullptr) << c.nome;
        } catch (const Exception& e) {
            // When no refusal was expected the text is compared with an empty one, so an
            // unforeseen error fails the case and shows its message.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.recusa ? c.recusa : "")) << c.nome;
        }
        // The question is found where it was asked: in the handler's list, or as the first dialog
        // message.
        EXPECT_EQ(c.reimprime ? perguntas : dialogs.messages().mid(0, 1), QStringList{pergunta}) << c.nome;
        const QByteArray job = trabalhoRecebido();
        // Looks for both numbers in each case, so a bill printed by mistake fails as surely as one
        // left out.
        for (const char* numero : {"1234/1", "1234/2"})
            EXPECT_EQ(job.contains(numero), c.numeros.contains(QLatin1String(numero))) << c.nome << " " << numero;
        if (c.aviso)
            EXPECT_EQ(dialogs.messages().value(dialogs.messages().size() - 1), QString::fromUtf8(c.aviso)) << c.nome;
        EXPECT_EQ(situacao(3001), QStringLiteral("I")) << c.nome;
        // Only Ostrafield reaches 3102 through the invoice, so under Velmorani it must still be
        // 'G'.
        const bool ostrafield = c.imprime == U_Impressao_Duplicata_Ostrafield;
        EXPECT_EQ(situacao(3102), ostrafield ? QStringLiteral("I") : QStringLiteral("G")) << c.nome;
    }
}

// Ends the database session in the middle of the flush, when the bills are written but not marked.
// The message must say that nothing was marked and that these sheets are void, since the next run
// prints them again.
TEST_F(DuplicatasTest, TheServerLostOnceTheBillsPrintedSaysWhatToDoWithTheSheets)
{
    escolhe(0, {9002});
    auto nota = formulario();
    nota->RDprint1->Destino.kind = DestinationKind::File;
    nota->RDprint1->Destino.file = arquivo(QStringLiteral("Dup.prn"));
    // The session's number must be asked for while the connection still works; the callback uses
    // it to end that very session.
    const QString pid = scalar("SELECT pg_backend_pid()");
    aoGravar = [&] { perdeConexao(pid); };
    textprint::fileCalls().flush = gravaEChama;
    try {
        U_Impressao_Duplicata_Ostrafield(*nota);
        ADD_FAILURE() << "reported as marked";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("As duplicatas foram impressas, mas não puderam ser marcadas como impressas (")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Nenhuma duplicata foi marcada! As folhas impressas nesta vez não ficaram "
                                                        "registradas: inutilize-as; a próxima impressão as imprime de novo.")))
            << e.Message().toStdString();
    }
    // Puts the real calls back, now that the one interruption has happened.
    textprint::fileCalls() = {::write, ::fsync};
    EXPECT_TRUE(QFile::exists(nota->RDprint1->Destino.file));
    // The form works on the lost connection, so it is taken down before the new one is made.
    nota.reset();
    reconecta();
    EXPECT_EQ(situacao(3002), QStringLiteral("G"));
}

// Prints two titles one after the other and, after each, lets a second session try the same
// export. The claim must last as long as the transaction and not end with the single call.
TEST_F(DuplicatasTest, AHostLoopInOneTransactionKeepsTheClaimBetweenItsTitles)
{
    // The host's loop: one export call a title, all in the host's transaction
    // (this fixture's). Between two titles another workstation cannot take
    // the trade-bill claim, so no title is left printed by neither.
    PGconn* outra = testdb::connect();
    TF_Nota_Faturada segunda(&db);
    segunda.RDprint1->Destino.kind = DestinationKind::File;
    segunda.RDprint1->Destino.file = arquivo(QStringLiteral("Dup-2.prn"));
    segunda.RDprint1->PerguntaDestino = false;
    segunda.CondicaoInformada = true;
    auto nota = formulario();
    nota->CondicaoInformada = true;
    QStringList recusas;
    for (int titulo : {3101, 3102}) {
        escolhe(2, {titulo});
        U_Impressao_Duplicata_Velmorani(*nota);
        // Swaps the session under the shared db object for the second form's attempt; it is
        // swapped back below before the next title is chosen and printed.
        db.SetHandle(outra);
        try {
            U_Impressao_Duplicata_Velmorani(segunda);
        } catch (const Exception& e) {
            // Keeps the part before the bracket, blank included, because station and user differ
            // from one machine to another.
            recusas << e.Message().section(u'(', 0, 0);
        }
        db.SetHandle(conn);
    }
    // One refusal per title. Had the claim been free after either call, the list would be shorter.
    EXPECT_EQ(recusas, QStringList(2, QStringLiteral("As duplicatas estão sendo impressas em outra sessão ")));
    EXPECT_FALSE(QFile::exists(segunda.RDprint1->Destino.file));
    EXPECT_EQ(situacao(3101), QStringLiteral("I"));
    EXPECT_EQ(situacao(3102), QStringLiteral("I"));
    PQfinish(outra);
}

// The first sheet's amount and due date are recorded with the bill's mark,
// so the question of a reprint says what changed since, in both layouts; a
// bill first printed before they were recorded says that is not known.
TEST_F(DuplicatasTest, AReprintSaysWhetherTheAmountOrTheDueDateChangedSinceTheFirstPrint)
{
    // Invoice 9001 under key 0 and title 3001 under key 2 lead both layouts to the same bill.
    escolhe(0, {9001});
    escolhe(2, {3001});
    struct Caso {
        const char* nome;
        bool registrada;
        const char* valor;
        const char* vencimento;
        const char* agora;  // as the question states the title now
        const char* desde;
    };
    // Each case gives the title's values at the reprint; the first print was always 1.234,56 due
    // 15/01/2027. With 1300 the question states "valor 1.300,00" and adds the change from
    // 1.234,56; with equal values it adds nothing; with no record it says the old values are not
    // known.
    const Caso casos[] = {
        {"como na primeira", true, "1234.56", "2027-01-15", "valor 1.234,56, vencimento 15/01/2027", ""},
        {"o valor mudou", true, "1300", "2027-01-15", "valor 1.300,00, vencimento 15/01/2027",
         " Desde a primeira impressão mudou o valor (de 1.234,56 para 1.300,00): a folha antiga não vale mais."},
        {"o vencimento mudou", true, "1234.56", "2027-02-01", "valor 1.234,56, vencimento 01/02/2027",
         " Desde a primeira impressão mudou o vencimento (de 15/01/2027 para 01/02/2027): a folha antiga não vale mais."},
        {"impressa antes do registro", false, "1234.56", "2027-01-15", "valor 1.234,56, vencimento 15/01/2027",
         " O que a primeira folha trazia não é conhecido: se o valor ou o vencimento mudou desde então, a folha antiga não vale "
         "mais."},
    };
    // Reads the recorded amount and date of the first sheet as one text. MAX over no rows gives
    // NULL, which COALESCE turns into "-", so a missing record can be compared too.
    const auto primeira = [&] {
        return scalar("SELECT COALESCE(MAX(valor || ' ' || data_vencimento), '-') FROM zorva_fin.primeira_impressao"
                      " WHERE sequencial_titulo_receber = 3001 AND documento = 'D'");
    };
    for (auto imprime : {U_Impressao_Duplicata_Ostrafield, U_Impressao_Duplicata_Velmorani})
        for (const Caso& c : casos) {
            const std::string nome = std::string(imprime == U_Impressao_Duplicata_Ostrafield ? "ostrafield, " : "velmorani, ") + c.nome;
            exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'G', valor = 1234.56, data_vencimento = '2027-01-15'"
                 " WHERE sequencial_titulo_receber = 3001");
            // Ostrafield prints this second bill of the invoice as well, so it has to be new again
            // for each first print.
            exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'G' WHERE sequencial_titulo_receber = 3102");
            // A record left by the case before would pass for this one's first print.
            exec("DELETE FROM zorva_fin.primeira_impressao");
            auto antes = formulario();
            antes->CondicaoInformada = true;
            imprime(*antes);
            ASSERT_EQ(situacao(3001), QStringLiteral("I")) << nome;
            EXPECT_EQ(primeira(), QStringLiteral("1234.56 2027-01-15")) << nome;
            // Leaves the bill marked but without its record, the state of a bill printed before
            // such records were kept.
            if (!c.registrada)
                exec("DELETE FROM zorva_fin.primeira_impressao WHERE sequencial_titulo_receber = 3001");
            exec(std::string("UPDATE zorva_fin.titulo_receber SET valor = ") + c.valor + ", data_vencimento = '" + c.vencimento
                 + "' WHERE sequencial_titulo_receber = 3001");

            auto nota = formulario();
            nota->CondicaoInformada = true;
            QStringList perguntas;
            nota->RDprint1->AoPerguntarReimpressao = [&](const QString& q) {
                perguntas << q;
                return true;
            };
            imprime(*nota);
            // After the first Ostrafield run 3102 is printed too and brings a question of its own,
            // so the one about 3001 is picked out. If none was asked, value(0) gives an empty text
            // and the comparison fails.
            const QString pergunta = perguntas.filter(QStringLiteral("(título 3001)")).value(0);
            EXPECT_EQ(pergunta.toStdString(),
                      (QStringLiteral("Duplicata 1234/1 (título 3001) já impressa: imprimir de novo?\nA duplicata impressa antes deixa "
                                      "de valer: inutilize-a e destrua-a, para que não circulem duas. A nova folha sai como o título "
                                      "está agora (%1).")
                           .arg(QString::fromUtf8(c.agora))
                       + QString::fromUtf8(c.desde))
                          .toStdString())
                << nome;
            // A reprint records nothing: the first sheet stays what it was.
            EXPECT_EQ(primeira(), c.registrada ? QStringLiteral("1234.56 2027-01-15") : QStringLiteral("-")) << nome;
        }
}
