// The remittance run of Banco do Brasil against the database, on the sample
// batches: the file compared byte for byte with the one built by hand from the
// layout tables, the validation into the log, the name and directory rules, the
// existing-file dialog, refusals that record nothing, and the host's own flow.
// Every test works inside a transaction of the host's session that it rolls
// back, so the run records in a savepoint as it does when the host has work
// pending.
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/execucao/RemessaPendente.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "remittance/support/ExecucaoBanco.h"
#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTest>
#include <QFileInfo>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <sstream>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QtPrinters.h"

namespace {

using execucao_banco::LerArquivo;

class ExecucaoRemessa : public execucao_banco::Execucao {
protected:
    // The company and Banco do Brasil's batches only.
    static void SetUpTestSuite() { AbreSessao({"000_company.sql", "100_pagamento_eletronico.sql"}); }

    // A sent batch put back as unsent for the next case, past the database's
    // guard of what was sent (the test's session is the owner's).
    static void reabre(const QString& comandos)
    {
        Sql(QStringLiteral("SET session_replication_role = replica"));
        Sql(comandos);
        Sql(QStringLiteral("SET session_replication_role = DEFAULT"));
    }

    // Markers of runs whose recording a rollback to a savepoint undid: deleted
    // on a connection of its own, so no lock of the test's transaction is left
    // on them for the next run's marker.
    static void limpaPendentes()
    {
        PGconn* c = testdb::connect();
        testdb::exec(c, "DELETE FROM zorva_fin.remessa_pendente");
        PQfinish(c);
    }

    void diretorio(const QString& d)
    {
        PGresult* r = PQexecParams(Conexao(), "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = $1",
                                   1, nullptr, std::vector<const char*>{d.toUtf8().constData()}.data(), nullptr,
                                   nullptr, 0);
        PQclear(r);
    }

    TServicosRemessa servicos()
    {
        TServicosRemessa s = ServicosRemessaPadrao();
        s.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        auto real = s.ExibeRelatorioLog;
        s.ExibeRelatorioLog = [this, real](const QString& e, const QString& n, const QString& d, QObject* dono) {
            relatorio << e << n << d;
            real(e, n, d, dono);
        };
        return s;
    }

    // The Banco do Brasil writer under another writer's policy row, for the
    // steps of the run the policy drives.
    class EscritorComPolitica : public TEscritorBrasil {
    public:
        explicit EscritorComPolitica(TLeiauteRemessa l) : politica_(PoliticaRemessa(l)) {}
        const TPoliticaRemessa& Politica() const override { return politica_; }

    private:
        const TPoliticaRemessa& politica_;
    };

    void executa(execucao_banco::TelaEnvio& tela, TLeiauteRemessa leiaute = TLeiauteRemessa::BancoDoBrasil, TServicosRemessa s = {})
    {
        EscritorComPolitica escritor(leiaute);
        TExecucaoRemessa(tela.envio, tela.senha, escritor, s.Agora ? s : servicos()).Executa();
    }

    QStringList relatorio;
};

TEST_F(ExecucaoRemessa, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela(1);
    executa(tela);
    const QString caminho = dir.filePath(QStringLiteral("PG140300.REM"));
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
    const std::string escrito = LerArquivo(caminho.toStdString());
    const std::string esperado = LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM");
    ASSERT_EQ(escrito.size(), esperado.size());
    std::istringstream a(escrito), b(esperado);
    std::string la, lb;
    for (int n = 1; std::getline(a, la) && std::getline(b, lb); ++n)
        EXPECT_EQ(la, lb) << "linha " << n;
    EXPECT_TRUE(escrito == esperado);

    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
    EXPECT_EQ(tela.senha.QtdeRegistrosRemessa, 31);
    EXPECT_EQ(tela.senha.QtdeRegistrosControleRemessa, 16);
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("31873.80")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoRemessa, ProblemsGoToTheLogAndCancelTheFile)
{
    struct Caso {
        const char* nome;
        int validarDocumento;
        QStringList linhas;  // title|supplier|message, in any order
    };
    const QStringList comuns{
        "9|10|Título já está liquidado!",
        "10|11|Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!",
        "11|12|Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!",
        "12|17|Serviço (finalidade) do pagamento não preenchido!",
        "13|17|Modalidade de pagamento 45 não é aceita no arquivo do Banco do Brasil!",
        // The transfer, which has no title, is named by its number and item.
        "0|1|Transferência TRF-0318/1 (item 502): Modalidade de pagamento inválida ou não preenchida!",
    };
    const Caso casos[] = {
        {"documentos conferidos", 1,
         comuns + QStringList{"12|17|CNPJ 11.111.111/1111-11 está inválido!", "13|17|CNPJ 11.111.111/1111-11 está inválido!"}},
        {"documentos não conferidos", 0, comuns},
    };
    for (const Caso& c : casos) {
        Sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor"));
        Sql(QStringLiteral("UPDATE zorva.config_zorva SET validar_cnpj_cpf = %1").arg(c.validarDocumento));
        dialogos.records.clear();
        relatorio.clear();
        Tela tela(2);
        EXPECT_THROW(executa(tela), EAbort) << c.nome;
        PGresult* r = PQexec(Conexao(), "SELECT sequencial_titulo_pagar || '|' || codigo_fornecedor || '|' || observacao "
                                     "FROM zorva_fin.log_remessa_pagfor");
        QStringList linhas;
        for (int i = 0; i < PQntuples(r); ++i)
            linhas << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        QStringList esperadas = c.linhas;
        linhas.sort();
        esperadas.sort();
        EXPECT_EQ(linhas, esperadas) << c.nome;
        EXPECT_EQ(relatorio, (QStringList{"Comércio de Ferragens Exemplo Ltda", "2", "17/03/2025"})) << c.nome;
        EXPECT_TRUE(std::any_of(dialogos.records.begin(), dialogos.records.end(),
                                [](const DialogRecord& r) { return r.kind == u"modal"; }))
            << c.nome << ": the report was not shown";
        EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Envio do arquivo cancelado !")}) << c.nome;
        EXPECT_TRUE(Arquivos().isEmpty()) << c.nome;
        EXPECT_EQ(EstadoDoLote(2), QStringLiteral("A||0")) << c.nome;
    }
}

TEST_F(ExecucaoRemessa, DailyNumberFollowsTheNamesStoredForThePaymentDay)
{
    struct {
        const char* nome;
        const char* gravado;  // name stored on the other batch of the same payment day
        const char* esperado;
    } casos[] = {
        {"primeiro arquivo do dia", nullptr, "PG140300"},
        {"depois do 07", "PG010307", "PG140308"},
        {"depois do 99 vem um número de três dígitos", "PG010399", "PG1403100"},
        // The host reads the last two digits ("00"); every digit after the
        // day's prefix counts.
        {"depois do 100 do dia vem o 101", "PG1403100", "PG1403101"},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        if (c.gravado)
            Sql(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET nome_arquivo = '%1' WHERE sequencial_pagamento = 2")
                    .arg(QLatin1String(c.gravado)));
        Tela tela(1);
        executa(tela);
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|%1|1").arg(QLatin1String(c.esperado))) << c.nome;
        EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(c.esperado) + QStringLiteral(".REM")))) << c.nome;
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT caso"));
        limpaPendentes();
        for (const QString& f : Arquivos())
            QFile::remove(dir.filePath(f));
    }
}

TEST_F(ExecucaoRemessa, TwoSendsOnOneDayWithDifferentPaymentDatesGetDifferentNames)
{
    Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                       "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-18')"));
    Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET sequencial_pagamento = 3 WHERE sequencial_item_pagamento = 101"));
    for (int lote : {1, 3}) {
        Tela tela(lote);
        executa(tela);
    }
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|2"));
    EXPECT_EQ(EstadoDoLote(3), QStringLiteral("E|PG140301|2"));
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("PG140300.REM"), QStringLiteral("PG140301.REM")}));
    // No existing-file question was needed.
    EXPECT_EQ(dialogos.messages().size(), 2);
}

TEST_F(ExecucaoRemessa, DirectoryMustBeSetAndTakesTheFileInside)
{
    // Every writer counts a directory blank after trimming as missing, whether
    // it tests before or after forming the name.
    for (TLeiauteRemessa leiaute : {TLeiauteRemessa::BancoDoBrasil, TLeiauteRemessa::BradescoPagFor}) {
        for (const QString& vazio : {QString(), QStringLiteral("   "), QStringLiteral("\t ")}) {
            const std::string caso = PoliticaRemessa(leiaute).Nome.toStdString() + " [" + vazio.toStdString() + "]";
            diretorio(vazio);
            dialogos.records.clear();
            Tela tela(1);
            EXPECT_THROW(executa(tela, leiaute), EAbort) << caso;
            EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("É necessário parametrizar o diretório do arquivo de remessa!")})
                << caso;
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << caso;
            EXPECT_TRUE(Arquivos().isEmpty()) << caso;
        }
    }

    // A relative directory is joined to the name as it stands: the file goes
    // under the working folder.
    {
        Sql(QStringLiteral("SAVEPOINT relativo"));
        QDir(dir.path()).mkdir(QStringLiteral("relativo"));
        const QString antes = QDir::currentPath();
        QDir::setCurrent(dir.path());
        diretorio(QStringLiteral("relativo/"));
        Tela tela(1);
        executa(tela);
        QDir::setCurrent(antes);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("relativo/PG140300.REM"))));
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1"));
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT relativo"));
        limpaPendentes();
    }

    // A folder set in the account's parameters without its closing separator
    // still takes the file inside it, also through the host's export; the
    // folder's case is kept.
    QDir(dir.path()).mkdir(QStringLiteral("Remessa"));
    diretorio(dir.filePath(QStringLiteral("Remessa")));
    {
        Sql(QStringLiteral("SAVEPOINT sem_barra"));
        dialogos.records.clear();
        Tela tela(1);
        executa(tela);
        const QString caminho = dir.filePath(QStringLiteral("Remessa/PG140300.REM"));
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Remessa"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("PG140300.REM")});
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("RemessaPG140300.REM"))));
        EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1"));
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT sem_barra"));
        limpaPendentes();
        QFile::remove(caminho);
    }
    const TResultadoEnvio r = EnviaPagamentoBanco(Conexao(), 1, &ex_gera_pagamento_eletronico_brasil);
    EXPECT_EQ(r.Situacao, QStringLiteral("E"));
    EXPECT_EQ(r.Caminho, dir.filePath(QStringLiteral("Remessa/") + r.NomeArquivo + QStringLiteral(".REM")));
    EXPECT_TRUE(QFile::exists(r.Caminho));
}

