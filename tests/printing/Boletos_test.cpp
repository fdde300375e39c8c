#include "ImpressaoFixture.h"
#include "LpstatFalso.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "printing/FormatosImpressao.h"
#include "printing/U_Imprime_Boletos_Nota_Saida.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

using namespace textprint;

namespace {

// A boleto row as the host's data set gives it.
struct Linha {
    // Key of the title in zorva_fin.titulo_receber, the row that banco reads after a run.
    qint64 sequencial;
    // First bank number as the host worked it out. The column is filled in every row, but a run
    // counts on from the value in its first row.
    qint64 primeiro;
    // Amounts are written with a decimal point, as Currency::fromString gets them: "1234.56"
    // prints as 1.234,56.
    const char* valor;
    // The limit for the Bradesco fee; an amount below it gets the extra line.
    const char* minimo = "50";
};

// The host's data set with every column the five layouts read; one column
// can be left out.
void Preenche(TMemDataSet& d, const std::vector<Linha>& linhas, const QString& semColuna = QString())
{
    struct Def {
        const char* nome;
        TFieldType tipo;
    };
    // Names and types have to match what the layouts look up: a run stops with an error that names
    // a column it needs and does not find.
    const Def defs[] = {{"NUMERO_PRIMEIRO_BOLETO", TFieldType::LargeInt}, {"SEQUENCIAL_TITULO_RECEBER", TFieldType::LargeInt},
                        {"DATA_VENCIMENTO", TFieldType::Date}, {"DATA_EMISSAO", TFieldType::Date},
                        {"NUMERO_TITULO", TFieldType::String}, {"VALOR", TFieldType::BCD}, {"MORA_DIARIA", TFieldType::BCD},
                        {"CNPJ", TFieldType::String}, {"NOME_CGC_CLIENTE", TFieldType::String}, {"ENDERECO", TFieldType::String},
                        {"BAIRRO", TFieldType::String}, {"CEP", TFieldType::String}, {"CIDADE", TFieldType::String},
                        {"UF", TFieldType::String}, {"CODIGO_CLIENTE_REPRESENTANTE", TFieldType::String},
                        {"VALOR_DESCONTO", TFieldType::BCD}, {"DATA_DESCONTO", TFieldType::Date},
                        {"VALOR_MINIMO_BOLETO", TFieldType::BCD}, {"TAXA_ADICIONAL", TFieldType::BCD},
                        {"OBSERVACAO_ESPECIE", TFieldType::String}, {"RAZAO_SOCIAL", TFieldType::String},
                        {"CNPJ_CLIENTE", TFieldType::String}, {"CODIGO_CLIENTE", TFieldType::LargeInt},
                        {"CODIGO_REPRESENTANTE", TFieldType::LargeInt}, {"MORA", TFieldType::BCD}};
    for (const Def& def : defs)
        if (semColuna != QLatin1String(def.nome))
            d.AddFieldDef(QLatin1String(def.nome), def.tipo, 100);
    // The fields have to be defined before the data set is opened, so a column left out here is
    // missing for the whole run.
    d.Open();
    // A column left out by semColuna has no field, and its value is skipped. This lets the same
    // filling code below serve the complete and the incomplete data set.
    auto poe = [&d](const char* nome, const Variant& v) {
        if (TField* f = d.FindField(QLatin1String(nome)))
            f->SetValue(v);
    };
    auto moeda = [](const char* t) { return Variant::fromValue(Currency::fromString(QLatin1String(t))); };
    // Apart from the keys, the amount and the minimum, the rows are equal. Tests that need another
    // city or due date edit the record after this.
    for (const Linha& l : linhas) {
        d.Append();
        poe("NUMERO_PRIMEIRO_BOLETO", Variant::fromValue<qlonglong>(l.primeiro));
        poe("SEQUENCIAL_TITULO_RECEBER", Variant::fromValue<qlonglong>(l.sequencial));
        poe("DATA_VENCIMENTO", QDate(2027, 1, 15));
        poe("DATA_EMISSAO", QDate(2026, 12, 1));
        poe("NUMERO_TITULO", QStringLiteral("1234/1"));
        poe("VALOR", moeda(l.valor));
        poe("MORA_DIARIA", moeda("0.41"));
        poe("CNPJ", QStringLiteral("11222333000181"));
        poe("NOME_CGC_CLIENTE", QStringLiteral("Mercado Boa Vista Ltda - 45.723.174/0001-10"));
        poe("ENDERECO", QStringLiteral("Rua das Palmeiras, 120"));
        poe("BAIRRO", QStringLiteral("Centro"));
        poe("CEP", QStringLiteral("13560-000"));
        poe("CIDADE", QStringLiteral("São Carlos"));
        poe("UF", QStringLiteral("SP"));
        poe("CODIGO_CLIENTE_REPRESENTANTE", QStringLiteral("701/11"));
        poe("VALOR_DESCONTO", moeda("12.34"));
        poe("DATA_DESCONTO", QDate(2027, 1, 10));
        poe("VALOR_MINIMO_BOLETO", moeda(l.minimo));
        poe("TAXA_ADICIONAL", moeda("2.5"));
        poe("OBSERVACAO_ESPECIE", QStringLiteral("Título sujeito a protesto"));
        poe("RAZAO_SOCIAL", QStringLiteral("Mercado Boa Vista Ltda"));
        poe("CNPJ_CLIENTE", QStringLiteral("45.723.174/0001-10"));
        poe("CODIGO_CLIENTE", Variant::fromValue<qlonglong>(701));
        poe("CODIGO_REPRESENTANTE", Variant::fromValue<qlonglong>(11));
        poe("MORA", moeda("0.0033"));
        d.Post();
    }
}

using Imprime = void (*)(TDataSet&, TRDprint&);

constexpr Pitch P12 = Pitch::Cpi12;
constexpr Pitch P17 = Pitch::Cpi17;
constexpr Pitch P20 = Pitch::Cpi20;

// Adds the boleto helpers to the printing fixture. The tests use the titles 3001, 3002, 3003 and
// 3101, which have to exist in the test database, and reset their number and status before a run,
// because a numbered title is refused or asked about.
class BoletosTest : public ImpressaoTest {
protected:
    // The host's printer writing to a file of the test, its destination chosen.
    void paraArquivo(TRDprint& p)
    {
        // Removing the output of the run before makes the file's existence a proof: if it is there
        // afterwards, this run wrote it. Several tests check just that after a refusal.
        QFile::remove(saida());
        p.Destino.kind = DestinationKind::File;
        p.Destino.file = saida();
        // Without this the run would open the set-up dialog and wait for an answer.
        p.PerguntaDestino = false;
    }
    QString saida() const { return arquivo(QStringLiteral("boletos.prn")); }
    // The sample titles not yet printed (a printed boleto is not printed again).
    void novosTitulos() { exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"); }
    // Gives the bank number and the status as one text, with a dash for NULL: a numbered title
    // reads "500/I" and an untouched one "-/-". It reads through the fixture's connection, so it
    // also sees what the open transaction has not committed.
    QString banco(qint64 titulo)
    {
        return scalar("SELECT COALESCE(CAST(numero_titulo_banco AS varchar), '-') || '/' || COALESCE(situacao, '-')"
                      " FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = " + std::to_string(titulo));
    }
};

// Line, column, text and pitch, with lines and columns counted from 1. The Banco do Brasil address
// leaves out the state that the Bradesco, Credinosp and Real pages print after the city.
const std::vector<Texto> kEnderecoBB = {
    {15, 6, QStringLiteral("Mercado Boa Vista Ltda - 45.723.174/0001-10"), P12},
    {16, 6, QStringLiteral("Rua das Palmeiras, 120 - Centro"), P12},
    {17, 6, QStringLiteral("13560-000 - São Carlos"), P12},
};

}  // namespace

TEST_F(BoletosTest, EveryLayoutPutsItsTableOnThePage)
{
    // The invoice note needs both a cooperative code other than 0 and an observation for the
    // title. The old observations go first, so the note is exactly "Nota Fiscal: 1234".
    exec("UPDATE zorva.config_zorva SET codigo_cooperativa = 1");
    exec("DELETE FROM zorva_fin.titulo_receber_observacao WHERE sequencial_titulo_receber = 3001");
    exec("INSERT INTO zorva_fin.titulo_receber_observacao (id_titulo_receber_observacao, sequencial_titulo_receber, observacao2)"
         " VALUES (901, 3001, '1234')");
    const QString nota = QStringLiteral("Nota Fiscal: 1234");
    // What one layout must leave behind: the printer's page length in lines, its lines per inch
    // and the texts of its page. 24 lines at 6 per inch and 32 lines at 8 per inch are both 4
    // inches, so the form has the same height in either setting.
    struct Caso {
        const char* nome;
        Imprime imprime;
        const char* valor;
        int linhas;
        int lpp;
        std::vector<Texto> pagina;
    };
    const std::vector<Caso> casos = {
        {"Banco do Brasil", U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil, "1234.56", 24, 6,
         {{2, 67, QStringLiteral("15/01/2027"), P12, true},
          {5, 2, QStringLiteral("01/12/2026"), P12}, {5, 14, QStringLiteral("1234/1"), P12}, {5, 38, QStringLiteral("DM"), P12},
          {5, 47, QStringLiteral("N"), P12}, {5, 51, QStringLiteral("01/12/2026"), P12},
          // 8 characters against the limit 81: from column 73.
          {6, 73, QStringLiteral("1.234,56"), P12},
          {8, 2, QStringLiteral("500"), P12},
          {9, 2, QStringLiteral("Permanencia por dia: R$ 0,41"), P12},
          {10, 2, QStringLiteral("Apos o vencimento pagar somente no Banco do Brasil."), P12},
          {11, 2, QStringLiteral("CNPJ cedente : 11222333000181"), P12},
          {12, 2, QStringLiteral("PROTESTAR 05 DIAS APÓS O VENCIMENTO"), P12},
          kEnderecoBB[0], kEnderecoBB[1], kEnderecoBB[2],
          {17, 75, QStringLiteral("701/11"), P12}}},
        {"Bradesco", U_Imprime_Boletos_Nota_Saida_Bradesco, "1234.56", 24, 6,
         {{1, 68, QStringLiteral("15/01/2027"), P12, true},
          {2, 1, QStringLiteral("São Carlos"), P12},
          {5, 1, QStringLiteral("01/12/2026"), P12}, {5, 13, QStringLiteral("1234/1"), P12}, {5, 43, QStringLiteral("01/12/2026"), P12},
          {6, 70, QStringLiteral("1.234,56"), P12},
          {8, 1, QStringLiteral("R$ 12,34"), P12}, {8, 23, QStringLiteral("10/01/2027"), P12}, {8, 35, QStringLiteral("R$ 0,41"), P12},
          {10, 1, QStringLiteral("500"), P12},
          {11, 1, QStringLiteral("CNPJ cedente: 11222333000181"), P12},
          {12, 1, QStringLiteral("PROTESTAR 05 DIAS APÓS O VENCIMENTO"), P12},
          {14, 1, QStringLiteral("Título sujeito a protesto"), P12},
          {15, 5, QStringLiteral("Mercado Boa Vista Ltda - 45.723.174/0001-10"), P12},
          {16, 5, QStringLiteral("Rua das Palmeiras, 120 - Centro"), P12},
          {17, 5, QStringLiteral("13560-000 - São Carlos - SP"), P12},
          {17, 72, QStringLiteral("701/11"), P12}}},
        {"Credinosp", U_Imprime_Boletos_Nota_Saida_Credinosp, "1234.56", 32, 8,
         {{3, 62, QStringLiteral("15/01/2027"), P12, true},
          {7, 1, QStringLiteral("01/12/2026"), P12}, {7, 13, QStringLiteral("1234/1"), P12}, {7, 44, QStringLiteral("01/12/2026"), P17},
          {9, 62, QStringLiteral("1.234,56"), P12},
          {12, 1, QStringLiteral("APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA"), P12},
          {13, 1, QStringLiteral("DE 5% AO MES"), P12},
          {15, 1, nota, P20},
          {21, 3, QStringLiteral("Mercado Boa Vista Ltda - 45.723.174/0001-10"), P20},
          {22, 3, QStringLiteral("Rua das Palmeiras, 120 - Centro"), P20},
          {23, 3, QStringLiteral("13560-000 - São Carlos - SP"), P20}}},
        {"Real", U_Imprime_Boletos_Nota_Saida_Real, "1234.56", 24, 6,
         {{2, 1, QStringLiteral("São Carlos"), P12}, {2, 68, QStringLiteral("15/01/2027"), P12, true},
          {6, 1, QStringLiteral("01/12/2026"), P12}, {6, 13, QStringLiteral("1234/1"), P12}, {6, 47, QStringLiteral("01/12/2026"), P12},
          {7, 70, QStringLiteral("1.234,56"), P12},
          {9, 1, QStringLiteral("APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%"), P12},
          {10, 1, QStringLiteral("AO MES"), P12},
          {12, 1, nota, P20},
          {15, 5, QStringLiteral("Mercado Boa Vista Ltda - 45.723.174/0001-10"), P20},
          {16, 5, QStringLiteral("Rua das Palmeiras, 120 - Centro"), P20},
          {17, 5, QStringLiteral("13560-000 - São Carlos - SP"), P20}}},
        {"cliente (página do programa)", U_Impressao_Boleto_Quendal, "1234.56", 24, 6,
         {{2, 2, QStringLiteral("São Carlos"), P12}, {2, 62, QStringLiteral("15/01/2027"), P12},
          {6, 2, QStringLiteral("01/12/2026"), P12}, {6, 14, QStringLiteral("1234/1"), P12}, {6, 30, QStringLiteral("DUPL."), P12},
          {6, 39, QStringLiteral("N"), P12},
          {7, 64, QStringLiteral("1.234,56"), P12},
          // 0,33% of 1.234,56 = 4,07
          {9, 36, QStringLiteral("R$ 4,07"), P12},
          {11, 2, QStringLiteral("PROTESTAR APOS 03 DIAS DO VENCIMENTO"), P12},
          {12, 2, QStringLiteral("NAO EFETUAR DEPOSITOS"), P12},
          {16, 9, QStringLiteral("Mercado Boa Vista Ltda - 45.723.174/0001-10"), P12},
          {17, 9, QStringLiteral("Rua das Palmeiras, 120 - Centro"), P12},
          {18, 9, QStringLiteral("13560-000 - São Carlos"), P12}}},
    };
    for (const Caso& c : casos) {
        TMemDataSet dados;
        Preenche(dados, {{3001, 500, c.valor}});
        TRDprint p;
        // The customer layout keeps the host's set-up: the host's own here.
        p.FonteTamanhoPadrao = S12cpp;
        // These values differ from what Credinosp ends with, 32 lines, so the check after the run
        // shows that this layout sets its own page length. The customer layout is expected to end
        // with the 24 given here.
        p.TamanhoQteColunas = 80;
        p.TamanhoQteLinhas = 24;
        paraArquivo(p);
        novosTitulos();  // each case prints the same titles afresh
        c.imprime(dados, p);
        // Read after the run, since the layout may change the printer's set-up while it prints.
        EXPECT_EQ(p.TamanhoQteLinhas, c.linhas) << c.nome;
        EXPECT_EQ(p.TamanhoQteLPP == Oito ? 8 : 6, c.lpp) << c.nome;
        // The paper size also has to be taken after the run, from the format the layout left, or
        // the file would be split into pages at the wrong height.
        const auto paginas = RunsImpressos(le(saida()), PaperSize::of(p.Formato()));
        // This has to stop the test, because the lines below read paginas[0].
        ASSERT_EQ(paginas.size(), 1u) << c.nome;
        // Line and column become positions here. The lines per inch matter: the same line number
        // lies higher on the page at 8 lines per inch than at 6.
        const auto esperado = RunsEsperados(c.pagina, P12, c.lpp);
        // On a mismatch both pages are written out in lines and columns again, which is easier to
        // compare with the table above than raw positions.
        EXPECT_EQ(paginas[0], esperado) << c.nome << "\nimpresso:" << Descreve(paginas[0], P12, c.lpp).toStdString()
                                        << "\nesperado:" << Descreve(esperado, P12, c.lpp).toStdString();
    }
}

// The comparison is strict: 49.99 is below 50 and gets the fee, while exactly 50.00 does not.
TEST_F(BoletosTest, BradescoAddsTheFeeOnlyBelowTheMinimum)
{
    struct Caso {
        const char* nome;
        const char* valor;
        bool taxa;
    };
    for (const Caso c : {Caso{"abaixo do mínimo", "49.99", true}, Caso{"no mínimo", "50.00", false}, Caso{"acima", "50.01", false}}) {
        TMemDataSet dados;
        Preenche(dados, {{3002, 10, c.valor, "50"}});
        TRDprint p;
        paraArquivo(p);
        novosTitulos();  // each case prints the same titles afresh
        U_Imprime_Boletos_Nota_Saida_Bradesco(dados, p);
        const auto paginas = RunsImpressos(le(saida()), PaperSize::of(p.Formato()));
        ASSERT_EQ(paginas.size(), 1u) << c.nome;
        const auto linha13 = std::find_if(paginas[0].begin(), paginas[0].end(), [](const ReadRun& r) { return r.y == 12 * 12; });
        EXPECT_EQ(linha13 != paginas[0].end(), c.taxa) << c.nome;
        // The expectation above does not stop the test when it fails, so the iterator is checked
        // again before it is used.
        if (c.taxa && linha13 != paginas[0].end()) {
            // The fee of 2.5 from the data set is printed with a comma and two decimals, from the
            // first column, which is position 0.
            EXPECT_EQ(linha13->text, QStringLiteral("Taxa Adicional: 2,50")) << c.nome;
            EXPECT_EQ(linha13->x, 0) << c.nome;
        }
    }
}

// The Real layout is used because it prints the note in two lines of its own. Code 0 suppresses
// the note even though an observation exists, and a title without observations has none either.
TEST_F(BoletosTest, InvoiceNoteFollowsTheCooperativeCodeAndTheObservations)
{
    exec("DELETE FROM zorva_fin.titulo_receber_observacao WHERE sequencial_titulo_receber = 3001");
    const QString trinta = QStringLiteral("123456789012345678901234567890");
    struct Caso {
        const char* nome;
        int cooperativa;
        QStringList observacoes;
        QStringList linhas;  // lines 12 and 13 of the Real boleto
    };
    // In the last case the text is 13 + 30 + 1 + 30 + 1 + 30 = 105 characters long: "Nota Fiscal:
    // " and three numbers joined by slashes. The first line takes 55 and the second the other 50,
    // without regard to where a number ends. The three observations are equal, so the result does
    // not depend on the order in which they are read.
    const std::vector<Caso> casos = {
        {"cooperativa 0", 0, {QStringLiteral("1234")}, {}},
        {"sem observação", 1, {}, {}},
        {"uma observação", 1, {QStringLiteral("1234")}, {QStringLiteral("Nota Fiscal: 1234")}},
        {"três observações", 1, {trinta, trinta, trinta},
         {(QStringLiteral("Nota Fiscal: ") + trinta + u'/' + trinta + u'/' + trinta).left(55),
          (QStringLiteral("Nota Fiscal: ") + trinta + u'/' + trinta + u'/' + trinta).mid(55)}},
    };
    for (const Caso& c : casos) {
        // The cases share one title, so the observations of the case before would otherwise be
        // joined to this note.
        exec("DELETE FROM zorva_fin.titulo_receber_observacao WHERE sequencial_titulo_receber = 3001");
        exec("UPDATE zorva.config_zorva SET codigo_cooperativa = " + std::to_string(c.cooperativa));
        for (int i = 0; i < c.observacoes.size(); ++i)
            exec("INSERT INTO zorva_fin.titulo_receber_observacao (id_titulo_receber_observacao, sequencial_titulo_receber,"
                 " observacao2) VALUES (" + std::to_string(910 + i) + ", 3001, '" + c.observacoes[i].toStdString() + "')");
        TMemDataSet dados;
        Preenche(dados, {{3001, 1, "10"}});
        TRDprint p;
        paraArquivo(p);
        novosTitulos();  // each case prints the same titles afresh
        U_Imprime_Boletos_Nota_Saida_Real(dados, p);
        const auto paginas = RunsImpressos(le(saida()), PaperSize::of(p.Formato()));
        ASSERT_EQ(paginas.size(), 1u) << c.nome;
        QStringList impressas;
        // The address lines of this layout have the same pitch but start at column 5. Position 0
        // together with the pitch therefore leaves just the note.
        for (const ReadRun& r : paginas[0])
            if (r.pitch == Pitch::Cpi20 && r.x == 0)
                impressas << r.text;
        EXPECT_EQ(impressas, c.linhas) << c.nome;
    }
    // The second line takes at most the next 111 characters.
    const auto cortada = boletos::LinhasDaNota({QString(200, u'9')});
    // Two lines hold 55 + 111 = 166 characters, fewer than the 200 digits given, so the end of the
    // text is cut and no third line appears.
    ASSERT_EQ(cortada.size(), 2u);
    EXPECT_EQ(cortada[0].size(), 55);
    EXPECT_EQ(cortada[1].size(), 111);
}

// The order under test is printer first, database second: a run that is cancelled, refused or
// cannot write its file must leave the three titles free to be printed later.
TEST_F(BoletosTest, TitlesAreNumberedFromTheFirstRowOnlyOnceThePrinterTookTheJob)
{
    exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"
         " WHERE sequencial_titulo_receber IN (3001, 3002, 3003)");
    struct Caso {
        const char* nome;
        // How the printer's side ends. The first and the fourth use a file as destination, the
        // other three the queue behind the lp of the test.
        enum { SetupCancelado, FilaRecusa, FilaParada, DiscoCheio, FilaAceita } destino;
        // What banco must give for 3001, 3002 and 3003 afterwards.
        const char* esperado[3];
        // Start of the expected error, or nullptr where the run must return without one.
        // Cancelling the set-up is such a case: the clerk chose it, so no error is raised.
        const char* mensagem;
    };
    // With the queue accepting, the numbers run 500, 501, 502 from the first row; the 900 and 7
    // that the other two rows carry are ignored.
    for (const Caso c : {Caso{"set-up cancelado", Caso::SetupCancelado, {"-/-", "-/-", "-/-"}, nullptr},
                         Caso{"fila recusa", Caso::FilaRecusa, {"-/-", "-/-", "-/-"},
                              "Impressão não enviada: a fila de impressão não existe (mensagem do lp-recusa: lp: The printer or "
                              "class does not exist). Arquivo mantido em "},
                         // lp would take the job and hold it.
                         Caso{"fila parada", Caso::FilaParada, {"-/-", "-/-", "-/-"},
                              "Impressão não enviada: a fila de impressão matricial está parada (desabilitada)"},
                         Caso{"disco cheio ao gravar", Caso::DiscoCheio, {"-/-", "-/-", "-/-"},
                              "Impressão não enviada: não foi possível gravar "},
                         Caso{"fila aceita", Caso::FilaAceita, {"500/I", "501/I", "502/I"}, nullptr}}) {
        TMemDataSet dados;
        // Only the first row's first number counts.
        Preenche(dados, {{3001, 500, "10"}, {3002, 900, "20"}, {3003, 7, "30"}});
        TRDprint p;
        // These two files carry state between the cases: lp leaves the job it took in the first,
        // and the second makes the queue look stopped. Either one left over would falsify the next
        // case.
        QFile::remove(arquivo(QStringLiteral("job")));
        QFile::remove(arquivo(QStringLiteral("parada")));
        if (c.destino == Caso::SetupCancelado) {
            paraArquivo(p);
            // paraArquivo switched the question off. It is on again here so that the set-up opens
            // and the scripted answer cancels it.
            p.PerguntaDestino = true;
            dialogs.modalScripts.push_back([](QWidget*) { return int(mrCancel); });
        } else if (c.destino == Caso::DiscoCheio) {
            paraArquivo(p);
            // The flush fails as on a full disk: it returns -1 with errno set, so the run has to
            // notice an error that comes only after the bytes were written.
            textprint::fileCalls().flush = [](int) {
                errno = ENOSPC;
                return -1;
            };
        } else {
            // A stopped queue still gets an lp that would accept the job. The run therefore has to
            // look at the state of the queue itself, since lp would report success.
            usaLp(c.destino != Caso::FilaRecusa);
            if (c.destino == Caso::FilaParada)
                EscreveArquivoDeTeste(arquivo(QStringLiteral("parada")), QByteArray(), 0600);
            p.Destino.kind = DestinationKind::Queue;
            p.PerguntaDestino = false;
        }
        // Earlier cases may have left messages, and the accepted case compares the complete list.
        dialogs.records.clear();
        try {
            U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
            EXPECT_EQ(c.mensagem, nullptr) << c.nome << ": a falha não foi informada";
        } catch (const Exception& e) {
            // Only the start is compared, because a folder name that differs from run to run
            // follows. The first half of the condition also turns an unexpected error in a case
            // without a message into a plain failure.
            EXPECT_TRUE(c.mensagem && e.Message().startsWith(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.Message().toStdString();
            // The message ends with the path and a full stop: the part after the marker is taken
            // and its last character dropped, which leaves the path.
            const QString guardado = e.Message().section(QStringLiteral("Arquivo mantido em "), 1).chopped(1);
            // A refused job must not be lost: the file kept for the clerk has to hold the three
            // boletos, one on each page.
            EXPECT_EQ(RunsImpressos(le(guardado), PaperSize::of(p.Formato())).size(), 3u) << c.nome << ": o trabalho não foi guardado";
            // The library leaves the folder in place because its message names it, so the test has
            // to remove it.
            QDir(QFileInfo(guardado).absolutePath()).removeRecursively();
        }
        // The calls are shared by the whole program. They are put back before the next case or
        // test writes a file, or that one would fail with a full disk too.
        textprint::fileCalls() = {::write, ::fsync};
        // Apart from the accepted case, nothing may have reached the printer's side: no file at
        // the destination, not even a partial one, and no job with lp.
        if (c.destino != Caso::FilaAceita) {
            EXPECT_FALSE(QFile::exists(saida())) << c.nome;
            EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("job")))) << c.nome << ": lp recebeu o trabalho";
        } else {
            EXPECT_EQ(RunsImpressos(trabalhoRecebido(), PaperSize::of(p.Formato())).size(), 3u) << c.nome;
            // The clerk is told the job's number and why the titles are numbered.
            EXPECT_EQ(dialogs.messages(),
                      QStringList{QStringLiteral("A fila de impressão matricial aceitou o trabalho teste-1. 3 boleto(s) receberam o "
                                                 "número no banco e a situação \"I\", porque a fila aceitou o trabalho.")})
                << c.nome;
        }
        // Checked after the printer's side, so a failure shows whether titles were numbered
        // without a job or a job went out without numbers.
        EXPECT_EQ(banco(3001), QLatin1String(c.esperado[0])) << c.nome;
        EXPECT_EQ(banco(3002), QLatin1String(c.esperado[1])) << c.nome;
        EXPECT_EQ(banco(3003), QLatin1String(c.esperado[2])) << c.nome;
    }
}

