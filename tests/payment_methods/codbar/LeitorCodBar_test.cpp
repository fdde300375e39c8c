/*
 * Follows a scanned code from the serial port to the edit that should receive it, and checks the
 * register queries that cut a boleto into columns. A pseudo-terminal plays the device: the tests
 * write to its master side and TLeitorCodBar opens the slave side by its path. The port settings
 * come from a database row for the station, so that row must exist before ConfiguraLeitorCodBar is
 * called. Callbacks given to DefineEditor supply the editing state and the current row and collect
 * what was delivered, while ScriptedDialogs records the messages.
 */
#include "payment_methods/codbar/ConsultasCodBar.h"
#include "payment_methods/codbar/LeitorCodBar.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pty.h>
#include <unistd.h>

// Values outside the known lists do not fail. Rate, data bits and flow control come back empty,
// stop bits fall to two and parity falls to space. Texts are matched exactly, capitals and accents
// included, so "hardware" is not "Hardware".
TEST(LeitorCodBar, SettingsOfTheDeviceRow)
{
    struct Caso {
        const char* nome;
        // Variants, because a column may arrive as a number, a Currency, a text or null; 1.5 stop
        // bits is tried both as Currency and as text.
        Variant velocidade, dados, parada, paridade, fluxo;
        // Empty means the row sets nothing and the port keeps the value it already has.
        std::optional<int> velocidadeEsperada, dadosEsperados;
        TStopBits paradaEsperada;
        TParityBits paridadeEsperada;
        std::optional<TFlowControl> fluxoEsperado;
    };
    const Caso casos[] = {
        {"common reader", 9600, 8, 1, "Nenhum", "Nenhum", 9600, 8, sbOneStopBit, prNone, fcNone},
        {"14400", 14400, 7, 2, "Par", "Hardware", 14400, 7, sbTwoStopBits, prEven, fcHardware},
        {"1.5 stop bits", 2400, 5, QVariant::fromValue(Currency::fromCents(150)), "Ímpar", "Software", 2400, 5, sbOne5StopBits, prOdd, fcSoftware},
        {"1.5 read as text", 4800, 6, "1.5", "Marca", "Nenhum", 4800, 6, sbOne5StopBits, prMark, fcNone},
        {"odd without its accent is space", 19200, 8, 1, "impar", "Nenhum", 19200, 8, sbOneStopBit, prSpace, fcNone},
        {"parity in capitals is space", 38400, 8, 1, "NENHUM", "hardware", 38400, 8, sbOneStopBit, prSpace, std::nullopt},
        {"unknown rate and bits keep the port's", 115200, 9, 3, Null(), Null(), std::nullopt, std::nullopt, sbTwoStopBits, prSpace, std::nullopt},
    };
    for (const Caso& c : casos) {
        const ConfiguracaoLeitor r = ConfiguracaoLeitorDaLinha("COM1", c.velocidade, c.dados, c.parada, c.paridade, c.fluxo);
        EXPECT_EQ(r.porta, QStringLiteral("COM1")) << c.nome;
        EXPECT_EQ(r.velocidade, c.velocidadeEsperada) << c.nome;
        EXPECT_EQ(r.bitsDados, c.dadosEsperados) << c.nome;
        EXPECT_EQ(r.bitsParada, c.paradaEsperada) << c.nome;
        EXPECT_EQ(r.paridade, c.paridadeEsperada) << c.nome;
        EXPECT_EQ(r.fluxo, c.fluxoEsperado) << c.nome;
    }
}