TEST_F(ExecucaoRemessa, AnExistingFileAsksForAnotherName)
{
    const QString existente = dir.filePath(QStringLiteral("PG140300.REM"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do banco");
    }
    const QString aviso = QStringLiteral("O arquivo ") + existente + QStringLiteral(" já existe no diretório! Por favor, digite outro nome!");

    // Cancelled: nothing written, nothing recorded.
    {
        dialogos.fileAnswers = {QString()};
        Tela tela(1);
        EXPECT_THROW(executa(tela), EAbort);
        EXPECT_EQ(dialogos.messages(), QStringList{aviso});
        EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
        EXPECT_EQ(LerArquivo(existente.toStdString()), "do banco");
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0"));
    }
    // Another name, with another extension: the file keeps it, the record does not.
    dialogos.records.clear();
    const QString outro = dir.filePath(QStringLiteral("Lote Março.TXT"));
    dialogos.fileAnswers = {outro};
    Tela tela(1);
    executa(tela);
    EXPECT_EQ(dialogos.messages(), (QStringList{aviso, QStringLiteral("Arquivo ") + outro + QStringLiteral(" gerado !")}));
    dialogos.fileOptions.erase(dialogos.fileOptions.begin());  // the cancelled one
    // A save dialog, so that a name that does not exist yet can be typed; the
    // run asks its own question about an existing one.
    ASSERT_EQ(dialogos.fileOptions.size(), 1u);
    const FileDialogOptions& o = dialogos.fileOptions.front();
    EXPECT_TRUE(std::any_of(dialogos.records.begin(), dialogos.records.end(),
                            [](const DialogRecord& r) { return r.kind == u"save"; }));
    EXPECT_FALSE(o.confirmOverwrite);
    EXPECT_EQ(o.title, tela.senha.OpenDialog1->Title);
    EXPECT_EQ(o.filter, tela.senha.OpenDialog1->Filter);
    EXPECT_EQ(o.defaultExt, QStringLiteral("REM"));
    EXPECT_EQ(o.fileName, QStringLiteral("PG140300.REM"));
    EXPECT_EQ(LerArquivo(outro.toStdString()), LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM"));
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|Lote Março|1"));
}

TEST_F(ExecucaoRemessa, ARefusedFileIsKeptAsideAndNothingIsRecorded)
{
    struct Caso {
        const char* nome;
        const char* preparo;
        int lote;
        QString primeiraMensagem;
    };
    // (A value that would widen an item's line no longer gets this far: the
    // validation refuses its item before a byte is written.)
    const Caso casos[] = {
        {"lote sem itens",
         "INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
         "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-17')",
         3, QStringLiteral("Problemas com o Header do arquivo, tente gerá-lo novamente!")},
    };
    for (const Caso& c : casos) {
        Sql(QStringLiteral("SAVEPOINT caso"));
        Sql(QString::fromUtf8(c.preparo));
        dialogos.records.clear();
        Tela tela(c.lote);
        executa(tela);
        const QString recusado = dir.filePath(QStringLiteral("~PG140300.REM.20250314-103005.recusado"));
        EXPECT_EQ(Arquivos(), QStringList{QFileInfo(recusado).fileName()}) << c.nome;
        const QStringList m = dialogos.messages();
        ASSERT_GE(m.size(), 2) << c.nome;
        EXPECT_EQ(m.first(), c.primeiraMensagem) << c.nome;
        EXPECT_EQ(m.last(), QStringLiteral("O arquivo recusado não foi enviado e ficou gravado como ") + recusado +
                                QStringLiteral(" para conferência."))
            << c.nome;
        EXPECT_EQ(EstadoDoLote(c.lote), QStringLiteral("A||0")) << c.nome;
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT caso"));
        QFile::remove(recusado);
    }
}

TEST_F(ExecucaoRemessa, EachRefusedFileKeepsANameOfItsOwn)
{
    // A batch without items: its file has no lote, which the checker refuses.
    Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                       "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-17')"));
    QStringList guardados;
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.records.clear();
        Tela tela(3);
        executa(tela);
        const QString m = dialogos.messages().last();
        const QString inicio = QStringLiteral("O arquivo recusado não foi enviado e ficou gravado como ");
        ASSERT_TRUE(m.startsWith(inicio)) << m.toStdString();
        guardados << m.mid(inicio.size()).chopped(QStringLiteral(" para conferência.").size());
    }
    EXPECT_EQ(guardados, (QStringList{dir.filePath(QStringLiteral("~PG140300.REM.20250314-103005.recusado")),
                                      dir.filePath(QStringLiteral("~PG140300.REM.20250314-103005-2.recusado"))}));
    for (const QString& g : guardados)
        EXPECT_TRUE(QFile::exists(g)) << g.toStdString();
    EXPECT_EQ(Arquivos().size(), 2);
}

TEST_F(ExecucaoRemessa, AnErrorWhileWritingLeavesNoFileAndNothingRecorded)
{
    // (A negative amount, which used to break the writing off, is refused by
    // the validation now: the writing is broken off here by the test.)
    TServicosRemessa s = servicos();
    s.Falha = [](TEtapaRemessa etapa) {
        if (etapa == TEtapaRemessa::Gravando)
            throw EConvertError(QStringLiteral("Valor negativo não pode ser gravado no arquivo de remessa: -5,00"));
    };
    Tela tela(1);
    EXPECT_THROW(executa(tela, TLeiauteRemessa::BancoDoBrasil, s), EConvertError);
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0"));
}

// A disk that fills while the process runs: from Enche on, no file of the
// process grows (a write past its end fails with EFBIG instead of killing the
// process); the limit and the signal are put back at the end of the scope.
class DiscoCheio {
public:
    DiscoCheio() : sinal_(std::signal(SIGXFSZ, SIG_IGN)) { getrlimit(RLIMIT_FSIZE, &antes_); }
    ~DiscoCheio()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;
    void Enche()
    {
        rlimit cheio = antes_;
        cheio.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &cheio);
    }

private:
    rlimit antes_{};
    void (*sinal_)(int);
};

// The items of a batch larger than a block of the reading: the blocks after
// the first go to the query's temporary file, read again by the later passes.
// A disk that fills while they go there stops the run with its reason, before
// anything stands in the bank's folder, is reserved or is recorded; the same
// screen then sends the batch as a run that never failed does.
TEST_F(ExecucaoRemessa, ADiskThatFillsWhileTheItemsAreReadStopsTheRunCleanly)
{
    // 2,500 more items of batch 1, on its own titles, each with a payment
    // part of its own (copies of the titles' parts): three blocks.
    Sql(QStringLiteral("INSERT INTO zorva_fin.titulo_pagar_modalidade "
                       "SELECT (jsonb_populate_record(NULL::zorva_fin.titulo_pagar_modalidade, "
                       "to_jsonb(m) || jsonb_build_object('id_titulo_pagar_modalidade', 10000 + g))).* "
                       "FROM generate_series(1, 2500) g JOIN zorva_fin.titulo_pagar_modalidade m "
                       "ON m.id_titulo_pagar_modalidade = g % 8 + 1"));
    Sql(QStringLiteral("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                       "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
                       "SELECT 10000 + g, 1, g % 8 + 1, 10000 + g FROM generate_series(1, 2500) g"));
    const QString arquivo = dir.filePath(QStringLiteral("PG140300.REM"));
    const QString marcadores = QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente");
    // Sends batch 1 on Tela and gives its file, then undoes the sending.
    auto enviaEDesfaz = [&](Tela& tela) {
        Sql(QStringLiteral("SAVEPOINT envio"));
        executa(tela);
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1"));
        EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
        const std::string escrito = LerArquivo(arquivo.toStdString());
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT envio"));
        limpaPendentes();
        for (const QString& f : Arquivos())
            QFile::remove(dir.filePath(f));
        return escrito;
    };
    std::string semFalha;
    {
        Tela tela(1);
        semFalha = enviaEDesfaz(tela);
    }
    ASSERT_GT(std::count(semFalha.begin(), semFalha.end(), '\n'), 2500);

    struct Caso {
        const char* nome;
        // Fills the disk at its point of the run.
        std::function<void(TServicosRemessa&, DiscoCheio&)> enche;
    };
    const Caso casos[] = {
        {"ao abrir os itens, no primeiro bloco",
         [](TServicosRemessa& s, DiscoCheio& disco) {
             s.Falha = [&disco](TEtapaRemessa e) {
                 if (e == TEtapaRemessa::Reivindicado)
                     disco.Enche();
             };
         }},
        // The validation reads its switch once the items are open, with the
        // first block in the file.
        {"na validação, depois do primeiro bloco",
         [](TServicosRemessa& s, DiscoCheio& disco) {
             s.ValorConfiguracao = [&disco, real = s.ValorConfiguracao](const QString& campo) {
                 disco.Enche();
                 return real(campo);
             };
         }},
    };
    const QString motivo = QStringLiteral("Não foi possível usar o arquivo temporário da leitura: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(EFBIG)));
    for (const Caso& c : casos) {
        dialogos.records.clear();
        Tela tela(1);
        {
            DiscoCheio disco;
            TServicosRemessa s = servicos();
            c.enche(s, disco);
            try {
                executa(tela, TLeiauteRemessa::BancoDoBrasil, s);
                ADD_FAILURE() << c.nome << ": the run went through";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.Message(), motivo) << c.nome;
            }
        }
        EXPECT_TRUE(dialogos.messages().isEmpty()) << c.nome;
        EXPECT_TRUE(Arquivos().isEmpty()) << c.nome;
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << c.nome;
        EXPECT_EQ(Valor(marcadores), QStringLiteral("0")) << c.nome;
        // With room again, the clerk sends it from the same screen.
        EXPECT_TRUE(enviaEDesfaz(tela) == semFalha) << c.nome;
    }
}

