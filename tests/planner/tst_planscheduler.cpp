/*
 * Drives PlanScheduler against a real planner store in a temporary directory, with a fake clock
 * set to 10:00:00.500 on Today. Tests add plans through short-lived cursors of their own, then
 * call PurgePlans and ArmNextPlan and inspect the stored rows, the armed key, the armed and
 * disarmed signals and any cursor the user holds open. cleanup destroys the scheduler, store and
 * directory in the reverse of the order init builds them.
 */
#include "planner/plannerstore.h"
#include "planner/planscheduler.h"
#include "planner/tablecursor.h"
#include "planner/tabledefinition.h"
#include "testsupport/fakeservices.h"

#include "testsupport/plantexts.h"
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QTest>

namespace {

using namespace PlanTexts;

// Sunday, 13 December 2026.
const QDate Today(2026, 12, 13);

} // namespace

class PlanSchedulerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<PlannerStore>();
        QVERIFY(m_store->open(m_dir->filePath(QStringLiteral("Data.edb")), {}));
        // At 10:00:00.500, plans at 9:00 today have already passed and plans at 10:30 or later are
        // still due today.
        m_time.set(QDateTime(Today, QTime(10, 0, 0, 500)));
        m_scheduler = std::make_unique<PlanScheduler>(*m_store, m_time);
        m_names.clear();
    }

    void cleanup()
    {
        // Reverse of creation: the scheduler was built on the store, and the store's file lives in
        // the directory.
        m_scheduler.reset();
        m_store.reset();
        m_dir.reset();
    }

    void purgeDeletesResetsAndKeepsInOneWalk()
    {
        addPlan(QStringLiteral("done once"), Executed, Once, Today.addDays(2), QTime(12, 0));
        addPlan(QStringLiteral("done daily"), Executed, Daily, Today.addDays(-30), QTime(8, 0));
        addPlan(QStringLiteral("missed once"), Pending, Once, Today.addDays(-1), QTime(23, 0));
        addPlan(QStringLiteral("later once"), Pending, Once, Today.addDays(1), QTime(7, 0));
        addPlan(QStringLiteral("old weekly"), Pending, Weekly, QDate(2001, 1, 1), QTime(7, 0));
        // The executed one-off and the pending one-off whose time has passed are deleted, the
        // executed daily plan goes back to 未执行, and the pending later one-off and the weekly plan
        // stay; sorted by 时间, the two 07:00 rows come before the 08:00 one.
        QVERIFY(m_scheduler->PurgePlans());
        QCOMPARE(storedNamesAndStatus(),
            (QStringList { QStringLiteral("later once 未执行"), QStringLiteral("old weekly 未执行"),
                QStringLiteral("done daily 未执行") }));
    }

    void purgeOfAnEmptyTableTouchesNothing()
    {
        QVERIFY(m_scheduler->PurgePlans());
        // With no rows, arming still succeeds and simply leaves nothing armed.
        QVERIFY(m_scheduler->ArmNextPlan());
        QVERIFY(!m_scheduler->isArmed());
    }

    void armsTheEarliestPlanStillDueToday()
    {
        addPlan(QStringLiteral("passed"), Pending, Daily, Today, QTime(9, 0));
        addPlan(QStringLiteral("executed"), Executed, Daily, Today, QTime(10, 30));
        // Dated four days ahead, this one-off is still picked: among 9:00 (passed), 10:30
        // (executed), 11:15:30.789 and 12:00, only the time of day decides.
        const qint64 due
            = addPlan(QStringLiteral("due"), Pending, Once, Today.addDays(4), QTime(11, 15, 30, 789));
        addPlan(QStringLiteral("later"), Pending, Daily, Today, QTime(12, 0));
        QSignalSpy armed(m_scheduler.get(), &PlanScheduler::armed);
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(m_scheduler->armedKey(), due);
        QCOMPARE(armed.size(), 1);
        QCOMPARE(armed.first().first().toTime(), QTime(11, 15, 30)); // milliseconds dropped, not rounded
        // The alarm time keeps the milliseconds that the signal drops, and takes today's date
        // rather than the plan's own date.
        QCOMPARE(m_scheduler->NextAlarmTime(), QDateTime(Today, QTime(11, 15, 30, 789)));
        QCOMPARE(m_scheduler->armedPlan()->name, QStringLiteral("due"));
    }

    void amongEqualTimesTheFirstAddedIsArmed()
    {
        const qint64 first = addPlan(QStringLiteral("first"), Pending, Daily, Today, QTime(11, 0));
        addPlan(QStringLiteral("second"), Pending, Daily, Today, QTime(11, 0));
        QVERIFY(m_scheduler->ArmNextPlan());
        // Both plans are at 11:00; the one added first wins the tie.
        QCOMPARE(m_scheduler->armedKey(), first);
    }

    void nothingDueDisarmsAndKeepsTheLastAlarmTime()
    {
        addPlan(QStringLiteral("due"), Pending, Daily, Today, QTime(11, 0));
        QVERIFY(m_scheduler->ArmNextPlan());
        // One second after the only plan's 11:00, nothing is left due today.
        m_time.set(QDateTime(Today, QTime(11, 0, 1)));
        QSignalSpy disarmed(m_scheduler.get(), &PlanScheduler::disarmed);
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(disarmed.size(), 1);
        QVERIFY(!m_scheduler->isArmed());
        // After disarming, NextAlarmTime still holds the last time that was armed.
        QCOMPARE(m_scheduler->NextAlarmTime(), QDateTime(Today, QTime(11, 0)));
        QVERIFY(!m_scheduler->armedPlan());
    }

    void theLookupFindsTheArmedRowNotAnotherOfTheSameSecond()
    {
        // An executed plan of the same second sorts first; the lookup must not pick it.
        addPlan(QStringLiteral("executed twin"), Executed, Daily, Today, QTime(11, 0, 0, 100));
        // Both rows fall within 11:00:00; only the milliseconds and the status tell them apart.
        const qint64 armedKey = addPlan(QStringLiteral("armed"), Pending, Daily, Today, QTime(11, 0, 0, 900));
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(m_scheduler->armedKey(), armedKey);
        QCOMPARE(m_scheduler->armedPlan()->name, QStringLiteral("armed"));
    }

    void aLookupAfterTheArmedRowWasDeletedFindsNothing()
    {
        const qint64 key = addPlan(QStringLiteral("due"), Pending, Daily, Today, QTime(11, 0));
        QVERIFY(m_scheduler->ArmNextPlan());
        TableCursor plans(*m_store, TableDefinition::plans());
        // The armed row is removed through a separate cursor behind the scheduler's back, so its
        // armed key no longer names any row.
        QVERIFY(plans.open() && plans.findKey(key) && plans.remove());
        QVERIFY(!m_scheduler->armedPlan());
        // Marking a key that is no longer in the table fails.
        QVERIFY(!m_scheduler->markExecuted(key));
    }

    void markingLeavesAUsersPendingEditPending()
    {
        const qint64 key = addPlan(QStringLiteral("due"), Pending, Daily, Today, QTime(11, 0));
        TableCursor plans(*m_store, TableDefinition::plans());
        QVERIFY(plans.open());
        // The user's cursor stays in edit state on the only row with an unposted rename while the
        // scheduler marks that same row executed on its own.
        QVERIFY(plans.edit());
        QVERIFY(plans.setValue(QStringLiteral("名称"), QStringLiteral("renamed, not yet confirmed")));
        QVERIFY(m_scheduler->ArmNextPlan());
        QVERIFY(m_scheduler->markExecuted(key));
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(plans.state(), TableCursor::State::Edit);
        QCOMPARE(
            plans.value(QStringLiteral("名称")).toString(), QStringLiteral("renamed, not yet confirmed"));
        // Stored, the row has the scheduler's 已执行 and the old name; the rename exists only in the
        // user's unposted buffer.
        QCOMPARE(storedNamesAndStatus(), QStringList { QStringLiteral("due 已执行") });
        // The user's later confirmation keeps the scheduler's mark.
        QVERIFY(plans.post());
        QCOMPARE(storedNamesAndStatus(), QStringList { QStringLiteral("renamed, not yet confirmed 已执行") });
    }

    void theUsersRowAndOrderStayWhileThePlansAreWalked()
    {
        addPlan(QStringLiteral("b"), Pending, Daily, Today, QTime(12, 0));
        addPlan(QStringLiteral("a"), Pending, Daily, Today, QTime(11, 0));
        addPlan(QStringLiteral("c"), Executed, Once, Today, QTime(13, 0));
        TableCursor plans(*m_store, TableDefinition::plans());
        QVERIFY(plans.setOrderBy(QStringLiteral("名称")));
        QVERIFY(plans.open());
        // Ordered by 名称 the rows are a, b, c, so row 2 is "b"; purging deletes the executed
        // one-off "c" and arming walks the table, yet the cursor must still be on "b" with its
        // order unchanged.
        QVERIFY(plans.goTo(2));
        QVERIFY(m_scheduler->PurgePlans());
        QVERIFY(m_scheduler->ArmNextPlan());
        QCOMPARE(plans.orderBy(), QStringLiteral("名称"));
        QCOMPARE(plans.value(QStringLiteral("名称")).toString(), QStringLiteral("b"));
        QCOMPARE(plans.count(), 2);
        // Moves the user's cursor to the armed plan, "a" at 11:00, keeping its 名称 ordering.
        m_scheduler->showArmedPlan(plans);
        QCOMPARE(plans.value(QStringLiteral("名称")).toString(), QStringLiteral("a"));
        QCOMPARE(plans.orderBy(), QStringLiteral("名称"));
    }

    void showingWithNothingArmedGoesToTheFirstRow()
    {
        addPlan(QStringLiteral("a"), Executed, Daily, Today, QTime(12, 0));
        addPlan(QStringLiteral("b"), Executed, Daily, Today, QTime(13, 0));
        // Both plans are already executed, so this arms nothing.
        QVERIFY(m_scheduler->ArmNextPlan());
        TableCursor plans(*m_store, TableDefinition::plans());
        QVERIFY(plans.open() && plans.goTo(2));
        m_scheduler->showArmedPlan(plans);
        // With nothing armed, showArmedPlan moves the cursor to its first record.
        QCOMPARE(plans.recNo(), 1);
    }

    void aTableThatIsNotAvailableIsAStoreError()
    {
        // Never opened, so every table access through it fails and the scheduler reports a store
        // error.
        PlannerStore closed;
        PlanScheduler scheduler(closed, m_time);
        QVERIFY(!scheduler.PurgePlans());
        QVERIFY(!scheduler.ArmNextPlan());
        QVERIFY(!scheduler.lastError().isEmpty());
        QVERIFY(!scheduler.isArmed());
    }

