/*
 * Follows one serial port's connection signal and repaints a small lamp from it; SetComPort drops
 * the former subscription and takes the new port's present state at once.
 */
#include "platform/serial/ComLed.h"

#include "platform/serial/ComPort.h"

#include <QPainter>

TComLed::TComLed(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

void TComLed::SetComPort(TComPort* Port)
{
    disconnect(ligacao_);
    port_ = Port;
    if (port_)
        ligacao_ = connect(port_, &TComPort::ConexaoMudou, this, &TComLed::define);
    define(port_ && port_->Connected());
}

void TComLed::define(bool aceso)
{
    // Repeated states stop here, so Change is emitted just when the lamp really switches.
    if (aceso == aceso_)
        return;
    aceso_ = aceso;
    update();
    Q_EMIT Change(aceso_);
}

void TComLed::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x20, 0x40, 0x20));
    p.setBrush(aceso_ ? QColor(0x20, 0xe0, 0x30) : QColor(0x1e, 0x4a, 0x22));
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}
