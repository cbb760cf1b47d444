/*
 * Checks AlarmRule::check, which takes the alarm time, its enabled flag, the pending flag and the
 * current time, and says whether to ring and what pending becomes. It also checks
 * pendingAfterSetting, which gives pending when the alarm is set. In the rows, a ring needs the
 * alarm enabled and pending, in its own hour and minute, at or after its second. Ringing or
 * missing the alarm clears pending.
 */
#include "planner/alarmrule.h"

#include <QTest>

class AlarmRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QTime>("alarm");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<bool>("pendingAfter");
        // The main rows use an alarm at 14:30:20 and walk times around it.
        const QTime alarm(14, 30, 20);
        QTest::newRow("before: pending") << alarm << true << false << QTime(14, 30, 19, 999) << false << true;
        QTest::newRow("at its second, pending: rings")
            << alarm << true << true << QTime(14, 30, 20) << true << false;
        QTest::newRow("later in its minute, pending: rings")
            << alarm << true << true << QTime(14, 30, 59) << true << false;
        // Without pending there is no ring even in the alarm's own second, and pending stays
        // cleared.
        QTest::newRow("at its second, not pending: silent")
            << alarm << true << false << QTime(14, 30, 20, 400) << false << false;
        QTest::newRow("disabled in its minute")
            << alarm << false << true << QTime(14, 30, 25) << false << false;
        QTest::newRow("disabled before it") << alarm << false << false << QTime(14, 0) << false << true;
        // 14:31:00 is past the alarm's minute, so an alarm not rung by then is missed and pending
        // is cleared.
        QTest::newRow("the next minute: missed")
            << alarm << true << true << QTime(14, 31, 0) << false << false;
        // The minute alone is not enough: 15:30 does not ring a 14:30 alarm.
        QTest::newRow("same minute of another hour")
            << alarm << true << true << QTime(15, 30, 25) << false << false;
        QTest::newRow("earlier second of its minute")
            << alarm << true << false << QTime(14, 30, 5) << false << true;
        // For a midnight alarm, noon leaves it pending.
        QTest::newRow("midnight alarm stays pending")
            << QTime(0, 0) << true << false << QTime(12, 0) << false << true;
        QTest::newRow("midnight alarm rings at midnight")
            << QTime(0, 0) << true << true << QTime(0, 0, 0, 200) << true << false;
        QTest::newRow("after midnight the alarm is pending again")
            << alarm << true << false << QTime(0, 0, 1) << false << true;
    }

    void check()
    {
        QFETCH(QTime, alarm);
        QFETCH(bool, enabled);
        QFETCH(bool, pending);
        QFETCH(QTime, now);
        QFETCH(bool, ring);
        QFETCH(bool, pendingAfter);
        const AlarmRule::Check result = AlarmRule::check(alarm, enabled, pending, now);
        QCOMPARE(result.ring, ring);
        QCOMPARE(result.pending, pendingAfter);
    }

    // Setting the alarm at 09:00:00.300 leaves it not pending, so the check at .750 in that same
    // second does not ring.
    void settingDuringItsOwnSecondDoesNotRingThatDay()
    {
        const QTime alarm(9, 0, 0);
        bool pending = AlarmRule::pendingAfterSetting(alarm, QTime(9, 0, 0, 300));
        QVERIFY(!pending);
        const AlarmRule::Check next = AlarmRule::check(alarm, true, pending, QTime(9, 0, 0, 750));
        QVERIFY(!next.ring);
    }

    void anAlarmLeftOnRingsAgainTheNextDay()
    {
        const QTime alarm(9, 0, 0);
        bool pending = true;
        int rings = 0;
        // Checks 450 ms apart: ten checks from 08:59:58 run to 09:00:02.050 and cross 09:00:00
        // once.
        const auto checksFrom = [&](const QTime &start, int count) {
            for (int i = 0; i < count; ++i) {
                const AlarmRule::Check result
                    = AlarmRule::check(alarm, true, pending, start.addMSecs(450 * i));
                rings += result.ring ? 1 : 0;
                pending = result.pending;
            }
        };
        checksFrom(QTime(8, 59, 58), 10); // the first morning
        QCOMPARE(rings, 1);
        // The two evening checks leave pending cleared after the day's ring, and the check at
        // 00:00:01 sets it again.
        checksFrom(QTime(23, 59, 59), 2); // the evening
        QVERIFY(!pending);
        checksFrom(QTime(0, 0, 1), 1); // after midnight
        QVERIFY(pending);
        // The second morning rings once more, for two rings in all.
        checksFrom(QTime(8, 59, 58), 10); // the next morning
        QCOMPARE(rings, 2);
    }
};

QTEST_GUILESS_MAIN(AlarmRuleTest)
#include "tst_alarmrule.moc"
