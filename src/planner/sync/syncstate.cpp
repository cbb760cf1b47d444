#include "planner/sync/syncstate.h"

#include "planner/store/plannerstore.h"
#include "planner/store/storeerror.h"
#include "planner/store/tabledefinition.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringBuilder>

SyncState::SyncState(PlannerStore &store)
    : m_store(store)
{ }

bool SyncState::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool SyncState::load()
{
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % quotedName(RecordTable)
            % QStringLiteral(" (\"UID\" TEXT PRIMARY KEY, href TEXT, etag TEXT, digest BLOB, data BLOB)"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % quotedName(ForeignTable)
            % QStringLiteral(" (href TEXT, etag TEXT, PRIMARY KEY (href, etag))")))
        return fail(StoreError::text(query.lastError()));
    m_records.clear();
    m_data.clear();
    m_listed.clear();
    if (!query.exec(
            QStringLiteral("SELECT \"UID\", href, etag, digest, data FROM ") % quotedName(RecordTable)))
        return fail(StoreError::text(query.lastError()));
    while (query.next()) {
        m_records.append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toByteArray() });
        m_data.insert(m_records.last().uid, query.value(4).toByteArray());
    }
    if (!query.exec(QStringLiteral("SELECT href, etag FROM ") % quotedName(ForeignTable)))
        return fail(StoreError::text(query.lastError()));
    while (query.next())
        m_listed.append(SyncDecisions::foreignKey(query.value(0).toString(), query.value(1).toString()));
    return true;
}

std::optional<SyncRecord> SyncState::record(const QString &uid) const
{
    for (const SyncRecord &record : m_records) {
        if (record.uid == uid)
            return record;
    }
    return std::nullopt;
}

bool SyncState::save(const SyncRecord &record, const QByteArray &data)
{
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO ") % quotedName(RecordTable)
        % QStringLiteral(" (\"UID\", href, etag, digest, data) VALUES (?, ?, ?, ?, ?)"));
    for (const QVariant &value : { QVariant(record.uid), QVariant(record.href), QVariant(record.etag),
             QVariant(record.syncedDigest), QVariant(data) })
        query.addBindValue(value);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    drop(record.uid);
    m_records.append(record);
    m_data.insert(record.uid, data);
    return true;
}

bool SyncState::forget(const QString &uid)
{
    QSqlQuery query(m_store.database());
    query.prepare(
        QStringLiteral("DELETE FROM ") % quotedName(RecordTable) % QStringLiteral(" WHERE \"UID\" = ?"));
    query.addBindValue(uid);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    drop(uid);
    return true;
}

void SyncState::drop(const QString &uid)
{
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                        [&uid](const SyncRecord &record) { return record.uid == uid; }),
        m_records.end());
    m_data.remove(uid);
}

bool SyncState::listForeign(const QString &href, const QString &etag)
{
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO ") % quotedName(ForeignTable)
        % QStringLiteral(" (href, etag) VALUES (?, ?)"));
    query.addBindValue(href);
    query.addBindValue(etag);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    m_listed.append(SyncDecisions::foreignKey(href, etag));
    return true;
}
