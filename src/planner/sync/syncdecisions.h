#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

struct PlanRecord;

/// What the last sync left for one event: where it lives on the server, its ETag then, and a digest of the
/// plan's content then.
struct SyncRecord
{
    QString uid;
    QString href;
    QString etag;
    QByteArray syncedDigest;
};

/// A plan of this machine, as a sync sees it.
struct LocalPlan
{
    QString uid;
    QByteArray digest;
};

/// An event on the server: where it lives and its ETag, as the listing (sync-collection or a PROPFIND of
/// ETags) told.
struct ServerEvent
{
    QString href;
    QString etag;
};

/// An event fetched from the server: its UID, and the digest of the plan it maps onto (empty when it maps
/// onto none; then `reason` says why).
struct FetchedEvent
{
    QString etag;
    QString uid;
    QByteArray digest;
    QString reason;
};

/// One step a sync takes.
struct SyncAction
{
    enum class Kind
    {
        Fetch, ///< GET the event at href (its ETag differs from the last sync's, or it is new)
        Create, ///< PUT the plan as a new event, If-None-Match: *
        Upload, ///< PUT the plan over the event, If-Match: etag
        DeleteRemote, ///< DELETE the event, If-Match: etag
        TakeRemote, ///< write the fetched event into the plan of its UID, adding the plan when there is none
        DeleteLocal, ///< delete the plan of the UID here
        Record, ///< both sides agree: keep href, etag and digest as the sync's state
        Forget, ///< drop the sync's state of the UID: the event is gone on both sides
        ListForeign, ///< an event that maps onto no plan: left untouched on the server, told once
    };
    Kind kind;
    QString uid;
    QString href;
    QString etag;

    bool operator==(const SyncAction &other) const
    {
        return kind == other.kind && uid == other.uid && href == other.href && etag == other.etag;
    }
};

/// What a sync decides from what the store and the server said, with no network and no store: a pure
/// function, so every rule is tested as a table.
///
/// The rules:
/// - A plan changed here and not on the server is uploaded, conditionally on the ETag the last sync saw;
///   a plan new here is created with If-None-Match: *.
/// - An event changed on the server is taken here. When both changed, the server's copy wins: it is the
///   content of the last writer that reached the server. (A refused conditional write, 412, comes back
///   as a changed ETag and so as the same case.)
/// - A deletion on either side deletes on the other. An edit made on one side after the last sync wins
///   over a deletion on the other (the plan or the event comes back), since nothing may be lost.
/// - An event that maps onto no plan is never written or deleted; it is listed once per ETag.
/// - The "已执行" state is not content: it never travels.
class SyncDecisions
{
public:
    struct Input
    {
        QVector<LocalPlan> local;
        QVector<SyncRecord> records;
        /// Every event of the calendar collection.
        QVector<ServerEvent> server;
        /// What was fetched so far, by href.
        QHash<QString, FetchedEvent> fetched;
        /// The foreign events already listed, "href etag".
        QStringList listedForeign;
    };

    /// The steps, fetches first: while any is left, the caller fetches and decides again.
    static QVector<SyncAction> decide(const Input &input);

    /// The digest of what travels of a plan: everything but its key and its "状态".
    static QByteArray digest(const PlanRecord &plan);
    /// The key under which a foreign event is remembered as listed.
    static QString foreignKey(const QString &href, const QString &etag);
};
