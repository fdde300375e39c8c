#pragma once
// A serial port with the settings of a bar-code reader, on QSerialPort. The
// port lives on the GUI thread: Qt reads it from the event loop, so its data,
// packets and connection changes all reach the GUI thread's handlers.
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

#include <zorva/errors.h>

class QSerialPort;

enum TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };
enum TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };

// A port that cannot be opened or set up; the message names the port and the cause.
class EComPort : public Exception {
public:
    using Exception::Exception;
};

struct TComFlowControl {
    bool OutCTSFlow = true;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = dtrDisable;
    TRTSFlowControl ControlRTS = rtsHandshake;
    bool XonXoffOut = false;
    bool XonXoffIn = false;

    // The flow control these flags amount to.
    TFlowControl FlowControl() const;
    void SetFlowControl(TFlowControl Value);
};

class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* owner = nullptr);
    ~TComPort() override;

    // A device path ("/dev/ttyUSB0") is used as given; "COMn" is the device
    // PortasCom maps n to, else /dev/ttyS<n-1>.
    QString Port = QStringLiteral("COM2");
    // The devices of the "COMn" names (the settings ZORVA_FIN_COM<n>, given by
    // whoever configures the port).
    QHash<int, QString> PortasCom;
    int BaudRate = 9600;
    int DataBits = 8;
    TStopBits StopBits = sbOneStopBit;
    TParityBits Parity = prNone;
    TComFlowControl FlowControl;

    bool Connected() const;
    // Opens with the settings above; a DTR or RTS line the device refuses to
    // set does not fail the opening. Raises EComPort.
    void Open();
    void Close();
    // The device Open uses for Port, with the devices of the "COMn" names.
    static QString Caminho(const QString& Port, const QHash<int, QString>& PortasCom);

signals:
    void RxData(const QByteArray& Data);
    // Opened (true) or closed (false).
    void ConexaoMudou(bool Conectada);

private:
    std::unique_ptr<QSerialPort> serial_;
};

// The splitter of a port's data into packets: the text between the start
// string (none: from the previous packet's end) and the stop string, without
// them; or Size characters when there is no stop string; or each arrival when
// there is neither.
class TComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit TComDataPacket(QObject* owner = nullptr);

    void SetComPort(TComPort* Port);
    QString StartString;
    QString StopString;
    int Size = 0;
    // Data not yet in a packet is dropped (the port is reconfigured).
    void ResetBuffer() { buffer_.clear(); }

signals:
    void Packet(const QString& Str);

private:
    void recebe(const QByteArray& Data);

    TComPort* port_ = nullptr;
    QMetaObject::Connection ligacao_;
    QString buffer_;
};