private:
    // Posts one plan through a short-lived cursor and returns its key; 类型 is always 任务提醒, so only
    // name, status, recurrence, date and time vary.
    qint64 addPlan(const QString &name, const QString &status, const QString &recurrence, const QDate &date,
        const QTime &time)
    {
        TableCursor plans(*m_store, TableDefinition::plans());
        plans.open();
        plans.append();
        plans.setValue(QStringLiteral("状态"), status);
        plans.setValue(QStringLiteral("日期"), date);
        plans.setValue(QStringLiteral("时间"), time);
        plans.setValue(QStringLiteral("类型"), QStringLiteral("任务提醒"));
        plans.setValue(QStringLiteral("执行方式"), recurrence);
        plans.setValue(QStringLiteral("名称"), name);
        plans.post();
        return plans.key();
    }

    // "name status" of every stored plan in "时间" order.
    QStringList storedNamesAndStatus()
    {
        TableCursor plans(*m_store, TableDefinition::plans());
        plans.setOrderBy(QStringLiteral("时间"));
        plans.open();
        QStringList rows;
        for (plans.first(); !plans.eof(); plans.next())
            rows.append(plans.value(QStringLiteral("名称")).toString() + QLatin1Char(' ')
                + plans.value(QStringLiteral("状态")).toString());
        return rows;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlannerStore> m_store;
    std::unique_ptr<PlanScheduler> m_scheduler;
    FakeTimeSource m_time;
    QStringList m_names;
};

QTEST_GUILESS_MAIN(PlanSchedulerTest)
#include "tst_planscheduler.moc"
