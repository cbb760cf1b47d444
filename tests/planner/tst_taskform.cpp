/*
 * Runs the calendar tool window and its plan scheduler against a real plan file in a temporary
 * directory. Time, dialogs, power-off, file opening and notifications come from test objects. Each
 * test first writes rows through its own store connection with addPlan. It then builds PlanAlarms
 * and then TaskForm over the same file with start or startAlarms. Time moves only when a test sets
 * or advances m_time and delivers a tick through the clock's tick source. Checks read stored
 * values through fresh cursors, so they see what reached the file rather than what the grid holds.
 */
#include "planner/alarmclock.h"
#include "planner/store/tabledefinition.h"
#include "planner/taskform.h"
#include "reminder/poweroffcountdown.h"
#include "reminder/reminderwindow.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"
#include "testsupport/testfiles.h"

#include "testsupport/plantexts.h"
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QTest>

namespace {

using namespace PlanTexts;

// Column names of the plan table, used by addPlan, storedStatus and the grid checks.
const QString Name = QStringLiteral("名称");
const QString Status = QStringLiteral("状态");

// Monday, 14 December 2026.
const QDate Today(2026, 12, 14);

// Makes the real reminder window, as the program does.
class ReminderFactory : public CompanionFactory
{
public:
    // Keeps a non-owning pointer to each window it makes while the caller takes ownership, so
    // tests can inspect the window the clock shows.
    std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock) override
    {
        auto window = std::make_unique<ReminderWindow>(clock);
        m_window = window.get();
        return window;
    }
    // Stays null until the first reminder window is made; tests use that to tell whether any
    // reminder was shown.
    ReminderWindow *m_window = nullptr;
};

} // namespace