// A full disk is said in Portuguese alone (the system's own text for it
// reads "unknown error" as often as not); any other write error keeps the
// system's text, its only reason.
TEST(ArquivoRemessa, AWriteErrorGivesItsReasonOnce)
{
    QTemporaryDir d;
    const QString nome = QStringLiteral("PG140300.REM");
    const auto grava = [&](const QString& caminho, DiscoCheio* disco) -> QString {
        try {
            TArquivoRemessa a(caminho, nome);
            if (disco)
                disco->Enche();
            a.Grava(QString(240, u'0'));
            a.Fecha();
        } catch (const EInOutError& e) {
            return e.Message();
        }
        return {};
    };
    EXPECT_EQ(grava(QStringLiteral("/dev/full"), nullptr),
              QStringLiteral("Não foi possível gravar o arquivo PG140300.REM: o disco está cheio. O lote não foi enviado nem "
                             "registrado, e o arquivo incompleto foi apagado; libere espaço no disco e envie o lote de novo."));
    QString outro;
    {
        DiscoCheio disco;
        outro = grava(d.filePath(nome), &disco);
    }
    const QString prefixo = QStringLiteral("Erro ao gravar o arquivo PG140300.REM: ");
    EXPECT_TRUE(outro.startsWith(prefixo) && outro.size() > prefixo.size()) << outro.toStdString();
}

TEST_F(ExecucaoRemessa, ADirectoryThatCannotTakeTheFileIsNamedWithTheFile)
{
    struct Caso {
        const char* nome;
        QString diretorio;
        QString motivo;
    };
    QDir(dir.path()).mkdir(QStringLiteral("fechado"));
    QFile::setPermissions(dir.filePath(QStringLiteral("fechado")), QFile::ReadOwner | QFile::ExeOwner);
    const bool root = getuid() == 0;  // root writes anywhere
    std::vector<Caso> casos{
        {"diretório inexistente", dir.filePath(QStringLiteral("nao-existe/")),
         QStringLiteral("o diretório %1 não existe").arg(dir.filePath(QStringLiteral("nao-existe")))},
    };
    if (!root)
        casos.push_back({"diretório sem permissão", dir.filePath(QStringLiteral("fechado/")),
                         QStringLiteral("o diretório %1 não permite gravação").arg(dir.filePath(QStringLiteral("fechado")))});
    for (const Caso& c : casos) {
        diretorio(c.diretorio);
        Tela tela(1);
        try {
            executa(tela);
            ADD_FAILURE() << c.nome << ": the run went through";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível criar o arquivo %1: %2.")
                                       .arg(c.diretorio + QStringLiteral("PG140300.REM"), c.motivo))
                << c.nome;
        }
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << c.nome;
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("fechado")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ExecucaoRemessa, HostSendsOnlyBatchesNotYetSentThroughTheExport)
{
    auto lotes = LotesParaEnvio(Conexao());
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_EQ(lotes[0].SequencialPagamento, 1);
    EXPECT_EQ(lotes[0].Remessa, QStringLiteral("brasil"));

    // Through the export, as the host calls it; its clock is the workstation's.
    const TResultadoEnvio r = EnviaPagamentoBanco(Conexao(), 1, &ex_gera_pagamento_eletronico_brasil);
    const QString nome = QStringLiteral("PG") + QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral("00");
    EXPECT_EQ(r.Situacao, QStringLiteral("E"));
    EXPECT_EQ(r.NomeArquivo, nome);
    EXPECT_EQ(r.Caminho, dir.filePath(nome + QStringLiteral(".REM")));
    EXPECT_TRUE(QFile::exists(r.Caminho));

    lotes = LotesParaEnvio(Conexao());
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0].SequencialPagamento, 2);
    try {
        EnviaPagamentoBanco(Conexao(), 1, &ex_gera_pagamento_eletronico_brasil);
        ADD_FAILURE() << "a batch already sent was sent again";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O pagamento 1 não existe ou já foi enviado ao banco."));
    }
}

// The send form shows the paying account's directory and changes it in the
// database; the typed text is bound, never part of the statement.
TEST_F(ExecucaoRemessa, SendFormShowsAndChangesThePayingAccountsDirectory)
{
    auto lotes = LotesParaEnvio(Conexao());
    ASSERT_FALSE(lotes.empty());
    const qint64 conta = lotes[0].SequencialContaCorrente;
    const QString guardado = QStringLiteral("SELECT diretorio_arquivo_remessa FROM zorva_fin.parametro_pagamento_eletronico "
                                            "WHERE sequencial_conta_corrente = %1").arg(conta);
    TF_Escolher_Lote_Envio tela(Conexao(), lotes);
    EXPECT_EQ(tela.E_Diretorio->text(), dir.path() + u'/');

    struct Caso {
        const char* nome;
        QString digitado;  // null: the clerk cancels
        QString guardado;  // what the account then has
        QString mensagem;  // error shown, empty for none
    };
    const QString antes = dir.path() + u'/';
    const QString ataque = QStringLiteral("/tmp/x'; UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '/; --\\$$/");
    const Caso casos[] = {
        {"cancelled", QString(), antes, {}},
        {"blank", QStringLiteral("   "), antes, QStringLiteral("Informe o diretório do arquivo de remessa.")},
        {"new directory, trimmed", QStringLiteral("  /srv/remessa/banco/ \r\n"), QStringLiteral("/srv/remessa/banco/"), {}},
        {"without the closing slash", QStringLiteral("/srv/remessa"), QStringLiteral("/srv/remessa/"), {}},
        {"quotes and dollar quoting kept as text", ataque, ataque, {}},
    };
    for (const Caso& c : casos) {
        dialogos.records.clear();
        dialogos.inputAnswers.push_back(c.digitado);
        if (!c.mensagem.isEmpty())
            dialogos.messageAnswers.push_back(mrOk);
        tela.B_Diretorio->click();
        EXPECT_EQ(Valor(guardado), c.guardado) << c.nome;
        EXPECT_EQ(tela.E_Diretorio->text(), c.guardado) << c.nome;
        const QStringList m = dialogos.messages();
        EXPECT_EQ(m.isEmpty() ? QString() : m.last(), c.mensagem) << c.nome;
    }
    // Only the paying account changed.
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.parametro_pagamento_eletronico "
                                   "WHERE diretorio_arquivo_remessa = '%1'").arg(antes)),
              Valor(QStringLiteral("SELECT count(*) - 1 FROM zorva_fin.parametro_pagamento_eletronico")));
    try {
        AlteraDiretorioRemessa(Conexao(), -1, QStringLiteral("/srv/"));
        ADD_FAILURE() << "an account without parameters was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A conta corrente -1 não tem parâmetros de pagamento eletrônico."));
    }
    ExpectNotBlank(&tela, QStringLiteral("envio_lote"));
}

// The send screen goes through the dialog seam: a script chooses the second
// batch and sends it; leaving by the exit button or Esc chooses none.
TEST_F(ExecucaoRemessa, SendFormIsScriptedThroughTheDialogSeam)
{
    auto lotes = LotesParaEnvio(Conexao());
    ASSERT_EQ(lotes.size(), 2u);
    auto* tela = CreateForm<TF_Escolher_Lote_Envio>(Conexao(), lotes);
    dialogos.modalScripts.push_back([](QWidget* f) {
        auto* t = static_cast<TF_Escolher_Lote_Envio*>(f);
        t->CB_Lote->setCurrentIndex(1);
        t->B_Enviar->Click();
        return int(mrNone);
    });
    ASSERT_EQ(tela->ShowModal(), mrOk);
    ASSERT_NE(tela->Lote(), nullptr);
    EXPECT_EQ(tela->Lote()->SequencialPagamento, 2);
    EXPECT_EQ(dialogos.records.back().text, QStringLiteral("F_Escolher_Lote_Envio"));
    EXPECT_TRUE(tela->CB_Lote->itemText(0).contains(QStringLiteral("pagamento(s) - R$ "))) << tela->CB_Lote->itemText(0).toStdString();

    struct Saida {
        const char* nome;
        std::function<void(TF_Escolher_Lote_Envio&)> sai;
    };
    const Saida saidas[] = {
        {"exit button", [](TF_Escolher_Lote_Envio& t) { t.B_Sair->Click(); }},
        {"Esc on the batch list", [](TF_Escolher_Lote_Envio& t) { QTest::keyClick(t.CB_Lote, Qt::Key_Escape); }},
    };
    for (const Saida& s : saidas) {
        dialogos.modalScripts.push_back([&s](QWidget* f) {
            s.sai(*static_cast<TF_Escolher_Lote_Envio*>(f));
            return int(mrNone);
        });
        EXPECT_EQ(tela->ShowModal(), mrCancel) << s.nome;
        EXPECT_FALSE(tela->Visible()) << s.nome;
    }
    tela->Free();
}

// The host's send-to-bank forms are forms of the form layer: Esc closes each
// of them, whatever control has the focus, and Enter moves on to the next
// control rather than sending.
TEST_F(ExecucaoRemessa, EscClosesTheHostsSendForms)
{
    struct Caso {
        const char* nome;
        std::function<TF_Single_Form*()> cria;
        std::function<QWidget*(TF_Single_Form&)> foco;
    };
    const Caso casos[] = {
        {"send-to-bank form", [] { return CreateForm<TF_Enviar_Pagamento_Banco>(Biblioteca()); },
         [](TF_Single_Form& f) -> QWidget* { return &f; }},
        {"password form", [] { return CreateForm<TF_Enviar_Pagamento_Banco_Senha>(); },
         [](TF_Single_Form& f) -> QWidget* { return &f; }},
        {"send screen, directory", [] { return CreateForm<TF_Escolher_Lote_Envio>(Conexao(), LotesParaEnvio(Conexao())); },
         [](TF_Single_Form& f) -> QWidget* { return static_cast<TF_Escolher_Lote_Envio&>(f).E_Diretorio; }},
        {"send screen, button", [] { return CreateForm<TF_Escolher_Lote_Envio>(Conexao(), LotesParaEnvio(Conexao())); },
         [](TF_Single_Form& f) -> QWidget* { return static_cast<TF_Escolher_Lote_Envio&>(f).B_Diretorio; }},
    };
    for (const Caso& c : casos) {
        TF_Single_Form* f = c.cria();
        f->Show();
        QApplication::processEvents();
        ASSERT_TRUE(f->Visible()) << c.nome;
        QWidget* alvo = c.foco(*f);
        if (auto* controle = dynamic_cast<TControl*>(alvo); controle && alvo != f)
            controle->SetFocus();
        QTest::keyClick(alvo, Qt::Key_Escape);
        EXPECT_FALSE(f->Visible()) << c.nome;
        f->Free();
    }

    auto* tela = CreateForm<TF_Escolher_Lote_Envio>(Conexao(), LotesParaEnvio(Conexao()));
    tela->Show();
    QApplication::processEvents();
    tela->CB_Lote->SetFocus();
    QTest::keyClick(tela->CB_Lote, Qt::Key_Return);
    EXPECT_TRUE(tela->Visible());
    EXPECT_EQ(tela->ActiveControl(), static_cast<TControl*>(tela->E_Diretorio));
    EXPECT_EQ(tela->ModalResult(), mrNone);
    ExpectNotBlank(tela, QStringLiteral("envio_tela"));
    tela->Free();
}

