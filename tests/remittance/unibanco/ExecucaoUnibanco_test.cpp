// The Unibanco run against the database, on sample batch 409: the file
// compared byte for byte with the one built by hand from the layout tables,
// the log emptied of this session's rows only, refusals into the log, and a
// failure while writing that leaves no file behind. Every test works inside a
// transaction of the host's session that it rolls back.
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "remittance/support/ExecucaoBanco.h"
#include "remittance/support/IdaEVolta.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace {

// Adds to the common fixture what these tests need beyond a plain run: services they can alter
// before it starts, and a count of the log reports asked for. The transaction, the folder and the
// sample batches come from the base class.
class ExecucaoUnibanco : public execucao_banco::Execucao {
protected:
    // Situation and file name joined by a bar, nulls as empty: "A|" before the batch is sent,
    // "E|PG140300" after. It reads on the test's own session, so it sees what the open transaction
    // has not committed.
    static QString estadoDoLote()
    {
        return Valor(QStringLiteral("SELECT COALESCE(situacao, '') || '|' || COALESCE(nome_arquivo, '') "
                                    "FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = 409"));
    }

    // The standard services with the clock and the log report replaced. The report callback holds
    // this, so the services must not outlive the test.
    TServicosRemessa servicos()
    {
        TServicosRemessa s = ServicosRemessaPadrao();
        // The tests expect a fixed file name and fixed bytes, which need a clock that stands
        // still.
        s.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        // Counting in place of showing lets a test check that the report was asked for, with no
        // window opened.
        s.ExibeRelatorioLog = [this](const QString&, const QString&, const QString&, QObject*) { ++relatorios; };
        return s;
    }

    // Hides the base class's Tela, which takes any batch: here the screen always stands on batch
    // 409.
    struct Tela : execucao_banco::TelaEnvio {
        Tela() : TelaEnvio(Conexao(), 409) {}
    };

    // Takes the services from the caller, where the base class's Executa builds its own, so a test
    // can plant a failure in them. The writer is new for each run, and an exception of the run
    // passes through to the test.
    void executa(Tela& tela, TServicosRemessa s)
    {
        TEscritorUnibanco escritor;
        TExecucaoRemessa(tela.envio, tela.senha, escritor, std::move(s)).Executa();
    }

    // The log's messages alone.
    static QStringList Observacoes()
    {
        // Ordered by id, so the messages come in the order they were logged, unlike Log(), which
        // sorts by text. With no rows string_agg gives null, Valor an empty text, and
        // SkipEmptyParts turns that into an empty list. A message with a bar in it would be split
        // in two.
        return Valor(QStringLiteral("SELECT string_agg(observacao, '|' ORDER BY id_log_remessa) "
                                    "FROM zorva_fin.log_remessa_pagfor"))
            .split(u'|', Qt::SkipEmptyParts);
    }

    // Starts at zero in each test, as the framework builds a new fixture object for each.
    int relatorios = 0;
};

