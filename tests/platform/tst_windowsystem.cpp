#include "platform/desktop.h"
#include "platform/taskbarpresence.h"
#include "platform/windowshape.h"

#include <QRegion>
#include <QTest>
#include <QWidget>

// The clock also runs where there is no X connection (the offscreen platform, scripted runs): the
// window-system services must then decline, never touch a connection that is not there.
class TestWindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void screenEdgesRoundInward_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("logical");
        QTest::addColumn<QRect>("inside");
        QTest::newRow("100 %") << 1.0 << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
        QTest::newRow("200 %") << 2.0 << QRect(0, 0, 512, 384) << QRect(0, 0, 512, 384);
        // 1024 device pixels are 682.67 logical ones, which the screen's geometry gives as 683.
        QTest::newRow("150 %, 1024 wide") << 1.5 << QRect(0, 0, 683, 512) << QRect(0, 0, 682, 512);
        QTest::newRow("125 %, whole") << 1.25 << QRect(0, 0, 1024, 800) << QRect(0, 0, 1024, 800);
    }
    void screenEdgesRoundInward()
    {
        QFETCH(qreal, ratio);
        QFETCH(QRect, logical);
        QFETCH(QRect, inside);
        QCOMPARE(insideDevicePixels(logical, ratio), inside);
        // A window at the right edge ends within the screen's device pixels.
        const QRect r = insideDevicePixels(logical, ratio);
        QVERIFY(qRound((r.left() + r.width()) * ratio) <= qRound((logical.left() + logical.width()) * ratio));
    }

    void largeShapesGoInSeveralRequests_data()
    {
        QTest::addColumn<quint32>("maxRequestWords");
        QTest::addColumn<quint32>("rectangles");
        QTest::newRow("core protocol limit") << quint32(65535) << quint32(32765);
        QTest::newRow("a larger limit") << quint32(4194303) << quint32(2097149);
        QTest::newRow("a server taking almost nothing") << quint32(3) << quint32(1);
    }
    void largeShapesGoInSeveralRequests()
    {
        QFETCH(quint32, maxRequestWords);
        QFETCH(quint32, rectangles);
        QCOMPARE(rectanglesPerShapeRequest(maxRequestWords), rectangles);
        // A request of that many rectangles (16 bytes of header, 8 per rectangle) fits the limit.
        QVERIFY(16 + 8 * quint64(rectangles) <= 4 * quint64(std::max(maxRequestWords, quint32(6))));
    }

    void servicesDeclineWithoutAnXConnection()
    {
        QWidget window;
        window.resize(40, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        NativeWindowShape shape;
        QVERIFY(!shape.setShape(&window, QRegion(0, 0, 10, 10)));
        QVERIFY(!shape.clearShape(&window));

        SystemTaskbarPresence taskbar;
        taskbar.keepOffTaskbar(window.windowHandle());
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