class TaskFormTest : public QObject
{
    Q_OBJECT

private slots:
    // The C locale keeps locale-dependent formatting in labels and memos fixed, so exact string
    // comparisons hold on any machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init()
    {
        // A new directory per test, so each test starts with no plan file.
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("Data.edb"));
        // 09:00 on Today; every time a test fires at is chosen after this.
        m_time.set(QDateTime(Today, QTime(9, 0)));
        m_factory = std::make_unique<ReminderFactory>();
        // The clock gets the factory, so the reminder windows it asks for are real ReminderWindow
        // objects.
        m_clock = std::make_unique<FakeClockControl>(m_factory.get());
        // These members live across tests, so what they recorded in the previous test is cleared
        // here.
        m_dialogs = FakeDialogs();
        m_powerOff.m_calls = 0;
        m_opener.m_opened.clear();
        m_notifier.m_shown.clear();
    }

    void cleanup()
    {
        // The form goes before the scheduler it was handed, the countdown before the clock and
        // power-off it refers to, the clock before the factory it holds, and the directory last,
        // so the file is removed only after every user is gone.
        m_form.reset();
        m_alarms.reset();
        m_countdown.reset();
        m_clock.reset();
        m_factory.reset();
        m_dir.reset();
    }

    void aMissingFileIsMadeAndNothingIsArmed()
    {
        TaskForm &form = start();
        QCOMPARE(form.windowTitle(), QStringLiteral("日历工具框"));
        QVERIFY(form.findChild<QTabWidget *>(QStringLiteral("MainPage")));
        QVERIFY(QFile::exists(m_path));
        QVERIFY(form.PlanTable().isOpen());
        QCOMPARE(form.PlanTable().orderBy(), Status);
        QVERIFY(!form.scheduler().isArmed());
        QVERIFY(!form.findNextAlarmButton()->isEnabled());
        QVERIFY(!form.alarmClock()->isAlarmEnabled());
        QVERIFY(!m_factory->m_window);
        // Lets any queued dialog come up before checking that none did.
        QCoreApplication::processEvents();
        QVERIFY(m_dialogs.m_messages.isEmpty());
    }

    void creationPurgesAndArms()
    {
        // Only "due" is pending. The test expects the executed one-shot "gone" to be purged and
        // the executed daily "again" to stay, so two rows remain.
        addPlan(QStringLiteral("gone"), Reminder, Executed, Once, QTime(10, 0));
        addPlan(QStringLiteral("again"), Reminder, Executed, Daily, QTime(8, 0));
        addPlan(QStringLiteral("due"), Reminder, Pending, Daily, QTime(9, 30, 15, 600));
        TaskForm &form = start();
        QCOMPARE(form.PlanTable().count(), 2);
        QVERIFY(form.scheduler().isArmed());
        // The stored 09:30:15.600 is armed as 09:30:15, so the milliseconds are not kept in the
        // alarm time.
        QCOMPARE(form.alarmClock()->alarmTime(), QTime(9, 30, 15));
        QVERIFY(form.alarmClock()->isAlarmEnabled());
        QVERIFY(form.findNextAlarmButton()->isEnabled());
        QCOMPARE(form.findNextAlarmButton()->text(), QStringLiteral("查看即将执行的计划"));
    }

    void plansChangedElsewhereAreArmedAtTheNextTick()
    {
        TaskForm &form = start();
        QVERIFY(!form.scheduler().isArmed());
        // Another connection to the file, as the command line or a second program has.
        addPlan(QStringLiteral("from elsewhere"), Reminder, Pending, Daily, QTime(9, 30));
        // A row written through another connection is not noticed until a tick.
        QVERIFY(!form.scheduler().isArmed());
        // One second later the tick rescans the file and arms the new plan.
        m_time.advance(1000);
        m_clock->ticks().tick(m_time.now());
        QVERIFY(form.scheduler().isArmed());
        QCOMPARE(form.alarmClock()->alarmTime(), QTime(9, 30));
        // The calendar tool's grid shows it.
        QCOMPARE(form.PlanTable().count(), 1);

        {
            // A second store removes the only row, as another program would.
            PlannerStore other;
            QVERIFY(other.open(m_path, {}));
            TableCursor plans(other, TableDefinition::plans());
            QVERIFY(plans.open() && plans.remove());
        }
        m_time.advance(1000);
        m_clock->ticks().tick(m_time.now());
        // The next tick sees the row gone, so it disarms and empties the grid.
        QVERIFY(!form.scheduler().isArmed());
        QCOMPARE(form.PlanTable().count(), 0);
    }

    void aDamagedFileIsReportedOnceAndLeftAlone()
    {
        const QByteArray junk("this is not a database, but a user's file");
        QVERIFY(writeAll(m_path, junk));
        TaskForm &form = start();
        // QTRY lets the event loop run, so the report can arrive after construction; the test
        // expects exactly one.
        QTRY_COMPARE(m_dialogs.m_messages.size(), 1);
        // The unreadable file's bytes are left exactly as they were.
        QCOMPARE(readAll(m_path), junk);
        QVERIFY(!form.PlanTable().isOpen());
        QVERIFY(!form.scheduler().isArmed());
        form.FindNextAlarmButtonClick(); // harmless without a table
        QCoreApplication::processEvents();
        QCOMPARE(m_dialogs.m_messages.size(), 1);
    }

    void aPlanIsCarriedOutByItsType_data()
    {
        // For each plan type, the test expects whether a reminder appears, how many power-offs
        // follow and which files are opened.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("reminded");
        QTest::addColumn<int>("powerOffs");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("reminder") << Reminder << true << 0 << QStringList();
        QTest::newRow("shutdown") << Shutdown << false << 1 << QStringList();
        QTest::newRow("open file") << OpenFile << false << 0
                                   << QStringList { QStringLiteral("/tmp/报告 2026.txt") };
        QTest::newRow("unknown type") << QStringLiteral("别的") << false << 0 << QStringList();
        QTest::newRow("empty type") << QString() << false << 0 << QStringList();
    }

    void aPlanIsCarriedOutByItsType()
    {
        QFETCH(QString, type);
        QFETCH(bool, reminded);
        QFETCH(int, powerOffs);
        QFETCH(QStringList, opened);
        // The two-line description and a path with a space and non-ASCII text check that both
        // reach the reminder and the file opener unchanged; "next" checks the re-arm.
        addPlan(QStringLiteral("plan"), type, Pending, Once, QTime(9, 0, 30),
            QStringLiteral("第一行\n第二行"), QStringLiteral("/tmp/报告 2026.txt"));
        addPlan(QStringLiteral("next"), Reminder, Pending, Daily, QTime(11, 0));
        TaskForm &form = start();
        fireAt(form, QTime(9, 0, 30));
        // The status becomes Executed for every type, including unknown and empty ones.
        QCOMPARE(storedStatus(QStringLiteral("plan")), Executed);
        QCOMPARE(m_factory->m_window != nullptr, reminded);
        QCOMPARE(m_clock->m_trayAnimated, reminded);
        QCOMPARE(m_clock->m_reminderSounds, reminded ? 1 : 0);
        QCOMPARE(m_opener.m_opened, opened);
        // The notifier gets "name|description" only for reminders.
        QCOMPARE(m_notifier.m_shown,
            reminded ? QStringList { QStringLiteral("plan|第一行\n第二行") } : QStringList());
        if (reminded) {
            QVERIFY(m_factory->m_window->isVisible());
            QCOMPARE(m_factory->m_window->AlarmInfoMemo()->toPlainText(),
                QStringLiteral("提醒: plan\n时间: 09:00:30\n\n\n第一行\n第二行"));
        }
        // A power-off waits a minute for the user, who can say no.
        PowerOffCountdown *countdown = m_countdown.get();
        // The countdown exists only if the scheduler asked for a power-off warning, so only the
        // shutdown row makes one.
        QCOMPARE(countdown != nullptr, powerOffs > 0);
        QCOMPARE(m_powerOff.m_calls, 0);
        if (countdown) {
            QVERIFY(countdown->isVisible());
            // fireAt leaves two ticks after the one that fires, so the label may read 58 or 59.
            QVERIFY(QRegularExpression(QStringLiteral("^Morvane将在5[89]秒后关闭计算机$"))
                        .match(countdown->countLabel()->text())
                        .hasMatch());
            // The fire tick was at 09:00:30.1. Ticking to 09:01:29.1 is about 59 s with no
            // power-off, and ticking to 09:01:31.1 (about 61 s) must bring exactly one.
            tickUntil(QTime(9, 1, 29));
            QCOMPARE(m_powerOff.m_calls, 0);
            tickUntil(QTime(9, 1, 31));
            QCOMPARE(m_powerOff.m_calls, powerOffs);
            QVERIFY(!countdown->isVisible());
        }
        // The next plan is armed, and the grid's row is the plan that fired.
        QCOMPARE(form.alarmClock()->alarmTime(), QTime(11, 0));
        // After firing, the grid's current row is the plan that fired, with its new status.
        QCOMPARE(form.PlanTable().value(Name).toString(), QStringLiteral("plan"));
        QCOMPARE(form.PlanTable().value(Status).toString(), Executed);
    }

    void twoRemindersWhileTheWindowShows()
    {
        addPlan(QStringLiteral("A"), Reminder, Pending, Once, QTime(9, 0, 10));
        addPlan(QStringLiteral("B"), Reminder, Pending, Once, QTime(9, 0, 20));
        TaskForm &form = start();
        fireAt(form, QTime(9, 0, 10));
        fireAt(form, QTime(9, 0, 20));
        ReminderWindow *window = m_factory->m_window;
        // The first reminder is still unconfirmed when the second arrives. The same window shows
        // both, separated by a line of '=', and counts one unchecked.
        QCOMPARE(window->UnCheckAlarmLabel()->text(), QStringLiteral("未被确认的提醒: 1个"));
        QVERIFY(window->AlarmInfoMemo()->toPlainText().contains(
            QStringLiteral("========================================")));
        // Confirming stops the tray animation. Both one-shots are executed, so nothing is left to
        // arm and the button is disabled.
        window->CheckButton()->click();
        QVERIFY(!m_clock->m_trayAnimated);
        QVERIFY(!form.scheduler().isArmed());
        QVERIFY(!form.findNextAlarmButton()->isEnabled());
    }

    void theArmedPlanFiresNotAnotherOfItsSecond()
    {
        // An executed daily plan of the same second comes first in "时间" order.
        addPlan(QStringLiteral("twin"), Shutdown, Executed, QStringLiteral("每周周末定时执行"),
            QTime(9, 0, 30, 100));
        // Both rows fall in second 09:00:30.
        addPlan(QStringLiteral("armed"), Reminder, Pending, Once, QTime(9, 0, 30, 500));
        TaskForm &form = start();
        // The purge made the twin due again, but it is a weekend plan and today is a Monday.
        fireAt(form, QTime(9, 0, 30, 600));
        // No power-off shows the twin was not carried out. Its Pending status shows the firing
        // wrote only the armed row.
        QCOMPARE(m_powerOff.m_calls, 0);
        QCOMPARE(storedStatus(QStringLiteral("armed")), Executed);
        QCOMPARE(storedStatus(QStringLiteral("twin")), Pending);
    }

    void aPlanGoneBeforeItsTimeDoesNothingAndReArms()
    {
        addPlan(QStringLiteral("deleted"), Shutdown, Pending, Once, QTime(9, 0, 30));
        addPlan(QStringLiteral("later"), Reminder, Pending, Daily, QTime(12, 0));
        TaskForm &form = start();
        // A cursor on the form's own store deletes the armed row before its time.
        TableCursor other(form.store(), TableDefinition::plans());
        QVERIFY(other.open() && other.find(Name, QStringLiteral("deleted")) && other.remove());
        fireAt(form, QTime(9, 0, 30));
        // Firing finds no row, so it does nothing and arms the next plan at 12:00.
        QCOMPARE(m_powerOff.m_calls, 0);
        QCOMPARE(form.alarmClock()->alarmTime(), QTime(12, 0));
    }

    void aPlanFiringWhileTheUserEditsLeavesTheEditPending()
    {
        addPlan(QStringLiteral("armed"), Reminder, Pending, Once, QTime(9, 0, 30));
        TaskForm &form = start();
        TableCursor &plans = form.PlanTable();
        QVERIFY(plans.edit());
        // The grid row is put under edit with a name that is not posted.
        QVERIFY(plans.setValue(Name, QStringLiteral("新建任务"))); // would fail the confirmation's check
        fireAt(form, QTime(9, 0, 30));
        // The firing neither posts nor cancels the grid's edit.
        QCOMPARE(plans.state(), TableCursor::State::Edit);
        QCOMPARE(plans.value(Name).toString(), QStringLiteral("新建任务"));
        // The file still holds the old name, yet the status was written, so the firing writes
        // around the grid's pending edit.
        QCOMPARE(storedName(), QStringLiteral("armed"));
        QCOMPARE(storedStatus(QStringLiteral("armed")), Executed);
    }

    void aRecurringPlanFiresEveryDayTheProgramRuns_data()
    {
        QTest::addColumn<bool>("jump");
        QTest::newRow("a new day") << false;
        QTest::newRow("a resume from sleep") << true;
    }

    void aRecurringPlanFiresEveryDayTheProgramRuns()
    {
        QFETCH(bool, jump);
        addPlan(QStringLiteral("daily"), Reminder, Pending, Daily, QTime(9, 0, 30));
        TaskForm &form = start();
        // A tick at 09:00 before the plan's time.
        m_clock->ticks().tick(m_time.now());
        fireAt(form, QTime(9, 0, 30));
        QCOMPARE(m_clock->m_reminderSounds, 1);
        // A daily plan that fired stays unarmed for the rest of the day.
        QVERIFY(!form.scheduler().isArmed());
        if (jump) {
            // Asleep until the next morning: one tick lands after a jump over midnight.
            m_time.set(QDateTime(Today.addDays(1), QTime(8, 0)));
        } else {
            // Ticks at 23:59:59 and at 00:00:00.400 the next day cross midnight one second apart.
            // In the jump case a single tick at 08:00 the next day does it.
            m_time.set(QDateTime(Today, QTime(23, 59, 59)));
            m_clock->ticks().tick(m_time.now());
            m_time.set(QDateTime(Today.addDays(1), QTime(0, 0, 0, 400)));
        }
        m_clock->ticks().tick(m_time.now());
        // The new day sets the daily plan back to Pending and arms it.
        QCOMPARE(storedStatus(QStringLiteral("daily")), Pending);
        QVERIFY(form.scheduler().isArmed());
        // The same time tomorrow must fire it again, giving a second sound.
        m_time.set(QDateTime(Today.addDays(1), QTime(9, 0, 29)));
        fireAt(form, QTime(9, 0, 30));
        QCOMPARE(m_clock->m_reminderSounds, 2);
    }

    void aNewDayWaitsForTheRowUnderEdit()
    {
        addPlan(QStringLiteral("daily"), Reminder, Executed, Daily, QTime(9, 0, 30));
        TaskForm &form = start();
        QVERIFY(form.scheduler().isArmed()); // the start-up purge made it due
        fireAt(form, QTime(9, 0, 30));
        TableCursor &plans = form.PlanTable();
        // The grid row, the only plan, goes under edit.
        QVERIFY(plans.edit() && plans.setValue(QStringLiteral("说明"), QStringLiteral("pending")));
        m_clock->ticks().tick(m_time.now());
        m_time.set(QDateTime(Today.addDays(1), QTime(6, 0)));
        // The first tick of the next day comes while the row is still under edit.
        m_clock->ticks().tick(m_time.now());
        // The new-day reset waits: the edit is kept and the stored status is still Executed.
        QCOMPARE(plans.state(), TableCursor::State::Edit);
        QCOMPARE(storedStatus(QStringLiteral("daily")), Executed);
        plans.cancel();
        // After the edit ends, QTRY lets the event loop run until the postponed reset is written.
        QTRY_COMPARE(storedStatus(QStringLiteral("daily")), Pending);
        QVERIFY(form.scheduler().isArmed());
    }

    void theButtonShowsTheArmedPlan()
    {
        addPlan(QStringLiteral("a"), Reminder, Pending, Daily, QTime(12, 0));
        addPlan(QStringLiteral("b"), Reminder, Pending, Daily, QTime(10, 0));
        TaskForm &form = start();
        // Sorting by name and standing on "a" puts the grid away from the armed plan "b" (10:00
        // comes before 12:00).
        QVERIFY(form.PlanTable().setOrderBy(Name));
        QVERIFY(form.PlanTable().first());
        // The button moves to the armed row without changing the order the user chose.
        form.findNextAlarmButton()->click();
        QCOMPARE(form.PlanTable().value(Name).toString(), QStringLiteral("b"));
        QCOMPARE(form.PlanTable().orderBy(), Name);
        // A row under edit is not left, so it is never posted without its checks.
        QVERIFY(form.PlanTable().first() && form.PlanTable().edit());
        QVERIFY(form.PlanTable().setValue(Name, QStringLiteral("新建任务")));
        // With a row under edit the button does not move.
        form.findNextAlarmButton()->click();
        QCOMPARE(form.PlanTable().state(), TableCursor::State::Edit);
        QCOMPARE(form.PlanTable().value(Name).toString(), QStringLiteral("新建任务"));
    }

    void cancellingThePowerOffCallsNothing()
    {
        addPlan(QStringLiteral("off"), Shutdown, Pending, Once, QTime(9, 0, 30));
        start();
        fireAt(*m_form, QTime(9, 0, 30));
        PowerOffCountdown *countdown = m_countdown.get();
        QVERIFY(countdown && countdown->isVisible());
        // Cancelling hides the countdown. Ticking well past the minute must call nothing.
        countdown->cancelButton()->click();
        tickUntil(QTime(9, 3));
        QCOMPARE(m_powerOff.m_calls, 0);
        QVERIFY(!countdown->isVisible());
        // "立即关机" does not wait for the count.
        addPlan(QStringLiteral("off again"), Shutdown, Pending, Once, QTime(9, 5));
        // Arms at once, without waiting for a tick to notice the row added through another
        // connection.
        m_alarms->ArmNextPlan();
        fireAt(*m_form, QTime(9, 5));
        // The same countdown object is reused, because powerOffWarning makes only one.
        countdown->powerOffNowButton()->click();
        QCOMPARE(m_powerOff.m_calls, 1);
        // The call made by the button is not followed by a second one when the minute runs out.
        tickUntil(QTime(9, 7));
        QCOMPARE(m_powerOff.m_calls, 1);
    }

    // The count takes only seconds someone could see: the wall clock moved back, forward or over a sleep
    // in the middle of it neither powers off early nor stops the count.
    void theCountdownCountsTimeItCouldBeSeen_data()
    {
        // The wall-clock move in milliseconds; 3 h is 10,800,000.
        QTest::addColumn<qint64>("move");
        // Whether the scheduler is told of a resume from sleep.
        QTest::addColumn<bool>("woke");
        // After the move there are ticksAfterMove - 1 ticks with no power-off, then three more
        // that must bring it. In the back-move row, 29 ticks pass quietly and by 32 the call has
        // come.
        QTest::addColumn<int>("ticksAfterMove");
        QTest::newRow("a suspend of three hours") << qint64(3 * 3600 * 1000) << true << 60;
        QTest::newRow("the wall clock three hours ahead, no wake") << qint64(3 * 3600 * 1000) << false << 60;
        QTest::newRow("the wall clock two hours back") << qint64(-2 * 3600 * 1000) << false << 30;
    }

    void theCountdownCountsTimeItCouldBeSeen()
    {
        QFETCH(qint64, move);
        QFETCH(bool, woke);
        QFETCH(int, ticksAfterMove);
        addPlan(QStringLiteral("off"), Shutdown, Pending, Once, QTime(9, 3));
        start();
        fireAt(*m_form, QTime(9, 3));
        PowerOffCountdown *countdown = m_countdown.get();
        QVERIFY(countdown && countdown->isVisible());
        tickUntil(QTime(9, 3, 30));
        m_time.advance(move);
        if (woke)
            m_alarms->resumed();
        m_clock->ticks().tick(m_time.now());
        QCOMPARE(m_powerOff.m_calls, 0);
        QVERIFY(countdown->isVisible());
        for (int i = 1; i < ticksAfterMove - 1; ++i) {
            m_time.advance(1000);
            m_clock->ticks().tick(m_time.now());
        }
        QCOMPARE(m_powerOff.m_calls, 0);
        // The label is not back at the full count, so the count was not restarted.
        QVERIFY(countdown->countLabel()->text() != PowerOffCountdown::countText(PowerOffCountdown::Seconds));
        for (int i = 0; i < 3; ++i) {
            m_time.advance(1000);
            m_clock->ticks().tick(m_time.now());
        }
        QCOMPARE(m_powerOff.m_calls, 1);
        QVERIFY(!countdown->isVisible());
    }

    void oneShotPlansMissedWhileNotRunningAreListedQuietly()
    {
        // Yesterday's 08:30 one-shot and today's 08:45 shutdown both passed before the 09:00
        // start.
        addPlan(QStringLiteral("昨天的会"), PlanTexts::Reminder, Pending, Once, QTime(8, 30), {}, {},
            Today.addDays(-1));
        addPlan(QStringLiteral("关机"), Shutdown, Pending, Once, QTime(8, 45));
        // Only the scheduler runs; the window is never built.
        startAlarms();
        // The missed list arrives after start through the event loop, so QTRY waits for it.
        QTRY_VERIFY(m_factory->m_window && m_factory->m_window->isVisible());
        const QString memo = m_factory->m_window->AlarmInfoMemo()->toPlainText();
        QCOMPARE(
            memo, QStringLiteral("错过的提醒:\n昨天的会  2026-12-13 08:30:00\n关机  2026-12-14 08:45:00"));
        QCOMPARE(m_factory->m_window->UnCheckCount(), 1);
        QVERIFY(m_clock->m_trayAnimated);
        // A missed shutdown powers nothing off and never makes a countdown, and the missed list
        // plays no sound.
        QCOMPARE(m_clock->m_reminderSounds, 0);
        QCOMPARE(m_powerOff.m_calls, 0);
        QVERIFY(!m_countdown.get());
        QCOMPARE(m_notifier.m_shown.size(), 1);
        QVERIFY(m_notifier.m_shown.first().startsWith(QStringLiteral("错过的提醒|昨天的会")));
        // The missed one-shot row is gone from the file.
        QCOMPARE(storedStatus(QStringLiteral("昨天的会")), QStringLiteral("(none)"));
    }

    void snoozingAddsAOneShotPlanThatComesAgain()
    {
        addPlan(QStringLiteral("喝水"), PlanTexts::Reminder, Pending, Daily, QTime(9, 0, 30),
            QStringLiteral("一杯"));
        start();
        fireAt(*m_form, QTime(9, 0, 30));
        ReminderWindow *window = m_factory->m_window;
        // The snooze choice starts at ten minutes.
        QCOMPARE(window->snoozeBox()->currentText(), QStringLiteral("10分钟"));
        window->snoozeButton()->click();
        QVERIFY(!window->isVisible());
        QVERIFY(!m_clock->m_trayAnimated);
        TableCursor plans(m_alarms->store(), TableDefinition::plans());
        QVERIFY(plans.open());
        // Snoozing adds a one-shot row next to the daily one.
        QCOMPARE(plans.count(), 2);
        // The click comes at 09:00:32.1, after fireAt's last tick. Ten minutes later, kept to
        // whole seconds, is 09:10:32.
        QCOMPARE(m_form->alarmClock()->alarmTime(), QTime(9, 10, 32));
        tickUntil(QTime(9, 10, 33));
        QVERIFY(window->isVisible());
        QCOMPARE(
            window->AlarmInfoMemo()->toPlainText(), QStringLiteral("提醒: 喝水\n时间: 09:10:32\n\n\n一杯"));
        QCOMPARE(m_clock->m_reminderSounds, 2);
    }

    void aFileWithoutThePlanTableIsNeverWritten()
    {
        // The notes and the ledger are there, the plans are not; the file keeps a rollback journal.
        {
            PlannerStore store;
            // Opening a store makes the file with all its tables.
            QVERIFY(store.open(m_path, {}));
        }
        {
            // A separate connection drops the plan table and switches to a rollback journal, so a
            // later write would change the file or add a -wal file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("DROP TABLE \"计划表\"")));
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
            // The query is finished and the database closed before removeDatabase, so the
            // connection is no longer in use when its name is removed.
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        const QByteArray before = readAll(m_path);
        startAlarms();
        // A tick and the scheduler's shutdown are the chances it has to write.
        m_clock->ticks().tick(m_time.now());
        m_alarms.reset();
        QCOMPARE(readAll(m_path), before);
        // No -wal file means the file was never switched to write-ahead logging.
        QVERIFY(!QFile::exists(m_path + QStringLiteral("-wal")));
    }

    void closingOnlyHides()
    {
        TaskForm &form = start();
        form.showWindow();
        QVERIFY(form.isShown());
        // Closing hides the window but keeps the table open for the scheduler.
        form.closeWindow();
        QVERIFY(!form.isShown());
        QVERIFY(form.PlanTable().isOpen());
    }

private:
    PlanAlarms &startAlarms()
    {
        PlanAlarmServices services;
        services.dialogs = &m_dialogs;
        services.time = &m_time;
        services.fileOpener = &m_opener;
        services.notifier = &m_notifier;
        // Gives the reminder window only while the clock's companions hold an alarm form, and null
        // before one exists.
        services.reminders = [this]() -> ReminderSink * {
            return m_clock->companions().alarmForm() ? m_factory->m_window : nullptr;
        };
        // Makes the countdown on first request and returns that same object afterwards, so tests
        // can reach it through m_countdown.
        services.powerOffWarning = [this]() -> PowerOffWarning * {
            if (!m_countdown)
                m_countdown = std::make_unique<PowerOffCountdown>(*m_clock, m_time, m_powerOff);
            return m_countdown.get();
        };
        services.databaseFile = m_path;
        m_alarms = std::make_unique<PlanAlarms>(*m_clock, services);
        return *m_alarms;
    }

    TaskForm &start()
    {
        // Reuses a scheduler made earlier by startAlarms, so the form and the scheduler share one
        // instance.
        if (!m_alarms)
            startAlarms();
        PlannerServices services;
        services.dialogs = &m_dialogs;
        services.time = &m_time;
        services.alarms = m_alarms.get();
        m_form = std::make_unique<TaskForm>(*m_clock, services);
        return *m_form;
    }

    // The clock's ticks, a second apart, from where the time is up to `time` today.
    void tickUntil(const QTime &time)
    {
        // Nothing ticks if the time is already at or past `time`. Otherwise the last tick can land
        // up to a second after it.
        const QDateTime until(m_time.now().date(), time);
        while (m_time.now() < until) {
            m_time.advance(1000);
            m_clock->ticks().tick(m_time.now());
        }
    }

    // Ticks from just before `time` until just after it.
    void fireAt(TaskForm &, const QTime &time)
    {
        // For T the ticks come at T+0.1, T+1.1 and T+2.1 s, so the fire lands in the first and two
        // more follow.
        m_time.set(QDateTime(m_time.now().date(), time).addMSecs(-900));
        tickUntil(time.addMSecs(1200));
    }

    void addPlan(const QString &name, const QString &type, const QString &status, const QString &recurrence,
        const QTime &time, const QString &description = QString(), const QString &file = QString(),
        const QDate &date = Today)
    {
        // Each call writes through its own store, so the row reaches the file the way another
        // program's would.
        PlannerStore store;
        QVERIFY(store.open(m_path, {}));
        TableCursor plans(store, TableDefinition::plans());
        QVERIFY(plans.open() && plans.append());
        plans.setValue(QStringLiteral("日期"), date);
        plans.setValue(QStringLiteral("时间"), time);
        plans.setValue(QStringLiteral("类型"), type);
        plans.setValue(QStringLiteral("执行方式"), recurrence);
        plans.setValue(Name, name);
        plans.setValue(QStringLiteral("说明"), description);
        plans.setValue(Status, status);
        plans.setValue(QStringLiteral("文件"), file);
        QVERIFY(plans.post());
    }

    QString storedStatus(const QString &name)
    {
        // Reads the file through the scheduler's store. "(none)" covers both a missing row and a
        // table that does not open.
        TableCursor plans(m_alarms->store(), TableDefinition::plans());
        if (!plans.open() || !plans.find(Name, name))
            return QStringLiteral("(none)");
        return plans.value(Status).toString();
    }

    QString storedName()
    {
        // Gives the name on the row a freshly opened cursor starts on, independent of the grid's
        // position.
        TableCursor plans(m_form->store(), TableDefinition::plans());
        plans.open();
        return plans.value(Name).toString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Plain members persist across tests; init clears what they recorded.
    FakeTimeSource m_time;
    FakeDialogs m_dialogs;
    FakePowerOff m_powerOff;
    FakeFileOpener m_opener;
    FakeNotifier m_notifier;
    std::unique_ptr<ReminderFactory> m_factory;
    std::unique_ptr<FakeClockControl> m_clock;
    std::unique_ptr<PlanAlarms> m_alarms;
    std::unique_ptr<PowerOffCountdown> m_countdown;
    std::unique_ptr<TaskForm> m_form;
};

QTEST_MAIN(TaskFormTest)
#include "tst_taskform.moc"
