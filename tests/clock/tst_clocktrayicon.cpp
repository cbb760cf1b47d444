/*
 * Tests ClockTrayIcon, which shows one of a list of icon frames in the system tray, and the
 * TrayImages pictures it uses when given none. Frame 0 is the resting picture and the frames after
 * it ring. Switching animation on jumps to frame 1 and starts a one-second frame timer,
 * advanceFrame steps through the ringing frames in a loop, and switching off stops the timer and
 * shows frame 0 again. The tests call advanceFrame themselves instead of waiting on the timer, and
 * find the frame on show by matching icon cache keys. A right-button activation asks for the menu
 * at the cursor; the tests expect no request for any other activation.
 */
#include "clock/clocktrayicon.h"
#include "clock/trayimages.h"

#include <QCursor>
#include <QImage>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {

/// Frames told apart by their colour, so a test can see which one is shown.
QList<QIcon> colouredFrames(int count)
{
    QList<QIcon> frames;
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap(16, 16);
        // Hues step by 40 degrees, so up to nine frames get distinct colours within the hue range
        // of 0 to 359.
        pixmap.fill(QColor::fromHsv(i * 40, 200, 200));
        frames.append(QIcon(pixmap));
    }
    return frames;
}

int shownFrame(const ClockTrayIcon &tray, const QList<QIcon> &frames)
{
    // A QIcon copy keeps the cache key of the icon it came from, so a match names the list entry
    // the tray displays; -1 means none matches.
    const qint64 key = tray.systemTrayIcon()->icon().cacheKey();
    for (int i = 0; i < frames.size(); ++i) {
        if (frames.at(i).cacheKey() == key)
            return i;
    }
    return -1;
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel with non-zero alpha makes the image non-blank.
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

class TestClockTrayIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsAtRestWithoutTooltip();
    void animationCyclesTheRingingFrames_data();
    void animationCyclesTheRingingFrames();
    void switchingOffReturnsToFrameZero();
    void advanceFrameDoesNothingAtRest();
    void activation_data();
    void activation();
    void activationFromTheSystemTrayIcon();
    void imageListHasEverySizeOfEveryFrame();
    void imageListFramesDiffer();
};

void TestClockTrayIcon::initTestCase()
{
    // Qt's tray code asks the offscreen platform to report a notification area appearing, which it
    // cannot; the warning about that connection says nothing about the icon.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect.warning=false"));
}

void TestClockTrayIcon::startsAtRestWithoutTooltip()
{
    const QList<QIcon> frames = colouredFrames(5);
    ClockTrayIcon tray(frames);
    QVERIFY(!tray.isAnimated());
    QCOMPARE(tray.currentFrame(), 0);
    QCOMPARE(shownFrame(tray, frames), 0);
    // The tray carries no tooltip at rest.
    QVERIFY(tray.systemTrayIcon()->toolTip().isEmpty());
    // Shown even though the offscreen platform has no notification area.
    QVERIFY(tray.systemTrayIcon()->isVisible());
    QVERIFY(!tray.frameTimer()->isActive());

    // Built without frames, the tray uses its own pictures: the resting frame plus every ringing
    // frame.
    ClockTrayIcon ownImages;
    QCOMPARE(ownImages.frameCount(), TrayImages::RingingFrameCount + 1);
    QCOMPARE(ownImages.currentFrame(), 0);
    QVERIFY(!ownImages.systemTrayIcon()->icon().isNull());
}

void TestClockTrayIcon::animationCyclesTheRingingFrames_data()
{
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<QList<int>>("sequence"); // frames after switching on, then after each advance

    // Ringing frames are 1 to frameCount - 1 and wrap back to 1, never to the resting frame 0.
    QTest::newRow("four ringing frames") << 5 << QList<int> { 1, 2, 3, 4, 1, 2 };
    QTest::newRow("two ringing frames") << 3 << QList<int> { 1, 2, 1, 2 };
    // A single ringing frame stays on frame 1 at every advance.
    QTest::newRow("one ringing frame") << 2 << QList<int> { 1, 1, 1 };
    // With only the resting frame there is nothing to ring, so an animated tray stays on frame 0.
    QTest::newRow("no ringing frame") << 1 << QList<int> { 0, 0 };
}

void TestClockTrayIcon::animationCyclesTheRingingFrames()
{
    QFETCH(int, frameCount);
    QFETCH(QList<int>, sequence);

    const QList<QIcon> frames = colouredFrames(frameCount);
    ClockTrayIcon tray(frames);
    tray.setAnimated(true);
    QVERIFY(tray.isAnimated());
    QVERIFY(tray.frameTimer()->isActive());
    // The frame timer fires once a second while animated.
    QCOMPARE(tray.frameTimer()->interval(), 1000);

    for (int i = 0; i < sequence.size(); ++i) {
        // The first entry is the frame right after switching on; each later one follows one more
        // advance.
        if (i > 0)
            tray.advanceFrame();
        QCOMPARE(tray.currentFrame(), sequence.at(i));
        QCOMPARE(shownFrame(tray, frames), sequence.at(i));
    }

    // Switching on again does not restart the cycle.
    tray.setAnimated(true);
    QCOMPARE(tray.currentFrame(), sequence.last());
}