TEST_F(ExecucaoRemessa, WithoutAHostTransactionTheRecordingIsCommittedWhole)
{
    Sql(QStringLiteral("ROLLBACK"));
    diretorio(dir.path() + u'/');
    Tela tela(1);
    executa(tela);
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1"));
    // Put the sample back for the other tests.
    diretorio(QStringLiteral("var/remessa/"));
    reabre(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL WHERE sequencial_pagamento = 1"));
    Sql(QStringLiteral("UPDATE zorva_fin.parametro_pagamento_eletronico SET sequencial_paga_eletronico = 0"));
    Sql(QStringLiteral("BEGIN"));
}

// Only the recording names a batch's file: a batch that names one without
// being sent (reopened by hand) is not written again.
TEST_F(ExecucaoRemessa, ABatchThatNamesAFileWithoutBeingSentIsNotSentAgain)
{
    Sql(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET nome_arquivo = 'PG130300' WHERE sequencial_pagamento = 1"));
    Tela tela(1);
    EXPECT_THROW(executa(tela), EAbort);
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("O lote 1 já foi gerado no arquivo PG130300, mas não está registrado como enviado: nada "
                                         "foi gerado. Confira no banco se o arquivo PG130300 foi recebido; um pagamento que o "
                                         "banco não recebeu é cancelado pelo histórico do título e incluído em outro lote.")});
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A|PG130300|0"));
}

// Crashes and failures at each step of the recording, and what the next run
// on the workstation makes of them. These runs work outside the test's
// transaction: a crashed process's work is what its server committed.
class CrashRemessa : public ExecucaoRemessa {
protected:
    void SetUp() override
    {
        ExecucaoRemessa::SetUp();
        Sql(QStringLiteral("ROLLBACK"));
        diretorio(dir.path() + u'/');
    }
    void TearDown() override
    {
        reinicia();
        diretorio(QStringLiteral("var/remessa/"));
        Sql(QStringLiteral("BEGIN"));
        ExecucaoRemessa::TearDown();
    }
    void reinicia()
    {
        reabre(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL WHERE sequencial_pagamento = 1"));
        Sql(QStringLiteral("UPDATE zorva_fin.parametro_pagamento_eletronico SET sequencial_paga_eletronico = 0"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.remessa_pendente"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.remessa_interrompida"));
        for (const QString& f : Arquivos())
            QFile::remove(dir.filePath(f));
    }

    TServicosRemessa semLog(std::function<void(TEtapaRemessa)> falha)
    {
        TServicosRemessa s = servicos();
        s.GravaLog = [](const QString&, double, double) {};
        s.ExisteLog = [] { return false; };
        s.LimpaLog = [] {};
        s.Falha = std::move(falha);
        return s;
    }

    static int sessoes()
    {
        return Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()")).toInt();
    }

    // Sends batch 1 in a child process on a session of its own, which dies at
    // Etapa, or (without one) after a run inside a transaction of its own,
    // before the COMMIT. Returns once the server has ended the child's sessions.
    int morreEm(std::optional<TEtapaRemessa> etapa)
    {
        const int antes = sessoes();
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            PGconn* c = testdb::connect();
            UsaConexao(c);  // the parent's session is never touched
            if (!etapa)
                testdb::exec(c, "BEGIN");
            try {
                Tela tela(1);
                executa(tela, TLeiauteRemessa::BancoDoBrasil, semLog([etapa](TEtapaRemessa e) {
                            if (etapa && e == *etapa)
                                _exit(3);
                        }));
            } catch (...) {
                _exit(4);
            }
            _exit(etapa ? 0 : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        for (int i = 0; i < 1000 && sessoes() > antes; ++i)
            usleep(10000);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// A file that may have reached the bank holds its batch until the clerk
// answers: the next runs on the workstation ask, Cancelar leaves it held (a new
// batch with the same part is refused meanwhile), Sim records it as sent under
// that file, Não releases it and the run after that sends.
TEST_F(CrashRemessa, TheNextRunTellsTheTruthAfterACrashAtEachStep)
{
    using E = TEtapaRemessa;
    const QString final = QStringLiteral("PG140300.REM");
    const QString interrompido = QStringLiteral("~PG140300.REM.20250314-103005.interrompido");
    const QString liberado = QStringLiteral("~PG140300.REM.20250314-103005.liberado");
    const QString pergunta = QStringLiteral("O envio anterior do lote 1, pela estação %1, foi interrompido antes de ser "
                                            "registrado, e o arquivo %2 ").arg(EstacaoRemessa(), dir.filePath(final));
    const QString retirado = QStringLiteral("chegou ao diretório do banco e foi retirado dele (está guardado como %1)")
                                 .arg(dir.filePath(interrompido));
    enum Arquivo { Fica, Levado, Alterado };
    struct Caso {
        const char* nome;
        std::optional<E> etapa;  // none: inside the host's transaction, before its COMMIT
        Arquivo arquivo;         // what became of the file in the bank's folder meanwhile
        QString depoisDaQueda;   // the batch right after the crash
        QString pergunta;        // in the question the next run asks; empty: it sends
        bool sim;                // the clerk answers Sim (else Não)
        QStringList arquivos;    // the folder once the clerk answered
    };
    const Caso casos[] = {
        {"gravando o temporário", E::Gravando, Fica, "A||0", {}, false, {final}},
        {"arquivo verificado", E::Verificado, Fica, "A||0", {}, false, {final}},
        {"marcador gravado", E::Marcado, Fica, "A||0", {}, false, {final}},
        {"lote atualizado, arquivo fora do lugar", E::Registrado, Fica, "A||0", {}, false, {final}},
        {"arquivo no lugar, sem commit", E::NoLugar, Fica, "A||0", retirado, false, {interrompido}},
        {"no commit", E::Confirmando, Fica, "A||0", retirado, false, {interrompido}},
        {"arquivo levado pelo banco", E::NoLugar, Levado, "A||0",
         QStringLiteral("não está mais no diretório: o software do banco pode tê-lo recebido."), true, {}},
        {"arquivo levado, o banco não recebeu", E::NoLugar, Levado, "A||0",
         QStringLiteral("não está mais no diretório"), false, {}},
        {"arquivo alterado no lugar", E::NoLugar, Alterado, "A||0",
         QStringLiteral("está no diretório do banco, mas alterado depois de gravado"), false, {liberado}},
        {"arquivo alterado, o banco recebeu", E::NoLugar, Alterado, "A||0", QStringLiteral("está no diretório do banco, mas alterado"),
         true, {final}},
        {"transação do host sem commit", std::nullopt, Fica, "A||0", retirado, false, {interrompido}},
        {"depois do commit", E::Confirmado, Fica, "E|PG140300|1", {}, false, {final}},
    };
    for (const Caso& c : casos) {
        reinicia();
        ASSERT_EQ(morreEm(c.etapa), 3) << c.nome << ": the child did not die where it should";
        EXPECT_EQ(EstadoDoLote(1), c.depoisDaQueda) << c.nome;
        if (c.arquivo == Levado)
            QFile::remove(dir.filePath(final));
        if (c.arquivo == Alterado) {
            QFile f(dir.filePath(final));
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("\r\n");
        }
        dialogos.records.clear();
        if (c.depoisDaQueda.startsWith(u'E')) {
            // Sent: the screen no longer offers it, and its file is in place.
            EXPECT_EQ(Arquivos(), c.arquivos) << c.nome;
            EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")), QStringLiteral("0")) << c.nome;
            continue;
        }
        if (c.pergunta.isEmpty()) {
            Tela tela(1);
            executa(tela);
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1")) << c.nome;
            EXPECT_EQ(Arquivos(), c.arquivos) << c.nome;
            EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")), QStringLiteral("0")) << c.nome;
            continue;
        }
        // Asked by every run until answered; Cancelar, the default, changes nothing.
        for (int vez = 0; vez < 2; ++vez) {
            dialogos.records.clear();
            dialogos.messageAnswers = {mrCancel};
            Tela tela(1);
            EXPECT_THROW(executa(tela), EAbort) << c.nome;
            ASSERT_EQ(dialogos.records.size(), 1u) << c.nome;
            EXPECT_TRUE(dialogos.records[0].text.startsWith(pergunta + c.pergunta)) << c.nome << ": "
                                                                                      << dialogos.records[0].text.toStdString();
            EXPECT_EQ(dialogos.records[0].defaultButton, unsigned(mbCancel)) << c.nome;
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << c.nome;
            EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")), QStringLiteral("1")) << c.nome;
        }
        // Held: its part is refused in another batch, its items stay as sent.
        Sql(QStringLiteral("BEGIN"));
        Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                           "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-17')"));
        Sql(QStringLiteral("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                           "sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES (301, 3, 1, 1)"));
        {
            dialogos.records.clear();
            relatorio.clear();
            Tela outro(3);
            EXPECT_THROW(executa(outro), EAbort) << c.nome;
            EXPECT_EQ(EstadoDoLote(3), QStringLiteral("A||0")) << c.nome;
            EXPECT_TRUE(relatorio.contains(QStringLiteral("3"))) << c.nome;
        }
        Sql(QStringLiteral("ROLLBACK"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor"));
        PGresult* r = PQexec(Conexao(), "DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 101");
        EXPECT_TRUE(QString::fromUtf8(PQresultErrorMessage(r)).contains(QStringLiteral("teve o envio interrompido"))) << c.nome;
        PQclear(r);

        dialogos.records.clear();
        dialogos.messageAnswers = {c.sim ? mrYes : mrNo, mrYes};
        {
            Tela tela(1);
            if (c.sim)
                executa(tela);
            else
                EXPECT_THROW(executa(tela), EAbort) << c.nome;
        }
        EXPECT_EQ(Arquivos(), c.arquivos) << c.nome;
        EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")), QStringLiteral("0")) << c.nome;
        EXPECT_EQ(Valor(QStringLiteral("SELECT resolucao FROM zorva_fin.remessa_interrompida")),
                  c.sim ? QStringLiteral("ENVIADO") : QStringLiteral("LIBERADO"))
            << c.nome;
        if (c.sim) {
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1")) << c.nome;
            continue;
        }
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << c.nome;
        // Released: the next run sends, under the next name (the first one
        // stays in the folder aside).
        dialogos.records.clear();
        Tela outra(1);
        executa(outra);
        EXPECT_EQ(EstadoDoLote(1).left(2), QStringLiteral("E|")) << c.nome;
    }
}

TEST_F(CrashRemessa, ACommitWithoutItsReplyIsSettledByTheBatchReadAfresh)
{
    const EDatabaseError perdida(QStringLiteral("server closed the connection unexpectedly"));
    struct Caso {
        const char* nome;
        TEtapaRemessa etapa;  // where the reply is lost
        QString estado;
        QStringList arquivos;
    };
    const Caso casos[] = {
        {"o servidor confirmou", TEtapaRemessa::Confirmado, "E|PG140300|1", {"PG140300.REM"}},
        {"o servidor não confirmou", TEtapaRemessa::Confirmando, "A||0", {"~PG140300.REM.20250314-103005.interrompido"}},
    };
    for (const Caso& c : casos) {
        reinicia();
        dialogos.records.clear();
        Tela tela(1);
        auto falha = [&](TEtapaRemessa e) {
            if (e == c.etapa)
                throw perdida;
        };
        if (c.estado.startsWith(u'E')) {
            executa(tela, TLeiauteRemessa::BancoDoBrasil, semLog(falha));
            EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + dir.filePath(QStringLiteral("PG140300.REM")) +
                                                       QStringLiteral(" gerado !")})
                << c.nome;
        } else {
            try {
                executa(tela, TLeiauteRemessa::BancoDoBrasil, semLog(falha));
                ADD_FAILURE() << c.nome << ": no error";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("guardado como ") + dir.filePath(c.arquivos.first()) + u'.'))
                    << e.what();
            }
        }
        EXPECT_EQ(EstadoDoLote(1), c.estado) << c.nome;
        EXPECT_EQ(Arquivos(), c.arquivos) << c.nome;
        // A file that was in the bank's folder is taken out, and its marker
        // holds the batch (its return still settles it) until the clerk answers.
        EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(estado_arquivo || '|' || destino, ',') FROM zorva_fin.remessa_pendente")),
                  c.estado.startsWith(u'E') ? QString() : QStringLiteral("RETIRADO|") + dir.filePath(c.arquivos.first()))
            << c.nome;
        EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_interrompida")), QStringLiteral("0")) << c.nome;
    }
}

TEST_F(CrashRemessa, TheHostsCommitOrRollbackDecides)
{
    for (const bool confirma : {true, false}) {
        reinicia();
        dialogos.records.clear();
        Sql(QStringLiteral("BEGIN"));
        {
            Tela tela(1);
            executa(tela);
        }
        // Until the host decides, another run leaves the file alone.
        Sql(QStringLiteral("SAVEPOINT outro"));
        {
            Tela tela(2);
            EXPECT_THROW(executa(tela), EAbort);
        }
        Sql(QStringLiteral("ROLLBACK TO SAVEPOINT outro"));
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("PG140300.REM"))));
        Sql(confirma ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor"));

        const QString nome = confirma ? "commit" : "rollback";
        EXPECT_EQ(EstadoDoLote(1), confirma ? QStringLiteral("E|PG140300|1") : QStringLiteral("A||0")) << nome.toStdString();
        if (confirma) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")), QStringLiteral("0"));
            continue;
        }
        // Rolled back: the next run takes the file out of the bank's folder
        // and asks whether the bank received it.
        dialogos.records.clear();
        dialogos.messageAnswers = {mrCancel};
        Tela tela(1);
        EXPECT_THROW(executa(tela), EAbort);
        ASSERT_EQ(dialogos.messages().size(), 1);
        EXPECT_TRUE(dialogos.messages().first().contains(QStringLiteral("foi retirado dele (está guardado como")));
        EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("~PG140300.REM.20250314-103005.interrompido")});
    }
}

