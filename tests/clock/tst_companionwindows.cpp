/*
 * Drives CompanionWindows through a FakeClockControl wired to a FakeCompanionFactory, which
 * records each window it makes in m_created and each show, close and restore in m_log. Windows are
 * made lazily, only when a command first needs one. The options editor and its preview open and
 * close as a pair. A window the user closes with nothing pending is released on a later turn of
 * the event loop and rebuilt with its saved state. A window with something pending, or one shown
 * again before it goes, is kept.
 */
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakecompanions.h"

#include <QTest>

class TestCompanionWindows : public QObject
{
    Q_OBJECT

private slots:
    void eachWindowIsMadeOnceByTheFirstCommandThatNeedsIt()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        // A tick before any show command makes no window, so ticking alone never forces a window
        // into being.
        windows.tick(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QVERIFY(factory.m_created.isEmpty());
        windows.showCalendar();
        QCOMPARE(factory.m_created, QStringList { QStringLiteral("task") });
        windows.showOptionPage(OptionPage::General);
        // The General page makes "option" and the Look page adds "preview". The second
        // showCalendar reuses the task window, so m_created ends with three names in creation
        // order and no repeats.
        windows.showOptionPage(OptionPage::Look);
        windows.showCalendar();
        QCOMPARE(factory.m_created,
            (QStringList { QStringLiteral("task"), QStringLiteral("option"), QStringLiteral("preview") }));
        // The factory is handed the clock it serves, which the companion windows use later.
        QCOMPARE(factory.m_clock, &clock);
    }

    void reminderWindowIsMadeByTheFirstReminderOnly()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        windows.showOptionPage(OptionPage::Look);
        // Neither the calendar nor the look page may create the reminder window as a side effect.
        QVERIFY(!factory.m_created.contains(QStringLiteral("alarm")));
        CompanionWindow *first = windows.alarmForm();
        QVERIFY(first);
        // The second call returns the same pointer, and the count below confirms only one "alarm"
        // was ever made.
        QCOMPARE(windows.alarmForm(), first);
        QCOMPARE(factory.m_created.count(QStringLiteral("alarm")), 1);
    }

    void userClosingTheEditorClosesThePreview()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showOptionPage(OptionPage::Look);
        QVERIFY(windows.optionShown() && windows.prevShown());
        // The log is cleared so that only what follows the user's close is compared.
        factory.m_log.clear();
        fake(windows.optionForm())->closeByUser();
        // The user's close of the editor logs exactly one entry, the preview's close, and both
        // shown flags drop together.
        QCOMPARE(factory.m_log, QStringList { QStringLiteral("preview close") });
        QVERIFY(!windows.optionShown() && !windows.prevShown());

        // The next command shows both again.
        factory.m_log.clear();
        windows.showOptionPage(OptionPage::Look);
        QVERIFY(factory.m_log.contains(QStringLiteral("option show")));
        QVERIFY(factory.m_log.contains(QStringLiteral("preview show")));
    }

    void userClosingTheCalendarLetsTheMenuShowItAgain()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        // After the user closes the calendar, only the flag clears. The window still exists, so
        // the next showCalendar logs a single "task show" with no create or restore.
        fake(windows.taskForm())->closeByUser();
        QVERIFY(!windows.taskShown());
        factory.m_log.clear();
        windows.showCalendar();
        QCOMPARE(factory.m_log, QStringList { QStringLiteral("task show") });
    }

    void aWindowClosedWithNothingPendingIsLetGoAndMadeAgainWithItsState()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        // m_state is what the fake hands back when it is released, and it must reappear in the
        // rebuilt window's restore entry.
        fake(windows.taskForm())->m_state = "ledger row 7";
        fake(windows.taskForm())->closeByUser();
        // Not from inside its own close handler: a moment later.
        QVERIFY(windows.taskForm());
        // QTRY_VERIFY spins the event loop until the deferred release has run.
        QTRY_VERIFY(!windows.taskForm());
        factory.m_log.clear();
        windows.showCalendar();
        // Two "task" creations mean the original and the rebuild. The restore is logged before the
        // show, so state is in place before the window appears.
        QCOMPARE(factory.m_created.count(QStringLiteral("task")), 2);
        QCOMPARE(factory.m_log,
            (QStringList { QStringLiteral("task restore ledger row 7"), QStringLiteral("task show") }));
    }

    void theEditorIsLetGoWithItsPreview()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showOptionPage(OptionPage::Look);
        fake(windows.optionForm())->m_state = "look tab 3";
        // The calendar command closes the editor; both of its windows go.
        windows.showCalendar();
        QTRY_VERIFY(!windows.optionForm() && !windows.prevForm());
        QVERIFY(windows.taskForm());
        factory.m_log.clear();
        windows.showOptionPage(OptionPage::Look);
        QVERIFY(factory.m_log.contains(QStringLiteral("option restore look tab 3")));
        QVERIFY(factory.m_log.contains(QStringLiteral("preview show")));
    }

    void aWindowWithSomethingPendingIsKeptUntilItsNextCleanClose()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        CompanionWindow *kept = windows.taskForm();
        // A pending window survives the user's close. The 50 ms wait gives any deferred release
        // time to run, and the pointer must still match.
        fake(kept)->m_pending = true;
        fake(kept)->closeByUser();
        QTest::qWait(50);
        QCOMPARE(windows.taskForm(), kept);
        // Shown again, it is the same window; closed with nothing pending, it goes.
        windows.showCalendar();
        QCOMPARE(factory.m_created.count(QStringLiteral("task")), 1);
        fake(kept)->m_pending = false;
        fake(kept)->closeByUser();
        QTRY_VERIFY(!windows.taskForm());
    }

    void aWindowShownAgainBeforeItGoesIsKept()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        CompanionWindow *first = windows.taskForm();
        // Showing again right after the close, before the deferred release runs, cancels it. The
        // same window is kept and shown.
        fake(first)->closeByUser();
        windows.showCalendar();
        QTest::qWait(50);
        QCOMPARE(windows.taskForm(), first);
        QVERIFY(windows.taskShown());
    }

    void previewTicksOnlyWhileShown()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        const QDateTime now(QDate(2026, 12, 13), QTime(10, 0));
        windows.showOptionPage(OptionPage::General);
        // The preview is ticked only while the Look page shows it: 0 on General, 1 after Look, and
        // still 1 once General hides it again.
        windows.tick(now);
        QCOMPARE(fake(windows.prevForm())->m_ticks, 0);
        windows.showOptionPage(OptionPage::Look);
        windows.tick(now);
        QCOMPARE(fake(windows.prevForm())->m_ticks, 1);
        windows.showOptionPage(OptionPage::General);
        windows.tick(now);
        QCOMPARE(fake(windows.prevForm())->m_ticks, 1);
    }

    void withoutAFactoryTheCommandsOnlyKeepTheirFlags()
    {
        // With no factory, no command makes a window and every shown flag stays false.
        FakeClockControl clock;
        CompanionWindows &windows = clock.companions();
        windows.showOptionPage(OptionPage::Look);
        windows.showCalendar();
        windows.tick(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QVERIFY(!windows.taskForm() && !windows.optionForm() && !windows.prevForm());
        QVERIFY(!windows.optionShown() && !windows.prevShown() && !windows.taskShown());
        QVERIFY(!windows.alarmForm());
    }
};

// QTEST_GUILESS_MAIN runs under a QCoreApplication, so no QWidget is created here.
QTEST_GUILESS_MAIN(TestCompanionWindows)
#include "tst_companionwindows.moc"
