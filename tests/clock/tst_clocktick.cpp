/*
 * Drives the clock's timing rules directly, with no window or timer. IdleWatch turns pointer
 * positions into hide and show actions. HourlyChime names the hour to strike, and the free
 * functions keepOnScreen and msecsToNextTick place the window and time the next tick. IdleWatch
 * tests feed positions one tick at a time, either through step, which is handed the position, or
 * through tick, which is handed a callback so the test can count how often the pointer is read.
 * The last argument is the idle time in minutes, and one minute is sixty still ticks.
 */
#include "clock/clocktick.h"

#include <QTest>

class TestClockTick : public QObject
{
    Q_OBJECT

private slots:
    void idleHidesAfterTheIdleMinutesAndShowsOnMovement()
    {
        IdleWatch idle;
        const QPoint rest(300, 200);
        QCOMPARE(idle.step(rest, 1), IdleWatch::Action::None); // first sight of the pointer
        // Ticks 1 to 59 are still but short of the minute; the sixtieth still tick after the first
        // sight, on the next line, is the one that hides.
        for (int tick = 1; tick < 60; ++tick)
            QCOMPARE(idle.step(rest, 1), IdleWatch::Action::None);
        QCOMPARE(idle.step(rest, 1), IdleWatch::Action::Hide);
        QVERIFY(idle.HiddenByIdle);
        // Hiding resets the still count to zero, so the next still step returns None instead of
        // hiding again.
        QCOMPARE(idle.IdleTicks, 0);
        QCOMPARE(idle.step(rest, 1), IdleWatch::Action::None);
        // A move of a single pixel is enough to show the clock and clear the idle state.
        QCOMPARE(idle.step(QPoint(301, 200), 1), IdleWatch::Action::Show);
        QVERIFY(!idle.HiddenByIdle);
        QCOMPARE(idle.IdleTicks, 0);
    }

    // The clock asks the display for the pointer only every few ticks while it shows: it hides at most a
    // few seconds late, and shows on the first tick after a movement.
    void aShownClockLooksAtThePointerEveryFewTicks()
    {
        IdleWatch idle;
        QPoint pointer(300, 200);
        int looks = 0;
        const auto look = [&] {
            ++looks;
            return pointer;
        };
        int ticks = 0;
        IdleWatch::Action action = IdleWatch::Action::None;
        // The cap of 1000 ticks ends the loop if the watch never hides, so the failure shows at
        // the next check instead of hanging the test.
        while (action == IdleWatch::Action::None && ticks < 1000) {
            action = idle.tick(look, 1);
            ++ticks;
        }
        QCOMPARE(action, IdleWatch::Action::Hide);
        // While the clock shows, the pointer is read only on look ticks, so the hide lands on the
        // first look at or after the sixtieth tick, at most ShownLookTicks late.
        QVERIFY2(ticks >= 60 && ticks <= 60 + IdleWatch::ShownLookTicks, qPrintable(QString::number(ticks)));
        // The check requires looks to fall only on multiples of ShownLookTicks and the loop to
        // stop on the look that hides, so the look count equals the tick count divided by the
        // interval.
        QCOMPARE(looks, ticks / IdleWatch::ShownLookTicks);

        const int looksShown = looks;
        // Once hidden the watch reads the pointer on every tick: two ticks add exactly two looks,
        // and the movement shows on the first tick after it.
        QCOMPARE(idle.tick(look, 1), IdleWatch::Action::None);
        pointer.rx()++;
        QCOMPARE(idle.tick(look, 1), IdleWatch::Action::Show);
        QCOMPARE(looks, looksShown + 2);
        // Shown again, a movement between looks restarts the idle minute at the next look: moved on the
        // 31st tick, it is seen on the 40th, and the 50th counts ten still ticks.
        for (int tick = 1; tick <= 55; ++tick) {
            if (tick == 31)
                pointer.ry()++;
            QCOMPARE(idle.tick(look, 1), IdleWatch::Action::None);
        }
        // After 55 ticks the last look has counted exactly one interval of still ticks since the
        // look that saw the movement.
        QCOMPARE(idle.IdleTicks, IdleWatch::ShownLookTicks);
    }

    void zeroIdleMinutesLookEveryTick()
    {
        IdleWatch idle;
        int looks = 0;
        const auto look = [&] {
            ++looks;
            return QPoint(5, 5);
        };
        // With zero minutes there is nothing to wait for: the first tick reads the pointer once
        // and hides at once.
        QCOMPARE(idle.tick(look, 0), IdleWatch::Action::Hide);
        QCOMPARE(looks, 1);
    }

    void idleRuleFiresAgainWhileThePointerStaysPut()
    {
        IdleWatch idle;
        idle.step(QPoint(1, 1), 1);
        int hides = 0;
        // After the first sight, 180 still ticks at one minute hide on the 60th, 120th and 180th,
        // because each hide restarts the count from zero.
        for (int tick = 0; tick < 180; ++tick)
            hides += idle.step(QPoint(1, 1), 1) == IdleWatch::Action::Hide;
        QCOMPARE(hides, 3);
    }

    void zeroIdleMinutesHideOnEveryTick()
    {
        IdleWatch idle;
        QCOMPARE(idle.step(QPoint(5, 5), 0), IdleWatch::Action::Hide);
        QCOMPARE(idle.step(QPoint(5, 5), 0), IdleWatch::Action::Hide);
        // A movement shows and, with zero minutes, hides again on the same tick.
        QCOMPARE(idle.step(QPoint(6, 5), 0), IdleWatch::Action::Hide);
        // The clock ends hidden, because the hide follows the show within the same step.
        QVERIFY(idle.HiddenByIdle);
    }

