/*
 * Lets the user edit the settings of a TComPort and writes them back on confirmation. The
 * constructor fills the boxes from the port, ExecutaConfiguracaoPorta shows the dialog, and Aplica
 * runs only after OK, so cancelling leaves the port untouched. An open port is not reconfigured:
 * the new values count from its next Open. Most choices travel as list positions, which ties the
 * order of the items to the port's enums.
 */
#include "platform/serial/ComSetupDialog.h"

#include "platform/serial/ComPort.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace {

const int velocidades[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

QComboBox* combo(QWidget* pai, const QStringList& itens, int atual)
{
    auto* c = new QComboBox(pai);
    c->addItems(itens);
    c->setCurrentIndex(atual);
    return c;
}

}  // namespace

TF_ComSetup::TF_ComSetup(TComPort& Port, QWidget* parent) : QDialog(parent), port_(Port)
{
    setObjectName(QStringLiteral("TF_ComSetup"));
    setWindowTitle(QStringLiteral("Configuração da Porta Serial"));

    cbPorta = new QComboBox(this);
    // Editable, so a name that is no listed device, such as COM2, can be shown and kept.
    cbPorta->setEditable(true);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        cbPorta->addItem(info.systemLocation());
    cbPorta->setCurrentText(Port.Port);

    QStringList taxas;
    // Stays -1 when the port's rate is not in the list; the text set below then shows it all the
    // same.
    int taxaAtual = -1;
    for (int v : velocidades) {
        if (v == Port.BaudRate)
            taxaAtual = int(taxas.size());
        taxas << QString::number(v);
    }
    cbVelocidade = combo(this, taxas, taxaAtual);
    cbVelocidade->setEditable(true);
    cbVelocidade->setCurrentText(QString::number(Port.BaudRate));
    // Position 0 stands for 5 bits, so 8 bits select position 3; Aplica adds the 5 back.
    cbBitsDados = combo(this, {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")},
                        Port.DataBits - 5);
    // Here and in the two boxes below, the items must keep the order of the enum, since Aplica
    // casts the position straight back.
    cbBitsParada = combo(this, {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")}, int(Port.StopBits));
    cbParidade = combo(this,
                       {QStringLiteral("Nenhuma"), QStringLiteral("Ímpar"), QStringLiteral("Par"), QStringLiteral("Marca"),
                        QStringLiteral("Espaço")},
                       int(Port.Parity));
    cbFluxo = combo(this,
                    {QStringLiteral("Hardware"), QStringLiteral("Software"), QStringLiteral("Nenhum"),
                     QStringLiteral("Personalizado")},
                    int(Port.FlowControl.FlowControl()));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Porta:"), cbPorta);
    form->addRow(QStringLiteral("Bits por segundo:"), cbVelocidade);
    form->addRow(QStringLiteral("Bits de dados:"), cbBitsDados);
    form->addRow(QStringLiteral("Bits de parada:"), cbBitsParada);
    form->addRow(QStringLiteral("Paridade:"), cbParidade);
    form->addRow(QStringLiteral("Controle de fluxo:"), cbFluxo);

    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(botoes);
}

void TF_ComSetup::Aplica()
{
    port_.Port = cbPorta->currentText().trimmed();
    bool ok = false;
    const int taxa = cbVelocidade->currentText().trimmed().toInt(&ok);
    // A rate that is no positive number is passed over, and the port keeps the one it had.
    if (ok && taxa > 0)
        port_.BaudRate = taxa;
    port_.DataBits = cbBitsDados->currentIndex() + 5;
    port_.StopBits = TStopBits(cbBitsParada->currentIndex());
    port_.Parity = TParityBits(cbParidade->currentIndex());
    // With "Personalizado" chosen, SetFlowControl changes nothing, so flags set individually
    // survive the dialog.
    port_.FlowControl.SetFlowControl(TFlowControl(cbFluxo->currentIndex()));
}

bool ExecutaConfiguracaoPorta(TComPort& Port)
{
    TF_ComSetup dialogo(Port);
    if (Dialogs().ShowModal(&dialogo) != mrOk)
        return false;
    dialogo.Aplica();
    return true;
}
