// Two-way sync at scale against a real Radicale (Debian's package) on this machine: the first sync of
// 1,000 plans from one planner file, the first sync of a second file that takes them all, syncs in which
// nothing changed (one sync-collection report each), one edit sent and taken, and a file whose account
// names the server's root (finding the calendar again, then listing every event from no token); for
// each the wall time and the HTTP requests it made. Prints figures.
#include "planner/exchange/planexchange.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "planner/sync/syncengine.h"
#include "tests/planner/sync/radicaleserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

namespace {

bool fill(PlannerStore &store, int count)
{
    QSqlDatabase db = store.database();
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\", "
                       "\"说明\", \"状态\", \"文件\") VALUES (?, ?, '任务提醒', '每日定时执行', ?, ?, "
                       "'未执行', '')"));
    for (int i = 0; i < count; ++i) {
        insert.addBindValue(QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("%1:%2:00.000")
                                .arg(i % 24, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("计划 %1").arg(i));
        insert.addBindValue(QStringLiteral("第 %1 个计划的说明").arg(i));
        if (!insert.exec())
            return false;
    }
    return db.commit();
}

void measure(const char *what, PlannerStore &store, const QUrl &collection)
{
    CountingNetwork network;
    CalDavClient client(network, collection, QStringLiteral("alice"), QStringLiteral("secret"));
    SyncEngine engine(store, client, [] { return QDateTime(QDate(2026, 12, 1), QTime(8, 0)); });
    QSignalSpy finished(&engine, &SyncEngine::finished);
    QElapsedTimer timer;
    timer.start();
    engine.run();
    finished.wait(600000);
    const QString error = finished.isEmpty() ? QStringLiteral("no end") : finished.first().at(0).toString();
    std::printf("%-28s %8.2f s %8d requests %s\n", what, timer.elapsed() / 1000.0, network.requests,
        error.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    RadicaleServer radicale;
    QTemporaryDir dir;
    if (!radicale.start() || !dir.isValid()) {
        std::fprintf(stderr, "radicale did not start\n");
        return 1;
    }
    PlannerStore a;
    PlannerStore b;
    if (!a.open(dir.filePath(QStringLiteral("a.edb")), {})
        || !b.open(dir.filePath(QStringLiteral("b.edb")), {}) || !fill(a, count)) {
        std::fprintf(stderr, "no planner files\n");
        return 1;
    }
    std::printf("%d plans\n", count);
    measure("first sync, sending all", a, radicale.collection());
    measure("first sync, taking all", b, radicale.collection());
    measure("no change", a, radicale.collection());
    measure("no change, the other", b, radicale.collection());
    QSqlQuery edit(b.database());
    if (!edit.exec(QStringLiteral("UPDATE \"计划表\" SET \"名称\" = '改过的计划' WHERE rowid = 1"))) {
        std::fprintf(stderr, "no edit\n");
        return 1;
    }
    measure("one plan changed, sending", b, radicale.collection());
    measure("one plan changed, taking", a, radicale.collection());
    QUrl root = radicale.collection();
    root.setPath(QStringLiteral("/"));
    measure("no change, account at root", b, root);
    return 0;
}
