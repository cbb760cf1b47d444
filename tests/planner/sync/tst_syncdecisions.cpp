/*
 * Tests SyncDecisions::decide, which turns local plans, the records of the last sync, the server's
 * listing, the events fetched so far and the foreign events already listed into an ordered list of
 * sync actions. Each row writes these inputs as short text that the helpers below turn into
 * structs. The expected result is printed as "Kind uid href etag" steps joined by "; ", so the
 * order of the actions is compared too. theDigestIsWhatTravels checks which PlanRecord fields
 * SyncDecisions::digest covers.
 */
#include "planner/store/planrecord.h"
#include "planner/sync/syncdecisions.h"
#include "testsupport/planrecords.h"

#include <QTest>

namespace {

QStringList words(const QString &text, QChar separator = QLatin1Char(' '))
{
    // Empty parts are skipped, so an empty column gives an empty list instead of one empty word.
    return text.split(separator, Qt::SkipEmptyParts);
}

// "a=1 b=2": plans by UID and digest.
QVector<LocalPlan> local(const QString &text)
{
    QVector<LocalPlan> plans;
    for (const QString &word : words(text)) {
        const QStringList parts = word.split(QLatin1Char('='));
        // Each word has to hold an '='; otherwise parts[1] would be out of range.
        plans.append({ parts[0], parts[1].toLatin1() });
    }
    return plans;
}

// "a:a.ics:e1:1": UID, href, ETag and digest of the last sync.
QVector<SyncRecord> records(const QString &text)
{
    QVector<SyncRecord> list;
    for (const QString &word : words(text)) {
        // Words need all four colon-separated parts; a record's digest is compared against the
        // local and fetched digests.
        const QStringList parts = word.split(QLatin1Char(':'));
        list.append({ parts[0], parts[1], parts[2], parts[3].toLatin1() });
    }
    return list;
}

// "a.ics:e1": the server's listing.
QVector<ServerEvent> server(const QString &text)
{
    QVector<ServerEvent> list;
    for (const QString &word : words(text)) {
        const QStringList parts = word.split(QLatin1Char(':'));
        list.append({ parts[0], parts[1] });
    }
    return list;
}

// "a.ics:e2:a:3": href, ETag, UID and digest of what was fetched; no digest for an event that maps onto no
// plan.
QHash<QString, FetchedEvent> fetched(const QString &text)
{
    // Fetched events are keyed by href; a word with an empty digest also gets a non-empty message,
    // which marks an event that maps onto no plan.
    QHash<QString, FetchedEvent> list;
    for (const QString &word : words(text)) {
        const QStringList parts = word.split(QLatin1Char(':'));
        list.insert(parts[0],
            { parts[1], parts[2], parts[3].toLatin1(),
                parts[3].isEmpty() ? QStringLiteral("每年重复的规则没有对应的执行方式") : QString() });
    }
    return list;
}

QString kindName(SyncAction::Kind kind)
{
    switch (kind) {
    case SyncAction::Kind::Fetch:
        return QStringLiteral("Fetch");
    case SyncAction::Kind::Create:
        return QStringLiteral("Create");
    case SyncAction::Kind::Upload:
        return QStringLiteral("Upload");
    case SyncAction::Kind::DeleteRemote:
        return QStringLiteral("DeleteRemote");
    case SyncAction::Kind::TakeRemote:
        return QStringLiteral("TakeRemote");
    case SyncAction::Kind::DeleteLocal:
        return QStringLiteral("DeleteLocal");
    case SyncAction::Kind::Record:
        return QStringLiteral("Record");
    case SyncAction::Kind::Forget:
        return QStringLiteral("Forget");
    case SyncAction::Kind::ListForeign:
        return QStringLiteral("ListForeign");
    }
    // Reached only for a value outside the enumerators handled above, and then gives an empty
    // name.
    return {};
}

// "Upload a a.ics e1; Create b": the steps, each its kind and the UID, href and ETag it names.
QString printed(const QVector<SyncAction> &actions)
{
    QStringList steps;
    for (const SyncAction &action : actions) {
        QStringList parts { kindName(action.kind) };
        // Empty fields are skipped, so a Create step shows only its UID and "DeleteLocal a a.ics"
        // has no ETag.
        for (const QString &part : { action.uid, action.href, action.etag }) {
            if (!part.isEmpty())
                parts.append(part);
        }
        steps.append(parts.join(QLatin1Char(' ')));
    }
    return steps.join(QStringLiteral("; "));
}

} // namespace

