#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakecompanions.h"

#include <QTest>

class TestCompanionWindows : public QObject
{
    Q_OBJECT

private slots:
    void windowsAreMadeOnceInOrderForTheClock()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        QVERIFY(!windows.formsCreated());
        windows.createWindows();
        windows.createWindows();
        const QStringList expected = { QStringLiteral("create task"), QStringLiteral("create option"),
            QStringLiteral("create preview") };
        QCOMPARE(factory.m_log, expected);
        QCOMPARE(factory.m_clock, &clock);
        QVERIFY(windows.formsCreated());
    }

    void reminderWindowIsMadeByTheFirstReminderOnly()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.createWindows();
        QVERIFY(!factory.m_log.contains(QStringLiteral("create alarm")));
        CompanionWindow *first = windows.alarmForm();
        QVERIFY(first);
        QCOMPARE(windows.alarmForm(), first);
        QCOMPARE(factory.m_log.count(QStringLiteral("create alarm")), 1);
    }

    void userClosingTheEditorClosesThePreview()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showOptionPage(1);
        QVERIFY(windows.optionShown() && windows.prevShown());
        factory.m_log.clear();
        fake(windows.optionForm())->closeByUser();
        QCOMPARE(factory.m_log, QStringList { QStringLiteral("preview close") });
        QVERIFY(!windows.optionShown() && !windows.prevShown());

        // The next command shows both again.
        factory.m_log.clear();
        windows.showOptionPage(1);
        QVERIFY(factory.m_log.contains(QStringLiteral("option show")));
        QVERIFY(factory.m_log.contains(QStringLiteral("preview show")));
    }

    void userClosingTheCalendarLetsTheMenuShowItAgain()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        fake(windows.taskForm())->closeByUser();
        QVERIFY(!windows.taskShown());
        factory.m_log.clear();
        windows.showCalendar();
        QCOMPARE(factory.m_log, QStringList { QStringLiteral("task show") });
    }

    void previewTicksOnlyWhileShown()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        const QDateTime now(QDate(2026, 12, 13), QTime(10, 0));
        windows.createWindows();
        windows.tick(now);
        QCOMPARE(fake(windows.prevForm())->m_ticks, 0);
        windows.showOptionPage(1);
        windows.tick(now);
        QCOMPARE(fake(windows.prevForm())->m_ticks, 1);
        windows.showOptionPage(0);
        windows.tick(now);
        QCOMPARE(fake(windows.prevForm())->m_ticks, 1);
    }

    void withoutAFactoryTheCommandsOnlyKeepTheirFlags()
    {
        FakeClockControl clock;
        CompanionWindows &windows = clock.companions();
        windows.showOptionPage(1);
        windows.showCalendar();
        windows.tick(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QVERIFY(windows.formsCreated());
        QVERIFY(!windows.optionShown() && !windows.prevShown() && !windows.taskShown());
        QVERIFY(!windows.alarmForm());
    }
};

QTEST_GUILESS_MAIN(TestCompanionWindows)
#include "tst_companionwindows.moc"
