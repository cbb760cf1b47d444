/*
 * Mirrors four sync tables of the planner's database in memory and changes both together. load()
 * creates any missing table and reads everything. The other methods write the database first and
 * change the copy in memory only when the write succeeds. Each failure stores its reason for
 * lastError() and returns false. setCalendar() and applyChanges() wrap several statements in one
 * transaction through commitOrRollBack(). setCalendar() then reloads everything, because it may
 * have deleted records in bulk.
 */
#include "planner/sync/syncstate.h"

#include "planner/store/plannerstore.h"
#include "planner/store/storeerror.h"
#include "planner/store/tabledefinition.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringBuilder>

SyncState::SyncState(PlannerStore &store)
    : m_store(store)
{ }

// Returns false so that callers can end with `return fail(...)`. The reason stays until the next
// failure replaces it.
bool SyncState::fail(const QString &error)
{
    m_error = error;
    return false;
}

// The query's own error names the failing step, so it is preferred. When every step went through
// but the commit failed, the query has no error and the database's error is used.
bool SyncState::commitOrRollBack(QSqlDatabase &db, const QSqlQuery &query, bool ok)
{
    if (ok && db.commit())
        return true;
    const QString error = StoreError::text(query.lastError().isValid() ? query.lastError() : db.lastError());
    db.rollback();
    return fail(error);
}

bool SyncState::load()
{
    QSqlQuery query(m_store.database());
    // IF NOT EXISTS makes this harmless on every load and adds the tables to files that lack them.
    // The chain stops at the first statement that fails.
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % quotedName(RecordTable)
            % QStringLiteral(" (\"UID\" TEXT PRIMARY KEY, href TEXT, etag TEXT, digest BLOB, data BLOB)"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % quotedName(ForeignTable)
            % QStringLiteral(" (href TEXT, etag TEXT, PRIMARY KEY (href, etag))"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % quotedName(CalendarTable)
            % QStringLiteral(" (address TEXT PRIMARY KEY, calendar TEXT, token TEXT)"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % quotedName(ListingTable)
            % QStringLiteral(" (href TEXT PRIMARY KEY, etag TEXT)")))
        return fail(StoreError::text(query.lastError()));
    // Cleared before reading so that a reload after setCalendar() does not add the records twice.
    m_records.clear();
    m_data.clear();
    m_listed.clear();
    if (!query.exec(
            QStringLiteral("SELECT \"UID\", href, etag, digest, data FROM ") % quotedName(RecordTable)))
        return fail(StoreError::text(query.lastError()));
    while (query.next()) {
        // The record takes the first four columns; the stored event bytes go to m_data under the
        // same UID.
        m_records.append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toByteArray() });
        m_data.insert(m_records.last().uid, query.value(4).toByteArray());
    }
    if (!query.exec(QStringLiteral("SELECT href, etag FROM ") % quotedName(ForeignTable)))
        return fail(StoreError::text(query.lastError()));
    while (query.next())
        m_listed.append(SyncDecisions::foreignKey(query.value(0).toString(), query.value(1).toString()));
    return loadCalendar();
}

bool SyncState::loadCalendar()
{
    QSqlQuery query(m_store.database());
    // With no row, all of these stay empty, so calendarFor() then returns an empty URL.
    m_address.clear();
    m_calendar.clear();
    m_token.clear();
    m_listing.clear();
    if (!query.exec(QStringLiteral("SELECT address, calendar, token FROM ") % quotedName(CalendarTable)))
        return fail(StoreError::text(query.lastError()));
    // Only the first row is read; setCalendar() deletes every row before it inserts its own.
    if (query.next()) {
        m_address = query.value(0).toString();
        m_calendar = QUrl(query.value(1).toString());
        m_token = query.value(2).toString();
    }
    if (!query.exec(QStringLiteral("SELECT href, etag FROM ") % quotedName(ListingTable)))
        return fail(StoreError::text(query.lastError()));
    while (query.next())
        m_listing.insert(query.value(0).toString(), query.value(1).toString());
    return true;
}

QUrl SyncState::calendarFor(const QUrl &address) const
{
    return address.toString() == m_address ? m_calendar : QUrl();
}