// A run of another workstation interrupted once its file was checked: this
// workstation resolves it as that one would where it sees the file at the
// marker's path (a file that never got past its temporary name goes; one in
// place is moved out of the folder), and the clerk, having asked the bank,
// records the batch as sent under that file or releases it. A marker written
// with the workstation's name cut to 15 characters, as before workstations
// had an identity of their own, is another workstation's. What was resolved
// stays.
TEST_F(CrashRemessa, AnInterruptedRunOfAnotherWorkstationIsResolvedFromThisOne)
{
    using E = TEtapaRemessa;
    const QString final = dir.filePath(QStringLiteral("PG140300.REM"));
    const QString aoLado = dir.filePath(QStringLiteral("~PG140300.REM.20250314-103005.interrompido"));
    const QString liberado = QStringLiteral("O lote 1 foi liberado: envie-o de novo.");
    const QString recebido = QStringLiteral("O lote 1 foi registrado como enviado no arquivo PG140300.");
    struct Caso {
        const char* nome;
        E etapa;                  // where the other workstation's run died
        QString estacao;          // the marker's workstation
        bool foraDeAlcance;       // its file cannot be seen from here
        std::vector<int> respostas;
        bool abandona;
        QStringList mensagens;    // after the question and its confirmation, when asked
        QString estado;
        QString resolvido;        // what stays of the marker
        QStringList arquivosDepois;
        bool enviaDepois;         // the next run sends the batch
    };
    const QString caixa = QStringLiteral("CAIXA-2");
    const Caso casos[] = {
        {"arquivo visível no lugar", E::NoLugar, caixa, false, {mrCancel}, true, {}, "A||0", "", {QFileInfo(aoLado).fileName()},
         false},
        {"arquivo visível, o banco não recebeu", E::NoLugar, caixa, false, {mrNo, mrYes}, true, {liberado}, "A||0",
         "LIBERADO|PG140300|" + aoLado, {QFileInfo(aoLado).fileName()}, true},
        {"só o temporário", E::Marcado, caixa, false, {}, false, {QStringLiteral("Arquivo ") + final + QStringLiteral(" gerado !")},
         "E|PG140300|1", "", {QStringLiteral("PG140300.REM")}, false},
        {"o banco recebeu", E::NoLugar, caixa, true, {mrYes, mrYes}, false, {recebido}, "E|PG140300|1", "ENVIADO|PG140300|", {},
         false},
        {"o banco não recebeu", E::NoLugar, caixa, true, {mrNo, mrYes}, true, {liberado}, "A||0", "LIBERADO|PG140300|", {}, true},
        {"cancelado", E::NoLugar, caixa, true, {mrCancel}, true, {}, "A||0", "", {}, false},
        {"confirmação recusada", E::NoLugar, caixa, true, {mrYes, mrNo}, true, {}, "A||0", "", {}, false},
        {"marcador antigo com o nome cortado", E::NoLugar, ComputerName(), true, {mrCancel}, true, {}, "A||0", "", {}, false},
    };
    for (const Caso& c : casos) {
        reinicia();
        ASSERT_EQ(morreEm(c.etapa), 3) << c.nome;
        PGresult* muda = PQexecParams(Conexao(), "UPDATE zorva_fin.remessa_pendente SET estacao = $1", 1, nullptr,
                                      std::vector<const char*>{c.estacao.toUtf8().constData()}.data(), nullptr, nullptr, 0);
        PQclear(muda);
        if (c.foraDeAlcance)
            QFile::remove(final);
        dialogos.records.clear();
        dialogos.messageAnswers.assign(c.respostas.begin(), c.respostas.end());
        Tela tela(1);
        bool abandonou = false;
        try {
            executa(tela);
        } catch (const EAbort&) {
            abandonou = true;
        }
        EXPECT_EQ(abandonou, c.abandona) << c.nome;
        QStringList mensagens = dialogos.messages();
        if (!c.respostas.empty()) {
            ASSERT_FALSE(mensagens.isEmpty()) << c.nome;
            const QString pergunta = mensagens.takeFirst();
            EXPECT_TRUE(pergunta.startsWith(QStringLiteral("O envio anterior do lote 1, pela estação %1, foi interrompido "
                                                           "antes de ser registrado, e o arquivo ").arg(c.estacao) + final))
                << c.nome << ": " << pergunta.toStdString();
            EXPECT_EQ(pergunta.contains(QStringLiteral("não foi encontrado por esta estação")), c.foraDeAlcance) << c.nome;
            EXPECT_EQ(dialogos.records[0].defaultButton, unsigned(mbCancel)) << c.nome;
            if (c.respostas.size() > 1)
                mensagens.takeFirst();  // the confirmation
        }
        EXPECT_EQ(mensagens, c.mensagens) << c.nome;
        EXPECT_EQ(EstadoDoLote(1), c.estado) << c.nome;
        EXPECT_EQ(Arquivos(), c.arquivosDepois) << c.nome;
        EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")),
                  c.resolvido.isEmpty() && c.abandona ? QStringLiteral("1") : QStringLiteral("0"))
            << c.nome;
        EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(resolucao || '|' || nome_arquivo || '|' || COALESCE(destino, ''), ',') "
                                       "FROM zorva_fin.remessa_interrompida")),
                  c.resolvido)
            << c.nome;
        if (c.resolvido.isEmpty() && c.abandona) {
            // Unresolved: the batch keeps what its file pays.
            PGresult* r = PQexec(Conexao(), "UPDATE zorva_fin.titulo_pagar_modalidade SET valor = 1 WHERE id_titulo_pagar_modalidade = 1");
            EXPECT_TRUE(QString::fromUtf8(PQresultErrorMessage(r)).contains(QStringLiteral("teve o envio interrompido depois de "
                                                                                           "gravar o arquivo PG140300")))
                << c.nome << ": " << PQresultErrorMessage(r);
            PQclear(r);
        }
        if (c.enviaDepois) {
            dialogos.records.clear();
            Tela outra(1);
            executa(outra);
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1")) << c.nome;
        }
    }
}

