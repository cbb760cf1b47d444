#include "planner/alarmclock.h"
#include "testsupport/fakeservices.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Sets the alarm one element at a time, as the scheduler does, then switches it.
void setAlarm(AlarmClock &clock, const QTime &time, bool enabled = true)
{
    clock.setAlarmHour(time.hour());
    clock.setAlarmMinute(time.minute());
    clock.setAlarmSecond(time.second());
    clock.setAlarmEnabled(enabled);
}

} // namespace

class AlarmClockTest : public QObject
{
    Q_OBJECT

private slots:
    void isAFixedFaceWithItsDesignName()
    {
        FakeTimeSource time;
        AlarmClock clock(time);
        QCOMPARE(clock.size(), QSize(150, 150));
        QCOMPARE(clock.objectName(), QStringLiteral("AlarmClock"));
        QVERIFY(!clock.isAlarmEnabled());
    }

    void ringsByItsChecks_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("alarm");
        QTest::addColumn<int>("rings");
        QTest::newRow("once when its second comes") << QTime(14, 29, 59, 100) << QTime(14, 30) << 1;
        QTest::newRow("not when set within its own second") << QTime(9, 0, 0, 200) << QTime(9, 0) << 0;
        QTest::newRow("not when its minute has passed") << QTime(9, 1, 0) << QTime(9, 0) << 0;
    }

    void ringsByItsChecks()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, alarm);
        QFETCH(int, rings);
        FakeTimeSource time(QDateTime(QDate(2026, 12, 13), start));
        AlarmClock clock(time);
        QSignalSpy rang(&clock, &AlarmClock::alarm);
        setAlarm(clock, alarm);
        for (int i = 0; i < 10; ++i) {
            clock.check();
            time.advance(AlarmClock::CheckInterval);
        }
        QCOMPARE(rang.size(), rings);
        QVERIFY(!clock.isPending());
    }

    void checksOnlyWhenTheyCanMatter_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QTime>("alarm");
        QTest::addColumn<int>("nextCheck");
        // The time is 12:00:00.
        QTest::newRow("shown: every check, for the hands") << true << false << QTime(18, 0) << 450;
        QTest::newRow("hidden and off: no checks") << false << false << QTime(12, 0, 30) << -1;
        QTest::newRow("hidden, alarm hours away: sleeps") << false << true << QTime(18, 0) << 10 * 60 * 1000;
        QTest::newRow("hidden, alarm in three minutes: sleeps two")
            << false << true << QTime(12, 3) << 2 * 60 * 1000;
        QTest::newRow("hidden, alarm within the minute") << false << true << QTime(12, 0, 45) << 450;
        QTest::newRow("hidden, alarm a minute ago") << false << true << QTime(11, 59, 0) << 450;
        QTest::newRow("hidden, alarm passed long ago") << false << true << QTime(9, 0) << 10 * 60 * 1000;
        QTest::newRow("hidden, alarm just after midnight")
            << false << true << QTime(0, 0, 30) << 10 * 60 * 1000;
    }

    void checksOnlyWhenTheyCanMatter()
    {
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(QTime, alarm);
        QFETCH(int, nextCheck);
        FakeTimeSource time(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
        AlarmClock clock(time);
        setAlarm(clock, alarm, enabled);
        if (visible) {
            clock.show();
            QVERIFY(QTest::qWaitForWindowExposed(&clock));
        }
        QCOMPARE(clock.nextCheckIn(), nextCheck);
    }

    void switchedOnAfterSleepingItIsPendingAsIfChecked()
    {
        FakeTimeSource time(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
        AlarmClock clock(time);
        clock.setAlarmHour(9);
        clock.setAlarmEnabled(true);
        clock.setAlarmEnabled(false);
        time.set(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        clock.setAlarmEnabled(true);
        QVERIFY(!clock.isPending());
        time.set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        clock.setAlarmEnabled(false);
        clock.setAlarmEnabled(true);
        QVERIFY(clock.isPending());
    }

    void theFaceShowsTheTimeAndTheAlarm()
    {
        FakeTimeSource time(QDateTime(QDate(2026, 12, 13), QTime(10, 10, 30)));
        AlarmClock clock(time);
        const QImage plain = clock.grab().toImage();
        clock.setAlarmHour(4);
        clock.setAlarmEnabled(true);
        const QImage withAlarm = clock.grab().toImage();
        time.advance(20 * 60 * 1000);
        const QImage later = clock.grab().toImage();
        QVERIFY(plain != withAlarm);
        QVERIFY(withAlarm != later);
        // The face is round: the corners show the background, the centre the hands' red cap.
        QCOMPARE(plain.pixelColor(2, 2), clock.palette().color(QPalette::Window));
        QVERIFY(plain.pixelColor(77, 76).red() > 150 && plain.pixelColor(77, 76).green() < 100);
        if (!qEnvironmentVariableIsEmpty("TARROWIN_SAVE_PICTURES"))
            withAlarm.save(
                qEnvironmentVariable("TARROWIN_SAVE_PICTURES") + QStringLiteral("/alarmclock.png"));
    }
};

QTEST_MAIN(AlarmClockTest)
#include "tst_alarmclock.moc"
