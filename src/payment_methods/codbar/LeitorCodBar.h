#pragma once
// The serial bar-code reader of the payment-method editor: its port set up from
// the workstation's device parameters, its packets (one code a line) routed to
// the capture edit of the row's section, its settings dialog and its lamps.
#include "platform/db/Variant.h"
#include "platform/serial/ComPort.h"

#include <QObject>
#include <functional>
#include <optional>

// The port settings a device-parameter row gives. A rate or data bits outside
// the known values, or a flow control text not known, leave the port's own.
struct ConfiguracaoLeitor {
    QString porta;
    std::optional<int> velocidade;
    std::optional<int> bitsDados;
    TStopBits bitsParada = sbOneStopBit;
    TParityBits paridade = prNone;
    std::optional<TFlowControl> fluxo;
};
ConfiguracaoLeitor ConfiguracaoLeitorDaLinha(const Variant& PortaLeitor, const Variant& BitsSegundos,
                                             const Variant& BitsDados, const Variant& BitsParada, const Variant& Paridade,
                                             const Variant& ControleFluxo);
void AplicaConfiguracaoLeitor(const ConfiguracaoLeitor& Configuracao, TComPort& Port);

// "Problemas ao abrir conexão com o leitor de CodBar! ..."
QString MensagemFalhaLeitor();

// What the reader needs of the editor it serves.
struct EditorLeitorCodBar {
    // The editor is showing a row in edit or insert (a consultation takes no code).
    std::function<bool()> recebeCodigo;
    std::function<Variant(const QString& Campo)> campo;
    std::function<QString()> leiautePagfor;
    // Puts the text into the named capture edit (it is checked when confirmed).
    std::function<void(const QString& Edit, const QString& Texto)> poeTexto;
};

class TLeitorCodBar : public QObject {
    Q_OBJECT
public:
    explicit TLeitorCodBar(QObject* owner = nullptr);

    TComPort* ComPortLeitor;
    TComDataPacket* ComDataPacketLeitor;

    // Before it is given, packets are ignored.
    void DefineEditor(EditorLeitorCodBar Editor);

    // Closes the port and opens it again with the row of the company and
    // workstation; no row leaves it closed. A failure is shown and the editor
    // goes on without the reader.
    void ConfiguraLeitorCodBar();
    void ComDataPacketLeitorPacket(QObject* Sender, const QString& Str);
    // The port's settings dialog; the port is opened again afterwards when it
    // was open or the user confirmed new settings.
    void B_LeitorClick();
    // The editor hid: no code may reach it.
    void EditorOculto();

private:
    void abre();

    std::optional<EditorLeitorCodBar> editor_;
};
