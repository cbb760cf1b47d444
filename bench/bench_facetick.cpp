// One tick of a clock face: format the time, show it, repaint what changed, and recompute the
// see-through mask when the key colour is on.
#include "appearance/clockface.h"
#include "appearance/timeformatter.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// A face whose window system takes shapes in device pixels, as the clock's X11 window does.
class ShapedFace : public ClockFace
{
protected:
    bool applyDeviceShape(const QRegion &) override { return true; }
};

class BenchFaceTick : public QObject
{
    Q_OBJECT

private slots:
    void tick_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("130x50 built-in look, 100 %") << false << 1.0;
        QTest::newRow("130x50 built-in look, 200 %") << false << 2.0;
        QTest::newRow("1024x768 stretched picture, key colour on, 100 %") << true << 1.0;
        QTest::newRow("1024x768 stretched picture, key colour on, 200 %") << true << 2.0;
    }

    void tick()
    {
        QFETCH(bool, large);
        QFETCH(qreal, ratio);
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
        ShapedFace face;
        ApplyAppearance(face, look);
        // Each scale has a screen of its own; sizes stay logical, the face paints r x r pixels for each.
        for (QScreen *screen : QGuiApplication::screens()) {
            if (qFuzzyCompare(screen->devicePixelRatio(), ratio)) {
                face.setScreen(screen);
                face.move(screen->geometry().topLeft());
            }
        }
        face.show();
        QVERIFY(QTest::qWaitForWindowExposed(&face));
        QCOMPARE(face.paintRatio(), ratio);

        const TimeFormatter formatter;
        QDateTime time(QDate(2026, 12, 13), QTime(10, 0));
        QBENCHMARK
        {
            time = time.addSecs(1);
            face.repaint(face.setTimeText(formatter.format(face.timeFormat(), time)));
        }
    }
};

int main(int argc, char *argv[])
{
    // Two offscreen screens side by side, at 100 % and at 200 %.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [
        {"name": "normal", "x": 0, "y": 0, "width": 1024, "height": 768, "dpr": 1},
        {"name": "double", "x": 1024, "y": 0, "width": 1024, "height": 768, "dpr": 2}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication app(argc, argv);
    BenchFaceTick bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_facetick.moc"
