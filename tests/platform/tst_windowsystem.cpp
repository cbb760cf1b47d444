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
