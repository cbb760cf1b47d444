// The planner's store at scale: purging and arming among 10,000 plans, and a cursor over 100,000 ledger
// rows. Prints figures; bench/planner-vs-sqlite3.sh sets them beside the same work done by the sqlite3
// shell on the same files.
#include "planner/store/plannerstore.h"
#include "planner/store/planscheduler.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "platform/timesource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Sunday, 13 December 2026, 12:00.
const QDateTime Now(QDate(2026, 12, 13), QTime(12, 0));

// Every call gives the same instant, so purging and arming decide against one fixed now on each
// run.
class FixedTime : public TimeSource
{
public:
    QDateTime now() const override { return Now; }
};

// Sorts its own copy and takes the element at size / 2, so with an even count it gives the upper
// of the two middle values; with the five runs here it is the third smallest.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Wall time and this thread's processor time: on a busy machine the second is the steadier figure.
class Stopwatch
{
public:
    void start()
    {
        m_wall.start();
        m_cpu = cpuNow();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    // cpuNow counts in nanoseconds, so dividing by 1e6 gives milliseconds, as wallMs does.
    double cpuMs() const { return (cpuNow() - m_cpu) / 1e6; }

private:
    static double cpuNow()
    {
        timespec now {};
        // Only this thread's processor time, so time spent waiting for a core is left out.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

struct Figures
{
    QVector<double> wall, cpu;
    // Reads the stopwatch without stopping it, so it belongs right after the step timed; the next
    // start resets both baselines.
    void add(const Stopwatch &watch)
    {
        wall.append(watch.wallMs());
        cpu.append(watch.cpuMs());
    }
    void print(const char *what) const
    {
        std::printf("  %-22s %8.1f ms wall %8.1f ms processor\n", what, median(wall), median(cpu));
    }
};

// Fills a new file with rows through one transaction of plain statements.
void fill(
    const QString &path, const TableDefinition &table, int rows, const std::function<QVariantList(int)> &row)
{
    PlannerStore store;
    store.open(path, {});
    QSqlDatabase db = store.database();
    db.transaction();
    QSqlQuery insert(db);
    QStringList marks;
    // One placeholder for each field, so the row function must give its values in the order of
    // table.fields.
    for (int i = 0; i < table.fields.size(); ++i)
        marks.append(QStringLiteral("?"));
    insert.prepare(QStringLiteral("INSERT INTO ") % quotedName(table.name) % QStringLiteral(" (")
        % table.quotedFieldList() % QStringLiteral(") VALUES (") % marks.join(QLatin1Char(','))
        % QLatin1Char(')'));
    // All rows go through one prepared statement inside the single transaction, committed once at
    // the end.
    for (int i = 0; i < rows; ++i) {
        const QVariantList values = row(i);
        for (int f = 0; f < values.size(); ++f)
            insert.addBindValue(table.fields[f].toStored(values[f]));
        insert.exec();
    }
    db.commit();
}

// A quarter each: executed one-shot, executed daily, one-shot whose time passed, daily still due; none of
// the due ones before 23:00, so the arming walk runs far.
QVariantList plan(int i)
{
    const QStringList recurrences = PlanRecord::recurrences();
    // Kind 0 is an executed one-shot, 1 an executed recurring plan, 2 a pending one-shot in the
    // past and 3 a pending recurring plan; e.g. i = 7 gives kind 3, recurrences[3], a date seven
    // days on and 23:00:00.007.
    const int kind = i % 4;
    const QString status = kind < 2 ? PlanRecord::Executed : PlanRecord::Pending;
    const QString recurrence = (kind == 0 || kind == 2) ? recurrences[0] : recurrences[1 + i % 5];
    const QDate date = kind == 2 ? Now.date().addDays(-1 - i % 30) : Now.date().addDays(i % 30);
    // For kind 3, i stays under 10,000 ms, so every due plan falls within ten seconds after 23:00.
    const QTime time = kind == 3 ? QTime(23, 0).addMSecs(i) : QTime(0, 0).addMSecs(i * 8123 % 86400000);
    return { date, time, PlanRecord::types()[i % 3], recurrence, QStringLiteral("计划 %1").arg(i),
        QStringLiteral("说明"), status, QString() };
}

QVariantList ledgerEntry(int i)
{
    static const QStringList kinds { QStringLiteral("职业收支"), QStringLiteral("生活收支"),
        QStringLiteral("投资收支"), QStringLiteral("银行储蓄"), QStringLiteral("其它收支") };
    // Entries lie 4099 s apart (i = 1 gives 2010-01-01 01:08:19); 99,999 steps stay below the
    // sixteen-year modulus, so the times never wrap. Amounts run from -37.02 to 37.02.
    return { QDateTime(QDate(2010, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 4099 % (16 * 365 * 86400LL)),
        kinds[i % 5], (i % 7 - 3) * 12.34, QStringLiteral("备注 %1").arg(i) };
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString plans = folder + QStringLiteral("/plans.edb");
    const QString ledger = folder + QStringLiteral("/ledger.edb");
    // Both files are removed first, so fill always starts on new files.
    QFile::remove(plans);
    QFile::remove(ledger);
    fill(plans, TableDefinition::plans(), 10000, plan);
    fill(ledger, TableDefinition::ledger(), 100000, ledgerEntry);
    FixedTime time;

    Figures purge, arm;
    for (int run = 0; run < 5; ++run) {
        const QString work = folder + QStringLiteral("/work.edb");
        QFile::remove(work);
        // PurgePlans changes the file, so each run works on a fresh copy of the filled plans;
        // otherwise later runs would find nothing left to purge.
        QFile::copy(plans, work);
        PlannerStore store;
        store.open(work, {});
        PlanScheduler scheduler(store, time);
        Stopwatch watch;
        watch.start();
        scheduler.PurgePlans();
        purge.add(watch);
        // Arming is timed on the same store after purging, so it sees only the plans the purge
        // kept.
        watch.start();
        scheduler.ArmNextPlan();
        arm.add(watch);
    }
    std::printf("plans, 10000 rows (median of 5):\n");
    purge.print("PurgePlans");
    arm.print("ArmNextPlan");

    Figures open, walk, count;
    int walked = 0;
    for (int run = 0; run < 5; ++run) {
        // A new store and cursor each run, so opening is timed from a fresh connection.
        PlannerStore store;
        store.open(ledger, {});
        TableCursor cursor(store, TableDefinition::ledger());
        cursor.setOrderBy(QStringLiteral("日期时间"));
        Stopwatch watch;
        watch.start();
        cursor.open();
        open.add(watch);
        watch.start();
        walked = 0;
        double sum = 0;
        // All four fields of every row are read, including values that are thrown away, so the
        // walk's time covers every field.
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            sum += cursor.value(QStringLiteral("金额")).toDouble();
            // ledgerEntry always gives a category, so walked equals the row count; it is reset
            // each run and the last run's value is printed.
            walked += cursor.value(QStringLiteral("收支类别")).toString().isEmpty() ? 0 : 1;
            cursor.value(QStringLiteral("日期时间"));
            cursor.value(QStringLiteral("备注"));
        }
        walk.add(watch);
        watch.start();
        // volatile keeps the result of count from being dropped.
        volatile int rows = cursor.count();
        Q_UNUSED(rows);
        count.add(watch);
    }
    std::printf("ledger, 100000 rows ordered by 日期时间 (median of 5):\n");
    open.print("open the cursor");
    walk.print("walk it, every field");
    count.print("count");
    std::printf("  (%d rows walked)\n", walked);
    return 0;
}