class SyncDecisionsTest : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("fetched");
        // listed holds the foreign events already listed, as comma-separated "href etag" entries.
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("steps");
        // The lambda keeps each row on one line and turns its Latin-1 literals into the QString
        // columns.
        const auto row
            = [](const char *name, const char *localPlans, const char *lastSync, const char *listing,
                  const char *fetchedEvents, const char *listedForeign, const char *steps) {
                  QTest::newRow(name) << QString::fromLatin1(localPlans) << QString::fromLatin1(lastSync)
                                      << QString::fromLatin1(listing) << QString::fromLatin1(fetchedEvents)
                                      << QString::fromLatin1(listedForeign) << QString::fromLatin1(steps);
              };
        row("nothing changed", "a=1", "a:a.ics:e1:1", "a.ics:e1", "", "", "");
        row("changed here", "a=2", "a:a.ics:e1:1", "a.ics:e1", "", "", "Upload a a.ics e1");
        // The server's ETag e2 differs from the recorded e1 and nothing has been fetched, so the
        // only step is to fetch; the decision waits for the content.
        row("changed on the server: fetched first", "a=1", "a:a.ics:e1:1", "a.ics:e2", "", "",
            "Fetch a.ics e2");
        row("changed on the server", "a=1", "a:a.ics:e1:1", "a.ics:e2", "a.ics:e2:a:3", "",
            "TakeRemote a a.ics e2");
        // The fetched copy has ETag e2 while the listing now says e3, so it is stale and is
        // fetched again.
        row("a fetch of an older ETag is fetched again", "a=1", "a:a.ics:e1:1", "a.ics:e3", "a.ics:e2:a:3",
            "", "Fetch a.ics e3");
        // Local digest 2 and fetched digest 3 both differ from the recorded 1, so this is a
        // conflict and the server's copy is taken.
        row("changed on both sides: the server's copy wins", "a=2", "a:a.ics:e1:1", "a.ics:e2",
            "a.ics:e2:a:3", "", "TakeRemote a a.ics e2");
        row("an upload refused (412): the server's new copy wins", "a=2", "a:a.ics:e1:1", "a.ics:e3",
            "a.ics:e3:a:4", "", "TakeRemote a a.ics e3");
        // Local digest 3 equals the fetched digest 3, so nothing is moved; only the new ETag e2 is
        // recorded.
        row("changed alike on both sides", "a=3", "a:a.ics:e1:1", "a.ics:e2", "a.ics:e2:a:3", "",
            "Record a a.ics e2");
        row("deleted here", "", "a:a.ics:e1:1", "a.ics:e1", "", "", "DeleteRemote a a.ics e1");
        row("deleted here, edited on the server since: it comes back", "", "a:a.ics:e1:1", "a.ics:e2",
            "a.ics:e2:a:3", "", "TakeRemote a a.ics e2");
        // Gone from the server while the local digest still equals the recorded 1: delete the plan
        // here, then forget its record.
        row("deleted on the server", "a=1", "a:a.ics:e1:1", "", "", "",
            "DeleteLocal a a.ics; Forget a a.ics");
        // Local digest 2 differs from the recorded 1, so the record is forgotten and the plan is
        // created on the server again.
        row("deleted on the server, changed here since: it goes back", "a=2", "a:a.ics:e1:1", "", "", "",
            "Forget a a.ics; Create a");
        row("deleted on both sides", "", "a:a.ics:e1:1", "", "", "", "Forget a a.ics");
        row("new here", "a=1 b=5", "a:a.ics:e1:1", "a.ics:e1", "", "", "Create b");
        row("new on the server", "", "", "n.ics:e1", "n.ics:e1:n:7", "", "TakeRemote n n.ics e1");
        row("the same plan new on both sides", "n=7", "", "n.ics:e1", "n.ics:e1:n:7", "",
            "Record n n.ics e1");
        row("the same UID new on both sides, unlike", "n=6", "", "n.ics:e1", "n.ics:e1:n:7", "",
            "TakeRemote n n.ics e1");
        row("an event of another program", "", "", "f.ics:e1", "f.ics:e1:f:", "", "ListForeign f f.ics e1");
        // The same href and ETag were listed as foreign before, so there is no step, not even a
        // fetch.
        row("an event of another program listed before: not even fetched", "", "", "f.ics:e1", "", "f.ics e1",
            "");
        row("an event of another program changed again", "", "", "f.ics:e2", "f.ics:e2:f:", "f.ics e1",
            "ListForeign f f.ics e2");
        // The fetched copy has no digest, so the plan's event is listed as foreign; the local plan
        // is neither uploaded nor deleted.
        row("a plan's event made unmappable elsewhere: both stay", "a=2", "a:a.ics:e1:1", "a.ics:e2",
            "a.ics:e2:a:", "", "ListForeign a a.ics e2");
        // While a fetch is pending, only fetches come back; the upload for a and the create for b
        // wait for a later round.
        row("fetches come before everything else", "a=2 b=5", "a:a.ics:e1:1", "a.ics:e1 n.ics:e1", "", "",
            "Fetch n.ics e1");
        // b's digest matches the server's, so it is only recorded; c exists only on the server,
        // and a only here, so a is created last.
        row("a first sync of two machines' plans", "a=1 b=2", "", "b.ics:e1 c.ics:e1",
            "b.ics:e1:b:2 c.ics:e1:c:3", "", "Record b b.ics e1; TakeRemote c c.ics e1; Create a");
    }

    void decide()
    {
        QFETCH(QString, local);
        QFETCH(QString, records);
        QFETCH(QString, server);
        QFETCH(QString, fetched);
        QFETCH(QString, listed);
        SyncDecisions::Input input;
        input.local = ::local(local);
        input.records = ::records(records);
        input.server = ::server(server);
        input.fetched = ::fetched(fetched);
        // Foreign listings use commas, because each entry itself holds a space between href and
        // ETag.
        input.listedForeign = words(listed, QLatin1Char(','));
        QTEST(printed(SyncDecisions::decide(input)), "steps");
    }

    void theDigestIsWhatTravels()
    {
        // Example plan is built by the shared test helper, and its digest is the baseline for the
        // comparisons below.
        const PlanRecord plan
            = PlanRecords::numbered(QStringLiteral("打开文件"), QStringLiteral("执行一次"), 4);
        const QByteArray digest = SyncDecisions::digest(plan);
        PlanRecord executed = plan;
        // Status and key change without changing the digest, so executing a plan here is not sent
        // to the server as an edit.
        executed.status = QStringLiteral("已执行");
        executed.key = 99;
        QCOMPARE(SyncDecisions::digest(executed), digest);
        for (const QString &field : { PlanRecord::DateField, PlanRecord::TimeField, PlanRecord::TypeField,
                 PlanRecord::RecurrenceField, PlanRecord::NameField, PlanRecord::DescriptionField,
                 PlanRecord::FileField }) {
            PlanRecord changed = plan;
            const QVariant value = plan.value(field);
            // The date moves by a day, the time by one millisecond and any other field gets an
            // 'x', and each change alone must change the digest.
            changed.setValue(field,
                field == PlanRecord::DateField       ? QVariant(value.toDate().addDays(1))
                    : field == PlanRecord::TimeField ? QVariant(value.toTime().addMSecs(1))
                                                     : QVariant(value.toString() + QLatin1Char('x')));
            QVERIFY2(SyncDecisions::digest(changed) != digest, qPrintable(field));
        }
        // Text moved from one field to the next is another plan.
        PlanRecord split = plan;
        // Both pairs join to "abc", so a digest over plain concatenation would make them equal;
        // they must differ.
        split.name = QStringLiteral("ab");
        split.description = QStringLiteral("c");
        PlanRecord moved = split;
        moved.name = QStringLiteral("a");
        moved.description = QStringLiteral("bc");
        QVERIFY(SyncDecisions::digest(moved) != SyncDecisions::digest(split));
    }
};

QTEST_GUILESS_MAIN(SyncDecisionsTest)
#include "tst_syncdecisions.moc"
