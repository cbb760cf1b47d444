// The calendar tool as the clock's menu makes it: let go when closed with nothing pending, made again by the
// next command, and then showing what it showed; kept as it is when a row is under edit or a box is open.
#include "clock/companionwindows.h"
#include "planner/pages/calendargroup.h"
#include "planner/pages/plannerpages.h"
#include "planner/pages/tablepage.h"
#include "planner/store/tabledefinition.h"
#include "planner/taskform.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Checks the calendar tool's life cycle through the clock's companion windows, with PlannerPage
// registered as a metatype so it can be a data column. init builds a temporary database with fill,
// a fake clock and a PlanAlarms over that file, then points the factory's services at the same
// fakes and alarms. open asks the companions to show the calendar, which makes a TaskForm through
// TaskFormFactory and counts it in m_made. The tests capture what a page shows as a Shown value,
// close the window, wait for it to be deleted, and compare a rebuilt window with the capture.
// Other tests check that an edit in progress or an open modal box keeps the same window, and that
// the store disconnects after the window goes.
Q_DECLARE_METATYPE(PlannerPage)

namespace {

// The calendar tool, as the program's factory makes it.
class TaskFormFactory : public CompanionFactory
{
public:
    // Called by the companion windows each time a calendar tool must be made, so m_made tells a
    // kept window (count stays 1) from one made again (count 2).
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override
    {
        ++m_made;
        // Every form is built from m_services, so init sets dialogs, time and alarms before the
        // first open.
        return std::make_unique<TaskForm>(clock, m_services);
    }
    PlannerServices m_services;
    // Starts at zero in each test, since init makes a new factory.
    int m_made = 0;
};

// What a page of the window shows, as a person sees it.
struct Shown
{
    int page = -1;
    int startYear = 0;
    int startMonth = 0;
    QDate selected;
    QString order;
    // When the current page holds no TablePage, order, row and scroll keep these defaults on both
    // sides of a comparison.
    int row = 0;
    int scroll = 0;
    QPoint place;

    // Every field takes part, so any difference after the rebuild fails QCOMPARE, and toString
    // below lists all of them in the failure message.
    bool operator==(const Shown &other) const
    {
        return page == other.page && startYear == other.startYear && startMonth == other.startMonth
            && selected == other.selected && order == other.order && row == other.row
            && scroll == other.scroll && place == other.place;
    }
};

// Found by QCOMPARE through argument-dependent lookup in this namespace; QTest::toString returns a
// new char array that the test framework frees.
char *toString(const Shown &shown)
{
    // The two-string arg fills %4 and %5 in one call, so text inserted for the date or the order
    // is not scanned again for markers.
    return QTest::toString(QStringLiteral("page %1, months from %2-%3, day %4, order \"%5\", row %6, "
                                          "scroll %7, at %8,%9")
                               .arg(shown.page)
                               .arg(shown.startYear)
                               .arg(shown.startMonth)
                               .arg(shown.selected.toString(Qt::ISODate), shown.order)
                               .arg(shown.row)
                               .arg(shown.scroll)
                               .arg(shown.place.x())
                               .arg(shown.place.y()));
}

} // namespace