void TestClockTrayIcon::switchingOffReturnsToFrameZero()
{
    const QList<QIcon> frames = colouredFrames(5);
    ClockTrayIcon tray(frames);
    tray.setAnimated(true);
    tray.advanceFrame();
    // Switching on shows frame 1, and one advance moves to frame 2.
    QCOMPARE(tray.currentFrame(), 2);

    tray.setAnimated(false);
    QVERIFY(!tray.isAnimated());
    QVERIFY(!tray.frameTimer()->isActive());
    QCOMPARE(tray.currentFrame(), 0);
    QCOMPARE(shownFrame(tray, frames), 0);

    // The next reminder starts the ringing from the first frame.
    tray.setAnimated(true);
    // Switching on again starts from frame 1, not from frame 2 where the last ringing stopped.
    QCOMPARE(tray.currentFrame(), 1);
}

void TestClockTrayIcon::advanceFrameDoesNothingAtRest()
{
    const QList<QIcon> frames = colouredFrames(5);
    ClockTrayIcon tray(frames);
    // At rest advanceFrame changes nothing; only setAnimated(true) leaves frame 0.
    tray.advanceFrame();
    QCOMPARE(tray.currentFrame(), 0);
    QCOMPARE(shownFrame(tray, frames), 0);
}

void TestClockTrayIcon::activation_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("opensMenu");

    // Only the context activation, sent when the right button is released, asks for the menu.
    QTest::newRow("right button released") << QSystemTrayIcon::Context << true;
    QTest::newRow("left click") << QSystemTrayIcon::Trigger << false;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << false;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << false;
    QTest::newRow("unknown") << QSystemTrayIcon::Unknown << false;
}

void TestClockTrayIcon::activation()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, opensMenu);

    ClockTrayIcon tray(colouredFrames(2));
    QSignalSpy requested(&tray, &ClockTrayIcon::menuRequested);
    tray.handleActivation(reason);
    QCOMPARE(requested.count(), opensMenu ? 1 : 0);
    if (opensMenu)
        QCOMPARE(requested.first().first().toPoint(), QCursor::pos());
}

void TestClockTrayIcon::activationFromTheSystemTrayIcon()
{
    ClockTrayIcon tray(colouredFrames(2));
    QSignalSpy requested(&tray, &ClockTrayIcon::menuRequested);
    // Emitting the QSystemTrayIcon's own signal checks that the tray applies the same rule to real
    // activations.
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(requested.count(), 0);
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Context);
    QCOMPARE(requested.count(), 1);
}

void TestClockTrayIcon::imageListHasEverySizeOfEveryFrame()
{
    const QList<QIcon> frames = ImageList1();
    QCOMPARE(frames.size(), TrayImages::RingingFrameCount + 1);
    QVERIFY(TrayImages::RingingFrameCount >= 3);
    for (int index = 0; index < frames.size(); ++index) {
        const QList<QSize> available = frames.at(index).availableSizes();
        // Every frame must carry a pixmap at every size TrayImages lists.
        for (int size : TrayImages::sizes()) {
            QVERIFY2(available.contains(QSize(size, size)),
                qPrintable(QStringLiteral("frame %1 size %2").arg(index).arg(size)));
            const QImage image = frames.at(index).pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(!isBlank(image));
            // A transparent corner: the picture is a shape, not a square tile.
            QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);
        }
    }
}

void TestClockTrayIcon::imageListFramesDiffer()
{
    for (int size : TrayImages::sizes()) {
        QList<QImage> images;
        // Frames are drawn at each size straight from TrayImages::frame, index 0 being the resting
        // face.
        for (int index = 0; index <= TrayImages::RingingFrameCount; ++index)
            images.append(TrayImages::frame(index, size).toImage());
        // The resting face is not one of the ringing pictures, and the rocking frames differ from
        // their neighbours, so the animation visibly moves at every step.
        for (int index = 1; index < images.size(); ++index) {
            QVERIFY(images.at(index) != images.at(0));
            // next is the cyclic successor among the ringing frames: with four of them, 1 goes to
            // 2, 3 to 4, and 4 wraps back to 1.
            const int next = index % TrayImages::RingingFrameCount + 1;
            QVERIFY2(images.at(index) != images.at(next),
                qPrintable(QStringLiteral("size %1 frame %2").arg(size).arg(index)));
        }
    }
}

QTEST_MAIN(TestClockTrayIcon)
#include "tst_clocktrayicon.moc"