// Two workstations on one database: the test's session and a second one. A
// run of one goes in the middle of a run of the other, at one of its points
// (the run's seam), or between the moment the screen read the batch and the
// start of the run. The runs work outside the test's transaction, as each
// host does without work of its own pending, unless a case opens one.
class DuasEstacoes : public CrashRemessa {
protected:
    void SetUp() override
    {
        CrashRemessa::SetUp();
        outra = testdb::connect();
        // A run that waited on the other would hang the test: it fails instead.
        testdb::exec(outra, "SET lock_timeout = '20s'");
        testdb::exec(Conexao(), "SET lock_timeout = '20s'");
    }
    void TearDown() override
    {
        PQfinish(outra);
        testdb::exec(Conexao(), "SET lock_timeout = 0");
        // Unsent first: the items of a sent batch stay where they are.
        reiniciaLotes();
        Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET sequencial_pagamento = 1 WHERE sequencial_item_pagamento = 101"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = 3"));
        CrashRemessa::TearDown();
    }
    // Both sessions went with a restarted server: new ones in their places.
    void reconectaAposReinicio()
    {
        Biblioteca()->SetHandle(nullptr);
        PQfinish(Conexao());
        PQfinish(outra);
        UsaConexao(testdb::connect());
        outra = testdb::connect();
        testdb::exec(outra, "SET lock_timeout = '20s'");
        testdb::exec(Conexao(), "SET lock_timeout = '20s'");
    }
    // Both batches unsent, nothing in the folder.
    void reiniciaLotes()
    {
        reinicia();
        reabre(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL WHERE sequencial_pagamento = 3"));
        dialogos.records.clear();
    }
    // Batch 3: item 101 of batch 1, of the same account and payment day.
    void segundoLote()
    {
        Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                           "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-17')"));
        Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET sequencial_pagamento = 3 WHERE sequencial_item_pagamento = 101"));
    }

    struct Envio {
        bool abandonado = false;
        QStringList mensagens;  // its own, not those of a run in its middle
        Currency valorGerado;   // what its file pays
    };
    // Sends a batch on a session (the library's connection for the run, as on
    // that workstation). Meio runs at Etapa, or, without one, after the screen
    // read the batch and before the run starts.
    Envio envia(PGconn* sessao, int lote, std::optional<TEtapaRemessa> etapa = {}, const std::function<void()>& meio = {})
    {
        PGconn* anterior = Biblioteca()->Handle();
        Biblioteca()->SetHandle(sessao);
        QStringList proprias;
        int desde = int(dialogos.messages().size());
        auto outraVez = [&] {
            proprias += dialogos.messages().mid(desde);
            meio();
            desde = int(dialogos.messages().size());
        };
        Envio r;
        try {
            execucao_banco::TelaEnvio tela(sessao, lote);
            if (!etapa && meio)
                outraVez();
            executa(tela, TLeiauteRemessa::BancoDoBrasil, semLog([&](TEtapaRemessa e) {
                        if (etapa && e == *etapa && meio)
                            outraVez();
                    }));
            r.valorGerado = tela.senha.ValorGeradoRemessa;
        } catch (const EAbort&) {
            r.abandonado = true;
        } catch (...) {
            Biblioteca()->SetHandle(anterior);
            throw;
        }
        Biblioteca()->SetHandle(anterior);
        r.mensagens = proprias + dialogos.messages().mid(desde);
        return r;
    }
    QString gerado(const QString& nome) const
    {
        return QStringLiteral("Arquivo ") + dir.filePath(nome + QStringLiteral(".REM")) + QStringLiteral(" gerado !");
    }
    std::string conteudo(const QString& nome) const { return LerArquivo(dir.filePath(nome + QStringLiteral(".REM")).toStdString()); }
    QString marcadores() { return Valor(QStringLiteral("SELECT count(*) FROM zorva_fin.remessa_pendente")); }

    PGconn* outra = nullptr;
};