namespace {

// Gives each test a fresh connection, an emptied parameter table and a new pseudo-terminal, with
// an editor simulated by the members below.
class LeitorBancoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be the station name that parametro() writes, or the row would belong to another
        // station.
        qputenv("ClientName", "ESTACAO-TESTE");
        conn = testdb::connect();
        db.SetHandle(conn);
        // Removes rows left by earlier tests, which the test without a row depends on, and selects
        // company 1, the one parametro() uses.
        testdb::exec(conn, "DELETE FROM zorva_pcp.parametro_balanca; SELECT zorva.pkg_zorva__set_empresa(1)");
        char nome[128] = {};
        // If this fails the test body is skipped but TearDown still runs, with both descriptors at
        // -1.
        ASSERT_EQ(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
        caminho = QString::fromLocal8Bit(nome);
        // The lambdas read the members at the time of the call, so a test can change emEdicao or
        // linha between two codes without defining the editor again.
        leitor.DefineEditor({[this] { return emEdicao; }, [this](const QString& c) { return linha.value(c); },
                             [] { return QString(); },
                             [this](const QString& e, const QString& t) { recebidos << e + u'=' + t; }});
    }
    void TearDown() override
    {
        // The port goes first, while the terminal it has open still exists.
        leitor.ComPortLeitor->Close();
        ::close(mestre);
        ::close(escravo);
        // The handle is taken away before PQfinish frees the connection, so db is not left
        // pointing at it.
        db.SetHandle(nullptr);
        PQfinish(conn);
        qunsetenv("ClientName");
    }
    // Call it before ConfiguraLeitorCodBar. Apart from the port, the row is fixed: 9600 baud, 8
    // data bits, 1 stop bit, no parity, no flow control.
    void parametro(const QString& porta)
    {
        testdb::exec(conn, QStringLiteral("INSERT INTO zorva_pcp.parametro_balanca VALUES (1, 'ESTACAO-TESTE', '%1', 9600, 8, 1,"
                                          " 'Nenhum', 'Nenhum')")
                               .arg(porta)
                               .toStdString());
    }
    // A failed assertion here leaves just this helper; the calling test goes on.
    void envia(const char* s) { ASSERT_EQ(::write(mestre, s, strlen(s)), ssize_t(strlen(s))); }
    // Waits for a packet to be handled (or for none to come).
    void aguardaPacote()
    {
        // wait() runs the event loop and returns at the first packet or after 5 seconds. Its
        // result is ignored, so callers must check recebidos or the messages themselves.
        QSignalSpy spy(leitor.ComDataPacketLeitor, &TComDataPacket::Packet);
        spy.wait(5000);
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    TLeitorCodBar leitor;
    int mestre = -1, escravo = -1;
    QString caminho;
    bool emEdicao = true;
    // Bank 33 with modality 30 is an ordinary boleto, so codes go to edtCodBarSantander until a
    // test changes the row.
    QHash<QString, Variant> linha{{QStringLiteral("CODIGO_BANCO_MODALIDADE"), 33},
                                  {QStringLiteral("MODALIDADE_PAGAMENTO"), QStringLiteral("30")}};
    // One "edit=text" entry for each code delivered, in order of arrival.
    QStringList recebidos;
};

}  // namespace

