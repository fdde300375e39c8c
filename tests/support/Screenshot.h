#pragma once
// A picture of a window for GUI tests: fails the test when it is blank and
// saves it as NAME.png under ZORVA_SHOTS_DIR when that is set.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

inline void ExpectNotBlank(QWidget* window, const QString& name)
{
    window->show();
    QApplication::processEvents();
    const QImage img = window->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << name.toStdString() << ": the picture is blank";
    const QByteArray dir = qgetenv("ZORVA_SHOTS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        img.save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }
}
