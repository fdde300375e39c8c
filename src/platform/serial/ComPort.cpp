/*
 * Opens a serial device from the port's setting fields, passes on what arrives and cuts that text
 * into packets. Open reads the fields once, so a later change counts from the next Open; a failure
 * during setup closes the device before EComPort is thrown. Received bytes go from QSerialPort
 * through RxData to TComDataPacket, which keeps unfinished text between arrivals. ConexaoMudou is
 * emitted once for an opening and once for its closing, whether Close was called, the device
 * vanished or the port is destroyed.
 */
#include "platform/serial/ComPort.h"


#include <QRegularExpression>
#include <QSerialPort>

// Only exact flag combinations count as hardware, software or none; a partial one, such as
// XonXoffIn without XonXoffOut, falls through to fcCustom. DTR is looked at just for fcNone.
TFlowControl TComFlowControl::FlowControl() const
{
    if (OutCTSFlow && ControlRTS == rtsHandshake && !OutDSRFlow && !XonXoffIn && !XonXoffOut)
        return fcHardware;
    if (!OutCTSFlow && !OutDSRFlow && XonXoffIn && XonXoffOut)
        return fcSoftware;
    if (!OutCTSFlow && !OutDSRFlow && !XonXoffIn && !XonXoffOut && ControlRTS != rtsHandshake && ControlDTR != dtrHandshake)
        return fcNone;
    return fcCustom;
}

void TComFlowControl::SetFlowControl(TFlowControl Value)
{
    switch (Value) {
    case fcHardware:
        *this = TComFlowControl{true, false, dtrEnable, rtsHandshake, false, false};
        break;
    case fcSoftware:
        *this = TComFlowControl{false, false, dtrEnable, rtsEnable, true, true};
        break;
    case fcNone:
        *this = TComFlowControl{false, false, dtrEnable, rtsEnable, false, false};
        break;
    // Custom has no flags of its own, so those already set stay.
    case fcCustom:
        break;
    }
}

TComPort::TComPort(QObject* owner) : QObject(owner), serial_(std::make_unique<QSerialPort>()) {}

TComPort::~TComPort() { Close(); }

bool TComPort::Connected() const { return serial_->isOpen(); }

QString TComPort::Caminho(const QString& Port, const QHash<int, QString>& PortasCom)
{
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(Port.trimmed());
    if (!m.hasMatch())
        return Port;
    // "com3 " gives n = 3, hence /dev/ttyS2 when PortasCom has no entry or an empty one; COM0 and
    // COM1000 do not match the pattern and are returned unchanged.
    const int n = m.captured(1).toInt();
    const QString configurada = PortasCom.value(n);
    return configurada.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : configurada;
}

