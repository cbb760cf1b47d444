#pragma once

#include "planner/sync/syncdecisions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class PlannerStore;

/// What the last sync left, kept in the planner's file beside the plans in tables of its own: per UID the
/// event's href, its ETag, the digest of the plan then and the event as the server had it (so that an
/// update keeps what other programs wrote into it); and the events of other programs already listed.
class SyncState
{
public:
    static inline const QString RecordTable = QStringLiteral("同步状态");
    static inline const QString ForeignTable = QStringLiteral("同步未导入");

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

    QString lastError() const { return m_error; }

private:
    bool fail(const QString &error);
    /// Takes the UID's record out of what was read, not out of the file.
    void drop(const QString &uid);

    PlannerStore &m_store;
    QVector<SyncRecord> m_records;
    QHash<QString, QByteArray> m_data;
    QStringList m_listed;
    QString m_error;
};
