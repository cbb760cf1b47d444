#pragma once

#include "planner/sync/syncdecisions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class PlannerStore;
class QSqlDatabase;
class QSqlQuery;

/// What the last sync left, kept in the planner's file beside the plans in tables of its own: per UID the
/// event's href, its ETag, the digest of the plan then and the event as the server had it (so that an
/// update keeps what other programs wrote into it); and the events of other programs already listed.
/// Where the server offers sync-collection (RFC 6578) also the calendar found behind the account's
/// address, its sync token, and the listing of its events (href and ETag) as of that token, to which the
/// next report's changes are applied. Files written before these tables existed are read as they are.
class SyncState
{
public:
    static inline const QString RecordTable = QStringLiteral("同步状态");
    static inline const QString ForeignTable = QStringLiteral("同步未导入");
    static inline const QString CalendarTable = QStringLiteral("同步日历");
    static inline const QString ListingTable = QStringLiteral("同步清单");

    explicit SyncState(PlannerStore &store);

    /// Reads both tables, making them when missing; false with lastError() on a store error.
    bool load();
    const QVector<SyncRecord> &records() const { return m_records; }
    std::optional<SyncRecord> record(const QString &uid) const;
    QByteArray data(const QString &uid) const { return m_data.value(uid); }
    QStringList listedForeign() const { return m_listed; }

    bool save(const SyncRecord &record, const QByteArray &data);
    bool forget(const QString &uid);
    bool listForeign(const QString &href, const QString &etag);

    /// The calendar found behind `address` before, or an empty URL.
    QUrl calendarFor(const QUrl &address) const;
    /// Keeps the calendar found behind `address`, with no token yet; the listing and token of another
    /// calendar are dropped. So are the records of events in another calendar (all of them when the
    /// calendar found before was another; those outside `hrefPrefix` when none was kept yet): they say
    /// nothing of this one, where their absence would read as deletions.
    bool setCalendar(const QUrl &address, const QUrl &calendar, const QString &hrefPrefix);
    /// Drops the calendar found (it is gone from the server): the next sync looks for it again.
    bool forgetCalendar();
    /// The sync token of the calendar; empty when there is none.
    QString token() const { return m_token; }
    /// The calendar's events as of token().
    QVector<ServerEvent> listing() const;
    /// Applies a report's changes to the listing (all of it when `whole`, the answer to an empty token)
    /// and keeps `token`, in one transaction.
    bool applyChanges(
        const QVector<ServerEvent> &changed, const QStringList &removed, const QString &token, bool whole);
    /// Forgets the token, so that the next report lists every event.
    bool dropToken() { return setToken(QString()); }

    QString lastError() const { return m_error; }

private:
    bool fail(const QString &error);
    /// Ends a transaction: commits it when every step went through, else rolls it back and keeps the reason.
    bool commitOrRollBack(QSqlDatabase &db, const QSqlQuery &query, bool ok);
    bool setToken(const QString &token);
    bool loadCalendar();
    /// Takes the UID's record out of what was read, not out of the file.
    void drop(const QString &uid);

    PlannerStore &m_store;
    QVector<SyncRecord> m_records;
    QHash<QString, QByteArray> m_data;
    QStringList m_listed;
    QString m_address;
    QUrl m_calendar;
    QString m_token;
    QHash<QString, QString> m_listing;
    QString m_error;
};