TEST_F(LeitorBancoTest, NoRowLeavesThePortClosedSilently)
{
    leitor.ConfiguraLeitorCodBar();
    EXPECT_FALSE(leitor.ComPortLeitor->Connected());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A device that cannot be opened ends in one message and a closed port, with no exception reaching
// the caller.
TEST_F(LeitorBancoTest, BadPortIsShownAndTheEditorGoesOn)
{
    parametro(QStringLiteral("/dev/nao-existe-leitor"));
    leitor.ConfiguraLeitorCodBar();
    EXPECT_FALSE(leitor.ComPortLeitor->Connected());
    EXPECT_EQ(dialogs.messages(), QStringList{MensagemFalhaLeitor()});
}

// A "COMn" port of the row opens the device the library's settings give that name.
TEST_F(LeitorBancoTest, ComNameOfTheRowOpensTheSettingsDevice)
{
    qputenv("ZORVA_FIN_COM7", caminho.toUtf8());
    parametro(QStringLiteral("COM7"));
    leitor.ConfiguraLeitorCodBar();
    qunsetenv("ZORVA_FIN_COM7");
    EXPECT_TRUE(leitor.ComPortLeitor->Connected()) << qPrintable(dialogs.messages().join(u'|'));
    // The variable is already unset here, so the path has to come from what the port kept in
    // PortasCom.
    EXPECT_EQ(TComPort::Caminho(leitor.ComPortLeitor->Port, leitor.ComPortLeitor->PortasCom), caminho);
}

TEST_F(LeitorBancoTest, CodesGoToTheSectionOfTheRow)
{
    parametro(caminho);
    leitor.ConfiguraLeitorCodBar();
    ASSERT_TRUE(leitor.ComPortLeitor->Connected()) << qPrintable(dialogs.messages().join(u'|'));

    // One code in two writes, with a space at each end: it must arrive once, joined and trimmed to
    // its 44 digits.
    envia(" 0019610000");
    envia("0000123450000001234567890123456789 \r\n");
    aguardaPacote();
    // Changed after the first packet was handled, since the target is chosen from the row as it
    // stands when a code arrives.
    linha[QStringLiteral("MODALIDADE_PAGAMENTO")] = QStringLiteral("11");
    envia("83680000001234500482025031512345678901234567\r\n");
    aguardaPacote();
    EXPECT_EQ(recebidos, QStringList({"edtCodBarSantander=00196100000000123450000001234567890123456789",
                                      "edtCodBarraSantanderCtaTriComCodigoBarra=83680000001234500482025031512345678901234567"}));

    // A bank without a section: the message, and no edit changes.
    linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = 104;
    envia("123\r\n");
    aguardaPacote();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!")});

    // A consultation (or a hidden editor) takes nothing.
    emEdicao = false;
    envia("456\r\n");
    aguardaPacote();
    // Still the two codes from the start, which also proves that the code read for bank 104 was
    // not delivered.
    EXPECT_EQ(recebidos.size(), 2);
    EXPECT_EQ(dialogs.messages().size(), 1);

    leitor.EditorOculto();
    EXPECT_FALSE(leitor.ComPortLeitor->Connected());
}

TEST_F(LeitorBancoTest, SettingsButtonReopensThePort)
{
    parametro(caminho);
    leitor.ConfiguraLeitorCodBar();
    ASSERT_TRUE(leitor.ComPortLeitor->Connected());
    // Starts false, so the test also fails if the dialog is never shown.
    bool fechadaNoDialogo = false;
    // Stands in for the modal dialog and answers cancel: the port must be free while the settings
    // are open and come back even when nothing was changed.
    dialogs.modalScripts.push_back([&](QWidget*) {
        fechadaNoDialogo = !leitor.ComPortLeitor->Connected();
        return int(mrCancel);
    });
    leitor.B_LeitorClick();
    EXPECT_TRUE(fechadaNoDialogo);
    EXPECT_TRUE(leitor.ComPortLeitor->Connected());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(LeitorBancoTest, LayoutsAndColumnsFromTheRegister)
{
    // Layout 51 is the default of bank 237 and 50 is not; bank 999 has a layout but no default.
    // The field rows are inserted out of order, and the third has another type.
    testdb::exec(conn,
                 "DELETE FROM zorva_fin.config_boleto; DELETE FROM zorva_fin.tipo_codbar;"
                 "INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES (237, 'BRADESCO'), (999, 'SEM PADRAO')"
                 " ON CONFLICT DO NOTHING;"
                 "INSERT INTO zorva_fin.tipo_codbar VALUES (50, 237, 'OUTRO', 0), (51, 237, 'PADRAO', 1), (52, 999, 'X', 0);"
                 "INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,"
                 " descricao, nome_campo, posicao, tamanho) VALUES"
                 " (1, 51, 237, 0, 2, 'Valor', 'VALOR_DOCUMENTO', 10, 10), (2, 51, 237, 0, 1, 'Livre', 'CAMPO_LIVRE', 20, 25),"
                 " (3, 51, 237, 1, 1, 'Banco', 'CODIGO_BANCO', 1, 3)");
    EXPECT_EQ(TipoCodBarPadrao(237), 51.0);
    // Zero is the answer for no default, even though the bank does have a layout.
    EXPECT_EQ(TipoCodBarPadrao(999), 0.0);

    const auto campos = CamposLayoutCodBar(51, LayoutCodigoBarra);
    ASSERT_EQ(campos.size(), 2u);
    // Sorted by ordem, not by insertion or position, and the row of type 1 is left out.
    EXPECT_EQ(campos[0].nomeCampo, QStringLiteral("CAMPO_LIVRE"));

    const ColunasCodBar colunas = ColunasModalidadeCodBar();
    EXPECT_FALSE(colunas.contains(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")));
    EXPECT_FALSE(colunas.contains(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")));
    EXPECT_EQ(colunas.value(QStringLiteral("CAMPO_LIVRE")).tamanho, 25);
    EXPECT_EQ(colunas.value(QStringLiteral("VALOR_DOCUMENTO")).tipo, TipoColunaCodBar::Numero);

    // A captured boleto, checked and cut by the register's layout.
    const auto capturado = std::get<CodBarCapturado>(
        VerificaCapturaCodBar(LayoutCodigoBarra, QStringLiteral("00196100000000123450000001234567890123456789")));
    // Positions count from 1. Position 10 with size 10 cuts 0000012345, and position 20 with size
    // 25 cuts the remaining digits up to 44.
    const auto plano = std::get<GravacaoCodBar>(PlanoDivisaoCodBar(campos, capturado.digitos, 51, colunas));
    ASSERT_EQ(plano.size(), 2u);
    EXPECT_EQ(VarToStr(plano[0].second), QStringLiteral("0000001234567890123456789"));
    // The last two digits are cents, so 0000012345 becomes 123.45.
    EXPECT_EQ(VarToCurrency(plano[1].second), Currency::fromCents(12345));
}