// A refused job's file is kept for the clerk only until told. Through the
// export, whose error the host shows once it returned, no folder is left and
// the refusal no longer names one; where the library shows the refusal
// itself, the folder goes once its message was closed.
TEST_F(BoletosTest, ARefusedJobLeavesNoFolderOnceTheClerkWasTold)
{
    // A temporary directory of its own lets the test count the folders without seeing those of
    // other runs.
    QTemporaryDir temporaria;
    // A null array means the variable was not set, an empty one that it was set to nothing. The
    // end of the test uses this to restore the same state.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    // Names of the print folders that exist right now, joined by spaces, and an empty text when
    // there are none.
    const auto pastas = [&] {
        return QDir(temporaria.path()).entryList({QStringLiteral("zorva-impressao-*")}, QDir::Dirs | QDir::Hidden).join(u' ');
    };
    usaLp(false);
    TMemDataSet dados;
    Preenche(dados, {{3001, 500, "10"}});
    TRDprint p;
    p.Destino.kind = DestinationKind::Queue;
    p.PerguntaDestino = false;
    // The export takes the addresses of the two pointers, so both need a variable.
    TDataSet* d = &dados;
    TRDprint* i = &p;
    try {
        ex_imprime_boletos_nota_saida_banco_do_brasil(&d, &i);
        ADD_FAILURE() << "a refused job was reported as printed";
    } catch (const Exception& e) {
        // Compared in full and not just at its start: the text ends after what lp said, without
        // the sentence that names the kept file.
        EXPECT_EQ(e.Message().toStdString(), "Impressão não enviada: a fila de impressão não existe (mensagem do lp-recusa: lp: "
                                             "The printer or class does not exist).");
    }
    EXPECT_EQ(pastas().toStdString(), "");

    // The message, as the clerk sees it: the folder is there while it shows.
    struct AoMostrar : ScriptedDialogs {
        // Called just before the scripted dialog answers, which is the moment the clerk would be
        // reading the message. Both ways of showing one are overridden, so the look happens
        // whichever the library uses.
        std::function<void()> olha;
        int MessageDlg(const QString& m, TMsgDlgType t, TMsgDlgButtons b) override
        {
            olha();
            return ScriptedDialogs::MessageDlg(m, t, b);
        }
        int ShowModal(QWidget* w) override
        {
            olha();
            return ScriptedDialogs::ShowModal(w);
        }
    } mensagem;
    QString vista;
    mensagem.olha = [&] { vista = pastas(); };
    // Called directly, the run raises its refusal; the guard shows it as a message and returns, so
    // no catch is needed here. The folder must exist during the message and be gone after it.
    TApplication::instance().RunGuarded([&] { U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p); });
    EXPECT_TRUE(vista.startsWith(QStringLiteral("zorva-impressao-"))) << "no folder while the message showed";
    EXPECT_EQ(pastas().toStdString(), "");
    EXPECT_EQ(banco(3001), QStringLiteral("-/-"));
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

