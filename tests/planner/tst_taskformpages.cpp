// The calendar tool window with its pages: what creation shows, and the plan page against the scheduler.
#include "planner/alarmclock.h"
#include "planner/pages/calendargroup.h"
#include "planner/pages/plannerpages.h"
#include "planner/pages/planpage.h"
#include "planner/taskform.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

class TaskFormPagesTest : public QObject
{
    Q_OBJECT

private slots:
    // The scheduler is made before the form because the form receives it through its services.
    // This clock is made without a factory.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_time.set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        m_clock = std::make_unique<FakeClockControl>();
        m_dialogs = FakeDialogs();
        PlanAlarmServices alarmServices;
        alarmServices.dialogs = &m_dialogs;
        alarmServices.time = &m_time;
        alarmServices.fileOpener = &m_opener;
        alarmServices.notifier = &m_notifier;
        alarmServices.databaseFile = m_dir->filePath(QStringLiteral("Data.edb"));
        m_alarms = std::make_unique<PlanAlarms>(*m_clock, alarmServices);
        PlannerServices services;
        services.dialogs = &m_dialogs;
        services.time = &m_time;
        services.alarms = m_alarms.get();
        m_form = std::make_unique<TaskForm>(*m_clock, services);
    }

    void cleanup()
    {
        // The form goes before the scheduler it uses, and the directory last.
        m_form.reset();
        m_alarms.reset();
        m_clock.reset();
        m_dir.reset();
    }

    void creationShowsTheCalendarAndFourPages()
    {
        QTabWidget *tabs = m_form->mainPage();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("日历工具框"));
        QCOMPARE(tabs->count(), 4);
        // Four tabs with the first showing. The calendar starts at the year of the date init set.
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(m_form->pages().calendar()->startYear(), 2026);
        // The plan page holds the scheduler's clock and button.
        QVERIFY(m_form->pages().planPage()->isAncestorOf(m_form->alarmClock()));
        QVERIFY(m_form->pages().planPage()->isAncestorOf(m_form->findNextAlarmButton()));
        QVERIFY(m_form->PlanTable().isOpen());
    }

    void confirmingAPlanArmsIt()
    {
        // Index 1 is the plan page.
        m_form->mainPage()->setCurrentIndex(1);
        click("PlanAppendButton");
        m_form->findChild<QLineEdit *>(QStringLiteral("PlanNameEdit"))->setText(QStringLiteral("站会"));
        // Posting a named plan shows no message and arms it.
        click("PlanPostButton");
        QVERIFY(m_dialogs.m_messages.isEmpty());
        QVERIFY(m_form->scheduler().isArmed());
        QVERIFY(m_form->findNextAlarmButton()->isEnabled());
    }

    void showingTheArmedPlanChecksAPlanUnderEditFirst()
    {
        m_form->mainPage()->setCurrentIndex(1);
        click("PlanAppendButton");
        m_form->findChild<QLineEdit *>(QStringLiteral("PlanNameEdit"))->setText(QStringLiteral("站会"));
        click("PlanPostButton");
        // The second append leaves a new row under insert.
        click("PlanAppendButton");
        // Still "新建任务": the move to the armed plan is refused and the new row stays under edit.
        m_form->FindNextAlarmButtonClick();
        // Exactly one message with its caption, and the row is neither posted nor left.
        QCOMPARE(m_dialogs.m_messages, QStringList { QStringLiteral("没有名称？不好办哦！") });
        QCOMPARE(m_dialogs.m_messageCaptions, QStringList { QStringLiteral("提示") });
        QCOMPARE(m_form->PlanTable().state(), TableCursor::State::Insert);
        QCOMPARE(m_form->PlanTable().count(), 1);

        // Named, it is posted with its checks before the move.
        m_form->findChild<QLineEdit *>(QStringLiteral("PlanNameEdit"))->setText(QStringLiteral("午饭"));
        // The message count stays at one, the new row is posted so there are two, and the grid is
        // back to browsing.
        m_form->FindNextAlarmButtonClick();
        QCOMPARE(m_dialogs.m_messages.size(), 1);
        QCOMPARE(m_form->PlanTable().count(), 2);
        QCOMPARE(m_form->PlanTable().state(), TableCursor::State::Browse);
    }

    void aPageMadeWhenFirstShownShowsItsRowsAndKeepsItsState_data()
    {
        // The page index, the table behind it, the object-name prefix of its widgets, and the
        // other page used for leaving and returning.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("otherPage");
        QTest::newRow("notes") << 2 << QStringLiteral("记事表") << QStringLiteral("Note") << 3;
        QTest::newRow("ledger") << 3 << QStringLiteral("理财表") << QStringLiteral("Money") << 2;
    }

    void aPageMadeWhenFirstShownShowsItsRowsAndKeepsItsState()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        QFETCH(int, otherPage);
        // Three rows go in through SQL on the scheduler's connection, dated 1 to 3 December at
        // 08:00.
        QSqlQuery insert(m_alarms->store().database());
        QVERIFY(insert.prepare(
            QStringLiteral("INSERT INTO \"") + table + QStringLiteral("\" (\"日期时间\") VALUES (?)")));
        for (int day = 1; day <= 3; ++day) {
            insert.addBindValue(QStringLiteral("2026-12-0%1 08:00:00.000").arg(day));
            QVERIFY(insert.exec());
        }
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The page's grid does not exist before its tab is first shown.
        QVERIFY(!m_form->findChild<QTableView *>(prefix + QStringLiteral("Grid")));

        m_form->mainPage()->setCurrentIndex(page);
        auto *grid = m_form->findChild<QTableView *>(prefix + QStringLiteral("Grid"));
        QVERIFY(grid);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->model()->rowCount(), 3);
        // The third row lies inside the viewport, so all rows show without scrolling.
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(2, 0))));
        QCOMPARE(m_form->findChild<QLabel *>(prefix + QStringLiteral("RecordLabel"))->text(),
            QStringLiteral("记录总数: 3条，当前记录: 第1条"));
        auto *append = m_form->findChild<QPushButton *>(prefix + QStringLiteral("AppendButton"));
        QVERIFY(append->isVisible() && append->isEnabled());
        // The append button lies inside the grid's parent, so it is not placed outside the page.
        QVERIFY(grid->parentWidget()->rect().contains(append->geometry()));

        // Left for the other table and entered again, it is the same page with the bounds the user set.
        auto *begin = m_form->findChild<QDateEdit *>(prefix + QStringLiteral("BeginDateEdit"));
        // A begin date set by the user, to see whether it survives leaving the page.
        begin->setDate(QDate(2026, 12, 2));
        m_form->mainPage()->setCurrentIndex(otherPage);
        m_form->mainPage()->setCurrentIndex(page);
        // Coming back gives the same widget with the same date, so the page is not rebuilt.
        QCOMPARE(m_form->findChild<QDateEdit *>(prefix + QStringLiteral("BeginDateEdit")), begin);
        QCOMPARE(begin->date(), QDate(2026, 12, 2));
        QCOMPARE(grid->model()->rowCount(), 3);
    }

private:
    void click(const char *name)
    {
        // The test fails if the button is missing or disabled. The click goes through the mouse,
        // so the button's own handling runs.
        auto *button = m_form->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    FakeTimeSource m_time;
    FakeDialogs m_dialogs;
    FakeFileOpener m_opener;
    FakeNotifier m_notifier;
    std::unique_ptr<PlanAlarms> m_alarms;
    std::unique_ptr<FakeClockControl> m_clock;
    std::unique_ptr<TaskForm> m_form;
};

QTEST_MAIN(TaskFormPagesTest)
#include "tst_taskformpages.moc"
