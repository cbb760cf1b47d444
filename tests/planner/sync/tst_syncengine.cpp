/*
 * Runs machines that each have their own planner file and a CalDAV client of one shared account
 * against a local calendar server, and checks what SyncEngine moves between them. Each test
 * changes plans through TableCursor on one machine, then calls sync() on the machines in a chosen
 * order, and compares names, counts and request totals. The order matters: a change reaches
 * another machine only after its own machine has sent it and the other has fetched it. Every
 * machine shares one CountingNetwork, so a test can reset it and read how many requests a single
 * sync makes. Some tests change or drop the sync tables with SQL to act out a lost token or an
 * older file.
 */
#include "planner/exchange/planexchange.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "planner/sync/syncengine.h"
#include "radicaleserver.h"
#include "testsupport/planrecords.h"
#include "testsupport/plantexts.h"

#include <QSignalSpy>
#include <QSqlQuery>

namespace {

using namespace PlanTexts;

// A fixed clock handed to every engine, so each sync sees the same current time whatever the real
// clock says.
const QDateTime Now(QDate(2026, 12, 1), QTime(8, 0));

// One machine: its own planner file and a client of the shared account.
struct Machine
{
    // Members are built in declaration order: store, then client, then engine. The engine gets a
    // store that exists but is not yet open, and the body opens it before any test calls sync().
    Machine(const QString &path, QNetworkAccessManager &network, const QUrl &collection)
        : client(network, collection, QStringLiteral("alice"), QStringLiteral("secret"))
        , engine(store, client, [] { return Now; })
    {
        store.open(path, {});
    }

    // One sync; its error, empty when it went through.
    QString sync()
    {
        // The spy is created before run() so the finished signal is recorded. A sync that sends
        // nothing within 30 seconds is reported as the text "no end" instead of a real error.
        QSignalSpy finished(&engine, &SyncEngine::finished);
        engine.run();
        if (!finished.wait(30000))
            return QStringLiteral("no end");
        // The finished signal carries the error text, the events not imported and the plans not
        // sent. The two lists stay on the Machine so a test can check them after sync() returns,
        // and the next sync overwrites them.
        notImported = finished.first().at(1).toStringList();
        notSent = finished.first().at(2).toStringList();
        // An empty error means the sync went through, which is why tests compare sync() with
        // QString().
        return finished.first().at(0).toString();
    }

    // Reads the plans back through PlanExchange, so a test sees them as the exchange layer does.
    // If plansWithUids() gives no value, the result is an empty vector instead of a failure.
    QVector<PlanRecord> plans()
    {
        QVector<PlanRecord> found;
        for (const CalendarPlan &plan : PlanExchange(store).plansWithUids().value_or(QVector<CalendarPlan>()))
            found.append(plan.plan);
        return found;
    }

    // Appends one row and copies into it every field the table definition names, taking each value
    // from the record. It returns false if opening, appending or posting fails.
    bool add(const PlanRecord &record)
    {
        TableCursor plans(store, TableDefinition::plans());
        if (!plans.open() || !plans.append())
            return false;
        for (const QString &field : TableDefinition::plans().fieldNames())
            plans.setValue(field, record.value(field));
        return plans.post();
    }

    // Each step of the chain runs only if the one before succeeded, so a name that is not found
    // returns false before any edit.
    bool edit(const QString &name, const QString &newName)
    {
        TableCursor plans(store, TableDefinition::plans());
        return plans.open() && plans.find(PlanRecord::NameField, name) && plans.edit()
            && plans.setValue(PlanRecord::NameField, newName) && plans.post();
    }

    // Like edit(), a name that is not found returns false before anything is removed.
    bool remove(const QString &name)
    {
        TableCursor plans(store, TableDefinition::plans());
        return plans.open() && plans.find(PlanRecord::NameField, name) && plans.remove();
    }

    // Sorted so that tests can compare against a fixed list whatever order the plans come back in.
    QStringList names()
    {
        QStringList list;
        for (const PlanRecord &plan : plans())
            list.append(plan.name);
        list.sort();
        return list;
    }

    // Declared first so it is constructed before the engine that is given it, and destroyed after
    // the engine.
    PlannerStore store;
    CalDavClient client;
    SyncEngine engine;
    // Filled by each sync() from the finished signal; they hold the last sync's lists until the
    // next one.
    QStringList notImported;
    QStringList notSent;
};

// Starts from the numbered daily test record and sets the name and file. The file stays empty
// unless an OpenFile plan needs a path.
PlanRecord plan(const QString &name, const QString &type = Reminder, const QString &file = QString())
{
    PlanRecord record = PlanRecords::numbered(type, Daily, 1);
    record.name = name;
    record.file = file;
    return record;
}

} // namespace

