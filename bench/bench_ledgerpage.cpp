// The ledger page with 100,000 entries: entering the page, range totals over the whole table, scrolling the
// grid from top to bottom a frame at a time, and collapsing one year. Prints figures; asserts nothing about
// time. With a folder argument the file is left there for the same work as statements in the sqlite3 shell.
#include "planner/logic/dayrange.h"
#include "planner/pages/moneypage.h"
#include "planner/pages/plannerpages.h"
#include "planner/pages/plannerqueries.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "platform/dialogs.h"
#include "platform/timesource.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Messages are printed; nothing else is ever asked.
class PrintedMessages : public Dialogs
{
public:
    void message(const QString &text, QWidget *, const QString &) override
    {
        std::printf("message: %s\n", qPrintable(text));
    }
    bool question(const QString &, QWidget *, const QString &) override { return false; }
    QString openFile(const FileRequest &, QWidget *) override { return {}; }
    QString saveFile(const FileRequest &, QWidget *) override { return {}; }
    std::optional<QColor> colour(const QColor &, QWidget *) override { return {}; }
    std::optional<QFont> font(const QFont &, QWidget *) override { return {}; }
};

class FixedTime : public TimeSource
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); }
};

const int Rows = 100000;

// Ten years of entries, 2017 to 2026, in the five categories.
void fill(PlannerStore &store)
{
    const TableDefinition &ledger = TableDefinition::ledger();
    QSqlDatabase db = store.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO ") + quotedName(ledger.name) + QStringLiteral(" (")
        + quotedName(QStringLiteral("日期时间")) + QStringLiteral(", ")
        + quotedName(QStringLiteral("收支类别")) + QStringLiteral(", ") + quotedName(QStringLiteral("金额"))
        + QStringLiteral(", ") + quotedName(QStringLiteral("备注"))
        + QStringLiteral(") VALUES (?, ?, ?, ?)"));
    const QDateTime start(QDate(2017, 1, 1), QTime(0, 0));
    const qint64 span = start.secsTo(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    const QStringList categories { QStringLiteral("职业收支"), QStringLiteral("生活收支"),
        QStringLiteral("投资收支"), QStringLiteral("银行储蓄"), QStringLiteral("其它收支") };
    for (int i = 0; i < Rows; ++i) {
        const QDateTime when = start.addSecs(span * i / Rows);
        insert.addBindValue(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        insert.addBindValue(categories.at(i % 5));
        insert.addBindValue(((i * 7919) % 200001 - 100000) / 100.0);
        insert.addBindValue(QStringLiteral("第%1笔").arg(i));
        insert.exec();
    }
    db.commit();
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The machine is shared: CPU time of this thread tells the work apart from waiting for a core.
double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figure
{
    QList<double> wall;
    QList<double> cpu;
    void print(const char *what) const
    {
        QList<double> w = wall, c = cpu;
        std::sort(w.begin(), w.end());
        std::sort(c.begin(), c.end());
        std::printf("%s: median %.1f ms wall, %.1f ms CPU (wall min %.1f, max %.1f)\n", what,
            w.at(w.size() / 2), c.at(c.size() / 2), w.first(), w.last());
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("Data.edb"));
    QFile::remove(path);

    PlannerStore store;
    store.open(path, [](const QString &message) { std::printf("store: %s\n", qPrintable(message)); });
    QElapsedTimer timer;
    timer.start();
    fill(store);
    std::printf("filled %d ledger rows in %.0f ms\n", Rows, msSince(timer));
    // A file of that size is read from its main part, as after the program's next start, not from the log
    // of the writes that just filled it.
    QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (argc > 1) {
        // A copy as filled, for the same work as statements in the sqlite3 shell.
        const QString copy = QDir(folder).filePath(QStringLiteral("Filled.edb"));
        QFile::remove(copy);
        QSqlQuery(store.database()).exec(QStringLiteral("VACUUM INTO '") + copy + QStringLiteral("'"));
    }

    TableCursor plans(store, TableDefinition::plans());
    plans.open();
    PrintedMessages messages;
    FixedTime time;
    PlannerPageServices services;
    services.dialogs = &messages;
    services.time = &time;
    QTabWidget tabs;
    tabs.resize(646, 530);
    PlannerPages pages(&tabs, store, &plans, services);
    pages.start();
    tabs.show();
    app.processEvents();

    // Entering the ledger page, from the notes page so the table is opened each time.
    Figure entering;
    for (int run = 0; run < 5; ++run) {
        tabs.setCurrentIndex(2);
        app.processEvents();
        const double cpu = cpuMs();
        timer.restart();
        tabs.setCurrentIndex(3);
        tabs.repaint();
        entering.wall << msSince(timer);
        entering.cpu << cpuMs() - cpu;
    }
    entering.print("entering the ledger page");
    {
        TableCursor alone(store, TableDefinition::ledger());
        alone.setOrderBy(QStringLiteral("日期时间"));
        const double cpu = cpuMs();
        timer.restart();
        alone.open();
        std::printf("  of which opening a cursor on the table: %.1f ms wall, %.1f ms CPU\n", msSince(timer),
            cpuMs() - cpu);
    }

    // Range totals with both bounds unset: the whole table.
    auto *count = tabs.findChild<QPushButton *>(QStringLiteral("FastCouMoneyButton"));
    Figure totals;
    for (int run = 0; run < 5; ++run) {
        tabs.findChild<QDateEdit *>(QStringLiteral("MoneyBeginDateEdit"))->setDate(QDate(1899, 12, 30));
        const double cpu = cpuMs();
        timer.restart();
        count->click();
        totals.wall << msSince(timer);
        totals.cpu << cpuMs() - cpu;
    }
    totals.print("range totals over the whole table");
    {
        PlannerQueries queries(store);
        LedgerSums sums;
        const double cpu = cpuMs();
        timer.restart();
        queries.ledgerSums(DayRange(QDate(1899, 12, 30), QDate(2026, 12, 31)), &sums);
        std::printf("  of which the statement of the sums: %.1f ms wall, %.1f ms CPU\n", msSince(timer),
            cpuMs() - cpu);
    }
    std::printf("  %s\n  %s\n", qPrintable(tabs.findChild<QLabel *>(QStringLiteral("MoneyUseLabel"))->text()),
        qPrintable(tabs.findChild<QLabel *>(QStringLiteral("MoneyCouLabel"))->text()));

    // Scrolling the grid from top to bottom, one page of rows per frame, each frame painted.
    auto *grid = tabs.findChild<QTableView *>(QStringLiteral("MoneyGrid"));
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(0);
    app.processEvents();
    int frames = 0;
    double slowest = 0;
    const double scrollCpu = cpuMs();
    timer.restart();
    QElapsedTimer frame;
    while (true) {
        frame.restart();
        grid->viewport()->repaint();
        slowest = std::max(slowest, msSince(frame));
        ++frames;
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
    }
    const double scrolled = msSince(timer);
    std::printf(
        "scrolling the grid: %d frames in %.0f ms wall (%.0f ms CPU), %.2f ms a frame, slowest %.2f ms\n",
        frames, scrolled, cpuMs() - scrollCpu, scrolled / frames, slowest);

    // Collapsing the year 2020 into two entries.
    tabs.findChild<QDateEdit *>(QStringLiteral("MoneyBeginDateEdit"))->setDate(QDate(2020, 1, 1));
    tabs.findChild<QDateEdit *>(QStringLiteral("MoneyEndDateEdit"))->setDate(QDate(2020, 12, 31));
    TableCursor *money = pages.moneyTable();
    const int before = money->count();
    const double deleteCpu = cpuMs();
    timer.restart();
    tabs.findChild<QPushButton *>(QStringLiteral("FastDelMoneyButton"))->click();
    const double collapsed = msSince(timer);
    std::printf("range deletion of one year: %d rows replaced by 2 in %.1f ms wall, %.1f ms CPU\n",
        before - money->count() + 2, collapsed, cpuMs() - deleteCpu);
    return 0;
}
