/*
 * Tests ClockWindow as other windows reach it, mostly through its ClockControl base, using
 * ClockFixture to supply fake services, a settable time source, an autostart entry and a skin
 * folder. start() builds the window from those services and throws std::invalid_argument when any
 * is missing. The tests check that look and settings round-trip and take effect on the window,
 * that reminder sounds, the skin catalogue and tray animation go through the fakes, and that tick,
 * day change and clock jump signals follow the fake time.
 */
#include "appearance/skinfile.h"
#include "clock/clocktrayicon.h"
#include "testsupport/clockfixture.h"
#include "testsupport/lookprinting.h"

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

// The clock window as the windows beside it reach it.
class TestClockControl : public QObject
{
    Q_OBJECT

private slots:
    void missingServicesAreNamedWhenTheWindowIsBuilt()
    {
        ClockFixture f;
        // missing() lists the absent services in the order checked, so clearing sound and dialogs
        // gives exactly those two names.
        f.services.sound = nullptr;
        f.services.dialogs = nullptr;
        QCOMPARE(f.services.missing(), (QStringList { QStringLiteral("sound"), QStringLiteral("dialogs") }));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.start());
    }

    void companionsAreMadeForThisClock()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.companions().showCalendar();
        // The fake companions record the ClockControl they were made for; the cast gives the same
        // base pointer so the comparison is exact.
        QCOMPARE(f.companions.m_clock, static_cast<ClockControl *>(&clock));
    }

    void lookGoesBothWays()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        ClockControl &control = clock;
        ClockAppearance look = control.look();
        // FormWidth sets both width and minimum width of the window, and reading the look back
        // must equal what was set.
        look.FormWidth = 260;
        look.BGStyle = TextureBackground;
        look.BGDesign = QStringLiteral("Sahara");
        look.EnModifyTextPosition = true; // so the text rectangle keeps its own values
        control.setLook(look);
        QCOMPARE(clock.width(), 260);
        QCOMPARE(clock.minimumWidth(), 260);
        QCOMPARE(control.look(), look);
    }

    void settingsApplyTheAutostartEntryAndStayingOnTop_data()
    {
        QTest::addColumn<bool>("autoRun");
        QTest::addColumn<bool>("stayOnTop");
        QTest::newRow("start with the desktop, on top") << true << true;
        QTest::newRow("neither") << false << false;
    }
    void settingsApplyTheAutostartEntryAndStayingOnTop()
    {
        QFETCH(bool, autoRun);
        QFETCH(bool, stayOnTop);
        ClockFixture f;
        ClockWindow &clock = f.start();
        // Shown first, because changing Qt window flags such as stay on top can hide a widget; the
        // check below needs it still visible.
        clock.show();
        ClockSettings settings = clock.settings();
        settings.AutoRun = autoRun;
        settings.StayOnTop = stayOnTop;
        settings.AutoHideTime = 9;
        // Given a position to prove setSettings does not take it.
        settings.PositionX = 1;
        clock.setSettings(settings);
        QCOMPARE(f.autostart.exists(), autoRun);
        QCOMPARE(bool(clock.windowFlags() & Qt::WindowStaysOnTopHint), stayOnTop);
        QVERIFY(clock.isVisible());
        QCOMPARE(clock.settings().AutoHideTime, 9);
        QVERIFY(!clock.settings().PositionX.has_value()); // positions are the clock's own
    }

    void reminderSound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("switchedOff");
        QTest::addColumn<bool>("plays");
        QTest::newRow("a file") << QStringLiteral("/sounds/ring.wav") << false << true;
        QTest::newRow("switched off") << QStringLiteral("/sounds/ring.wav") << true << false;
        // Nothing plays when the sound is switched off or no file is set; m_played records each
        // file asked for.
        QTest::newRow("no file") << QString() << false << false;
    }
    void reminderSound()
    {
        QFETCH(QString, file);
        QFETCH(bool, switchedOff);
        QFETCH(bool, plays);
        ClockFixture f;
        ClockWindow &clock = f.start();
        ClockSettings settings = clock.settings();
        settings.AlarmWavFile = file;
        settings.DisAlarmWav = switchedOff;
        clock.setSettings(settings);
        clock.playReminderSound();
        QCOMPARE(f.sound.m_played, plays ? QStringList { file } : QStringList {});
    }

    void catalogueThroughTheControl()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        // The skin folder does not exist yet, so the list starts empty until a file is written and
        // refreshSkins rescans.
        QVERIFY(clock.skinNames().isEmpty());
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("saved")), BuiltInAppearance());
        clock.refreshSkins();
        QCOMPARE(clock.skinNames(), QStringList { QStringLiteral("saved") });
        // addSkinOnTop puts the new name before existing ones, and removeSkin drops only the named
        // entry.
        clock.addSkinOnTop(QStringLiteral("other"));
        QCOMPARE(clock.skinNames(), (QStringList { QStringLiteral("other"), QStringLiteral("saved") }));
        clock.removeSkin(QStringLiteral("saved"));
        QCOMPARE(clock.skinNames(), QStringList { QStringLiteral("other") });
    }

    void trayAnimation()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.setTrayAnimated(true);
        QVERIFY(clock.trayIcon()->isAnimated());
        clock.setTrayAnimated(false);
        QVERIFY(!clock.trayIcon()->isAnimated());
        // Stopping the animation also returns the tray icon to frame 0.
        QCOMPARE(clock.trayIcon()->currentFrame(), 0);
    }

    void tickEventsFollowTheTimeSource()
    {
        ClockFixture f;
        // One second before midnight: the first call ticks on 13 Dec without a day change, then
        // 1000 ms later the date becomes 14 Dec, giving one dayChanged.
        f.time.set(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)));
        ClockWindow &clock = f.start();
        QSignalSpy ticked(&clock.ticks(), &ClockTicks::ticked);
        QSignalSpy days(&clock.ticks(), &ClockTicks::dayChanged);
        QSignalSpy jumps(&clock.ticks(), &ClockTicks::clockJumped);
        // The timer handler is called directly so each tick happens exactly when the test advances
        // the fake time.
        clock.ClockTimerActionExecute();
        f.time.advance(1000);
        clock.ClockTimerActionExecute();
        QCOMPARE(ticked.count(), 2);
        QCOMPARE(ticked.last().first().toDateTime(), f.time.now());
        QCOMPARE(days.count(), 1);
        QCOMPARE(days.first().first().toDate(), QDate(2026, 12, 14));
        QCOMPARE(jumps.count(), 0);

        // Going back one hour to 23:00:00 on 13 Dec counts as a jump and also changes the day
        // back, so dayChanged reaches 2.
        f.time.advance(-3600 * 1000);
        clock.ClockTimerActionExecute();
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(days.count(), 2);
    }
};

QTEST_MAIN(TestClockControl)
#include "tst_clockcontrol.moc"
