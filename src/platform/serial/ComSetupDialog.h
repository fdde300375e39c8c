#pragma once
// The port's own settings dialog: port, rate, data bits, stop bits, parity and
// flow control. Shown through the dialog seam; OK applies the choices to the
// port (not stored anywhere else).
#include <QDialog>

class QComboBox;
class TComPort;

class TF_ComSetup : public QDialog {
    Q_OBJECT
public:
    explicit TF_ComSetup(TComPort& Port, QWidget* parent = nullptr);

    QComboBox* cbPorta;
    QComboBox* cbVelocidade;
    QComboBox* cbBitsDados;
    QComboBox* cbBitsParada;
    QComboBox* cbParidade;
    QComboBox* cbFluxo;

    // The choices into the port.
    void Aplica();

private:
    TComPort& port_;
};

// Shows the dialog for the port; true when the user confirmed it.
bool ExecutaConfiguracaoPorta(TComPort& Port);