// No rows is not an error: the run sends one blank page and numbers no title.
TEST_F(BoletosTest, AnEmptyDataSetSendsAnEmptyJobAndWritesNothing)
{
    // The whole table is reset, because the count at the end looks at every title and not just at
    // those the tests print.
    exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL");
    TMemDataSet dados;
    Preenche(dados, {});
    TRDprint p;
    paraArquivo(p);
    U_Imprime_Boletos_Nota_Saida_Bradesco(dados, p);
    const auto paginas = RunsImpressos(le(saida()), PaperSize::of(p.Formato()));
    // The page count has to hold before paginas[0] is read; the file of an empty job still reads
    // back as one page.
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].empty());
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_receber WHERE numero_titulo_banco IS NOT NULL OR situacao IS NOT NULL"),
              "0");
}

TEST_F(BoletosTest, AMissingColumnStopsThePrintBeforeAnythingIsSentOrWritten)
{
    exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL WHERE sequencial_titulo_receber = 3001");
    struct Caso {
        const char* nome;
        Imprime imprime;
        const char* coluna;
    };
    // Each layout is tried without a column that it needs. Bradesco appears twice, for the minimum
    // that decides on the fee and for a text it merely prints.
    for (const Caso c : {Caso{"Banco do Brasil sem o CNPJ", U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil, "CNPJ"},
                         Caso{"Bradesco sem o valor mínimo", U_Imprime_Boletos_Nota_Saida_Bradesco, "VALOR_MINIMO_BOLETO"},
                         Caso{"Bradesco sem a observação da espécie", U_Imprime_Boletos_Nota_Saida_Bradesco, "OBSERVACAO_ESPECIE"},
                         Caso{"cliente sem a mora", U_Impressao_Boleto_Quendal, "MORA"},
                         Caso{"Real sem o primeiro número", U_Imprime_Boletos_Nota_Saida_Real, "NUMERO_PRIMEIRO_BOLETO"}}) {
        TMemDataSet dados;
        Preenche(dados, {{3001, 500, "10"}}, QLatin1String(c.coluna));
        TRDprint p;
        paraArquivo(p);
        try {
            c.imprime(dados, p);
            ADD_FAILURE() << c.nome << ": imprimiu sem a coluna";
        } catch (const Exception& e) {
            // Both sides are put in capitals, so the comparison depends on the words and the
            // column's name but not on their case.
            EXPECT_EQ(e.Message().toUpper(),
                      QStringLiteral("Coluna %1 não encontrada nos dados dos boletos!").arg(QLatin1String(c.coluna)).toUpper())
                << c.nome;
        }
        // The error must come before the job is opened: no file, no job left open in the printer
        // that a later run would add to, and no number given.
        EXPECT_FALSE(QFile::exists(saida())) << c.nome;
        EXPECT_FALSE(p.Aberto()) << c.nome;
        EXPECT_EQ(banco(3001), QStringLiteral("-/-")) << c.nome;
    }
}