TEST_F(ExecucaoUnibanco, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela;
    executa(tela, servicos());
    // SetUp pointed the remittance folder of the accounts at dir, so the run writes here.
    const QString caminho = dir.filePath(QStringLiteral("PG140300.REM"));
    // Arquivos lists hidden files as well, so a temporary file left beside the remittance would
    // fail this.
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
    execucao_banco::ConfereBytes(execucao_banco::LerArquivo(caminho.toStdString()), execucao_banco::LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM"));

    EXPECT_EQ(estadoDoLote(), QStringLiteral("E|PG140300"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
    // Ten details plus the two control records make the 12 lines of the file.
    EXPECT_EQ(tela.senha.QtdeRegistrosRemessa, 10);
    EXPECT_EQ(tela.senha.QtdeRegistrosControleRemessa, 2);
    // What the batch pays, not the titles' face values.
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("20418.66")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoUnibanco, TheLogIsEmptiedOfThisSessionsRowsOnly)
{
    // Rows committed by an earlier run of this session and by another
    // workstation's run.
    const QString sessao = Valor(QStringLiteral("SELECT zorva.sessao_atual()"));
    // A second connection, outside the test's transaction: what it inserts is committed at once,
    // as rows of earlier runs would be.
    PGconn* outra = testdb::connect();
    const QByteArray s = sessao.toUtf8();
    const char* valores[] = {s.constData()};
    // One statement, two rows: the first carries the session id of the test's own connection, the
    // second a made-up one that no run here uses.
    PQclear(PQexecParams(outra,
                         "INSERT INTO zorva_fin.log_remessa_pagfor_dados (sessao, observacao) "
                         "VALUES ($1, 'desta estação'), ('outra-estacao', 'de outra estação')",
                         1, nullptr, valores, nullptr, nullptr, 0));
    Tela tela;
    executa(tela, servicos());
    EXPECT_EQ(estadoDoLote(), QStringLiteral("E|PG140300"));
    // Read through the other connection and from the table of all sessions. The first row must be
    // gone for it too, which shows the deletion was committed and not merely pending in the test's
    // transaction.
    EXPECT_EQ(ida_e_volta::valor(outra, QStringLiteral("SELECT string_agg(observacao, '|' ORDER BY id_log_remessa) "
                                          "FROM zorva_fin.log_remessa_pagfor_dados")),
              QStringLiteral("de outra estação"));
    testdb::exec(outra, "DELETE FROM zorva_fin.log_remessa_pagfor_dados");
    PQfinish(outra);
}

TEST_F(ExecucaoUnibanco, ItemsTheFileCannotCarryAreRefusedIntoTheLog)
{
    // Three items are spoiled at once, each in its own way, so the run has to go through them all
    // before it gives up. The changes are made in the test's transaction and vanish with its
    // rollback.
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '45' "
                       "WHERE id_titulo_pagar_modalidade = 4091"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET valor_receita_bruta_acumulada = NULL "
                       "WHERE id_titulo_pagar_modalidade = 4095"));
    // The hyphen makes the number unusable: "12-3" turns up inside the control number quoted in
    // the third message, "000000000000012-30".
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET numero_referencia_tributo = '12-3' "
                       "WHERE id_titulo_pagar_modalidade = 4096"));
    Tela tela;
    // The refusals end the run with EAbort, after they have been logged.
    EXPECT_THROW(executa(tela, servicos()), EAbort);
    EXPECT_EQ(Observacoes(), (QStringList{
                         QStringLiteral("Modalidade de pagamento 45 não é aceita no arquivo do Unibanco!"),
                         QStringLiteral("Receita bruta acumulada não informada para o DARF Simples! (percentual da "
                                        "receita bruta, posições 46 a 50 do arquivo do Unibanco)"),
                         QStringLiteral("O número de controle do pagamento não pode ser formado: \"000000000000012-30\" "
                                        "(dados do favorecido) não é um número!"),
                     }));
    // One report for the whole run, not one for each of the three messages.
    EXPECT_EQ(relatorios, 1);
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(estadoDoLote(), QStringLiteral("A|"));
}

TEST_F(ExecucaoUnibanco, AnErrorWhileWritingLeavesNoFileAndNothingRecorded)
{
    // Falha is called with the stage the run has reached. It throws only at Gravando, so the
    // stages before it go by as usual and the failure falls while the file is being written.
    TServicosRemessa s = servicos();
    s.Falha = [](TEtapaRemessa etapa) {
        if (etapa == TEtapaRemessa::Gravando)
            throw EDatabaseError(QStringLiteral("conexão perdida"));
    };
    Tela tela;
    // The original exception type must reach the caller, not an EAbort as for refusals.
    EXPECT_THROW(executa(tela, s), EDatabaseError);
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(estadoDoLote(), QStringLiteral("A|"));
}

