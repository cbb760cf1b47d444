/*
 * Checks the signals ClockTicks emits when handed wall-clock times in turn. It emits ticked on
 * every call, dayChanged with the new date when the date differs from the last call, and
 * clockJumped with both times when they are more than a minute apart in either direction. Each row
 * feeds one time and then another and checks which signals come and their order, which is day,
 * then jump, then ticked.
 */
#include "clock/clockticks.h"

#include <QSignalSpy>
#include <QTest>

class TestClockTicks : public QObject
{
    Q_OBJECT

private slots:
    void events_data()
    {
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("dayChanged");
        QTest::addColumn<bool>("jumped");
        const QDate day(2026, 12, 13);
        QTest::newRow("one second") << QDateTime(day, QTime(10, 0, 0)) << QDateTime(day, QTime(10, 0, 1))
                                    << false << false;
        QTest::newRow("midnight") << QDateTime(day, QTime(23, 59, 59))
                                  << QDateTime(day.addDays(1), QTime(0, 0)) << true << false;
        // Exactly sixty seconds apart is not a jump; sixty-one seconds, in the next row, is.
        QTest::newRow("a minute late is no jump")
            << QDateTime(day, QTime(10, 0, 0)) << QDateTime(day, QTime(10, 1, 0)) << false << false;
        QTest::newRow("forward past a minute")
            << QDateTime(day, QTime(10, 0, 0)) << QDateTime(day, QTime(10, 1, 1)) << false << true;
        // Going back counts too: 9:58:59 is 61 seconds before 10:00:00.
        QTest::newRow("back past a minute")
            << QDateTime(day, QTime(10, 0, 0)) << QDateTime(day, QTime(9, 58, 59)) << false << true;
        QTest::newRow("resumed the next morning")
            << QDateTime(day, QTime(22, 0)) << QDateTime(day.addDays(1), QTime(7, 30)) << true << true;
        // Setting the clock back over midnight changes the day as well, and the date reported is
        // the earlier one.
        QTest::newRow("set back across midnight")
            << QDateTime(day, QTime(0, 0, 30)) << QDateTime(day.addDays(-1), QTime(23, 0)) << true << true;
    }
    void events()
    {
        QFETCH(QDateTime, before);
        QFETCH(QDateTime, now);
        QFETCH(bool, dayChanged);
        QFETCH(bool, jumped);
        ClockTicks ticks;
        QStringList order;
        connect(&ticks, &ClockTicks::ticked, this, [&order] { order << QStringLiteral("ticked"); });
        connect(&ticks, &ClockTicks::dayChanged, this, [&order] { order << QStringLiteral("day"); });
        // The spies only keep arguments; the order of signals is recorded by the lambdas alone.
        QSignalSpy days(&ticks, &ClockTicks::dayChanged);
        QSignalSpy jumps(&ticks, &ClockTicks::clockJumped);
        connect(&ticks, &ClockTicks::clockJumped, this, [&order] { order << QStringLiteral("jump"); });
        ticks.tick(before);
        // The first tick has nothing to compare with, so it only reports ticked.
        QCOMPARE(order, QStringList { QStringLiteral("ticked") });
        order.clear();
        ticks.tick(now);

        QStringList expected;
        if (dayChanged)
            expected << QStringLiteral("day");
        if (jumped)
            expected << QStringLiteral("jump");
        expected << QStringLiteral("ticked");
        QCOMPARE(order, expected);
        if (dayChanged)
            QCOMPARE(days.first().first().toDate(), now.date());
        if (jumped)
            QCOMPARE(jumps.first(), (QVariantList { before, now }));
    }
};

QTEST_GUILESS_MAIN(TestClockTicks)
#include "tst_clockticks.moc"
