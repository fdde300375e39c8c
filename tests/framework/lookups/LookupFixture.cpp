#include "LookupFixture.h"

#include <QApplication>
#include <QDir>
#include <QSet>

void LookupFixture::SetUp()
{
    conn = testdb::connect();
    dm = new TDataModule_Library;
    dm->Database1->SetAllowOwnConnection(false);
    dm->Database1->SetHandle(conn);
    testdb::exec(conn, "CREATE TEMP TABLE banco_teste (codigo numeric(5), nome varchar(60), ativo numeric(1), "
                       "fundacao date)");
    testdb::exec(conn, "INSERT INTO banco_teste VALUES "
                       "(1, 'Banco do Brasil', 1, '1808-10-12'), (33, 'Santander', 1, '1857-01-01'), "
                       "(341, 'Itaú Unibanco', 0, '1945-01-01'), (237, 'Bradesco', 1, '1943-03-10'), "
                       "(104, 'D''Ávila 10% Crédito', 0, '1861-01-12'), (756, 'Sicoob\\Central', 1, NULL)");
}

void LookupFixture::TearDown()
{
    delete dm;
    PQfinish(conn);
}

void ExpectNotBlank(QWidget* form, const QString& name)
{
    form->show();
    QApplication::processEvents();
    QImage img = form->grab().toImage();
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