TEST_F(ExecucaoUnibanco, TheHostSendsTheBatchThroughTheExport)
{
    // This run goes through the exported function and is given no clock, so the test looks at the
    // situation and the size and leaves name and bytes alone.
    const TResultadoEnvio r = EnviaPagamentoBanco(Conexao(), 409, &ex_gera_pagamento_eletronico_unibanco);
    EXPECT_EQ(r.Situacao, QStringLiteral("E"));
    ASSERT_TRUE(QFile::exists(r.Caminho));
    QFile f(r.Caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Twelve records of 320 columns plus CR LF: 12 x 322 = 3864 bytes.
    EXPECT_EQ(f.size(), 12 * 322);
}

// The bank's return of a detail (500 columns): the item number, amount and
// payee where the reader takes them, the bank's status, occurrence codes and
// date; the layout of the return follows the detail's kind.
enum class Tipo { Pagamento, Boleto, Tributo, Tipo1 };
// One bank answer and what must come of it. ocorrencias may be shorter than its ten columns, as it
// is padded when written; a Tipo1 answer has no place for it and leaves it out.
struct Resposta {
    Tipo tipo;
    QString status;
    QString ocorrencias;
    QString data;      // DDMMAA; taxes answer AAMMDD
    QString situacao;  // what the screen must show
};

using ida_e_volta::em;

// The item number, and where the detail carries the amount paid.
QString itemDoDetalhe(const QString& d, Tipo tipo)
{
    // mid counts from 0, so these are columns 44 to 68, 248 to 258 and 68 to 82 of the detail.
    // Passing through a number drops the leading zeros: "000000000000123" becomes "123", fit to be
    // put into a query.
    switch (tipo) {
    case Tipo::Tipo1: return QString::number(d.mid(43, 25).toLongLong());
    case Tipo::Tributo: return QString::number(d.mid(247, 11).toLongLong());
    default: return QString::number(d.mid(67, 15).toLongLong());
    }
}
// Thirteen digits in cents, with no separator: "0000000015000" is 150.00. The columns are 142 to
// 154 for Tipo1 and 55 to 67 for the others.
QString valorDoDetalhe(const QString& d, Tipo tipo) { return tipo == Tipo::Tipo1 ? d.mid(141, 13) : d.mid(54, 13); }

// Starts from 500 blanks and writes each field over them, so columns not set stay blank. em counts
// columns from 1 and mid from 0: em(l, 66, d.mid(54, 13)) copies columns 55 to 67 of the
// remittance to 66 to 78 of the return. A field that would run past column 500 would lengthen the
// line.
QString retornoDoDetalhe(const QString& d, const Resposta& r)
{
    QString l(500, u' ');
    if (r.tipo == Tipo::Tipo1) {
        l = em(l, 1, "1");
        // A fixed name of exactly 30 characters, filling columns 165 to 194 right up to the next
        // field.
        l = em(l, 165, "DISTRIBUIDORA PARANA DE ACO LT");
        l = em(l, 195, d.mid(1, 4));
        l = em(l, 199, d.mid(5, 6));
        l = em(l, 205, d.mid(10, 1));
        l = em(l, 215, "409");
        // The item number is cut down to its digits and padded again to ten, since this return
        // gives it less room than the 25 columns of the remittance.
        l = em(l, 273, itemDoDetalhe(d, r.tipo).rightJustified(10, u'0'));
        l = em(l, 376, r.status);
        l = em(l, 378, r.data);
        l = em(l, 399, "120325");
        l = em(l, 405, d.mid(89, 13));
        // Thirteen columns from 488 end exactly at 500, the last of the line.
        return em(l, 488, d.mid(141, 13));
    }
    // From here on the three remaining kinds share record type "2", the amount at 66 and the
    // status at 376. Column 65 tells them apart: "9", "6" or "0".
    l = em(l, 1, "2");
    l = em(l, 66, d.mid(54, 13));
    l = em(l, 376, r.status);
    switch (r.tipo) {
    case Tipo::Boleto:
        l = em(l, 65, "9");
        l = em(l, 44, d.mid(32, 4));
        l = em(l, 100, r.data);
        l = em(l, 106, d.mid(94, 30));
        l = em(l, 231, d.mid(67, 15));
        l = em(l, 253, "170325");
        // A boleto has its occurrences at 378 and its date at 100; the other two kinds have them
        // at 384 and 351.
        return em(l, 378, r.ocorrencias.leftJustified(10));
    case Tipo::Tributo:
        l = em(l, 65, "6");
        l = em(l, 2, d.mid(1, 11));
        l = em(l, 13, d.mid(94, 30));
        // Anything but "2" in column 237 of the detail is answered as "1".
        l = em(l, 334, d.mid(236, 1) == u"2" ? "2" : "1");
        l = em(l, 351, r.data);
        // The tax's item number keeps the 11 digits and zeros of the remittance, so the reader has
        // to cope with both padded forms.
        l = em(l, 357, d.mid(247, 11));
        return em(l, 384, r.ocorrencias.leftJustified(10));
    default:
        l = em(l, 65, "0");
        l = em(l, 44, d.mid(32, 4));
        l = em(l, 48, d.mid(36, 4));
        l = em(l, 52, d.mid(40, 10));
        l = em(l, 79, d.mid(67, 15));
        l = em(l, 106, d.mid(94, 30));
        l = em(l, 253, "170325");
        l = em(l, 325, d.mid(313, 1));
        l = em(l, 351, r.data);
        return em(l, 384, r.ocorrencias.leftJustified(10));
    }
}

TEST_F(ExecucaoUnibanco, TheReturnOfTheFileComesBackOntoItsItems)
{
    Tela tela;
    executa(tela, servicos());
    QFile remessa(dir.filePath(QStringLiteral("PG140300.REM")));
    ASSERT_TRUE(remessa.open(QIODevice::ReadOnly));
    // Latin-1 gives one character for each byte, so the column positions hold even where a name
    // has accents.
    const QStringList linhas = QString::fromLatin1(remessa.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // An assertion that stops the test, because the lines are indexed by position below.
    ASSERT_EQ(linhas.size(), 12);

    // The answers to the details of the title items, in the file's order (the
    // transfer, last, has no title to come back on). Unibanco has no table of
    // refusals: a code other than "00" is no known answer, and gets no
    // situation.
    const std::vector<Resposta> respostas = {
        {Tipo::Pagamento, "52", "", "170325", "OK"},
        {Tipo::Pagamento, "52", "BD", "170325", ""},
        {Tipo::Pagamento, "52", "", "170325", "OK"},
        {Tipo::Pagamento, "05", "", "170325", ""},
        {Tipo::Tributo, "52", "", "250317", "OK"},
        {Tipo::Tributo, "52", "", "000000", ""},  // a tax accepted without its date
        {Tipo::Tributo, "52", "HA", "250320", ""},
        {Tipo::Tipo1, "17", "", "170325", "OK"},
        {Tipo::Boleto, "52", "", "170325", "OK"},
    };
    // The header, with nothing but its record type in column 1.
    QStringList retorno{em(QString(500, u' '), 1, "0")};
    for (size_t i = 0; i < respostas.size(); ++i)
        retorno << retornoDoDetalhe(linhas[qsizetype(i) + 1], respostas[i]);
    retorno << QString(500, u' ').replace(0, 1, QStringLiteral("9"));
    const QString caminho = ida_e_volta::GravaRetorno(dir.path(), retorno);

    TF_Processar_Retorno telaRetorno;
    // The reader takes the path from this field, so it is filled in before the call.
    telaRetorno.Edit2->setText(caminho);
    ProcessarRetornoUnibanco(telaRetorno);

    TDataSet& q = *telaRetorno.Q_Retorno;
    // Header and trailer give no rows. The count must stop the test when it differs, as each row
    // picks its answer by position.
    ASSERT_EQ(q.RecordCount(), qsizetype(respostas.size()));
    int n = 0;
    for (q.First(); !q.Eof(); q.Next(), ++n) {
        const Resposta& r = respostas[size_t(n)];
        const QString& detalhe = linhas[n + 1];
        const QString item = itemDoDetalhe(detalhe, r.tipo);
        const std::string caso = "item " + item.toStdString();
        // The reader keeps the number as the bank wrote it, zeros included.
        EXPECT_EQ(q.FieldByName("NUMERO_PAGAMENTO")->AsString().toLongLong(), item.toLongLong()) << caso;
        // The expected title is looked up by the item number taken from the remittance, so the
        // check follows the whole way out and back and depends on no fixed number.
        EXPECT_EQ(q.FieldByName("NUMERO_TITULO")->AsString(),
                  Valor("select sequencial_titulo_pagar from zorva_fin.item_pagamento_eletronico"
                                " where sequencial_item_pagamento = " + item))
            << caso;
        EXPECT_EQ(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString(),
                  Valor("select id_titulo_pagar_modalidade from zorva_fin.item_pagamento_eletronico"
                                " where sequencial_item_pagamento = " + item))
            << caso;
        EXPECT_EQ(q.FieldByName("SITUACAO")->AsString(), r.situacao) << caso;
        // The payment date is filled only for an accepted item: status "05" came with the date
        // 170325 and still must leave it null.
        EXPECT_EQ(q.FieldByName("DATA_PAGAMENTO")->IsNull(), r.situacao != u"OK") << caso;
        // The due date follows the answer's date, not its outcome: refused items have it too, and
        // only the tax answered with 000000 has none.
        EXPECT_EQ(q.FieldByName("DATA_VENCIMENTO")->IsNull(), r.data == u"000000") << caso;
        // Compared in whole cents, the unit the detail is written in, so no decimal conversion
        // comes into it.
        EXPECT_EQ(q.FieldByName("VALOR_PAGAMENTO")->AsCurrency().roundedCents(), valorDoDetalhe(detalhe, r.tipo).toLongLong())
            << caso;
    }
}

}  // namespace