// Each test runs between init and cleanup, so each gets a fresh database folder, clock, alarms and
// factory.
class TaskFormRebuildTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder per test means each test starts from the same 120 rows per table and
        // nothing left by the test before.
        m_dir = std::make_unique<QTemporaryDir>();
        const QString path = m_dir->filePath(QStringLiteral("Data.edb"));
        fill(path);
        // The time is fixed before PlanAlarms and any form are made, so they all read the same
        // moment.
        m_time.set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        m_factory = std::make_unique<TaskFormFactory>();
        // The clock is given the factory, so its companion windows make TaskForms through it.
        m_clock = std::make_unique<FakeClockControl>(m_factory.get());
        // Replaced by a fresh value, so nothing from the previous test remains in it.
        m_dialogs = FakeDialogs();
        PlanAlarmServices alarmServices;
        alarmServices.dialogs = &m_dialogs;
        alarmServices.time = &m_time;
        alarmServices.fileOpener = &m_opener;
        alarmServices.notifier = &m_notifier;
        alarmServices.databaseFile = path;
        // Made after the clock, since it takes the clock by reference, and over the same file that
        // fill wrote.
        m_alarms = std::make_unique<PlanAlarms>(*m_clock, alarmServices);
        m_factory->m_services.dialogs = &m_dialogs;
        m_factory->m_services.time = &m_time;
        // The alarms pointer can be set only now that PlanAlarms exists; no form is made before
        // open.
        m_factory->m_services.alarms = m_alarms.get();
    }

    // Freed in the order opposite to how init wires them: the clock before the alarms made over
    // it, the factory after both, and the database folder last, once nothing uses its file.
    void cleanup()
    {
        m_clock.reset();
        m_alarms.reset();
        m_factory.reset();
        m_dir.reset();
    }

    // Each row names a page and, for table pages, the column title to sort by; the calendar row
    // sorts nothing, so its order is empty.
    void aWindowMadeAgainShowsWhatItShowed_data()
    {
        QTest::addColumn<PlannerPage>("page");
        QTest::addColumn<QString>("order");
        QTest::newRow("calendar") << PlannerPage::Calendar << QString();
        QTest::newRow("plans") << PlannerPage::Plans << QStringLiteral("名称");
        QTest::newRow("notes") << PlannerPage::Notes << QStringLiteral("标题");
        QTest::newRow("ledger") << PlannerPage::Ledger << QStringLiteral("金额");
    }

    void aWindowMadeAgainShowsWhatItShowed()
    {
        QFETCH(PlannerPage, page);
        QFETCH(QString, order);
        TaskForm &form = open();
        // A place where the window lies whole on the test screen, which a shown window is kept on.
        form.move(120, 30);
        // The enum's value is used as the tab index, so PlannerPage's order must match the tabs.
        form.mainPage()->setCurrentIndex(int(page));
        CalendarGroup *calendar = form.pages().calendar();
        if (page == PlannerPage::Calendar) {
            // Two clicks ahead by a year, one back by a month, and a day.
            calendar->setStart(2028, 1);
            calendar->setStart(2027, 12);
            calendar->select(QDate(2028, 2, 29));
        } else {
            // The user sorts by a column's title, picks a row and scrolls away from it.
            TablePage *tablePage = currentTablePage(form);
            // fieldIndex finds the column by the title fill used in its inserts.
            const int column = tablePage->cursor()->table().fieldIndex(order);
            // Emitting sectionClicked stands in for a click on the title and goes through the
            // page's own sorting; the QCOMPARE after proves the sort took.
            emit tablePage->grid()->horizontalHeader()->sectionClicked(column);
            QCOMPARE(tablePage->cursor()->orderBy(), order);
            tablePage->grid()->selectRow(40);
            // recNo counts from one, so grid row 40 is record 41.
            QCOMPARE(tablePage->cursor()->recNo(), 41);
            QScrollBar *scroll = tablePage->grid()->verticalScrollBar();
            // 120 rows must give room to scroll, so the value set next differs from the top and
            // from where selecting the row left it.
            QVERIFY(scroll->maximum() > 20);
            scroll->setValue(scroll->maximum() - 3);
        }
        // Taken only after every change, so the capture holds the final state.
        const Shown before = shown(form);

        // QPointer turns null when the form is deleted, which tells a window let go from one only
        // hidden.
        QPointer<TaskForm> first(&form);
        form.closeWindow();
        // The form still exists when closeWindow returns, so the test polls until it is gone.
        QTRY_VERIFY(!first);
        QVERIFY(!windows().taskForm());

        TaskForm &again = open();
        // Two means the first open and this one each made a form, so the state compared below came
        // back in a new window.
        QCOMPARE(m_factory->m_made, 2);
        QCOMPARE(shown(again), before);
    }

    void theStoreRestsOnceTheWindowIsLetGo()
    {
        TaskForm &form = open();
        form.mainPage()->setCurrentIndex(int(PlannerPage::Ledger));
        PlannerStore &store = m_alarms->store();
        QVERIFY(store.isConnected());
        form.closeWindow();
        QTRY_VERIFY(!windows().taskForm());
        // The store drops its connection only after a delay, so the wait allows twice
        // PlannerStore::RestDelay plus a second.
        QTRY_VERIFY_WITH_TIMEOUT(!store.isConnected(), 2 * PlannerStore::RestDelay + 1000);
        // The named connection must also be removed from Qt's connection registry, not just
        // closed.
        QVERIFY(!QSqlDatabase::contains(store.connectionName()));
    }

    void aWindowClosedWithARowUnderEditKeepsTheEdit()
    {
        TaskForm &form = open();
        form.mainPage()->setCurrentIndex(int(PlannerPage::Plans));
        // Modify puts the plan row into edit, and the typed text is appended to the name.
        form.findChild<QPushButton *>(QStringLiteral("PlanModifyButton"))->click();
        auto *name = form.findChild<QLineEdit *>(QStringLiteral("PlanNameEdit"));
        QTest::keyClicks(name, QStringLiteral(" half done"));
        const QString edited = name->text();
        QCOMPARE(form.PlanTable().state(), TableCursor::State::Edit);

        form.closeWindow();
        // A short wait gives any deferred deletion time to run; the pointer check after proves
        // none did.
        QTest::qWait(50);
        QCOMPARE(windows().taskForm(), &form);
        // Showing the calendar again must reuse the kept form, so the count stays one and the
        // typed name and the edit state survive.
        windows().showCalendar();
        QVERIFY(form.isShown());
        QCOMPARE(m_factory->m_made, 1);
        QCOMPARE(form.PlanTable().state(), TableCursor::State::Edit);
        QCOMPARE(name->text(), edited);

        // Once the edit is cancelled, the next close lets the window go.
        form.findChild<QPushButton *>(QStringLiteral("PlanCancelButton"))->click();
        form.closeWindow();
        QTRY_VERIFY(!windows().taskForm());
    }

    void aWindowClosedUnderAnOpenBoxIsKept()
    {
        TaskForm &form = open();
        // A modal box parented to the form, left open while the form is asked to close.
        QDialog box(&form);
        box.setModal(true);
        box.show();
        form.closeWindow();
        QTest::qWait(50);
        QCOMPARE(windows().taskForm(), &form);
    }