// Each test gets a newly started server and two machines. Their file names carry m_round, so no
// test reopens another test's planner file in the shared directory.
class SyncEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_radicale = std::make_unique<RadicaleServer>();
        QVERIFY2(m_radicale->start(), "radicale (Debian's package) is needed");
        QVERIFY(m_dir.isValid());
        m_a = std::make_unique<Machine>(
            m_dir.filePath(QStringLiteral("a-%1.edb").arg(m_round)), m_network, m_radicale->collection());
        m_b = std::make_unique<Machine>(
            m_dir.filePath(QStringLiteral("b-%1.edb").arg(m_round)), m_network, m_radicale->collection());
        // m_round is raised after both files are named, so this test's files carry m_round - 1.
        // The first test uses a-0 and b-0 and leaves m_round at 1.
        // anotherCalendarDeletesNothingHere relies on this to reopen A's file, and extra machines
        // use m_round itself to get an unused name.
        ++m_round;
    }

    void cleanup()
    {
        // The machines are dropped before the server, so their clients and engines are torn down
        // while the server object still exists.
        m_a.reset();
        m_b.reset();
        m_radicale.reset();
    }

    void aPlanMadeOnOneMachineReachesTheOther()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->plans().size(), 1);
        // difference() returns an empty text when the two records agree; otherwise its text is
        // shown with the failure.
        const QString difference = PlanRecords::difference(m_b->plans()[0], m_a->plans()[0]);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Nothing changed: nothing moves.
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->names(), QStringList { QStringLiteral("周会") });
    }

    // A plan the calendar cannot hold (a way of repeating it does not know, from a hand-edited file) is
    // never written to the server as an empty calendar; it is named, and the other plans still sync.
    void aPlanThatCannotBeWrittenStaysHome()
    {
        PlanRecord odd = plan(QStringLiteral("怪计划"));
        // A recurrence text the calendar has no rule for makes this one plan impossible to write.
        odd.recurrence = QStringLiteral("每年定时执行");
        QVERIFY(m_a->add(odd));
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        // The sync still reports no error, but it names exactly one unsent plan, and it is the odd
        // one.
        QCOMPARE(m_a->notSent.size(), 1);
        QVERIFY2(m_a->notSent.constFirst().contains(QStringLiteral("怪计划")),
            qPrintable(m_a->notSent.join(QLatin1Char(';'))));
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->names(), QStringList { QStringLiteral("周会") });
        // A's next sync must keep both plans: the unsent plan is absent from the server, yet that
        // absence must not delete it here.
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->names().size(), 2);
    }

    void editsAndDeletionsGoBothWays()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QVERIFY(m_a->add(plan(QStringLiteral("交报告"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        QVERIFY(m_b->edit(QStringLiteral("周会"), QStringLiteral("周会（改到三楼）")));
        QVERIFY(m_a->remove(QStringLiteral("交报告")));
        // Trace of the counts. B sends its rename (sent 1). A fetches the rename (fetched 1) and
        // deletes its removed plan on the server (deletedThere 1). B's next sync then removes that
        // plan locally (deletedHere 1). Each count is checked right after the sync whose work it
        // measures.
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->engine.counts().sent, 1);
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->engine.counts().fetched, 1);
        QCOMPARE(m_a->engine.counts().deletedThere, 1);
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->engine.counts().deletedHere, 1);
        const QStringList both { QStringLiteral("周会（改到三楼）") };
        QCOMPARE(m_a->names(), both);
        QCOMPARE(m_b->names(), both);
    }

    void bothEditTheSamePlanAndTheFirstOnTheServerWins()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        QVERIFY(m_a->edit(QStringLiteral("周会"), QStringLiteral("A 改的")));
        QVERIFY(m_b->edit(QStringLiteral("周会"), QStringLiteral("B 改的")));
        // A syncs first, so its rename is on the server. B's conflicting rename loses, B takes A's
        // name, and A's next sync must not bring B's name back.
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->names(), QStringList { QStringLiteral("A 改的") });
        QCOMPARE(m_b->names(), QStringList { QStringLiteral("A 改的") });
    }

    void anOpenFilePlanArrivesAsAReminder()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("开备份"), OpenFile, QStringLiteral("/usr/bin/backup"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        // B receives the OpenFile plan as a Reminder, and its description begins with the demoted
        // note built from A's plan.
        QCOMPARE(m_b->plans()[0].type, Reminder);
        QVERIFY(m_b->plans()[0].description.startsWith(PlanCalendar::demotedNote(m_a->plans()[0])));
        // B sends nothing back: A's plan still opens its file.
        QCOMPARE(m_b->sync(), QString());
        // A keeps OpenFile because B did not send the demoted copy back.
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->plans()[0].type, OpenFile);
        // Allowed on B, the next change arrives as it is.
        QVERIFY(m_a->edit(QStringLiteral("开备份"), QStringLiteral("开备份程序")));
        QCOMPARE(m_a->sync(), QString());
        // The rename gives B a changed event to fetch once actions are allowed, and that copy
        // arrives as OpenFile.
        m_b->engine.setAllowActions(true);
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->plans()[0].type, OpenFile);
    }

    void anotherProgramsEventIsLeftAloneAndListedOnce()
    {
        // An event written by another client, with a yearly rule the planner has no way to run and
        // a field of its own.
        const QByteArray foreign
            = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\n"
              "UID:birthday@example.org\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261220T090000\r\n"
              "RRULE:FREQ=YEARLY\r\nSUMMARY:生日\r\nX-OTHER:keep me\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        CalDavClient other(
            m_network, m_radicale->collection(), QStringLiteral("alice"), QStringLiteral("secret"));
        std::optional<CalDavClient::Answer> put;
        const QString href = other.hrefFor(QStringLiteral("birthday@example.org"));
        other.put(href, foreign, QString(), [&](const CalDavClient::Answer &answer) { put = answer; });
        // waitFor is given the optional that the callback fills.
        QVERIFY(waitFor(put) && put->ok());
        // The server keeps it in its own spelling; that is what must stay as it is.
        const auto stored = [&] {
            std::optional<QHash<QString, CalDavClient::Event>> fetched;
            other.fetch({ href },
                [&](const CalDavClient::Answer &, const QHash<QString, CalDavClient::Event> &events) {
                    fetched = events;
                });
            // If no answer comes, this yields a default Event whose empty data fails the contains
            // check below.
            return waitFor(fetched).value_or(QHash<QString, CalDavClient::Event>()).value(href);
        };
        const CalDavClient::Event before = stored();
        QVERIFY(before.data.contains("X-OTHER:keep me"));

        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        // A's first sync lists the foreign event once in notImported. B's first sync lists it once
        // too, and A's second sync lists nothing.
        QCOMPARE(
            m_a->notImported, QStringList { QStringLiteral("“生日”: 每年重复的规则没有对应的执行方式") });
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->notImported.size(), 1);
        QCOMPARE(m_a->sync(), QString());
        QVERIFY(m_a->notImported.isEmpty());
        QCOMPARE(m_b->names(), QStringList { QStringLiteral("周会") });

        const CalDavClient::Event after = stored();
        // Same etag and same bytes mean no machine rewrote the foreign event.
        QCOMPARE(after.etag, put->etag);
        QCOMPARE(after.data, before.data);
    }

    // Radicale offers sync-collection: once the calendar is known, a sync in which nothing changed is one
    // report with the last token, and a change is found through it.
    void aSyncWithNothingChangedIsOneRequest()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        // The counter is reset right before the sync being measured, so earlier syncs and B's
        // syncs are not counted.
        m_network.requests = 0;
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_network.requests, 1);
        QVERIFY(m_b->edit(QStringLiteral("周会"), QStringLiteral("周会（改到三楼）")));
        QCOMPARE(m_b->sync(), QString());
        m_network.requests = 0;
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->names(), QStringList { QStringLiteral("周会（改到三楼）") });
        // The report, and the fetch of the changed event.
        QCOMPARE(m_network.requests, 2);
    }

    // A token the server no longer knows (its storage was reset, or the token is damaged) costs one
    // listing of every event, and nothing is lost or doubled.
    void aForgottenTokenListsEverything()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        QVERIFY(m_b->edit(QStringLiteral("周会"), QStringLiteral("周会（改到三楼）")));
        QVERIFY(m_b->add(plan(QStringLiteral("交报告"))));
        QCOMPARE(m_b->sync(), QString());
        // The token of A's stored calendar is overwritten in the database, so A's next report goes
        // out with a token the server refuses.
        QSqlQuery query(m_a->store.database());
        QVERIFY(
            query.exec(QStringLiteral("UPDATE \"同步日历\" SET token = 'http://radicale.org/ns/sync/0'")));
        m_network.requests = 0;
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(
            m_a->names(), (QStringList { QStringLiteral("交报告"), QStringLiteral("周会（改到三楼）") }));
        // The refused report, a report from no token, and the fetch of the two events.
        QCOMPARE(m_network.requests, 3);
        m_network.requests = 0;
        // The sync after the recovery is back to one request, which shows a new token was stored.
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_network.requests, 1);
    }

    // A file synced before the calendar and its token were kept has only the records of the plans: it
    // finds the calendar once, lists every event, and goes on without doubling anything.
    void anOlderFileGoesOnSyncing()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_b->sync(), QString());
        QSqlQuery query(m_a->store.database());
        // Dropping both sync tables leaves A with only its plan records, as in an older file.
        QVERIFY(query.exec(QStringLiteral("DROP TABLE \"同步日历\"")));
        QVERIFY(query.exec(QStringLiteral("DROP TABLE \"同步清单\"")));
        QVERIFY(m_b->edit(QStringLiteral("周会"), QStringLiteral("周会（改到三楼）")));
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->names(), QStringList { QStringLiteral("周会（改到三楼）") });
        // A must take B's rename without sending anything back (sent 0). Its existing plan is
        // matched to the server's event instead of being pushed as a new one.
        QCOMPARE(m_a->engine.counts().sent, 0);
        QCOMPARE(m_b->sync(), QString());
        QCOMPARE(m_b->names(), QStringList { QStringLiteral("周会（改到三楼）") });
    }

    // An account whose address is the server's root finds alice's calendar and syncs with the others.
    void anAccountAtTheServersRootFindsTheCalendar()
    {
        QUrl root = m_radicale->collection();
        root.setPath(QStringLiteral("/"));
        // m_round here is already past this test's a and b files, so C gets a file name that is
        // not in use.
        Machine c(m_dir.filePath(QStringLiteral("c-%1.edb").arg(m_round)), m_network, root);
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(c.sync(), QString());
        // After its first sync, C's client points at the same calendar URL the other machines were
        // given.
        QCOMPARE(c.client.collection(), m_radicale->collection());
        QCOMPARE(c.names(), QStringList { QStringLiteral("周会") });
        QVERIFY(c.add(plan(QStringLiteral("交报告"))));
        QCOMPARE(c.sync(), QString());
        QCOMPARE(m_a->sync(), QString());
        QCOMPARE(m_a->names(), (QStringList { QStringLiteral("交报告"), QStringLiteral("周会") }));
        // Found once: the next sync goes straight to the calendar.
        m_network.requests = 0;
        QCOMPARE(c.sync(), QString());
        QCOMPARE(m_network.requests, 1);
    }

    // Moving the account to another calendar deletes nothing here: what was synced with the first says
    // nothing of the second, so the plans go there as new ones.
    void anotherCalendarDeletesNothingHere()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QVERIFY(m_a->add(plan(QStringLiteral("交报告"))));
        QCOMPARE(m_a->sync(), QString());
        QVERIFY(m_radicale->makeCalendar(QStringLiteral("work")));
        // Because init raised m_round, m_round - 1 names A's file. A is dropped before that file
        // is opened again by another Machine.
        const QString path = m_dir.filePath(QStringLiteral("a-%1.edb").arg(m_round - 1));
        m_a.reset();
        Machine moved(path, m_network, m_radicale->collection(QStringLiteral("work")));
        QCOMPARE(moved.sync(), QString());
        const QStringList both { QStringLiteral("交报告"), QStringLiteral("周会") };
        QCOMPARE(moved.names(), both);
        // The new calendar is empty, yet nothing is deleted here and both plans are sent. Records
        // from the first calendar are not taken as deletions on the second.
        QCOMPARE(moved.engine.counts().deletedHere, 0);
        QCOMPARE(moved.engine.counts().sent, 2);
        Machine other(m_dir.filePath(QStringLiteral("c-%1.edb").arg(m_round)), m_network,
            m_radicale->collection(QStringLiteral("work")));
        QCOMPARE(other.sync(), QString());
        QCOMPARE(other.names(), both);
    }

    void aServerDownLosesNothing()
    {
        QVERIFY(m_a->add(plan(QStringLiteral("周会"))));
        QCOMPARE(m_a->sync(), QString());
        // Dropping the server object leaves nothing to answer, so the sync must end with the
        // engine's error text while the offline rename stays in A's file.
        m_radicale.reset();
        QVERIFY(m_a->edit(QStringLiteral("周会"), QStringLiteral("离线时改的")));
        QCOMPARE(m_a->sync(), QStringLiteral("服务器拒绝了连接"));
        QCOMPARE(m_a->names(), QStringList { QStringLiteral("离线时改的") });
    }

private:
    // One temporary directory for the whole test object. The files of every test stay in it, kept
    // apart by m_round.
    QTemporaryDir m_dir;
    int m_round = 0;
    // Shared by every machine of a test, so requests counts the requests of all of them until a
    // test resets it.
    CountingNetwork m_network;
    std::unique_ptr<RadicaleServer> m_radicale;
    std::unique_ptr<Machine> m_a;
    std::unique_ptr<Machine> m_b;
};

QTEST_GUILESS_MAIN(SyncEngineTest)
#include "tst_syncengine.moc"