TEST_F(DuasEstacoes, TheSameBatchFromTwoWorkstationsIsSentOnce)
{
    using E = TEtapaRemessa;
    const QString ocupado = QStringLiteral("O lote 1 já está sendo enviado por outro usuário!");
    const QString enviado = QStringLiteral("O lote 1 já foi enviado ao banco no arquivo PG140300!");
    struct Caso {
        const char* nome;
        std::optional<E> etapa;  // where the second run comes; none: before the first starts
        QString segunda;         // what the second run says
    };
    const Caso casos[] = {
        {"lote lido pela tela, enviado pela outra estação", std::nullopt, enviado},
        {"lote reivindicado, itens não lidos", E::Reivindicado, ocupado},
        {"arquivo nomeado", E::Nomeado, ocupado},
        {"arquivo gravado e verificado", E::Verificado, ocupado},
        {"lote registrado, sem commit", E::Registrado, ocupado},
        {"arquivo no lugar, sem commit", E::NoLugar, ocupado},
    };
    for (const Caso& c : casos) {
        for (const bool primeiraNoTeste : {true, false}) {
            const std::string nome = std::string(c.nome) + (primeiraNoTeste ? " (primeira na sessão do teste)" : " (primeira na outra)");
            reiniciaLotes();
            PGconn* primeira = primeiraNoTeste ? Conexao() : outra;
            PGconn* segunda = primeiraNoTeste ? outra : Conexao();
            Envio depois;
            const Envio antes = envia(primeira, 1, c.etapa, [&] { depois = envia(segunda, 1); });
            // Without a point the second run went first and sent the batch.
            const Envio& enviou = c.etapa ? antes : depois;
            const Envio& parou = c.etapa ? depois : antes;
            EXPECT_FALSE(enviou.abandonado) << nome;
            EXPECT_EQ(enviou.mensagens, QStringList{gerado(QStringLiteral("PG140300"))}) << nome;
            EXPECT_TRUE(parou.abandonado) << nome;
            EXPECT_EQ(parou.mensagens, QStringList{c.segunda}) << nome;
            EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")}) << nome;
            EXPECT_TRUE(conteudo(QStringLiteral("PG140300")) == LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM")) << nome;
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1")) << nome;
            EXPECT_EQ(marcadores(), QStringLiteral("0")) << nome;
        }
    }
}

// A run inside the host's transaction: until the host commits, the batch it
// recorded is still being sent for every other workstation; a run the host
// abandoned frees the batch at once, with the host's transaction still open.
TEST_F(DuasEstacoes, TheHostsOpenTransactionHoldsTheBatchOnlyOnceRecorded)
{
    const QString ocupado = QStringLiteral("O lote 1 já está sendo enviado por outro usuário!");
    for (const bool confirma : {true, false}) {
        reiniciaLotes();
        Sql(QStringLiteral("BEGIN"));
        const Envio primeira = envia(Conexao(), 1);
        EXPECT_EQ(primeira.mensagens, QStringList{gerado(QStringLiteral("PG140300"))});
        const Envio segunda = envia(outra, 1);
        EXPECT_TRUE(segunda.abandonado);
        EXPECT_EQ(segunda.mensagens, QStringList{ocupado});
        EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
        Sql(confirma ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        EXPECT_EQ(EstadoDoLote(1), confirma ? QStringLiteral("E|PG140300|1") : QStringLiteral("A||0"));
        EXPECT_EQ(marcadores(), confirma ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Abandoned once its name was reserved: nothing is held, the other sends.
    reiniciaLotes();
    Sql(QStringLiteral("BEGIN"));
    const Envio abandonada = envia(Conexao(), 1, TEtapaRemessa::Nomeado, [] { Abort(); });
    EXPECT_TRUE(abandonada.abandonado);
    EXPECT_EQ(marcadores(), QStringLiteral("0"));
    const Envio outraEstacao = envia(outra, 1);
    EXPECT_FALSE(outraEstacao.abandonado);
    EXPECT_EQ(outraEstacao.mensagens, QStringList{gerado(QStringLiteral("PG140300"))});
    Sql(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1"));
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
}

TEST_F(DuasEstacoes, TwoBatchesAtOnceGetTwoNamesEachWithItsOwnPayments)
{
    using E = TEtapaRemessa;
    segundoLote();
    // Each batch's file when the two are sent one after the other: what a
    // batch's file holds does not depend on its name.
    std::map<int, std::string> proprio;
    reiniciaLotes();
    envia(Conexao(), 1);
    envia(Conexao(), 3);
    ASSERT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|2"));
    ASSERT_EQ(EstadoDoLote(3), QStringLiteral("E|PG140301|2"));
    proprio[1] = conteudo(QStringLiteral("PG140300"));
    proprio[3] = conteudo(QStringLiteral("PG140301"));
    ASSERT_NE(proprio[1], proprio[3]);

    struct Caso {
        const char* nome;
        E etapa;              // where the second batch's run comes
        bool primeiraComZero; // whether the first run keeps the day's first number
    };
    const Caso casos[] = {
        {"antes de nomear", E::Reivindicado, false},
        {"nome reservado", E::Nomeado, true},
        {"arquivo temporário gravado e verificado", E::Verificado, true},
        {"marcador com o resumo", E::Marcado, true},
    };
    for (const Caso& c : casos) {
        for (const bool loteUmPrimeiro : {true, false}) {
            const std::string nome = std::string(c.nome) + (loteUmPrimeiro ? " (lote 1 primeiro)" : " (lote 3 primeiro)");
            reiniciaLotes();
            const int primeiro = loteUmPrimeiro ? 1 : 3;
            const int segundo = loteUmPrimeiro ? 3 : 1;
            Envio depois;
            const Envio antes = envia(Conexao(), primeiro, c.etapa, [&] { depois = envia(outra, segundo); });
            const QString nomePrimeiro = c.primeiraComZero ? QStringLiteral("PG140300") : QStringLiteral("PG140301");
            const QString nomeSegundo = c.primeiraComZero ? QStringLiteral("PG140301") : QStringLiteral("PG140300");
            EXPECT_EQ(antes.mensagens, QStringList{gerado(nomePrimeiro)}) << nome;
            EXPECT_EQ(depois.mensagens, QStringList{gerado(nomeSegundo)}) << nome;
            EXPECT_EQ(EstadoDoLote(primeiro), QStringLiteral("E|%1|2").arg(nomePrimeiro)) << nome;
            EXPECT_EQ(EstadoDoLote(segundo), QStringLiteral("E|%1|2").arg(nomeSegundo)) << nome;
            EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("PG140300.REM"), QStringLiteral("PG140301.REM")})) << nome;
            EXPECT_TRUE(conteudo(nomePrimeiro) == proprio[primeiro]) << nome;
            EXPECT_TRUE(conteudo(nomeSegundo) == proprio[segundo]) << nome;
            EXPECT_EQ(marcadores(), QStringLiteral("0")) << nome;
        }
    }
}

// A name typed in the existing-file dialog that another run has reserved is
// refused as well, though its file is not in the folder yet.
TEST_F(DuasEstacoes, ANameAnotherRunReservedIsAskedAgain)
{
    segundoLote();
    reiniciaLotes();
    {
        QFile f(dir.filePath(QStringLiteral("PG140301.REM")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do banco");
    }
    const QString reservado = dir.filePath(QStringLiteral("PG140300.REM"));
    const QString outro = dir.filePath(QStringLiteral("Outro.REM"));
    dialogos.fileAnswers = {reservado, outro};
    Envio segunda;
    const Envio primeira = envia(Conexao(), 1, TEtapaRemessa::Nomeado, [&] { segunda = envia(outra, 3); });
    EXPECT_EQ(segunda.mensagens,
              (QStringList{QStringLiteral("O arquivo ") + dir.filePath(QStringLiteral("PG140301.REM")) +
                               QStringLiteral(" já existe no diretório! Por favor, digite outro nome!"),
                           QStringLiteral("O arquivo ") + reservado +
                               QStringLiteral(" já está sendo gerado por outro envio! Por favor, digite outro nome!"),
                           QStringLiteral("Arquivo ") + outro + QStringLiteral(" gerado !")}));
    EXPECT_EQ(primeira.mensagens, QStringList{gerado(QStringLiteral("PG140300"))});
    EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|2"));
    EXPECT_EQ(EstadoDoLote(3), QStringLiteral("E|Outro|2"));
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("Outro.REM"), QStringLiteral("PG140300.REM"), QStringLiteral("PG140301.REM")}));
    EXPECT_EQ(conteudo(QStringLiteral("PG140301")), "do banco");
    EXPECT_EQ(marcadores(), QStringLiteral("0"));
}

// A part in two batches: the run of one holds it, and the run of the other
// says which batch is being sent instead of an edit.
TEST_F(DuasEstacoes, ARunHoldingAPartNamesItsBatchToTheOtherRun)
{
    Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                       "sequencial_conta_corrente, data_pagamento) VALUES (3, 3, 1, 1, '2025-03-17')"));
    Sql(QStringLiteral("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                       "sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES (301, 3, 1, 1)"));
    reiniciaLotes();
    Envio segunda;
    const Envio primeira = envia(Conexao(), 1, TEtapaRemessa::Reivindicado, [&] { segunda = envia(outra, 3); });
    EXPECT_TRUE(segunda.abandonado);
    EXPECT_EQ(segunda.mensagens,
              QStringList{QStringLiteral("Uma parcela de pagamento do lote 3 também está no lote 1, que está sendo enviado por "
                                         "outro usuário: nada foi gerado. Envie o lote 3 quando o envio do lote 1 terminar.")});
    EXPECT_EQ(primeira.mensagens, QStringList{gerado(QStringLiteral("PG140300"))});
    Sql(QStringLiteral("DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 301"));
}

// Another workstation edits batch 1 while it is sent: an item added (a new
// payment part of title 1), an item taken out, a payment part's amount
// changed. An edit in flight when the run starts stops the run, which says
// the batch is being edited, and once it is committed the next run's file pays
// the batch as edited; an edit that comes once the run holds the batch waits
// for the run and is then refused by the database, and the file pays the
// batch as it was.
class EdicaoDoLote : public DuasEstacoes {
protected:
    void SetUp() override
    {
        DuasEstacoes::SetUp();
        Sql(QStringLiteral("INSERT INTO zorva_fin.titulo_pagar_modalidade "
                           "SELECT (jsonb_populate_record(NULL::zorva_fin.titulo_pagar_modalidade, to_jsonb(m) || "
                           "'{\"id_titulo_pagar_modalidade\": 9001, \"valor\": 250.00}')).* "
                           "FROM zorva_fin.titulo_pagar_modalidade m WHERE id_titulo_pagar_modalidade = 1"));
    }
    void TearDown() override
    {
        reiniciaLotes();
        desfaz();
        Sql(QStringLiteral("DELETE FROM zorva_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 9001"));
        DuasEstacoes::TearDown();
    }
    // Batch 1 as the sample has it, unsent.
    void desfaz()
    {
        Sql(QStringLiteral("DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 109"));
        Sql(QStringLiteral("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                           "sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES (108, 1, 8, 8) ON CONFLICT DO NOTHING"));
        Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET valor = 1500.00, finalidade_doc = '20' "
                           "WHERE id_titulo_pagar_modalidade = 1"));
        Sql(QStringLiteral("UPDATE zorva_fin.pagamento_eletronico SET observacao = 'Fornecedores, boletos e tributos da semana' "
                           "WHERE sequencial_pagamento = 1"));
    }
    // What batch 1's items pay, as recorded.
    Currency valorDoLote()
    {
        return Currency::fromString(Valor(QStringLiteral(
            "SELECT (SELECT COALESCE(sum(m.valor), 0) FROM zorva_fin.item_pagamento_eletronico i "
            "JOIN zorva_fin.titulo_pagar_modalidade m USING (id_titulo_pagar_modalidade) WHERE i.sequencial_pagamento = 1) + "
            "(SELECT COALESCE(sum(valor), 0) FROM zorva_fin.item_pagamento_transferencia WHERE sequencial_pagamento = 1)")));
    }
    // Returns once the statement sent on Sessao waits for a lock, or has ended.
    void esperaTrava(PGconn* sessao)
    {
        PGconn* observa = testdb::connect();
        const QByteArray pid = QByteArray::number(PQbackendPID(sessao));
        bool esperando = false;
        for (int i = 0; i < 200000 && !esperando; ++i) {
            PQconsumeInput(sessao);
            if (!PQisBusy(sessao))
                break;
            PGresult* r = PQexec(observa, "SELECT 1 FROM pg_locks WHERE NOT granted AND pid = " + pid);
            esperando = PQntuples(r) > 0;
            PQclear(r);
        }
        PQfinish(observa);
    }
    // The error the statement sent on Sessao ended with; empty when it went through.
    static QString erroDe(PGconn* sessao)
    {
        QString erro;
        while (PGresult* r = PQgetResult(sessao)) {
            if (PQresultStatus(r) == PGRES_FATAL_ERROR)
                erro = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
            PQclear(r);
        }
        return erro;
    }

    struct Edicao {
        const char* nome;
        const char* sql;
        const char* recusa;  // the start of the database's refusal once the batch is sent
    };
    static constexpr Edicao edicoes[] = {
        {"item incluído",
         "INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
         "sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES (109, 1, 1, 9001)",
         "O lote 1 já foi enviado ao banco no arquivo PG140300: nenhum item pode ser incluído nele."},
        {"item retirado", "DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 108",
         "O lote 1 já foi enviado ao banco no arquivo PG140300: nenhum item pode ser retirado dele."},
        {"valor alterado", "UPDATE zorva_fin.titulo_pagar_modalidade SET valor = 1234.56 WHERE id_titulo_pagar_modalidade = 1",
         "A parcela de pagamento 1 do título 1 está no lote 1, que já foi enviado ao banco no arquivo PG140300: ela não pode "
         "ser alterada."},
        {"finalidade alterada", "UPDATE zorva_fin.titulo_pagar_modalidade SET finalidade_doc = '10' WHERE id_titulo_pagar_modalidade = 1",
         "A parcela de pagamento 1 do título 1 está no lote 1, que já foi enviado ao banco no arquivo PG140300: ela não pode "
         "ser alterada."},
        // The batch row itself: held until the recording commits, then its
        // note is allowed, after the file was written as the batch was.
        {"observação do lote", "UPDATE zorva_fin.pagamento_eletronico SET observacao = 'conferido' WHERE sequencial_pagamento = 1",
         ""},
    };
};

TEST_F(EdicaoDoLote, AnEditInFlightStopsTheRunAndTheNextFilePaysTheBatchAsEdited)
{
    const QString itemEmEdicao = QStringLiteral("O lote 1 está sendo alterado por outro usuário (um item ou uma parcela de "
                                                "pagamento dele está em edição): nada foi gerado. Envie o lote quando a "
                                                "alteração terminar.");
    const QString loteEmEdicao = QStringLiteral("O lote 1 está sendo alterado por outro usuário: nada foi gerado. Envie o lote "
                                                "quando a alteração terminar.");
    const Currency antes = valorDoLote();
    for (const Edicao& e : edicoes) {
        const bool doLote = std::strstr(e.sql, "pagamento_eletronico SET") != nullptr;
        const QString emEdicao = doLote ? loteEmEdicao : itemEmEdicao;
        for (const bool edicaoNoTeste : {false, true}) {
            const std::string nome = std::string(e.nome) + (edicaoNoTeste ? " (edição na sessão do teste)" : " (edição na outra)");
            reiniciaLotes();
            desfaz();
            PGconn* edita = edicaoNoTeste ? Conexao() : outra;
            PGconn* envio = edicaoNoTeste ? outra : Conexao();
            testdb::exec(edita, "BEGIN");
            testdb::exec(edita, e.sql);
            const Envio parou = envia(envio, 1);
            EXPECT_TRUE(parou.abandonado) << nome;
            EXPECT_EQ(parou.mensagens, QStringList{emEdicao}) << nome;
            EXPECT_TRUE(Arquivos().isEmpty()) << nome;
            EXPECT_EQ(marcadores(), QStringLiteral("0")) << nome;
            testdb::exec(edita, "COMMIT");
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << nome;
            // The edit took: the amount moved with every edit of an item or an amount.
            EXPECT_EQ(valorDoLote() != antes, !doLote && std::strcmp(e.nome, "finalidade alterada") != 0) << nome;

            const Envio enviou = envia(envio, 1);
            EXPECT_EQ(enviou.mensagens, QStringList{gerado(QStringLiteral("PG140300"))}) << nome;
            EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1")) << nome;
            EXPECT_EQ(enviou.valorGerado, valorDoLote()) << nome;
            EXPECT_EQ(conteudo(QStringLiteral("PG140300")) == LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM"), doLote) << nome;
        }
    }
}

TEST_F(EdicaoDoLote, AnEditOnceTheRunHoldsTheBatchWaitsAndIsRefused)
{
    using E = TEtapaRemessa;
    const Currency antes = valorDoLote();
    for (const E etapa : {E::Reivindicado, E::Verificado, E::Registrado, E::NoLugar}) {
        for (const Edicao& e : edicoes) {
            for (const bool edicaoNoTeste : {false, true}) {
                const std::string nome = std::string(e.nome) + " na etapa " + std::to_string(int(etapa)) +
                                         (edicaoNoTeste ? " (edição na sessão do teste)" : " (edição na outra)");
                reiniciaLotes();
                desfaz();
                PGconn* edita = edicaoNoTeste ? Conexao() : outra;
                PGconn* envio = edicaoNoTeste ? outra : Conexao();
                const Envio enviou = envia(envio, 1, etapa, [&] {
                    ASSERT_EQ(PQsendQuery(edita, e.sql), 1) << nome;
                    esperaTrava(edita);
                    EXPECT_TRUE(PQisBusy(edita)) << nome << ": the edit did not wait for the run";
                });
                EXPECT_EQ(erroDe(edita), QString::fromUtf8(e.recusa)) << nome;
                EXPECT_EQ(enviou.mensagens, QStringList{gerado(QStringLiteral("PG140300"))}) << nome;
                EXPECT_EQ(EstadoDoLote(1), QStringLiteral("E|PG140300|1")) << nome;
                EXPECT_EQ(valorDoLote(), antes) << nome;
                EXPECT_EQ(enviou.valorGerado, antes) << nome;
                EXPECT_TRUE(conteudo(QStringLiteral("PG140300")) == LerArquivo(ZORVA_TESTDATA_DIR "/PG140300.REM")) << nome;
            }
        }
    }
}

// A fault of the database in the middle of a run, on a real session: the
// clerk reads what became of the batch and what to do, then the server's text.
TEST_F(DuasEstacoes, AFaultOfTheDatabaseIsSaidInPortugueseFirst)
{
    const QString parado = QStringLiteral("O servidor do banco de dados foi parado, ou encerrou a sessão, durante o envio do lote 1.");
    const QString perdida = QStringLiteral("A conexão com o banco de dados foi perdida durante o envio do lote 1.");
    const QString cancelada = QStringLiteral("O banco de dados cancelou uma consulta do envio do lote 1 (tempo limite excedido ou "
                                             "cancelamento pelo administrador). O lote não foi registrado como enviado e nenhum "
                                             "arquivo foi para o diretório do banco; tente enviar de novo.\n\n");
    struct Caso {
        const char* nome;
        std::function<void()> falha;  // at the claim, from the test's session
        QStringList inicios;          // what the message may start with
        std::function<void()> depois;
    };
    const QByteArray pid = QByteArray::number(PQbackendPID(outra));
    const Caso casos[] = {
        {"sessão encerrada pelo servidor",
         [&] { testdb::exec(Conexao(), "SELECT pg_terminate_backend(" + pid.toStdString() + ")"); }, {parado, perdida},
         [&] {
             PQfinish(outra);
             outra = testdb::connect();
         }},
        {"tempo limite da consulta",
         [&] {
             testdb::exec(Conexao(), "BEGIN");
             testdb::exec(Conexao(), "LOCK TABLE zorva_fin.titulo_pagar IN ACCESS EXCLUSIVE MODE");
             testdb::exec(outra, "SET statement_timeout = '300ms'");
         },
         {cancelada},
         [&] {
             testdb::exec(Conexao(), "ROLLBACK");
             testdb::exec(outra, "RESET statement_timeout");
         }},
    };
    for (const Caso& c : casos) {
        reiniciaLotes();
        QString mensagem;
        try {
            envia(outra, 1, TEtapaRemessa::Reivindicado, c.falha);
            ADD_FAILURE() << c.nome << ": the run went through";
        } catch (const EDatabaseError& e) {
            mensagem = e.Message();
        }
        c.depois();
        EXPECT_TRUE(std::any_of(c.inicios.begin(), c.inicios.end(), [&](const QString& i) { return mensagem.startsWith(i); }))
            << c.nome << ": " << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("\n\n"))) << c.nome << ": the server's text follows";
        EXPECT_EQ(EstadoDoLote(1), QStringLiteral("A||0")) << c.nome;
        EXPECT_TRUE(Arquivos().isEmpty()) << c.nome;
        EXPECT_EQ(marcadores(), QStringLiteral("0")) << c.nome;
    }
}

