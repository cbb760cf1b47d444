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
