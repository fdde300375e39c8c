/*
 * Tests the serial port, its packet splitter, lamp and settings dialog against a pseudo-terminal,
 * so no device is needed. Bytes written on the master side arrive at the open port, which passes
 * them to the attached packet object; that one collects them and signals a packet at each stop
 * string. Opening and closing is signalled separately and also drives the lamp. Listeners are
 * attached before Open so that they see the first change.
 */
#include "platform/serial/ComLed.h"
#include "platform/serial/ComPort.h"
#include "platform/serial/ComSetupDialog.h"
#include "platform/ui/Dialogs.h"

#include "Screenshot.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair standing in for the reader: the port opens the
// terminal's side, the test writes on the other.
struct Pseudoterminal {
    int mestre = -1;
    int escravo = -1;
    QString caminho;

    Pseudoterminal()
    {
        char nome[128] = {};
        // On failure the descriptors stay -1 and the path stays empty; the destructor and the
        // tests' checks rely on that.
        if (openpty(&mestre, &escravo, nome, nullptr, nullptr) == 0)
            caminho = QString::fromLocal8Bit(nome);
    }
    ~Pseudoterminal()
    {
        if (mestre >= 0)
            ::close(mestre);
        if (escravo >= 0)
            ::close(escravo);
    }
    // Sends the characters without the closing zero, which would otherwise end up in a packet.
    void envia(const char* s) { ASSERT_EQ(::write(mestre, s, strlen(s)), ssize_t(strlen(s))); }
};

}  // namespace

TEST(ComPort, PacketsAreSplitOnTheStopStringAcrossWrites)
{
    Pseudoterminal pty;
    ASSERT_FALSE(pty.caminho.isEmpty());
    TComPort port;
    port.Port = pty.caminho;
    port.FlowControl.SetFlowControl(fcNone);
    TComDataPacket pacotes;
    pacotes.StopString = QStringLiteral("\r\n");
    pacotes.SetComPort(&port);
    QSignalSpy recebidos(&pacotes, &TComDataPacket::Packet);
    QSignalSpy conexao(&port, &TComPort::ConexaoMudou);

    port.Open();
    ASSERT_TRUE(port.Connected());
    // The first packet is spread over two writes, and the second has its stop string cut between
    // "\r" and "\n". Only text before a complete stop string may be delivered, without the stop
    // string itself.
    pty.envia("0019610000000012");
    pty.envia("345\r\n8368\r");
    pty.envia("\n");
    // One wait may bring both packets or just one, so the count is checked again each time; five
    // seconds without a signal end the loop.
    while (recebidos.count() < 2 && recebidos.wait(5000)) {
    }
    ASSERT_EQ(recebidos.count(), 2);
    EXPECT_EQ(recebidos.at(0).at(0).toString(), QStringLiteral("0019610000000012345"));
    EXPECT_EQ(recebidos.at(1).at(0).toString(), QStringLiteral("8368"));
    port.Close();
    ASSERT_EQ(conexao.count(), 2);
    EXPECT_TRUE(conexao.at(0).at(0).toBool());
    EXPECT_FALSE(conexao.at(1).at(0).toBool());
}

TEST(ComPort, OpensWhateverTheSettingsTheDeviceKeepsToItself)
{
    // A pseudo-terminal refuses the modem lines (DTR, RTS): the port still opens,
    // with every rate, stop and parity the reader's settings may ask for.
    struct Caso {
        const char* nome;
        int velocidade;
        TStopBits parada;
        TParityBits paridade;
        TFlowControl fluxo;
    };
    const Caso casos[] = {
        {"9600 hardware", 9600, sbOneStopBit, prNone, fcHardware},
        {"14400, a custom rate", 14400, sbTwoStopBits, prNone, fcNone},
        {"one and a half stop bits", 2400, sbOne5StopBits, prOdd, fcSoftware},
        {"mark", 38400, sbOneStopBit, prMark, fcNone},
        {"space", 19200, sbOneStopBit, prSpace, fcNone},
    };
    for (const Caso& c : casos) {
        Pseudoterminal pty;
        // Declared after the terminal, the port is destroyed first, while both ends are still
        // open.
        TComPort port;
        port.Port = pty.caminho;
        port.BaudRate = c.velocidade;
        port.StopBits = c.parada;
        port.Parity = c.paridade;
        port.FlowControl.SetFlowControl(c.fluxo);
        port.FlowControl.ControlDTR = dtrEnable;
        try {
            port.Open();
        } catch (const EComPort& e) {
            ADD_FAILURE() << c.nome << ": " << e.what();
        }
        EXPECT_TRUE(port.Connected()) << c.nome;
    }
}

TEST(ComPort, MissingDeviceIsAnError)
{
    TComPort port;
    port.Port = QStringLiteral("/dev/nao-existe-leitor");
    EXPECT_THROW(port.Open(), EComPort);
    EXPECT_FALSE(port.Connected());
}

// A name in the table wins: COM3 goes to ttyUSB0 and not to ttyS2. Otherwise COMn becomes
// ttyS(n-1), in either letter case. Device paths pass unchanged, and so does COM0, since numbering
// starts at 1.
TEST(ComPort, ComNamesMapToDevices)
{
    const QHash<int, QString> portas{{3, QStringLiteral("/dev/ttyUSB0")}};
    EXPECT_EQ(TComPort::Caminho(QStringLiteral("COM3"), portas), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(TComPort::Caminho(QStringLiteral("COM1"), portas), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(TComPort::Caminho(QStringLiteral("com2"), portas), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(TComPort::Caminho(QStringLiteral("/dev/ttyACM0"), portas), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(TComPort::Caminho(QStringLiteral("COM0"), portas), QStringLiteral("COM0"));
}

TEST(ComPort, LampFollowsTheConnectionAndSettingsDialogApplies)
{
    Pseudoterminal pty;
    TComPort port;
    port.Port = pty.caminho;
    TComLed lampada;
    lampada.SetComPort(&port);
    QSignalSpy mudou(&lampada, &TComLed::Change);
    port.Open();
    port.Close();
    // One change for opening and one for closing; the lamp is dark again at the end.
    ASSERT_EQ(mudou.count(), 2);
    EXPECT_TRUE(mudou.at(0).at(0).toBool());
    EXPECT_FALSE(lampada.Lit());

    ScriptedDialogs dialogs;
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* d = qobject_cast<TF_ComSetup*>(w);
        d->cbVelocidade->setCurrentText(QStringLiteral("14400"));
        // The list positions match the enum values, so an enumerator can be used as the index;
        // reordering either one breaks this.
        d->cbParidade->setCurrentIndex(prEven);
        d->cbBitsParada->setCurrentIndex(sbTwoStopBits);
        ExpectNotBlank(d, QStringLiteral("configuracao_porta"));
        return int(mrOk);
    });
    // The second dialog is cancelled, for which the function returns false.
    dialogs.modalScripts.push_back([](QWidget*) { return int(mrCancel); });
    EXPECT_TRUE(ExecutaConfiguracaoPorta(port));
    EXPECT_EQ(port.BaudRate, 14400);
    EXPECT_EQ(port.Parity, prEven);
    EXPECT_EQ(port.StopBits, sbTwoStopBits);
    // The script did not touch the port name, so accepting the dialog must leave it as it was.
    EXPECT_EQ(port.Port, pty.caminho);
    EXPECT_FALSE(ExecutaConfiguracaoPorta(port));
}