    void chimeStrikesOncePerHourWithinItsFirstMinute_data()
    {
        QTest::addColumn<QList<QTime>>("ticks");
        QTest::addColumn<QList<int>>("struck");
        // Keeps the rows short; milliseconds default to zero.
        const auto t = [](int h, int m, int s, int ms = 0) { return QTime(h, m, s, ms); };
        // A tick just before the hour strikes nothing; the first tick inside the hour strikes it.
        QTest::newRow("on the boundary")
            << QList<QTime> { t(12, 59, 59), t(13, 0, 0, 5) } << QList<int> { 13 };
        // Two ticks within the same second strike only once.
        QTest::newRow("two ticks in second zero")
            << QList<QTime> { t(14, 0, 0, 10), t(14, 0, 0, 990) } << QList<int> { 14 };
        // The whole first minute counts: a tick one second past the hour still strikes after
        // second zero was missed.
        QTest::newRow("second zero skipped")
            << QList<QTime> { t(15, 59, 59, 990), t(16, 0, 1, 20) } << QList<int> { 16 };
        // A tick past the first minute, as after waking from sleep, strikes nothing, and so does a
        // tick before the hour.
        QTest::newRow("woken at twenty past") << QList<QTime> { t(13, 59, 0), t(14, 20, 0) } << QList<int> {};
        QTest::newRow("midnight") << QList<QTime> { t(0, 0, 0, 5) } << QList<int> { 0 };
        // Half a minute after a strike the same hour is not struck again, and a tick at one minute
        // past is already outside the window.
        QTest::newRow("each hour") << QList<QTime> { t(9, 0, 0), t(9, 0, 30), t(10, 0, 0), t(10, 1, 0) }
                                   << QList<int> { 9, 10 };
    }
    void chimeStrikesOncePerHourWithinItsFirstMinute()
    {
        QFETCH(QList<QTime>, ticks);
        QFETCH(QList<int>, struck);
        HourlyChime chime;
        QList<int> actual;
        for (const QTime &time : ticks) {
            // A negative result means no strike; only hours struck are collected for the
            // comparison.
            const int hour = chime.hourToStrike(QDateTime(QDate(2026, 12, 13), time));
            if (hour >= 0)
                actual.append(hour);
        }
        QCOMPARE(actual, struck);
    }

    void chimeStrikesTheSameHourOnAnotherDay()
    {
        HourlyChime chime;
        // A strike already made does not block the same hour on the following day.
        QCOMPARE(chime.hourToStrike(QDateTime(QDate(2026, 12, 13), QTime(8, 0))), 8);
        QCOMPARE(chime.hourToStrike(QDateTime(QDate(2026, 12, 14), QTime(8, 0))), 8);
    }

    void keepOnScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside") << QRect(100, 100, 130, 50) << QPoint(100, 100);
        QTest::newRow("past the left") << QRect(-30, 10, 130, 50) << QPoint(0, 10);
        QTest::newRow("past the top") << QRect(10, -5, 130, 50) << QPoint(10, 0);
        // With a 1024 by 768 screen and a 130 by 50 window, the largest x is 1024 - 130 = 894 and
        // the largest y is 768 - 50 = 718.
        QTest::newRow("past the right") << QRect(1000, 10, 130, 50) << QPoint(894, 10);
        QTest::newRow("past the bottom") << QRect(10, 760, 130, 50) << QPoint(10, 718);
        QTest::newRow("on a monitor to the right") << QRect(1500, 300, 130, 50) << QPoint(894, 300);
        // Each axis is clamped on its own: x rises to 0 and y falls to 718.
        QTest::newRow("far off") << QRect(-5000, 9000, 130, 50) << QPoint(0, 718);
        // A window larger than the screen keeps its right and bottom edges on screen, giving x =
        // 1024 - 1100 = -76 and y = 768 - 800 = -32.
        QTest::newRow("wider and taller than the screen")
            << QRect(10, 10, 1100, 800) << QPoint(1024 - 1100, 768 - 800);
    }
    void keepOnScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, expected);
        QCOMPARE(::keepOnScreen(window, QRect(0, 0, 1024, 768)), expected);
    }

    void nextTickFallsJustAfterTheSecondBoundary_data()
    {
        QTest::addColumn<QTime>("now");
        // Even exactly on a boundary the next tick is a whole second away, not immediate.
        QTest::newRow("on the boundary") << QTime(10, 0, 0, 0);
        QTest::newRow("early") << QTime(10, 0, 0, 5);
        QTest::newRow("mid") << QTime(10, 0, 0, 500);
        QTest::newRow("late") << QTime(10, 0, 0, 999);
    }
    void nextTickFallsJustAfterTheSecondBoundary()
    {
        QFETCH(QTime, now);
        const QTime next = now.addMSecs(msecsToNextTick(now));
        // Every row uses second 0, so adding one cannot wrap past 59.
        QCOMPARE(next.second(), now.second() + 1);
        // The tick lands within 50 ms after the boundary, so the second it reads is already the
        // new one.
        QVERIFY(next.msec() < 50);
    }
};

QTEST_GUILESS_MAIN(TestClockTick)
#include "tst_clocktick.moc"
