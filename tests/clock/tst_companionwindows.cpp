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
        windows.tick(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QVERIFY(factory.m_created.isEmpty());
        windows.showCalendar();
        QCOMPARE(factory.m_created, QStringList { QStringLiteral("task") });
        windows.showOptionPage(OptionPage::General);
        windows.showOptionPage(OptionPage::Look);
        windows.showCalendar();
        QCOMPARE(factory.m_created,
            (QStringList { QStringLiteral("task"), QStringLiteral("option"), QStringLiteral("preview") }));
        QCOMPARE(factory.m_clock, &clock);
    }

    void reminderWindowIsMadeByTheFirstReminderOnly()
    {
        FakeCompanionFactory factory;
        FakeClockControl clock(&factory);
        CompanionWindows &windows = clock.companions();
        windows.showCalendar();
        windows.showOptionPage(OptionPage::Look);
        QVERIFY(!factory.m_created.contains(QStringLiteral("alarm")));
        CompanionWindow *first = windows.alarmForm();
        QVERIFY(first);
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
        factory.m_log.clear();
        fake(windows.optionForm())->closeByUser();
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
        windows.showOptionPage(OptionPage::General);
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

QTEST_GUILESS_MAIN(TestCompanionWindows)
#include "tst_companionwindows.moc"