TEST_F(BoletosTest, InsideTheHostsTransactionOnlyTheNumbersAreWrittenAndNothingIsCommitted)
{
    // The host's pending work, and its transaction, open (the fixture's BEGIN).
    exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL WHERE sequencial_titulo_receber = 3001");
    // Stands for work the host has not committed yet. If the run committed, the other session
    // would see this row.
    exec("INSERT INTO zorva_fin.representante (codigo_representante, nome) VALUES (99, 'Pendente do programa')");
    TMemDataSet dados;
    Preenche(dados, {{3001, 77, "10"}});
    TRDprint p;
    paraArquivo(p);
    U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
    // In a transaction and not in a failed one: the run has neither committed, nor rolled back,
    // nor left an error behind.
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_INTRANS);
    EXPECT_EQ(banco(3001), QStringLiteral("77/I"));
    // A second connection sees committed data only. It must find neither the pending row nor the
    // bank number, though the fixture's own connection already reads 77/I.
    PGconn* outra = testdb::connect();
    EXPECT_EQ(testdb::scalar(outra, "SELECT count(*) FROM zorva_fin.representante WHERE codigo_representante = 99"), "0");
    EXPECT_EQ(testdb::scalar(outra, "SELECT COALESCE(CAST(numero_titulo_banco AS varchar), '-') FROM zorva_fin.titulo_receber"
                                    " WHERE sequencial_titulo_receber = 3001"),
              "-");
    PQfinish(outra);
}

