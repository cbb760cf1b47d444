/*
 * Tests the plan scheduler against a real plan table in a temporary store, driven by a fake clock,
 * with no GUI. init gives each test an empty file, a clock at 10:00:00.500 on Today and a
 * scheduler that reads both by reference, so moving the clock changes what the scheduler sees.
 * Cases cover purging, arming the earliest due plan, marking plans executed, keeping a user's open
 * cursor intact, and refused writes while a second connection locks the file. A table-driven
 * timeline replays clock steps in chosen time zones and compares the on-time and missed names that
 * check reports.
 */
#include "planner/store/plannerstore.h"
#include "planner/store/planscheduler.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "testsupport/fakeservices.h"

#include "testsupport/plantexts.h"
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QTest>
#include <ctime>

namespace {

using namespace PlanTexts;

// Sunday, 13 December 2026.
const QDate Today(2026, 12, 13);

// tzset makes the C library reread TZ, so local-time conversions after this call use the given
// zone; timeline switches back to "UTC" when it finishes.
void useZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Returns an invalid QDateTime when the text does not match the pattern exactly, milliseconds
// included; timeline stops on that with QVERIFY2.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// Each slot gets a fresh store, clock and scheduler from init; the private helpers write and read
// rows through their own TableCursor, separate from the scheduler.
class PlanSchedulerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new directory per test means every case starts from an empty Data.edb, so no rows
        // carry over between tests.
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<PlannerStore>();
        QVERIFY(m_store->open(m_dir->filePath(QStringLiteral("Data.edb")), {}));
        // Half a second past 10:00, so a plan at 10:00:05 is still ahead and one at 09:00 has
        // already passed.
        m_time.set(QDateTime(Today, QTime(10, 0, 0, 500)));
        // The scheduler keeps references to the store and the clock, which is why cleanup destroys
        // it before the store.
        m_scheduler = std::make_unique<PlanScheduler>(*m_store, m_time);
        m_names.clear();
    }

    void cleanup()
    {
        // Only the lock tests create the "other" connection; it is closed before removeDatabase so
        // the name is no longer in use when removed.
        if (QSqlDatabase::contains(QStringLiteral("other")))
            QSqlDatabase::database(QStringLiteral("other"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // Reset order matters: the scheduler refers to the store, and the directory holds the
        // store's file.
        m_scheduler.reset();
        m_store.reset();
        m_dir.reset();
    }

    // Expected outcome per row: executed one-shots are deleted even when dated later, a pending
    // one-shot dated yesterday is deleted, pending rows ahead or recurring stay, and an executed
    // recurring row is set back to 未执行.
    void purgeDeletesResetsAndKeepsInOneWalk()
    {
        addPlan(QStringLiteral("done once"), Executed, Once, Today.addDays(2), QTime(12, 0));
        addPlan(QStringLiteral("done daily"), Executed, Daily, Today.addDays(-30), QTime(8, 0));
        addPlan(QStringLiteral("missed once"), Pending, Once, Today.addDays(-1), QTime(23, 0));
        addPlan(QStringLiteral("later once"), Pending, Once, Today.addDays(1), QTime(7, 0));
        addPlan(QStringLiteral("old weekly"), Pending, Weekly, QDate(2001, 1, 1), QTime(7, 0));
        QVERIFY(m_scheduler->PurgePlans());
        // Listed in 时间 order: the two 07:00 rows, then the 08:00 daily row.
        QCOMPARE(storedNamesAndStatus(),
            (QStringList { QStringLiteral("later once 未执行"), QStringLiteral("old weekly 未执行"),
                QStringLiteral("done daily 未执行") }));
    }

    void purgeOfAnEmptyTableTouchesNothing()
    {
        // An empty table is not an error for either call; with nothing to arm, isArmed stays
        // false.
        QVERIFY(m_scheduler->PurgePlans());
        QVERIFY(m_scheduler->ArmNextPlan());
        QVERIFY(!m_scheduler->isArmed());
    }

    void armsTheEarliestPlanStillDueToday()
    {
        // Of these rows, "passed" is before 10:00:00.500, "executed" has the wrong status, and the
        // one-shot at 10:45 is dated four days ahead, so "due" at 11:15:30.789 is the earliest
        // left.
        addPlan(QStringLiteral("passed"), Pending, Daily, Today, QTime(9, 0));
        addPlan(QStringLiteral("executed"), Executed, Daily, Today, QTime(10, 30));
        addPlan(QStringLiteral("dated a later day"), Pending, Once, Today.addDays(4), QTime(10, 45));
        const qint64 due = addPlan(QStringLiteral("due"), Pending, Once, Today, QTime(11, 15, 30, 789));
        addPlan(QStringLiteral("later"), Pending, Daily, Today, QTime(12, 0));
        QSignalSpy armed(m_scheduler.get(), &PlanScheduler::armed);
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(m_scheduler->armedKey(), due);
        QCOMPARE(armed.size(), 1);
        QCOMPARE(armed.first().first().toTime(), QTime(11, 15, 30)); // milliseconds dropped, not rounded
        // NextAlarmTime keeps the full milliseconds even though the armed signal carries only
        // whole seconds.
        QCOMPARE(m_scheduler->NextAlarmTime(), QDateTime(Today, QTime(11, 15, 30, 789)));
        QCOMPARE(m_scheduler->armedPlan()->name, QStringLiteral("due"));
    }

    void amongEqualTimesTheFirstAddedIsArmed()
    {
        // With equal times, the row with the lower key, the one added first, is expected to win.
        const qint64 first = addPlan(QStringLiteral("first"), Pending, Daily, Today, QTime(11, 0));
        addPlan(QStringLiteral("second"), Pending, Daily, Today, QTime(11, 0));
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(m_scheduler->armedKey(), first);
    }

    void nothingDueDisarmsAndKeepsTheLastAlarmTime()
    {
        addPlan(QStringLiteral("due"), Pending, Daily, Today, QTime(11, 0));
        QVERIFY(m_scheduler->ArmNextPlan());
        // One second past the armed 11:00 plan, so a second ArmNextPlan finds no due plan.
        m_time.set(QDateTime(Today, QTime(11, 0, 1)));
        QSignalSpy disarmed(m_scheduler.get(), &PlanScheduler::disarmed);
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(disarmed.size(), 1);
        QVERIFY(!m_scheduler->isArmed());
        // The last alarm time stays readable after disarming; only the armed plan is gone.
        QCOMPARE(m_scheduler->NextAlarmTime(), QDateTime(Today, QTime(11, 0)));
        QVERIFY(!m_scheduler->armedPlan());
    }

    void theLookupFindsTheArmedRowNotAnotherOfTheSameSecond()
    {
        // An executed plan of the same second sorts first; the lookup must not pick it.
        addPlan(QStringLiteral("executed twin"), Executed, Daily, Today, QTime(11, 0, 0, 100));
        // Both rows fall in the 11:00:00 second, so a lookup by second alone could return the
        // executed twin; armedPlan must resolve by key.
        const qint64 armedKey = addPlan(QStringLiteral("armed"), Pending, Daily, Today, QTime(11, 0, 0, 900));
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(m_scheduler->armedKey(), armedKey);
        QCOMPARE(m_scheduler->armedPlan()->name, QStringLiteral("armed"));
    }

    void aLookupAfterTheArmedRowWasDeletedFindsNothing()
    {
        const qint64 key = addPlan(QStringLiteral("due"), Pending, Daily, Today, QTime(11, 0));
        QVERIFY(m_scheduler->ArmNextPlan());
        // The row is removed through a separate cursor, behind the scheduler's back.
        TableCursor plans(*m_store, TableDefinition::plans());
        QVERIFY(plans.open() && plans.findKey(key) && plans.remove());
        // armedPlan reads the row again instead of returning a copy taken at arming time, so a
        // deleted row gives nothing and marking its key fails.
        QVERIFY(!m_scheduler->armedPlan());
        QVERIFY(!m_scheduler->markExecuted(key));
    }

    void markingLeavesAUsersPendingEditPending()
    {
        const qint64 key = addPlan(QStringLiteral("due"), Pending, Daily, Today, QTime(11, 0));
        // The user's cursor opens on the only row and holds an unposted name change while the
        // scheduler writes to the same row.
        TableCursor plans(*m_store, TableDefinition::plans());
        QVERIFY(plans.open());
        QVERIFY(plans.edit());
        QVERIFY(plans.setValue(QStringLiteral("名称"), QStringLiteral("renamed, not yet confirmed")));
        QVERIFY(m_scheduler->ArmNextPlan());
        QVERIFY(m_scheduler->markExecuted(key));
        QVERIFY(m_scheduler->ArmNextPlan());
        // The scheduler's writes must not cancel or reload the user's pending edit.
        QCOMPARE(plans.state(), TableCursor::State::Edit);
        QCOMPARE(
            plans.value(QStringLiteral("名称")).toString(), QStringLiteral("renamed, not yet confirmed"));
        // The stored row carries the scheduler's mark but still the old name, since the edit is
        // not posted yet.
        QCOMPARE(storedNamesAndStatus(), QStringList { QStringLiteral("due 已执行") });
        // The user's later confirmation keeps the scheduler's mark.
        QVERIFY(plans.post());
        // The post writes the new name without putting back the stale status the cursor read
        // before the mark.
        QCOMPARE(storedNamesAndStatus(), QStringList { QStringLiteral("renamed, not yet confirmed 已执行") });
    }

    void theUsersRowAndOrderStayWhileThePlansAreWalked()
    {
        addPlan(QStringLiteral("b"), Pending, Daily, Today, QTime(12, 0));
        addPlan(QStringLiteral("a"), Pending, Daily, Today, QTime(11, 0));
        addPlan(QStringLiteral("c"), Executed, Once, Today, QTime(13, 0));
        TableCursor plans(*m_store, TableDefinition::plans());
        // Ordered by 名称, the rows read a, b, c, and goTo(2) puts the cursor on "b", with record
        // numbers counted from 1.
        QVERIFY(plans.setOrderBy(QStringLiteral("名称")));
        QVERIFY(plans.open());
        QVERIFY(plans.goTo(2));
        // The purge deletes "c", an executed one-shot, yet the cursor keeps its order and stays on
        // "b" while the count drops to two.
        QVERIFY(m_scheduler->PurgePlans());
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(plans.orderBy(), QStringLiteral("名称"));
        QCOMPARE(plans.value(QStringLiteral("名称")).toString(), QStringLiteral("b"));
        QCOMPARE(plans.count(), 2);
        // showArmedPlan moves the user's cursor to the armed row, "a" at 11:00, and leaves its
        // order unchanged.
        m_scheduler->showArmedPlan(plans);
        QCOMPARE(plans.value(QStringLiteral("名称")).toString(), QStringLiteral("a"));
        QCOMPARE(plans.orderBy(), QStringLiteral("名称"));
    }

    void showingWithNothingArmedGoesToTheFirstRow()
    {
        addPlan(QStringLiteral("a"), Executed, Daily, Today, QTime(12, 0));
        addPlan(QStringLiteral("b"), Executed, Daily, Today, QTime(13, 0));
        // Both rows are executed, so nothing is armed, and showArmedPlan falls back to record 1.
        QVERIFY(m_scheduler->ArmNextPlan());
        TableCursor plans(*m_store, TableDefinition::plans());
        QVERIFY(plans.open() && plans.goTo(2));
        m_scheduler->showArmedPlan(plans);
        QCOMPARE(plans.recNo(), 1);
    }

    // Plans "name recurrence date time", then steps: "start <time>" begins watching, "tick <time>" ticks
    // once a second up to that time, "jump <time>" moves the wall clock there and ticks once. Times are
    // local, "yyyy-MM-dd HH:mm:ss.zzz", in the row's zone. A fired plan written "name@date" is compared
    // with the date it fired on.
    void timeline_data()
    {
        // fired and missed hold names in the order check reports them across all steps, repeats
        // included.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("plans");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("fired");
        QTest::addColumn<QStringList>("missed");
        const QByteArray berlin("Europe/Berlin");
        // A and B share the 09:00:00 second while ticks land at .350 past each second; all four
        // are expected on time and none missed.
        QTest::newRow("four plans in nine seconds, two in one second")
            << berlin
            << QStringList { QStringLiteral("A daily 2026-12-14 09:00:00.100"),
                   QStringLiteral("B daily 2026-12-14 09:00:00.600"),
                   QStringLiteral("C daily 2026-12-14 09:00:05.000"),
                   QStringLiteral("D once 2026-12-14 09:00:08.000") }
            << QStringList { QStringLiteral("start 2026-12-14 08:59:55.350"),
                   QStringLiteral("tick 2026-12-14 09:00:12.350") }
            << QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                   QStringLiteral("D") }
            << QStringList();
        // On 2026-03-29 Berlin clocks go from 02:00 to 03:00, so 02:30 never occurs; "skipped" is
        // expected to fire first when the day reaches 03:00, ahead of "after" at 03:00:10.
        QTest::newRow("the spring change to summer time")
            << berlin
            << QStringList { QStringLiteral("after daily 2026-01-01 03:00:10.000"),
                   QStringLiteral("skipped daily 2026-01-01 02:30:00.000"),
                   QStringLiteral("later daily 2026-01-01 03:05:00.000") }
            << QStringList { QStringLiteral("start 2026-03-29 01:59:30.000"),
                   QStringLiteral("tick 2026-03-29 03:06:00.000") }
            << QStringList { QStringLiteral("skipped"), QStringLiteral("after"), QStringLiteral("later") }
            << QStringList();
        // On 2026-10-25 Berlin passes 02:00 to 03:00 twice; the 02:30 plan must fire only on the
        // first pass.
        QTest::newRow("the autumn change back fires a repeated time once")
            << berlin << QStringList { QStringLiteral("twice daily 2026-01-01 02:30:00.000") }
            << QStringList { QStringLiteral("start 2026-10-25 02:20:00.000"),
                   QStringLiteral("tick 2026-10-25 03:10:00.000") }
            << QStringList { QStringLiteral("twice") } << QStringList();
        // After firing at 09:00:05 the clock is set back to 08:59 and ticks through 09:00:05
        // again; one firing only.
        QTest::newRow("the clock set back does not fire again")
            << berlin << QStringList { QStringLiteral("daily daily 2026-12-14 09:00:05.000") }
            << QStringList { QStringLiteral("start 2026-12-14 09:00:00.000"),
                   QStringLiteral("tick 2026-12-14 09:00:07.000"),
                   QStringLiteral("jump 2026-12-14 08:59:00.000"),
                   QStringLiteral("tick 2026-12-14 09:01:00.000") }
            << QStringList { QStringLiteral("daily") } << QStringList();
        // Same check across midnight: the 23:59:50 plan fired on the 14th must not fire again when
        // the clock goes back from the 15th to the 14th.
        QTest::newRow("the clock set back over midnight does not fire again")
            << berlin << QStringList { QStringLiteral("late daily 2026-12-14 23:59:50.000") }
            << QStringList { QStringLiteral("start 2026-12-14 23:59:40.000"),
                   QStringLiteral("tick 2026-12-15 00:00:05.000"),
                   QStringLiteral("jump 2026-12-14 23:59:30.000"),
                   QStringLiteral("tick 2026-12-15 00:00:05.000") }
            << QStringList { QStringLiteral("late") } << QStringList();
        // This row and the next bracket the lateness limit: 59 s late still counts as on time, 61
        // s late counts as missed.
        QTest::newRow("found 59 s late: on time")
            << berlin << QStringList { QStringLiteral("p once 2026-12-14 09:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-14 08:59:50.000"),
                   QStringLiteral("jump 2026-12-14 09:00:59.000") }
            << QStringList { QStringLiteral("p") } << QStringList();
        QTest::newRow("found 61 s late: missed")
            << berlin << QStringList { QStringLiteral("p once 2026-12-14 09:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-14 08:59:50.000"),
                   QStringLiteral("jump 2026-12-14 09:01:01.000") }
            << QStringList() << QStringList { QStringLiteral("p") };
        // Asleep from 22:00 to 10:00 the next day, both the 23:00 and the following 09:00 times
        // are reported missed, in due order, and the later ticks fire noon on time.
        QTest::newRow("asleep over midnight")
            << berlin
            << QStringList { QStringLiteral("morning daily 2026-12-14 09:00:00.000"),
                   QStringLiteral("evening daily 2026-12-14 23:00:00.000"),
                   QStringLiteral("noon daily 2026-12-14 12:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-14 22:00:00.000"),
                   QStringLiteral("jump 2026-12-15 10:00:00.000"),
                   QStringLiteral("tick 2026-12-15 12:00:01.000") }
            << QStringList { QStringLiteral("noon") }
            << QStringList { QStringLiteral("evening"), QStringLiteral("morning") };
        // The one-shot ignores 14:00 on the 14th because of its date and fires on the 18th; "@"
        // makes the fired date part of the comparison.
        QTest::newRow("a one-shot dated a later day waits for its date")
            << berlin << QStringList { QStringLiteral("friday once 2026-12-18 14:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-14 13:59:50.000"),
                   QStringLiteral("tick 2026-12-14 14:00:10.000"),
                   QStringLiteral("jump 2026-12-18 13:59:55.000"),
                   QStringLiteral("tick 2026-12-18 14:00:05.000") }
            << QStringList { QStringLiteral("friday@2026-12-18") } << QStringList();
        // A one-shot at 00:00 on New Year's Day must fire across the change of year.
        QTest::newRow("a one-shot at midnight")
            << berlin << QStringList { QStringLiteral("newyear once 2027-01-01 00:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-31 23:59:55.300"),
                   QStringLiteral("tick 2027-01-01 00:00:05.300") }
            << QStringList { QStringLiteral("newyear") } << QStringList();
        const QByteArray santiago("America/Santiago");
        // In this zone the 8 September 2024 day has no 00:00, as the row name says; the plans due
        // at 00:00, 00:30 and 01:00 all fire where the day begins, ahead of the one at 01:00:03.
        QTest::newRow("a day without a midnight fires its first hour where the day begins")
            << santiago
            << QStringList { QStringLiteral("first once 2024-09-08 00:00:00.000"),
                   QStringLiteral("early daily 2024-09-01 00:30:00.000"),
                   QStringLiteral("one daily 2024-09-01 01:00:00.000"),
                   QStringLiteral("later daily 2024-09-01 01:00:03.000") }
            << QStringList { QStringLiteral("start 2024-09-07 23:59:50.000"),
                   QStringLiteral("tick 2024-09-08 01:00:05.000") }
            << QStringList { QStringLiteral("first"), QStringLiteral("early"), QStringLiteral("one"),
                   QStringLiteral("later") }
            << QStringList();
        // Sleeping over that same day, the 23:00 time of the 7th and the 00:30 time that never
        // occurs on the 8th are both reported missed.
        QTest::newRow("asleep over a missing midnight")
            << santiago
            << QStringList { QStringLiteral("evening daily 2024-09-01 23:00:00.000"),
                   QStringLiteral("early daily 2024-09-01 00:30:00.000") }
            << QStringList { QStringLiteral("start 2024-09-07 22:00:00.000"),
                   QStringLiteral("jump 2024-09-08 10:00:00.000") }
            << QStringList() << QStringList { QStringLiteral("evening"), QStringLiteral("early") };
        // The 08:00 time on the 14th came before the start at 10:00, so setting the clock back
        // over midnight and then forward again must not report it missed.
        QTest::newRow(
            "the clock set back over midnight and forward again lists nothing from before the start")
            << berlin << QStringList { QStringLiteral("morning daily 2026-12-14 08:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-14 10:00:00.000"),
                   QStringLiteral("jump 2026-12-13 23:59:50.000"),
                   QStringLiteral("tick 2026-12-14 00:00:02.000"),
                   QStringLiteral("jump 2026-12-14 10:00:05.000") }
            << QStringList() << QStringList();
        // Samoa skipped 30 December 2011; the one-shot dated that day is missed and the daily plan
        // fires once, on the 31st.
        QTest::newRow("a date the zone skipped whole")
            << QByteArray("Pacific/Apia")
            << QStringList { QStringLiteral("skipped once 2011-12-30 09:00:00.000"),
                   QStringLiteral("daily daily 2011-12-01 09:00:00.000") }
            << QStringList { QStringLiteral("start 2011-12-29 23:59:50.000"),
                   QStringLiteral("tick 2011-12-31 09:00:05.000") }
            << QStringList { QStringLiteral("daily") } << QStringList { QStringLiteral("skipped") };
        // After firing on the 14th, a jump to the 17th at 10:00 reports the 15th, 16th and 17th as
        // three separate misses.
        QTest::newRow("asleep three days lists each date once")
            << berlin << QStringList { QStringLiteral("d daily 2026-12-01 09:00:00.000") }
            << QStringList { QStringLiteral("start 2026-12-14 08:59:58.000"),
                   QStringLiteral("tick 2026-12-14 09:00:02.000"),
                   QStringLiteral("jump 2026-12-17 10:00:00.000") }
            << QStringList { QStringLiteral("d") }
            << QStringList { QStringLiteral("d"), QStringLiteral("d"), QStringLiteral("d") };
        // Ticking over two midnights, the daily plan at 00:00:00.500 fires on the 14th and again
        // on the 15th.
        QTest::newRow("a new day makes recurring plans due again")
            << berlin << QStringList { QStringLiteral("daily daily 2026-12-14 00:00:00.500") }
            << QStringList { QStringLiteral("start 2026-12-13 23:59:58.000"),
                   QStringLiteral("tick 2026-12-15 00:00:02.000") }
            << QStringList { QStringLiteral("daily"), QStringLiteral("daily") } << QStringList();
    }

    void timeline()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, plans);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, fired);
        QFETCH(QStringList, missed);
        // Set before the plans are parsed, so each step's times are read as wall times in this
        // row's zone.
        useZone(zone);
        const QHash<QString, QString> recurrences { { QStringLiteral("once"), Once },
            { QStringLiteral("daily"), Daily } };
        for (const QString &line : plans) {
            // Date and time apart: a plan may be dated a day that has no such wall time, or none at all.
            const QStringList parts = line.split(QLatin1Char(' '));
            // Date and time are stored as written, even a wall time the zone skips on that date.
            addPlan(parts[0], Pending, recurrences.value(parts[1]), QDate::fromString(parts[2], Qt::ISODate),
                QTime::fromString(parts[3], QStringLiteral("HH:mm:ss.zzz")));
        }
        QStringList firedNames;
        QStringList missedNames;
        // If any expected name has "@", every fired name gets "@" plus the fake clock's date at
        // the time of the check.
        const bool datedFiring = std::any_of(fired.cbegin(), fired.cend(),
            [](const QString &name) { return name.contains(QLatin1Char('@')); });
        const auto look = [&] {
            // Each look reports only what this call of check returns, so a name that appears twice
            // was reported by two separate calls.
            const PlanScheduler::Due due = m_scheduler->check(m_time.now());
            for (const PlanRecord &plan : due.onTime)
                firedNames.append(datedFiring
                        ? plan.name + QLatin1Char('@') + m_time.now().date().toString(Qt::ISODate)
                        : plan.name);
            for (const MissedPlan &plan : due.missed)
                missedNames.append(plan.plan.name);
        };
        for (const QString &step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QDateTime when = at(step.section(QLatin1Char(' '), 1));
            QVERIFY2(when.isValid(), qPrintable(step));
            // start also arms the first plan; jump moves the clock once and checks once, so every
            // plan passed during the jump must come out as a single result.
            if (verb == QStringLiteral("start")) {
                m_time.set(when);
                m_scheduler->start(when);
                QVERIFY(m_scheduler->ArmNextPlan());
            } else if (verb == QStringLiteral("jump")) {
                m_time.set(when);
                look();
            } else {
                // Ticks keep the starting millisecond offset, e.g. .350 past each second; because
                // the clock advances before the check, the last tick can land up to 999 ms past
                // the step time.
                while (m_time.now() < when) {
                    m_time.advance(1000);
                    look();
                }
            }
        }
        // Restored before comparing, since a failed QCOMPARE returns from the function and later
        // tests would otherwise run in this row's zone.
        useZone("UTC");
        QCOMPARE(firedNames, fired);
        QCOMPARE(missedNames, missed);
        // No row may cause a scheduler error, so the zone cases must not surface as errors.
        QVERIFY(m_scheduler->takeErrors().isEmpty());
    }

    void aRefusedMarkIsTriedAgainAndNeverFiresTwice()
    {
        // Due 5 and 6 seconds after the 10:00:00.500 start, so the two plans fall due in separate
        // checks.
        addPlan(QStringLiteral("a"), Pending, Daily, Today, QTime(10, 0, 5));
        addPlan(QStringLiteral("b"), Pending, Daily, Today, QTime(10, 0, 6));
        m_scheduler->start(m_time.now());
        QVERIFY(m_scheduler->ArmNextPlan());
        // Another program holds the file's write lock while "a" falls due.
        QSqlQuery lock = lockFile();
        m_time.set(QDateTime(Today, QTime(10, 0, 5, 200)));
        // "a" is reported on time even though its executed mark cannot be written while the lock
        // is held.
        PlanScheduler::Due due = m_scheduler->check(m_time.now());
        QCOMPARE(due.onTime.size(), 1);
        QCOMPARE(due.onTime.first().name, QStringLiteral("a"));
        // The next plan is armed all the same, and "a" is not fired again while the mark waits.
        QCOMPARE(m_scheduler->armedPlan()->name, QStringLiteral("b"));
        // COMMIT ends the other connection's transaction and frees the file for the scheduler's
        // waiting write.
        QVERIFY(lock.exec(QStringLiteral("COMMIT")));
        m_time.set(QDateTime(Today, QTime(10, 0, 6, 200)));
        due = m_scheduler->check(m_time.now());
        // "a" is not reported again although its mark was delayed; only "b" falls due here.
        QCOMPARE(due.onTime.size(), 1);
        QCOMPARE(due.onTime.first().name, QStringLiteral("b"));
        QCOMPARE(
            storedNamesAndStatus(), (QStringList { QStringLiteral("a 已执行"), QStringLiteral("b 已执行") }));
        QVERIFY(m_scheduler->takeErrors().isEmpty());
    }

    void aMarkRefusedForLongIsSaidInChinese()
    {
        addPlan(QStringLiteral("a"), Pending, Daily, Today, QTime(10, 0, 5));
        m_scheduler->start(m_time.now());
        QVERIFY(m_scheduler->ArmNextPlan());
        QSqlQuery lock = lockFile();
        m_time.set(QDateTime(Today, QTime(10, 0, 5, 200)));
        QCOMPARE(m_scheduler->check(m_time.now()).onTime.size(), 1);
        // Advances past MarkRetryLimit in milliseconds, as advance(1000) is one second, so the
        // scheduler stops retrying the mark.
        m_time.advance(PlanScheduler::MarkRetryLimit + 1000);
        QVERIFY(m_scheduler->check(m_time.now()).isEmpty());
        const QStringList errors = m_scheduler->takeErrors();
        QCOMPARE(errors.size(), 1);
        // The one error names the plan in Chinese quotes and must not pass on the English text of
        // the database error.
        QVERIFY2(errors.first().contains(QStringLiteral("“a”"))
                && !errors.first().contains(QStringLiteral("locked")),
            qPrintable(errors.first()));
        // Frees the file so cleanup can close the other connection.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    }

    void theStartUpPurgeListsTheOneShotPlansItDeletesUnfired()
    {
        addPlan(QStringLiteral("ran"), Executed, Once, Today.addDays(-1), QTime(8, 0));
        addPlan(QStringLiteral("missed"), Pending, Once, Today.addDays(-1), QTime(9, 0));
        addPlan(QStringLiteral("ahead"), Pending, Once, Today, QTime(11, 0));
        QVector<MissedPlan> missed;
        // With a vector passed in, only the pending one-shot deleted unfired is listed; the
        // executed one is deleted without a report, and its due time is its date and time.
        QVERIFY(m_scheduler->PurgePlans(&missed));
        QCOMPARE(missed.size(), 1);
        QCOMPARE(missed.first().plan.name, QStringLiteral("missed"));
        QCOMPARE(missed.first().due, QDateTime(Today.addDays(-1), QTime(9, 0)));
    }

    void aTableThatIsNotAvailableIsAStoreError()
    {
        // Never opened, so the scheduler has no table to read.
        PlannerStore closed;
        PlanScheduler scheduler(closed, m_time);
        QVERIFY(!scheduler.PurgePlans());
        QVERIFY(!scheduler.ArmNextPlan());
        QVERIFY(!scheduler.lastError().isEmpty());
        // A failed arm leaves nothing armed and sets lastError.
        QVERIFY(!scheduler.isArmed());
    }

private:
    // A connection of another program that holds the file's write lock until the query ends it.
    QSqlQuery lockFile()
    {
        // Registered under "other", the name cleanup looks for and removes.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_store->path());
        other.open();
        QSqlQuery lock(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps it until COMMIT or ROLLBACK
        // runs on this query's connection.
        if (!lock.exec(QStringLiteral("BEGIN IMMEDIATE")))
            qWarning("the file could not be locked");
        // Returned by value; the lock stays while the transaction is open, whatever the query
        // object's lifetime.
        return lock;
    }

    qint64 addPlan(const QString &name, const QString &status, const QString &recurrence, const QDate &date,
        const QTime &time)
    {
        // Results of open, append and post go unchecked here; a failed post would surface as a
        // later comparison failure, not here.
        TableCursor plans(*m_store, TableDefinition::plans());
        plans.open();
        plans.append();
        plans.setValue(QStringLiteral("状态"), status);
        plans.setValue(QStringLiteral("日期"), date);
        plans.setValue(QStringLiteral("时间"), time);
        // Every test row gets the same 类型 value, so only status, recurrence, date and time vary
        // between rows.
        plans.setValue(QStringLiteral("类型"), QStringLiteral("任务提醒"));
        plans.setValue(QStringLiteral("执行方式"), recurrence);
        plans.setValue(QStringLiteral("名称"), name);
        plans.post();
        // The key of the posted row, used by tests to match the scheduler's armed key.
        return plans.key();
    }

    // "name status" of every stored plan in "时间" order.
    QStringList storedNamesAndStatus()
    {
        TableCursor plans(*m_store, TableDefinition::plans());
        plans.setOrderBy(QStringLiteral("时间"));
        plans.open();
        QStringList rows;
        // Walks from the first row to eof, so an empty table gives an empty list.
        for (plans.first(); !plans.eof(); plans.next())
            rows.append(plans.value(QStringLiteral("名称")).toString() + QLatin1Char(' ')
                + plans.value(QStringLiteral("状态")).toString());
        return rows;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlannerStore> m_store;
    std::unique_ptr<PlanScheduler> m_scheduler;
    // Shared by reference with the scheduler; tests move it with set and advance instead of
    // waiting in real time.
    FakeTimeSource m_time;
    QStringList m_names;
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, and the moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_GUILESS_MAIN(PlanSchedulerTest)
#include "tst_planscheduler.moc"
