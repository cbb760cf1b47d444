// One tick of a clock face: format the time, show it, repaint what changed, and recompute the
// see-through mask when the key colour is on.
#include "appearance/clockface.h"
#include "appearance/timeformatter.h"

#include <QTemporaryDir>
#include <QTest>

class BenchFaceTick : public QObject
{
    Q_OBJECT

private slots:
    void tick_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("130x50 built-in look") << false;
        QTest::newRow("1024x768 stretched picture, key colour on") << true;
    }

    void tick()
    {
        QFETCH(bool, large);
        QTemporaryDir folder;
        ClockAppearance look = BuiltInAppearance();
        if (large) {
            QImage picture(800, 600, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            }
            const QString file = folder.filePath(QStringLiteral("picture.bmp"));
            QVERIFY(picture.save(file, "BMP"));
            look.FormWidth = 1024;
            look.FormHeight = 768;
            look.BGStyle = PictureBackground;
            look.BGPicFile = file;
            look.SizeFitToPic = false;
            look.TransPic = true;
            look.TextFontSize = 96;
        }
        ClockFace face;
        ApplyAppearance(face, look);
        face.show();
        QVERIFY(QTest::qWaitForWindowExposed(&face));

        const TimeFormatter formatter;
        QDateTime time(QDate(2026, 12, 13), QTime(10, 0));
        QBENCHMARK
        {
            time = time.addSecs(1);
            face.repaint(face.setTimeText(formatter.format(face.timeFormat(), time)));
        }
    }
};

QTEST_MAIN(BenchFaceTick)
#include "bench_facetick.moc"