bool SyncState::setCalendar(const QUrl &address, const QUrl &calendar, const QString &hrefPrefix)
{
    // Here "another" means that a calendar was kept before and it differs from this one. When none
    // was kept, only records outside hrefPrefix are removed.
    const bool another = !m_address.isEmpty() && m_calendar != calendar;
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return fail(StoreError::text(db.lastError()));
    QSqlQuery query(db);
    bool ok = query.exec(QStringLiteral("DELETE FROM ") % quotedName(CalendarTable))
        && query.exec(QStringLiteral("DELETE FROM ") % quotedName(ListingTable));
    for (const QString &table : { RecordTable, ForeignTable }) {
        if (ok && another)
            ok = query.exec(QStringLiteral("DELETE FROM ") % quotedName(table));
        if (ok && !another) {
            // This deletes rows whose href does not begin with the prefix. For example, with
            // prefix "/cal/a/" (7 characters), "/cal/b/x.ics" gives "/cal/b/", which differs, so
            // that row goes.
            ok = query.prepare(QStringLiteral("DELETE FROM ") % quotedName(table)
                % QStringLiteral(" WHERE substr(href, 1, ?) <> ?"));
            query.addBindValue(hrefPrefix.size());
            query.addBindValue(hrefPrefix);
            ok = ok && query.exec();
        }
    }
    if (ok) {
        ok = query.prepare(QStringLiteral("INSERT INTO ") % quotedName(CalendarTable)
            % QStringLiteral(" (address, calendar, token) VALUES (?, ?, '')"));
        query.addBindValue(address.toString());
        query.addBindValue(calendar.toString());
        ok = ok && query.exec();
    }
    // Every deletion and the insert commit together, or the file stays as it was.
    if (!commitOrRollBack(db, query, ok))
        return false;
    // What is kept in memory is read again as the file now has it.
    return load();
}

bool SyncState::forgetCalendar()
{
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("DELETE FROM ") % quotedName(CalendarTable)))
        return fail(StoreError::text(query.lastError()));
    m_address.clear();
    m_calendar.clear();
    m_token.clear();
    return true;
}

bool SyncState::setToken(const QString &token)
{
    QSqlQuery query(m_store.database());
    // This affects every row, and setCalendar() leaves at most one.
    query.prepare(QStringLiteral("UPDATE ") % quotedName(CalendarTable) % QStringLiteral(" SET token = ?"));
    query.addBindValue(token);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    m_token = token;
    return true;
}

QVector<ServerEvent> SyncState::listing() const
{
    QVector<ServerEvent> events;
    // The order follows the hash and is not defined.
    events.reserve(m_listing.size());
    for (auto event = m_listing.cbegin(); event != m_listing.cend(); ++event)
        events.append({ event.key(), event.value() });
    return events;
}

bool SyncState::applyChanges(
    const QVector<ServerEvent> &changed, const QStringList &removed, const QString &token, bool whole)
{
    // A sync in which nothing changed leaves the file alone (a running clock would read its plans again).
    if (!whole && changed.isEmpty() && removed.isEmpty() && token == m_token)
        return true;
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return fail(StoreError::text(db.lastError()));
    QSqlQuery query(db);
    // A whole listing first empties the table, so events absent from the answer disappear.
    bool ok = !whole || query.exec(QStringLiteral("DELETE FROM ") % quotedName(ListingTable));
    if (ok)
        ok = query.prepare(QStringLiteral("INSERT OR REPLACE INTO ") % quotedName(ListingTable)
            % QStringLiteral(" (href, etag) VALUES (?, ?)"));
    for (int i = 0; ok && i < changed.size(); ++i) {
        query.addBindValue(changed[i].href);
        query.addBindValue(changed[i].etag);
        ok = query.exec();
    }
    if (ok)
        ok = query.prepare(
            QStringLiteral("DELETE FROM ") % quotedName(ListingTable) % QStringLiteral(" WHERE href = ?"));
    // A removed href that was never listed deletes nothing and is not an error.
    for (int i = 0; ok && i < removed.size(); ++i) {
        query.addBindValue(removed[i]);
        ok = query.exec();
    }
    if (ok) {
        ok = query.prepare(
            QStringLiteral("UPDATE ") % quotedName(CalendarTable) % QStringLiteral(" SET token = ?"));
        query.addBindValue(token);
        ok = ok && query.exec();
    }
    // Memory changes only after the commit. A failed commit therefore leaves the old listing and
    // token in memory, matching the file.
    if (!commitOrRollBack(db, query, ok))
        return false;
    if (whole)
        m_listing.clear();
    for (const ServerEvent &event : changed)
        m_listing.insert(event.href, event.etag);
    for (const QString &href : removed)
        m_listing.remove(href);
    m_token = token;
    return true;
}

std::optional<SyncRecord> SyncState::record(const QString &uid) const
{
    // save() drops any earlier record for the UID before appending, so the first match is the only
    // one.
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
    // The values are bound in the order of the column list above.
    for (const QVariant &value : { QVariant(record.uid), QVariant(record.href), QVariant(record.etag),
             QVariant(record.syncedDigest), QVariant(data) })
        query.addBindValue(value);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    // This replaces the in-memory record; the record moves to the end of m_records.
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
    // This removes only the record; the events listed in m_listed are left untouched.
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
    // OR IGNORE keeps one row per href and ETag pair when the same event is listed again.
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO ") % quotedName(ForeignTable)
        % QStringLiteral(" (href, etag) VALUES (?, ?)"));
    query.addBindValue(href);
    query.addBindValue(etag);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    // The key is built the same way load() builds it, so entries read back compare equal to these.
    m_listed.append(SyncDecisions::foreignKey(href, etag));
    return true;
}
