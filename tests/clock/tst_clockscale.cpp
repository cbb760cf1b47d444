// The clock on screens of 100 %, 125 %, 150 % and 200 %: one offscreen screen per scale, side by side.
#include "clock/trayimages.h"
#include "testsupport/clockfixture.h"

#include <QApplication>
#include <QBitmap>
#include <QScreen>
#include <QTest>
#include <QtMath>

namespace {

const QList<qreal> Ratios = { 1.0, 1.25, 1.5, 2.0 };

QScreen *screenWithRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    }
    return nullptr;
}

/// The device pixels of a painted face that are not the key colour.
QRegion notKey(const QImage &face, QRgb key)
{
    QImage plain = face;
    plain.setDevicePixelRatio(1.0);
    return QRegion(QBitmap::fromImage(plain.createMaskFromColor(key, Qt::MaskInColor)));
}

/// A borderless look with the key colour on and no background layer: only the text stays visible.
ClockAppearance textOnlyLook()
{
    ClockAppearance look = BuiltInAppearance();
    look.BorderOuter = 0;
    look.BorderInner = 0;
    look.BGStyle = TextureBackground;
    look.BGDesign = FillType::None;
    look.TransPic = true;
    look.TransColor = 0xFF00FF;
    look.TextFont = QStringLiteral("DejaVu Sans");
    look.TextFontSize = 20;
    return look;
}

} // namespace

class TestClockScale : public QObject
{
    Q_OBJECT

private:
    /// A clock started on the screen of `ratio`, shown and painted there.
    ClockWindow &startOn(ClockFixture &fixture, qreal ratio)
    {
        QScreen *screen = screenWithRatio(ratio);
        fixture.desktop.m_screen = screen->geometry();
        ClockWindow &clock = fixture.start();
        clock.setScreen(screen);
        clock.show();
        if (!QTest::qWaitForWindowExposed(&clock))
            qWarning("the clock was not exposed");
        return clock;
    }

private slots:
    void initTestCase()
    {
        for (qreal ratio : Ratios)
            QVERIFY2(screenWithRatio(ratio), qPrintable(QStringLiteral("no screen at %1").arg(ratio)));
    }

    void atScale_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("125 %") << 1.25;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    void atScale()
    {
        QFETCH(qreal, ratio);
        ClockFixture fixture;
        ClockWindow &clock = startOn(fixture, ratio);
        QCOMPARE(clock.devicePixelRatioF(), ratio);

        // Size: logical pixels of the look, painted with r device pixels each.
        QCOMPARE(clock.size(), QSize(130, 50));
        QCOMPARE(clock.minimumSize(), clock.maximumSize());
        const QImage face = clock.renderFace();
        QCOMPARE(face.devicePixelRatio(), ratio);
        QCOMPARE(face.size(), QSize(qCeil(130 * ratio), qCeil(50 * ratio)));

        // The window's frame line is whole device pixels, as wide on the left as on the right.
        const int line = qMax(1, qRound(ratio));
        const QRgb frame = colorFromValue(DefaultFrameColor).rgb();
        const int middle = face.height() / 2;
        const int right = qRound(130 * ratio) - 1;
        for (int i = 0; i < line; ++i) {
            QCOMPARE(face.pixel(i, middle), frame);
            QCOMPARE(face.pixel(right - i, middle), frame);
        }
        QVERIFY(face.pixel(line, middle) != frame);
        QVERIFY(face.pixel(right - line, middle) != frame);

        // Position: top-right corner of the screen in logical pixels, and pulled back onto it by the tick.
        const QRect screen = fixture.desktop.m_screen;
        QCOMPARE(clock.pos(), QPoint(screen.left() + screen.width() - 130, screen.top()));
        clock.move(screen.left() - 40, screen.top() - 10);
        clock.ClockTimerActionExecute();
        QCOMPARE(clock.pos(), screen.topLeft());
        clock.move(screen.left() + screen.width() - 20, screen.top() + screen.height() - 5);
        clock.ClockTimerActionExecute();
        QCOMPARE(
            clock.pos(), QPoint(screen.left() + screen.width() - 130, screen.top() + screen.height() - 50));

        // Key colour: the shape is exactly the painted pixels that are not the key colour, in device
        // pixels, before and after the text changes.
        ApplyAppearance(clock, textOnlyLook());
        clock.setTimeText(QStringLiteral("12:34:56"));
        QImage keyed = clock.renderFace();
        const QRgb key = colorFromValue(0xFF00FF).rgb();
        QRegion painted = notKey(keyed, key);
        QVERIFY(!painted.isEmpty());
        QCOMPARE(clock.deviceShape(), painted);
        QVERIFY(QRect(QPoint(0, 0), keyed.size()).contains(clock.deviceShape().boundingRect()));

        clock.setTimeText(QStringLiteral("18:07:11"));
        keyed = clock.renderFace();
        painted = notKey(keyed, key);
        QVERIFY2((clock.deviceShape() ^ painted).isEmpty(), "the same area, perhaps of other rectangles");
        // Without a device-pixel shape from the window system the logical mask covers every visible pixel.
        const QRegion covered = QRegion(clock.mask().boundingRect());
        const QRect deviceBounds = painted.boundingRect();
        QVERIFY(covered.boundingRect().left() <= qFloor(deviceBounds.left() / ratio));
        QVERIFY(covered.boundingRect().right() >= qCeil((deviceBounds.right() + 1) / ratio) - 1);
    }

    void trayIconIsDrawnForTheTraySize_data()
    {
        QTest::addColumn<int>("traySize");
        QTest::addColumn<qreal>("ratio");
        for (int traySize : { 16, 22, 24 }) {
            for (qreal ratio : Ratios)
                QTest::addRow("%d px at %g", traySize, ratio) << traySize << ratio;
        }
        QTest::newRow("beyond the largest drawing") << 48 << 2.0;
    }

    void trayIconIsDrawnForTheTraySize()
    {
        QFETCH(int, traySize);
        QFETCH(qreal, ratio);
        const int device = qRound(traySize * ratio);
        for (int index = 0; index <= TrayImages::RingingFrameCount; ++index) {
            const QPixmap shown = ImageList1().at(index).pixmap(QSize(traySize, traySize), ratio);
            QCOMPARE(shown.devicePixelRatio(), ratio);
            QCOMPARE(shown.size(), QSize(device, device));
            if (device <= TrayImages::sizes().last()) {
                // The drawing made for exactly this many device pixels, not another size scaled.
                QImage drawn = TrayImages::frame(index, device)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                drawn.setDevicePixelRatio(ratio);
                QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
            }
        }
    }
};

int main(int argc, char *argv[])
{
    // Four offscreen screens side by side, one for each scale; a window takes the ratio of its screen.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    QByteArray screens = "{\"screens\": [";
    for (int i = 0; i < Ratios.size(); ++i) {
        screens += QStringLiteral("%1{\"name\": \"screen%2\", \"x\": %3, \"y\": 0, \"width\": 1024, "
                                  "\"height\": 768, \"dpr\": %4}")
                       .arg(i ? QStringLiteral(",") : QString())
                       .arg(i)
                       .arg(i * 1024)
                       .arg(Ratios.at(i))
                       .toUtf8();
    }
    screens += "]}";
    config.write(screens);
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication app(argc, argv);
    TestClockScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clockscale.moc"
