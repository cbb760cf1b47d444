/*
 * Turns local plans, the last sync's records, the server listing and the fetched events into a
 * list of steps. decide() works in two stages. While any changed event is still unfetched, it
 * returns only Fetch steps. Once all are fetched, it returns the writes in this order: server
 * events, then records gone from the server, then plans new here. digest() is the content
 * fingerprint by which local plans, records and fetched events are compared.
 */
#include "planner/sync/syncdecisions.h"

#include "planner/store/planrecord.h"

#include <QCryptographicHash>
#include <QSet>

QByteArray SyncDecisions::digest(const PlanRecord &plan)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The fields go in a fixed order, with date and time in ISO form, so the same plan always
    // gives the same SHA-256 digest. A field left out of this list is never seen as changed.
    for (const QString &field :
        { PlanRecord::DateField, PlanRecord::TimeField, PlanRecord::TypeField, PlanRecord::RecurrenceField,
            PlanRecord::NameField, PlanRecord::DescriptionField, PlanRecord::FileField }) {
        const QVariant value = plan.value(field);
        const QString text = field == PlanRecord::DateField ? value.toDate().toString(Qt::ISODate)
            : field == PlanRecord::TimeField                ? value.toTime().toString(Qt::ISODateWithMs)
                                                            : value.toString();
        hash.addData(text.toUtf8());
        // A separator no text holds, so "ab" + "c" differs from "a" + "bc".
        hash.addData(QByteArrayView("\0", 1));
    }
    return hash.result();
}

QString SyncDecisions::foreignKey(const QString &href, const QString &etag)
{
    return href + QLatin1Char(' ') + etag;
}

QVector<SyncAction> SyncDecisions::decide(const Input &input)
{
    using Kind = SyncAction::Kind;
    QHash<QString, const LocalPlan *> localByUid;
    for (const LocalPlan &plan : input.local)
        localByUid.insert(plan.uid, &plan);
    QHash<QString, const SyncRecord *> recordByUid;
    QHash<QString, const SyncRecord *> recordByHref;
    for (const SyncRecord &record : input.records) {
        recordByUid.insert(record.uid, &record);
        recordByHref.insert(record.href, &record);
    }
    const QSet<QString> listed(input.listedForeign.cbegin(), input.listedForeign.cend());
    // Unchanged means the last sync saw this href at exactly this ETag.
    const auto unchanged = [&](const ServerEvent &event) {
        const SyncRecord *record = recordByHref.value(event.href);
        return record && record->etag == event.etag;
    };
    const auto listedAlready
        = [&](const ServerEvent &event) { return listed.contains(foreignKey(event.href, event.etag)); };

    // What changed on the server is fetched before anything is decided.
    QVector<SyncAction> actions;
    QSet<QString> onServer;
    for (const ServerEvent &event : input.server) {
        onServer.insert(event.href);
        if (unchanged(event) || listedAlready(event))
            continue;
        const auto fetched = input.fetched.constFind(event.href);
        // An event already fetched at its listed ETag is not fetched again, which lets the second
        // call of a round go on to the writes.
        if (fetched == input.fetched.cend() || fetched->etag != event.etag)
            actions.append({ Kind::Fetch, QString(), event.href, event.etag });
    }
    if (!actions.isEmpty())
        return actions;

    QSet<QString> decided;
    for (const ServerEvent &event : input.server) {
        if (unchanged(event)) {
            const SyncRecord &record = *recordByHref.value(event.href);
            decided.insert(record.uid);
            const LocalPlan *local = localByUid.value(record.uid);
            // Unchanged on the server but gone here: it was deleted here, so it is deleted there.
            // Changed only here: it is uploaded against the recorded ETag.
            if (!local)
                actions.append({ Kind::DeleteRemote, record.uid, event.href, event.etag });
            else if (local->digest != record.syncedDigest)
                actions.append({ Kind::Upload, record.uid, event.href, event.etag });
            continue;
        }
        const SyncRecord *record = recordByHref.value(event.href);
        if (listedAlready(event)) {
            if (record)
                decided.insert(record->uid);
            continue;
        }
        // The first stage fetched every such href; a missing entry reads as a default
        // FetchedEvent, whose empty digest makes it foreign.
        const FetchedEvent &fetched = input.fetched[event.href];
        if (fetched.digest.isEmpty()) {
            // Left as it is on the server; a plan it once was stays here as it is.
            if (record)
                decided.insert(record->uid);
            actions.append({ Kind::ListForeign, fetched.uid, event.href, event.etag });
            continue;
        }
        decided.insert(fetched.uid);
        const LocalPlan *local = localByUid.value(fetched.uid);
        // The server's copy wins whenever the content differs, even when the plan also changed
        // here since the last sync.
        if (local && local->digest == fetched.digest)
            actions.append({ Kind::Record, fetched.uid, event.href, event.etag });
        else
            actions.append({ Kind::TakeRemote, fetched.uid, event.href, event.etag });
    }

    // Gone from the server: gone here too.
    for (const SyncRecord &record : input.records) {
        // Records already decided, or whose href is still listed, are skipped; the rest were
        // deleted on the server.
        if (decided.contains(record.uid) || onServer.contains(record.href))
            continue;
        decided.insert(record.uid);
        const LocalPlan *local = localByUid.value(record.uid);
        const bool editedHere = local && local->digest != record.syncedDigest;
        // An unedited plan is deleted here. A plan edited here is recreated as a new event after
        // its record is forgotten. Forget must come before Create, because the engine saves the
        // new record when the Create succeeds and a later Forget would drop it.
        if (local && !editedHere)
            actions.append({ Kind::DeleteLocal, record.uid, record.href, QString() });
        actions.append({ Kind::Forget, record.uid, record.href, QString() });
        if (editedHere)
            actions.append({ Kind::Create, record.uid, QString(), QString() });
    }

    // New here: the client names the event.
    for (const LocalPlan &plan : input.local) {
        // A plan that has a record is never created here, even when that record was not decided
        // above.
        if (!decided.contains(plan.uid) && !recordByUid.contains(plan.uid))
            actions.append({ Kind::Create, plan.uid, QString(), QString() });
    }
    return actions;
}