TEST_F(BoletosTest, AmountsAndDatesStayBrazilianWhateverTheSettings)
{
    // A reference to the settings the whole program shares, so the assignments below act on the
    // run itself.
    FormatSettings& fs = formatSettings();
    // This one is a copy, made before the changes so that the settings can be put back.
    const FormatSettings antes = fs;
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    TMemDataSet dados;
    // 1234 is the bank number, chosen because it is long enough to need a thousands separator: the
    // page must show it as 1.234.
    Preenche(dados, {{3001, 1234, "1234.56"}});
    TRDprint p;
    paraArquivo(p);
    U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
    // Put back before the checks, since the ASSERT below may leave the test early and the changed
    // settings would reach the next one.
    fs = antes;
    const auto paginas = RunsImpressos(le(saida()), PaperSize::of(p.Formato()));
    ASSERT_EQ(paginas.size(), 1u);
    QStringList textos;
    for (const ReadRun& r : paginas[0])
        textos << r.text;
    for (const char* t : {"15/01/2027", "1.234,56", "1.234", "Permanencia por dia: R$ 0,41"})
        EXPECT_TRUE(textos.contains(QLatin1String(t))) << t << " em " << textos.join(u'|').toStdString();
}

TEST_F(BoletosTest, APreviewOrAJobRefusedPartWayNumbersNothing)
{
    exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL WHERE sequencial_titulo_receber IN (3001, 3002)");
    // The preview: shown and closed.
    {
        TMemDataSet dados;
        Preenche(dados, {{3001, 40, "10"}, {3002, 40, "20"}});
        TRDprint p;
        p.Destino.kind = DestinationKind::Preview;
        p.PerguntaDestino = false;
        // Closes the preview with OK. The list must be empty afterwards, which shows that the
        // preview was really opened.
        dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });
        U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
        EXPECT_TRUE(dialogs.modalScripts.empty());
        EXPECT_EQ(dialogs.messages().value(0),
                  QStringLiteral("Os boletos foram apenas visualizados na tela: nenhum boleto foi numerado."));
        // Looking at the boletos is not printing them: even a preview closed with OK leaves the
        // titles without a number.
        EXPECT_EQ(banco(3001), QStringLiteral("-/-"));
        EXPECT_EQ(banco(3002), QStringLiteral("-/-"));
    }
    // A city the printer's table lacks on the second boleto: nothing of the
    // first one goes out either.
    qputenv("ZORVA_FIN_PAGINA_CODIGO", "IBM437");
    TMemDataSet dados;
    Preenche(dados, {{3001, 40, "10"}, {3002, 40, "20"}});
    // Only the first record loses the accent of its city. The first boleto can then be printed in
    // code page 437, which has no ã, and the run fails on the second one, when a page is already
    // composed.
    dados.First();
    dados.Edit();
    dados.FieldByName(QStringLiteral("CIDADE"))->SetValue(QStringLiteral("Sao Carlos"));
    dados.Post();
    TRDprint p;
    // (Real's form has no other accented text.)
    paraArquivo(p);
    try {
        U_Imprime_Boletos_Nota_Saida_Real(dados, p);
        ADD_FAILURE() << "printed a letter the table lacks";
    } catch (const Exception& e) {
        // The message gives the text, the character's code point and the code page, so the clerk
        // can find the row that has to be corrected.
        EXPECT_EQ(e.Message(), QStringLiteral("O texto \"São Carlos\" tem um caractere que a impressora não imprime "
                                              "(U+00e3, página de código IBM437)."));
    }
    // The variable belongs to the whole process and would change the code page of the tests that
    // follow.
    qunsetenv("ZORVA_FIN_PAGINA_CODIGO");
    EXPECT_FALSE(p.Aberto());
    EXPECT_FALSE(QFile::exists(saida()));
    // The half-made job must be gone, not merely waiting: closing the printer now finds nothing to
    // send, so the first boleto cannot go out late.
    EXPECT_FALSE(p.Fechar());
    EXPECT_EQ(banco(3001), QStringLiteral("-/-"));
}

