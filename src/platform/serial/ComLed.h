#pragma once
// A lamp that shows whether a serial port is open: lit green while connected.
#include <QPointer>
#include <QWidget>

class TComPort;

class TComLed : public QWidget {
    Q_OBJECT
public:
    explicit TComLed(QWidget* parent = nullptr);

    void SetComPort(TComPort* Port);
    bool Lit() const { return aceso_; }
    QSize sizeHint() const override { return {14, 14}; }

signals:
    // The lamp went on (true) or off.
    void Change(bool Aceso);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void define(bool aceso);

    QPointer<TComPort> port_;
    QMetaObject::Connection ligacao_;
    bool aceso_ = false;
};
