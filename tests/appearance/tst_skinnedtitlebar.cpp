/*
 * Tests SkinnedTitleBar by hosting it in a frameless window that passes its mouse presses and
 * releases straight to the title bar. One test presses at the centre of the close button rectangle
 * that FacePainting gives for the window's rect, then releases either there or in the window's
 * middle, and expects the window to hide only in the first case. The other builds press and
 * release events below the title bar by hand and expects both title bar calls to report false
 * while the window stays open.
 */
#include "appearance/facepainting.h"
#include "appearance/skinnedtitlebar.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// A window that draws its own skinned frame, as the options window and the calendar tool do.
class FramedWindow : public QWidget
{
public:
    FramedWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        resize(300, 200);
    }

    // Takes the window by reference; the QWidget base is fully built before this member
    // initializer runs, so the title bar may use the window at once.
    SkinnedTitleBar titleBar { *this };

protected:
    // The title bar's return value is dropped here; only pressBelowTheTitleBarIsTheWindowsOwn
    // reads it, by calling the title bar directly.
    void mousePressEvent(QMouseEvent *event) override { titleBar.mousePress(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { titleBar.mouseRelease(event); }
};

} // namespace

class TestSkinnedTitleBar : public QObject
{
    Q_OBJECT

private slots:
    void closeButtonClosesOnlyWhenReleasedOverIt_data()
    {
        QTest::addColumn<bool>("releaseOverButton");
        QTest::addColumn<bool>("closes");
        QTest::newRow("released over the button") << true << true;
        QTest::newRow("dragged off the button") << false << false;
    }
    void closeButtonClosesOnlyWhenReleasedOverIt()
    {
        QFETCH(bool, releaseOverButton);
        QFETCH(bool, closes);
        FramedWindow window;
        window.show();
        // Waits until the window is really on screen so that the synthetic clicks land and
        // isVisible reflects any close.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QPoint button = FacePainting::closeButtonRect(window.rect()).center();
        // For the 300x200 window this is (150, 100), the point the test treats as off the close
        // button.
        const QPoint elsewhere(window.width() / 2, window.height() / 2);
        QTest::mousePress(&window, Qt::LeftButton, {}, button);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, releaseOverButton ? button : elsewhere);
        QCOMPARE(window.isVisible(), !closes);
    }

    void pressBelowTheTitleBarIsTheWindowsOwn()
    {
        FramedWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Events are made by hand so the return values of mousePress and mouseRelease can be
        // checked; (150, 150) lies in the lower quarter of the 200 pixel high window.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 150), window.mapToGlobal(QPointF(150, 150)),
            Qt::LeftButton, Qt::LeftButton, {});
        QVERIFY(!window.titleBar.mousePress(&press));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 150),
            window.mapToGlobal(QPointF(150, 150)), Qt::LeftButton, {}, {});
        QVERIFY(!window.titleBar.mouseRelease(&release));
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestSkinnedTitleBar)
#include "tst_skinnedtitlebar.moc"