// The server stopped at once and started again at each stage of a run: the
// clerk reads in Portuguese first what became of the batch, nothing of the
// libpq session is printed before it, and the batch is sent with its file in
// the bank's folder, or not sent with none there.
TEST_F(DuasEstacoes, AServerRestartAtEveryStageIsSaidInPortugueseAndLeavesNothingHalfRecorded)
{
    const QString parado = QStringLiteral("O servidor do banco de dados foi parado, ou encerrou a sessão, durante o envio do lote 1.");
    const QString perdida = QStringLiteral("A conexão com o banco de dados foi perdida durante o envio do lote 1.");
    using E = TEtapaRemessa;
    for (const E etapa : {E::Reivindicado, E::Nomeado, E::Gravando, E::Verificado, E::Marcado, E::Registrado, E::NoLugar,
                          E::Confirmando, E::Confirmado}) {
        const std::string nome = "etapa " + std::to_string(int(etapa));
        reiniciaLotes();
        QString mensagem;
        Envio enviou;
        testing::internal::CaptureStderr();
        try {
            enviou = envia(outra, 1, etapa, [] { testdb::restartServer(); });
        } catch (const EDatabaseError& e) {
            mensagem = e.Message();
        }
        const std::string impresso = testing::internal::GetCapturedStderr();
        reconectaAposReinicio();

        EXPECT_EQ(impresso, "") << nome;
        const bool enviado = etapa == E::Confirmado;
        if (enviado) {
            EXPECT_EQ(mensagem, QString()) << nome;
            EXPECT_EQ(enviou.mensagens, QStringList{gerado(QStringLiteral("PG140300"))}) << nome;
        } else {
            EXPECT_TRUE(mensagem.startsWith(parado) || mensagem.startsWith(perdida)) << nome << ": " << mensagem.toStdString();
            EXPECT_TRUE(mensagem.contains(QStringLiteral("\n\n"))) << nome << ": the server's text follows";
        }
        EXPECT_EQ(EstadoDoLote(1), enviado ? QStringLiteral("E|PG140300|1") : QStringLiteral("A||0")) << nome;
        EXPECT_EQ(Arquivos().contains(QStringLiteral("PG140300.REM")), enviado) << nome;
    }
}

// The host's read of the batch once the export returned, on a session the
// server lost meanwhile, says first in Portuguese what to do.
TEST_F(DuasEstacoes, TheHostsReadAfterTheExportOnALostSessionIsSaidInPortugueseFirst)
{
    reiniciaLotes();
    QString mensagem;
    try {
        EnviaPagamentoBanco(outra, 1, [](TF_Enviar_Pagamento_Banco**, TF_Enviar_Pagamento_Banco_Senha*) { testdb::restartServer(); });
        ADD_FAILURE() << "the batch was read";
    } catch (const EDatabaseError& e) {
        mensagem = e.Message();
    }
    reconectaAposReinicio();
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu depois do envio do lote 1, e a situação "
                                                   "do lote não pôde ser lida.")))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("\n\n"))) << "the server's text follows";
}

// A file that fills the disk says so, with what became of the batch, before
// the system's own text.
TEST(ArquivoRemessaTeste, AFullDiskIsSaidAsSuch)
{
    try {
        TArquivoRemessa arquivo(QStringLiteral("/dev/full"), QStringLiteral("/bancos/PG140300.REM"));
        for (int i = 0; i < 1000; ++i)
            arquivo.Grava(QString(240, u'X'));
        arquivo.Fecha();
        ADD_FAILURE() << "the file was written";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível gravar o arquivo /bancos/PG140300.REM: o disco está "
                                                          "cheio. O lote não foi enviado nem registrado")))
            << e.what();
    }
}

// The digest that marks a file as the run's own is SHA-256 in lower-case hex,
// the form markers already stored hold, for any size of file.
// The markers' workstation: the whole host name and the machine's id, never
// the name cut to 15 characters that ComputerName() gives.
TEST(EstacaoRemessaTeste, TwoHostsSharingTheirFirstCharactersAreTwoWorkstations)
{
    const QString id = QStringLiteral("3f2a9c1b0d4e5f60718293a4b5c6d7e8");
    const QString um = EstacaoRemessaDe(QStringLiteral("financeiro-pc-01"), id);
    EXPECT_EQ(um, QStringLiteral("financeiro-pc-01 #3f2a9c1b0d4e"));
    EXPECT_NE(um, EstacaoRemessaDe(QStringLiteral("financeiro-pc-02"), id));
    EXPECT_NE(EstacaoRemessaDe(QStringLiteral("caixa"), id), EstacaoRemessaDe(QStringLiteral("caixa"), QStringLiteral("99")));
    // A name of the old form is never this workstation's.
    EXPECT_NE(EstacaoRemessa(), ComputerName());
    EXPECT_TRUE(EstacaoRemessa().startsWith(ComputerName()));
}

TEST(ResumoArquivoTeste, Sha256EmHexadecimal)
{
    QTemporaryDir dir;
    auto grava = [&](const QString& nome, const QByteArray& dados) {
        QFile f(dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return f.fileName();
    };
    EXPECT_EQ(ResumoArquivo(grava("vazio", {})),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(ResumoArquivo(grava("abc", "abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // Past the size read at a time, and not a multiple of it.
    QByteArray grande;
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i)
        grande += char(i * 7 + i / 251);
    EXPECT_EQ(ResumoArquivo(grava("grande", grande)),
              QString::fromLatin1(QCryptographicHash::hash(grande, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(ResumoArquivo(dir.filePath(QStringLiteral("nao-existe"))), QString());
}

}  // namespace