private:
    CompanionWindows &windows() { return m_clock->companions(); }

    // The companions make a form only when none is kept, as the m_made checks show; a form that
    // never gets exposed only warns, so the later checks report what went wrong.
    TaskForm &open()
    {
        windows().showCalendar();
        auto *form = dynamic_cast<TaskForm *>(windows().taskForm());
        Q_ASSERT(form);
        if (!QTest::qWaitForWindowExposed(form))
            qWarning("the calendar tool did not show");
        return *form;
    }

    // The current tab is either a TablePage itself or holds one beneath it; null comes back when
    // it is neither, and shown() checks for that.
    static TablePage *currentTablePage(TaskForm &form)
    {
        QWidget *current = form.mainPage()->currentWidget();
        auto *page = qobject_cast<TablePage *>(current);
        return page ? page : current->findChild<TablePage *>();
    }

    // The calendar fields and the position are read on every page, so a table row also checks that
    // the calendar kept its state through the rebuild.
    static Shown shown(TaskForm &form)
    {
        Shown shown;
        shown.page = form.mainPage()->currentIndex();
        shown.startYear = form.pages().calendar()->startYear();
        shown.startMonth = form.pages().calendar()->startMonth();
        shown.selected = form.pages().calendar()->selectedDate();
        shown.place = form.pos();
        if (TablePage *page = currentTablePage(form)) {
            shown.order = page->cursor()->orderBy();
            shown.row = page->cursor()->recNo();
            shown.scroll = page->grid()->verticalScrollBar()->value();
        }
        return shown;
    }

    // Rows enough in each table for the grids to scroll, in an order of their own for each field.
    static void fill(const QString &path)
    {
        // Opened and dropped here, before init makes PlanAlarms over the same file.
        PlannerStore store;
        QVERIFY(store.open(path, {}));
        QSqlDatabase db = store.database();
        // One transaction for all 360 inserts, 120 into each of the three tables, committed at the
        // end.
        QVERIFY(db.transaction());
        QSqlQuery plan(db);
        plan.prepare(
            QStringLiteral("INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", "
                           "\"名称\", \"说明\", \"状态\", \"文件\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery note(db);
        note.prepare(
            QStringLiteral("INSERT INTO \"记事表\" (\"日期时间\", \"标题\", \"内容\") VALUES (?, ?, ?)"));
        QSqlQuery money(db);
        money.prepare(QStringLiteral(
            "INSERT INTO \"理财表\" (\"日期时间\", \"收支类别\", \"金额\", \"备注\") VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < 120; ++i) {
            // 37 and 120 share no factor, so i*37 mod 120 reaches each of 0..119 exactly once in a
            // scrambled order: i = 0, 1, 2, 3 give 0, 37, 74, 111. Names and amounts therefore
            // sort differently from the dates, and a sort by them moves rows.
            const int shuffled = (i * 37) % 120;
            const QDateTime when(QDate(2026, 1, 1).addDays(i), QTime(8, 0));
            // Plan dates lie a year after the note and ledger stamps.
            plan.addBindValue(when.date().addYears(1).toString(Qt::ISODate));
            plan.addBindValue(QStringLiteral("08:00:00.000"));
            plan.addBindValue(QStringLiteral("提醒"));
            plan.addBindValue(QStringLiteral("一次执行"));
            // Zero-padded to three digits, as in 005, so the text order of the names matches their
            // numbers.
            plan.addBindValue(QStringLiteral("计划%1").arg(shuffled, 3, 10, QLatin1Char('0')));
            plan.addBindValue(QString());
            plan.addBindValue(QStringLiteral("未执行"));
            plan.addBindValue(QString());
            QVERIFY(plan.exec());
            const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            note.addBindValue(stamp);
            note.addBindValue(QStringLiteral("记事%1").arg(shuffled, 3, 10, QLatin1Char('0')));
            note.addBindValue(QString());
            QVERIFY(note.exec());
            money.addBindValue(stamp);
            money.addBindValue(QStringLiteral("生活收支"));
            // Amounts run from -60.5 to 58.5, so both signs appear.
            money.addBindValue(double(shuffled) - 60.5);
            money.addBindValue(QString());
            QVERIFY(money.exec());
        }
        QVERIFY(db.commit());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    FakeTimeSource m_time;
    FakeDialogs m_dialogs;
    FakeFileOpener m_opener;
    FakeNotifier m_notifier;
    std::unique_ptr<TaskFormFactory> m_factory;
    std::unique_ptr<FakeClockControl> m_clock;
    std::unique_ptr<PlanAlarms> m_alarms;
};

QTEST_MAIN(TaskFormRebuildTest)
#include "tst_taskformrebuild.moc"