TEST_F(BoletosTest, TwoRunsNeverGiveOneBankNumberToTwoTitles)
{
    // Another session is the second host; what it changes is committed, and
    // put back at the end.
    PGconn* outra = testdb::connect();
    // The other session works without a transaction, so what it changes is committed at once and
    // the fixture cannot undo it. Run at the start and again at the end, this keeps the shared
    // rows as they were.
    auto limpa = [&] {
        testdb::exec(outra, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"
                            " WHERE sequencial_titulo_receber IN (3001, 3002, 3003, 3101)");
    };
    // (The host's own transaction touches none of them: the other session
    // would wait for it.)
    limpa();

    // The second run starts while the first one holds its job: it stops
    // before it sends anything.
    TMemDataSet primeira, segunda;
    // The two runs overlap in title 3002 and start from the same number, as two hosts would that
    // read the database at the same time.
    Preenche(primeira, {{3001, 1, "10"}, {3002, 1, "20"}});
    Preenche(segunda, {{3002, 1, "20"}, {3003, 1, "30"}});
    TRDprint p, q;
    paraArquivo(p);
    q.Destino.kind = DestinationKind::File;
    q.Destino.file = arquivo(QStringLiteral("segunda.prn"));
    q.PerguntaDestino = false;
    QString recusa;
    // The hook is called when the run has claimed the numbering but has not printed yet. Starting
    // the second run from inside it gives a fixed order without threads.
    p.AoConfigurar = [&](Destination&) {
        // The library works through the connection set in db. Changing it makes the nested run a
        // session of its own, for which the first run's claim is a foreign one.
        db.SetHandle(outra);
        try {
            U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(segunda, q);
        } catch (const Exception& e) {
            recusa = e.Message();
        }
        // Must happen before the hook returns, or the first run would go on and write its numbers
        // through the other session.
        db.SetHandle(conn);
        return true;
    };
    U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(primeira, p);
    // The refusal says which workstation and user hold the numbering.
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Os boletos estão sendo numerados em outra sessão (estação local, usuário ")))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.endsWith(QStringLiteral("). Nenhum boleto foi impresso: aguarde o fim daquela impressão e tente de novo.")))
        << recusa.toStdString();
    // The refused run must not have produced a file, and title 3003, which is only in its rows,
    // must stay unnumbered. The first run goes on undisturbed and gives 1 and 2.
    EXPECT_FALSE(QFile::exists(q.Destino.file));
    EXPECT_EQ(banco(3001), QStringLiteral("1/I"));
    EXPECT_EQ(banco(3002), QStringLiteral("2/I"));
    EXPECT_EQ(banco(3003), QStringLiteral("-/-"));

    // A first number that another title holds already, whatever host
    // computed it, stops the run before anything is sent.
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        const char* mensagem;
    };
    // At this point 3001 holds 1 and 3002 holds 2. The first case stops although 3003 alone could
    // be printed. In the last one the numbers count from 0, the value of the first row: 3101 would
    // get 0 and 3003 would get 1, which belongs to 3001.
    for (const Caso& c : {Caso{"um título já impresso, por uma execução que acabou antes desta", {{3002, 3, "20"}, {3003, 3, "30"}},
                               "Boleto já impresso do(s) título(s) 3002 (número no banco 2). Nenhum boleto foi impresso!"},
                          Caso{"o primeiro número já dado", {{3003, 2, "30"}},
                               "O número no banco 2 já pertence ao título 3002. Nenhum boleto foi impresso!"},
                          Caso{"um número seguinte já dado", {{3101, 0, "30"}, {3003, 1, "30"}},
                               "O número no banco 1 já pertence ao título 3001. Nenhum boleto foi impresso!"}}) {
        TMemDataSet dados;
        Preenche(dados, c.linhas);
        TRDprint r;
        paraArquivo(r);
        try {
            U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, r);
            ADD_FAILURE() << c.nome << ": imprimiu";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem)) << c.nome;
        }
        EXPECT_FALSE(QFile::exists(saida())) << c.nome;
        EXPECT_EQ(banco(3003), QStringLiteral("-/-")) << c.nome;
    }

    // Changed by another user after the run read it (its number given by
    // someone who did not claim the numbering): that title keeps what the
    // other user gave it and its sheet is void; the other title is numbered.
    TMemDataSet terceira;
    // Counting from 3, title 3003 is to get 3 and 3101 is to get 4, the number the message below
    // names.
    Preenche(terceira, {{3003, 3, "30"}, {3101, 3, "40"}});
    TRDprint t;
    paraArquivo(t);
    t.AoConfigurar = [&](Destination&) {
        // Committed between the run's check and its writing of the numbers. The other session did
        // not ask for the claim, so the claim cannot hold it back; the run has to find the change
        // when it writes.
        testdb::exec(outra, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = 90, situacao = 'I'"
                            " WHERE sequencial_titulo_receber = 3101");
        return true;
    };
    try {
        U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(terceira, t);
        ADD_FAILURE() << "a title changed meanwhile was numbered";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Título(s) 3101 (número 4) alterado(s) por outro usuário ou com o número no banco já dado a "
                                              "outro título: não foram numerados. As folhas impressas para eles não valem: "
                                              "inutilize-as."));
    }
    // The conflict is discovered after the printer took the job, so both sheets exist. This is why
    // the message asks for the sheet of 3101 to be destroyed.
    EXPECT_EQ(RunsImpressos(le(saida()), PaperSize::of(t.Formato())).size(), 2u);
    EXPECT_EQ(banco(3003), QStringLiteral("3/I"));
    EXPECT_EQ(banco(3101), QStringLiteral("90/I"));
    // No claim is left behind.
    EXPECT_EQ(testdb::scalar(outra, "SELECT pg_try_advisory_lock(4703, 1)"), QStringLiteral("f"))
        << "inside the host's transaction the claim lasts until it ends";
    // Ends the claim and also undoes the numbers given in this transaction. Its row locks go as
    // well, so limpa can update the same titles from the other session without waiting.
    exec("ROLLBACK");
    EXPECT_EQ(testdb::scalar(outra, "SELECT pg_try_advisory_lock(4703, 1)"), QStringLiteral("t"));
    // The successful try above took the lock for the other session, where it would last beyond a
    // transaction, so it is released by hand.
    testdb::exec(outra, "SELECT pg_advisory_unlock(4703, 1)");
    // Opens a transaction again, so that the fixture finds one as it does after the other tests.
    exec("BEGIN");
    limpa();
    PQfinish(outra);
}

