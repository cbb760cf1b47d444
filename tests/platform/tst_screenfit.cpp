/*
 * Tests ScreenFit. fitted moves a rectangle into a work area, shrinking it down to no less than a
 * minimum size. beside chooses where a window of a given size goes next to an anchor rectangle.
 * makeRoomBeside moves the anchor so that such a window fits. These three run on fixed rectangles;
 * keepOnScreen is then tried on a real window.
 */
#include "platform/screenfit.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        // The work area of a 1024x768 screen at 144 dpi, less a panel of 16 at the bottom.
        QTest::newRow("inside stays") << QRect(100, 100, 300, 200) << QSize() << QRect(100, 100, 300, 200);
        // 600+300 overruns the right edge at 683, so x becomes 683-300 = 383 and the size is kept.
        QTest::newRow("past the right edge moves left")
            << QRect(600, 100, 300, 200) << QSize() << QRect(383, 100, 300, 200);
        QTest::newRow("past the bottom moves up")
            << QRect(100, 400, 300, 200) << QSize() << QRect(100, 296, 300, 200);
        QTest::newRow("left of the screen moves right")
            << QRect(-50, -20, 300, 200) << QSize() << QRect(0, 0, 300, 200);
        // Height 556 exceeds 496 and shrinks to it while width 646 fits; x becomes 683-646 = 37
        // and y becomes 0.
        QTest::newRow("the calendar tool at 144 dpi shrinks and moves")
            << QRect(319, 120, 646, 556) << QSize(130, 300) << QRect(37, 0, 646, 496);
        // A 700x520 minimum is larger than the area, so the size stays and the top-left corner
        // goes to 0,0.
        QTest::newRow("shrinks no further than its minimum, corner kept on screen")
            << QRect(319, 120, 646, 556) << QSize(700, 520) << QRect(0, 0, 700, 520);
        QTest::newRow("on a screen to the right")
            << QRect(1700, 900, 300, 200) << QSize() << QRect(1700, 812, 300, 200);
    }
    void fitted()
    {
        QFETCH(QRect, geometry);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        // Rows left of x=1000 use the 683x496 area; the rest use a screen starting at x=1024,
        // where 900+200 passes 1012 and y becomes 812.
        const QRect area = geometry.left() > 1000 ? QRect(1024, 0, 1024, 1012) : QRect(0, 0, 683, 496);
        QCOMPARE(ScreenFit::fitted(geometry, minimum, area), expected);
    }

    void beside_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // The options window in the middle of a 1024 x 744 work area.
        const QRect editor(346, 259, 332, 250);
        // The editor's right edge is 346+332 = 678, and 678+130 fits within 1024, so the window
        // goes there at the editor's top.
        QTest::newRow("room at the right edge") << editor << QSize(130, 73) << QPoint(678, 259);
        // Below starts at 259+250 = 509, and x moves to 0 so that the 1024 width fits.
        QTest::newRow("too wide: below, shifted to stay on the screen")
            << editor << QSize(1024, 73) << QPoint(0, 509);
        // The right fails (678+600 > 1024) and below fails (509+240 > 744), so the window goes
        // above at 259-240 = 19.
        QTest::newRow("too wide and too tall below: above") << editor << QSize(600, 240) << QPoint(346, 19);
        // When nothing fits, the right edge is the fallback.
        QTest::newRow("no room anywhere: at the right edge")
            << editor << QSize(1024, 744) << QPoint(678, 259);
    }
    void beside()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(ScreenFit::beside(anchor, size, QRect(0, 0, 1024, 744)), expected);
    }

    void makeRoomBeside_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        const QRect editor(346, 259, 332, 250);
        QTest::newRow("room at the right edge already: stays")
            << editor << QSize(130, 73) << QPoint(346, 259);
        QTest::newRow("room above already: stays") << editor << QSize(600, 240) << QPoint(346, 259);
        // Beside needs 332+600 = 932 of the 1024, so the editor moves to 1024-932 = 92; at y 259
        // the window still fits, since 259+423 is at most 744.
        QTest::newRow("the 600 x 423 preview: moves left just enough")
            << editor << QSize(600, 423) << QPoint(92, 259);
        // 259+600 passes 744, so y becomes 744-600 = 144.
        QTest::newRow("taller than the room below it: moves up as well")
            << editor << QSize(600, 600) << QPoint(92, 144);
        QTest::newRow("the two wider than the screen: stays")
            << editor << QSize(800, 423) << QPoint(346, 259);
        QTest::newRow("taller than the screen: stays") << editor << QSize(600, 800) << QPoint(346, 259);
    }
    void makeRoomBeside()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        const QRect area(0, 0, 1024, 744);
        const QPoint moved = ScreenFit::makeRoomBeside(anchor, size, area);
        QCOMPARE(moved, expected);
        // Only a moved anchor is checked, by placing it and the window again.
        if (moved != anchor.topLeft()) {
            // Both lie whole on the screen and neither covers the other.
            const QRect placed(moved, anchor.size());
            const QRect window(ScreenFit::beside(placed, size, area), size);
            QVERIFY(area.contains(placed));
            QVERIFY(area.contains(window));
            QVERIFY(!placed.intersects(window));
        }
    }

    void aWindowShownPastTheScreenIsFittedIn()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window.setMinimumSize(100, 80);
        // keepOnScreen is set before the geometry and before show; the window is both larger than
        // the work area and past its corner.
        ScreenFit::keepOnScreen(&window);
        window.setGeometry(area.right() - 50, area.bottom() - 40, area.width() + 300, area.height() + 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Shrunk to the area and moved in, the frame ends equal to the area; QTRY waits because
        // the window system applies geometry later.
        QTRY_COMPARE(window.frameGeometry(), area);

        // Shown again after being moved off, it comes back.
        window.hide();
        window.move(area.right() + 10, area.top());
        window.show();
        QTRY_VERIFY(area.contains(window.frameGeometry()));
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