void TComPort::Open()
{
    if (Connected())
        return;
    const QString caminho = Caminho(Port, PortasCom);
    serial_->setPortName(caminho);
    // The caller builds the cause before close runs, so closing cannot replace the error text.
    auto falha = [&](const QString& causa) {
        serial_->close();
        return EComPort(QStringLiteral("Porta %1 (%2): %3").arg(Port, caminho, causa));
    };
    if (!serial_->open(QIODevice::ReadWrite))
        throw falha(serial_->errorString());
    // Indexed by TParityBits, so the order must follow that enum.
    const QSerialPort::Parity paridades[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                             QSerialPort::MarkParity, QSerialPort::SpaceParity};
    // Linux has no one and a half stop bits (the device would silently use
    // one): the longer stop is the safer reading of a slow device.
    const QSerialPort::StopBits parada = StopBits == sbOneStopBit ? QSerialPort::OneStop : QSerialPort::TwoStop;
    // Either hardware flag is enough here and wins over XON/XOFF, as QSerialPort takes a single
    // mode.
    QSerialPort::FlowControl fluxo = QSerialPort::NoFlowControl;
    if (FlowControl.OutCTSFlow || FlowControl.ControlRTS == rtsHandshake)
        fluxo = QSerialPort::HardwareControl;
    else if (FlowControl.XonXoffIn || FlowControl.XonXoffOut)
        fluxo = QSerialPort::SoftwareControl;
    if (!serial_->setBaudRate(BaudRate))
        throw falha(QStringLiteral("velocidade %1 não aceita").arg(BaudRate));
    if (DataBits < 5 || DataBits > 8 || !serial_->setDataBits(QSerialPort::DataBits(DataBits)))
        throw falha(QStringLiteral("%1 bits de dados não aceitos").arg(DataBits));
    if (!serial_->setParity(paridades[Parity]))
        throw falha(QStringLiteral("paridade não aceita"));
    if (!serial_->setStopBits(parada))
        throw falha(QStringLiteral("bits de parada não aceitos"));
    if (!serial_->setFlowControl(fluxo))
        throw falha(QStringLiteral("controle de fluxo não aceito"));
    // A line the device or the flow control keeps to itself is left as it is.
    if (FlowControl.ControlDTR != dtrHandshake)
        serial_->setDataTerminalReady(FlowControl.ControlDTR == dtrEnable);
    // Under hardware control the driver moves RTS itself, and QSerialPort refuses to set it.
    if (fluxo != QSerialPort::HardwareControl && FlowControl.ControlRTS != rtsToggle)
        serial_->setRequestToSend(FlowControl.ControlRTS == rtsEnable);
    serial_->clearError();
    // Attached once the setup has passed; Close removes both handlers, so a reopened port does not
    // deliver its data twice.
    connect(serial_.get(), &QSerialPort::readyRead, this, [this] { Q_EMIT RxData(serial_->readAll()); });
    connect(serial_.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError)
            Close();
    });
    Q_EMIT ConexaoMudou(true);
}

void TComPort::Close()
{
    if (!serial_->isOpen())
        return;
    // Detached first, so an error raised while closing cannot call Close again.
    serial_->disconnect(this);
    serial_->close();
    Q_EMIT ConexaoMudou(false);
}

TComDataPacket::TComDataPacket(QObject* owner) : QObject(owner) {}

void TComDataPacket::SetComPort(TComPort* Port)
{
    disconnect(ligacao_);
    port_ = Port;
    // A piece left from the former port must not be joined to the new one's data.
    buffer_.clear();
    if (port_)
        ligacao_ = connect(port_, &TComPort::RxData, this, &TComDataPacket::recebe);
}

void TComDataPacket::recebe(const QByteArray& Data)
{
    // Latin-1 turns each byte into one character, so Size counts bytes.
    buffer_ += QString::fromLatin1(Data);
    if (StartString.isEmpty() && StopString.isEmpty() && Size <= 0) {
        const QString pacote = buffer_;
        buffer_.clear();
        Q_EMIT Packet(pacote);
        return;
    }
    // One arrival may hold several packets or part of one. With start "[" and stop "]", x[12][3
    // emits 12 and keeps [3 until more comes.
    for (;;) {
        qsizetype inicio = 0;
        if (!StartString.isEmpty()) {
            inicio = buffer_.indexOf(StartString);
            if (inicio < 0) {
                // Keep what could still begin a start string.
                buffer_ = buffer_.right(StartString.size() - 1);
                return;
            }
            inicio += StartString.size();
        }
        QString pacote;
        if (!StopString.isEmpty()) {
            const qsizetype fim = buffer_.indexOf(StopString, inicio);
            if (fim < 0)
                return;
            pacote = buffer_.mid(inicio, fim - inicio);
            buffer_.remove(0, fim + StopString.size());
        } else {
            if (buffer_.size() - inicio < Size)
                return;
            pacote = buffer_.mid(inicio, Size);
            buffer_.remove(0, inicio + Size);
        }
        // The packet has already left buffer_, so a handler that calls ResetBuffer here loses only
        // the text after it.
        Q_EMIT Packet(pacote);
    }
}