TEST_F(BoletosTest, TheServerLostOnceThePrinterTookTheBoletosSaysTheirNumbersAreNotRecorded)
{
    exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL WHERE sequencial_titulo_receber = 3001");
    TMemDataSet dados;
    Preenche(dados, {{3001, 60, "10"}});
    TRDprint p;
    paraArquivo(p);
    // Asked for beforehand, while the connection still works, to know which server process serves
    // this session.
    const QString pid = scalar("SELECT pg_backend_pid()");
    // The connection goes after the titles were checked and before the numbers are written.
    // Printing needs no database, so the sheets still come out and the loss shows when the numbers
    // are to be recorded.
    p.AoConfigurar = [&](Destination&) {
        perdeConexao(pid);
        return true;
    };
    try {
        U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
        ADD_FAILURE() << "reported as numbered";
    } catch (const Exception& e) {
        // The server's own error stands between the two parts and varies, so only the beginning
        // and the end are compared.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Os boletos foram impressos, mas os números no banco não puderam ser gravados (")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Nenhum boleto foi numerado! As folhas impressas nesta vez trazem números no "
                                                        "banco que não ficaram gravados: inutilize-as.")))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(QFile::exists(saida()));
    // The old connection cannot answer any more, and its transaction ended with it. A new one is
    // needed to read what is really stored.
    reconecta();
    EXPECT_EQ(banco(3001), QStringLiteral("-/-"));
}

// The bank numbers the pages carry (the BB layout prints it alone, at line 8).
QStringList NumerosImpressos(const QByteArray& bytes, const PaperSize& papel)
{
    QStringList n;
    for (const auto& pagina : RunsImpressos(bytes, papel))
        for (const ReadRun& r : pagina)
            if (r.x == RunsEsperados({{8, 2, QStringLiteral("x"), P12}}, P12, 6).front().x
                && r.y == RunsEsperados({{8, 2, QStringLiteral("x"), P12}}, P12, 6).front().y)
                n << r.text.trimmed();
    return n;
}

// A title that already has a number keeps it on a reprint, and the reprint uses up none of the
// host's new numbers.
TEST_F(BoletosTest, APrintedBoletoIsPrintedAgainWithItsOwnNumberOnlyWhenAsked)
{
    // Sets 3001 up as printed with number 2, written straight into the table. No record of a first
    // sheet goes with it, which is why the question below says that its contents are not known.
    auto prepara = [&] {
        exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"
             " WHERE sequencial_titulo_receber IN (3001, 3002, 3003)");
        exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = 2, situacao = 'I' WHERE sequencial_titulo_receber = 3001");
    };
    const QString pergunta = QStringLiteral("Boleto do título 3001 já impresso com o número no banco 2: imprimir de novo com o mesmo "
                                            "número?\nA folha sai como o título está agora (valor 10,00, vencimento 15/01/2027). O "
                                            "que a primeira folha trazia não é conhecido: se o valor ou o vencimento mudou desde então, "
                                            "a folha antiga não vale mais.");
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        bool reimprime;          // the clerk's answer
        const char* mensagem;    // the refusal, or nullptr
        QStringList numeros;     // on the pages, in order
        const char* bancos[3];   // 3001, 3002, 3003 afterwards
    };
    // In the second case 3002 takes 10, 3001 keeps 2 and 3003 goes on with 11, so the reprint
    // leaves no gap. In the last case the first new number is 2, which the reprinted title holds,
    // and the run is refused although the clerk agreed.
    const Caso casos[] = {
        {"Não, a resposta padrão: recusa como antes", {{3002, 10, "20"}, {3001, 10, "10"}}, false,
         "Boleto já impresso do(s) título(s) 3001 (número no banco 2). Nenhum boleto foi impresso!", {}, {"2/I", "-/-", "-/-"}},
        // The first prints keep the host's numbers consecutive around the reprint.
        {"Sim: o número guardado, sem número novo", {{3002, 10, "20"}, {3001, 10, "10"}, {3003, 10, "30"}}, true, nullptr,
         {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("11")}, {"2/I", "10/I", "11/I"}},
        {"Sim, só a reimpressão", {{3001, 40, "10"}}, true, nullptr, {QStringLiteral("2")}, {"2/I", "-/-", "-/-"}},
        {"o número de uma primeira impressão é o do título reimpresso", {{3001, 2, "10"}, {3002, 2, "20"}}, true,
         "O número no banco 2 já pertence ao título 3001. Nenhum boleto foi impresso!", {}, {"2/I", "-/-", "-/-"}},
    };
    for (const Caso& c : casos) {
        prepara();
        TMemDataSet dados;
        Preenche(dados, c.linhas);
        TRDprint p;
        paraArquivo(p);
        QStringList perguntas;
        // Left unset for the refusal, so that the library shows its own dialog. The scripted
        // dialogs then record the question, and the expectation below picks it from there.
        if (c.reimprime)
            p.AoPerguntarReimpressao = [&](const QString& q) {
                perguntas << q;
                return true;
            };
        // The question has to be the first message of this case, so those of earlier cases are
        // cleared.
        dialogs.records.clear();
        try {
            U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
            EXPECT_EQ(c.mensagem, nullptr) << c.nome << ": imprimiu";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem ? c.mensagem : "")) << c.nome;
        }
        // Without the host's answer, the question is the library's, "Não" its default.
        EXPECT_EQ(c.reimprime ? perguntas : dialogs.messages().mid(0, 1), QStringList{pergunta}) << c.nome;
        // An empty list of numbers stands for a run that must not produce a file.
        EXPECT_EQ(QFile::exists(saida()), !c.numeros.isEmpty()) << c.nome;
        if (!c.numeros.isEmpty())
            EXPECT_EQ(NumerosImpressos(le(saida()), PaperSize::of(p.Formato())), c.numeros) << c.nome;
        EXPECT_EQ(banco(3001), QLatin1String(c.bancos[0])) << c.nome;
        EXPECT_EQ(banco(3002), QLatin1String(c.bancos[1])) << c.nome;
        EXPECT_EQ(banco(3003), QLatin1String(c.bancos[2])) << c.nome;
    }

    // Two workstations: while one reprints (its set-up open, the claim held),
    // the other cannot print the same title under any number; a number the
    // title was given meanwhile by someone outside the claim makes the
    // reprinted sheet void. The other session's changes are committed, the
    // host's transaction touching none of them (the other would wait for it).
    exec("ROLLBACK");
    PGconn* outra = testdb::connect();
    // The rollback just before released the rows that the loop had changed; without it this update
    // would wait for the host's transaction.
    testdb::exec(outra, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"
                        " WHERE sequencial_titulo_receber IN (3001, 3002, 3003)");
    testdb::exec(outra, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = 2, situacao = 'I' WHERE sequencial_titulo_receber = 3001");
    exec("BEGIN");
    TMemDataSet dados, segunda;
    Preenche(dados, {{3001, 10, "10"}});
    // Title 3001 is in both runs, and the second also has 3002, which has no number yet and must
    // not get one either.
    Preenche(segunda, {{3001, 10, "10"}, {3002, 10, "20"}});
    TRDprint p, q;
    paraArquivo(p);
    q.Destino.kind = DestinationKind::File;
    q.Destino.file = arquivo(QStringLiteral("segunda.prn"));
    q.PerguntaDestino = false;
    // Both hosts agree to the reprint, so an answer of "Não" cannot be what stops the second run:
    // it has to be the claim.
    p.AoPerguntarReimpressao = q.AoPerguntarReimpressao = [](const QString&) { return true; };
    QString recusa;
    p.AoConfigurar = [&](Destination&) {
        db.SetHandle(outra);
        try {
            U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(segunda, q);
        } catch (const Exception& e) {
            recusa = e.Message();
        }
        db.SetHandle(conn);
        // After the refused run, the other session changes the number from 2 to 7 without asking
        // for the claim. The sheet about to be printed will still carry 2.
        testdb::exec(outra, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = 7 WHERE sequencial_titulo_receber = 3001");
        return true;
    };
    try {
        U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p);
        ADD_FAILURE() << "a sheet whose number changed was reported as good";
    } catch (const Exception& e) {
        // A reprint has no number to write, but the run has to compare the title once more after
        // printing, or it would report a sheet with an outdated number as good.
        EXPECT_EQ(e.Message(), QStringLiteral("Título(s) 3001 (número no banco 2) mudou(aram) de número no banco ou de situação durante a "
                                              "impressão de novo: as folhas impressas de novo para eles não valem: inutilize-as."));
    }
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Os boletos estão sendo numerados em outra sessão (estação "))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral(", usuário "))) << recusa.toStdString();
    EXPECT_FALSE(QFile::exists(q.Destino.file));
    EXPECT_EQ(NumerosImpressos(le(saida()), PaperSize::of(p.Formato())), QStringList{QStringLiteral("2")});
    // The number the other session gave stays; the run does not put its own 2 back.
    EXPECT_EQ(banco(3001), QStringLiteral("7/I"));
    EXPECT_EQ(banco(3002), QStringLiteral("-/-"));
    // The host's transaction ends first, so the clean-up through the other session finds no rows
    // locked by it.
    exec("ROLLBACK");
    testdb::exec(outra, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"
                        " WHERE sequencial_titulo_receber IN (3001, 3002, 3003)");
    PQfinish(outra);
    exec("BEGIN");
}

// The first sheet's amount and due date are recorded with the boleto's
// number, so the question of a reprint says what changed since; a boleto
// first printed before they were recorded says that is not known.
TEST_F(BoletosTest, AReprintSaysWhetherTheAmountOrTheDueDateChangedSinceTheFirstPrint)
{
    struct Caso {
        const char* nome;
        // When false, the record is deleted between the two runs, which gives the state of a
        // boleto printed before such records were kept.
        bool registrada;  // the first sheet recorded
        const char* valor;
        QDate vencimento;
        // Appended to the fixed part of the question. It is empty when both amount and due date
        // are the same as on the first sheet, so the clerk reads no warning then.
        const char* desde;  // what the question adds
    };
    // The first sheet has 10,00 and 15/01/2027 in each case, and the rows here are what the second
    // run finds. One change is named in the singular, two are joined in one sentence.
    const Caso casos[] = {
        {"como na primeira", true, "10", QDate(2027, 1, 15), ""},
        {"o valor mudou", true, "12.5", QDate(2027, 1, 15),
         " Desde a primeira impressão mudou o valor (de 10,00 para 12,50): a folha antiga não vale mais."},
        {"o vencimento mudou", true, "10", QDate(2027, 2, 1),
         " Desde a primeira impressão mudou o vencimento (de 15/01/2027 para 01/02/2027): a folha antiga não vale mais."},
        {"os dois mudaram", true, "9.99", QDate(2027, 2, 1),
         " Desde a primeira impressão mudaram o valor (de 10,00 para 9,99) e o vencimento (de 15/01/2027 para 01/02/2027): a "
         "folha antiga não vale mais."},
        {"impressa antes do registro", false, "12.5", QDate(2027, 1, 15),
         " O que a primeira folha trazia não é conhecido: se o valor ou o vencimento mudou desde então, a folha antiga não vale "
         "mais."},
    };
    const auto primeira = [&] {
        // MAX gives one row even when no record matches, so a missing record reads as a dash and
        // not as an empty result.
        return scalar("SELECT COALESCE(MAX(valor || ' ' || data_vencimento), '-') FROM zorva_fin.primeira_impressao"
                      " WHERE sequencial_titulo_receber = 3001 AND documento = 'B'");
    };
    for (const Caso& c : casos) {
        novosTitulos();
        TMemDataSet antes;
        Preenche(antes, {{3001, 2, "10"}});
        TRDprint p;
        paraArquivo(p);
        // The first sheet comes from a real run, because the library itself has to record its
        // amount and due date together with the number.
        U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(antes, p);
        // Without the number the second run would be a first print and ask nothing, so the case
        // ends here if it is missing.
        ASSERT_EQ(banco(3001), QStringLiteral("2/I")) << c.nome;
        EXPECT_EQ(primeira(), QStringLiteral("10.00 2027-01-15")) << c.nome;
        if (!c.registrada)
            exec("DELETE FROM zorva_fin.primeira_impressao WHERE sequencial_titulo_receber = 3001");

        TMemDataSet agora;
        Preenche(agora, {{3001, 40, c.valor}});
        // Preenche gives a fixed due date, so the case's own is written into the record
        // afterwards. The 40 as first number is not used, since the title keeps its 2.
        agora.First();
        agora.Edit();
        agora.FieldByName(QStringLiteral("DATA_VENCIMENTO"))->SetValue(c.vencimento);
        agora.Post();
        TRDprint q;
        paraArquivo(q);
        QStringList perguntas;
        q.AoPerguntarReimpressao = [&](const QString& pergunta) {
            perguntas << pergunta;
            return true;
        };
        U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(agora, q);
        // The amount goes through the same formatting as on a page: 12.5 appears in the question
        // as 12,50.
        const Currency valor = Currency::fromString(QLatin1String(c.valor));
        EXPECT_EQ(perguntas, QStringList{QStringLiteral("Boleto do título 3001 já impresso com o número no banco 2: imprimir de novo com "
                                                        "o mesmo número?\nA folha sai como o título está agora (valor %1, vencimento %2).")
                                             .arg(impressao::Numero(valor), c.vencimento.toString(QStringLiteral("dd/MM/yyyy")))
                                         + QString::fromUtf8(c.desde)})
            << c.nome;
        // A reprint records nothing: the first sheet stays what it was.
        EXPECT_EQ(primeira(), c.registrada ? QStringLiteral("10.00 2027-01-15") : QStringLiteral("-")) << c.nome;
        // Printing again with another amount or due date changes neither the number nor the
        // status.
        EXPECT_EQ(banco(3001), QStringLiteral("2/I")) << c.nome;
    }

    // A database without the record stops the run before a sheet is sent
    // (this test's transaction is rolled back at its end).
    novosTitulos();
    // PostgreSQL can undo a DROP TABLE with the transaction, so the table is missing for this run
    // alone.
    exec("DROP TABLE zorva_fin.primeira_impressao");
    TMemDataSet dados;
    Preenche(dados, {{3001, 2, "10"}});
    TRDprint p;
    paraArquivo(p);
    // The run must find out before it sends the job. Otherwise a sheet would exist whose amount
    // and due date could not be recorded, and a later reprint could not tell what had changed.
    EXPECT_THROW(U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(dados, p), Exception);
    EXPECT_FALSE(QFile::exists(saida()));
}
