/*
 * Keeps a UID for each plan in a side table keyed by the plan's rowid, so plans can travel as
 * iCalendar events through PlanCalendar. Export reads the plans joined to their UIDs and stores
 * new UIDs in one transaction before handing the plans to PlanCalendar::write. Import parses with
 * PlanCalendar::read, maps each incoming UID to a stored key, then updates or inserts inside one
 * transaction that is rolled back on the first error. Store errors land in m_error through fail().
 * ensureUidTable() runs before any query that touches the UID table; keysByUid() relies on its
 * caller having done so.
 */
#include "planner/exchange/planexchange.h"

#include "planner/store/plannerstore.h"
#include "planner/store/planrules.h"
#include "planner/store/storeerror.h"
#include "planner/store/tabledefinition.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringBuilder>
#include <QUuid>

namespace {

const TableDefinition &plans()
{
    return TableDefinition::plans();
}

QString uidTable()
{
    return quotedName(PlanExchange::UidTable);
}

QString keyColumn()
{
    return quotedName(TableDefinition::KeyField);
}

const QString UidColumn = QStringLiteral("\"UID\"");

// The keys are the file's own integers, written as numbers; nothing from outside enters a statement.
QString keyList(const QVector<qint64> &keys)
{
    QStringList numbers;
    for (const qint64 key : keys)
        numbers.append(QString::number(key));
    return numbers.join(QLatin1Char(','));
}

// Column order is fixed: rowid at 0, the plan fields at 1 to n, the UID at n+1; planOf() and
// plansWithUids() index by it. The LEFT JOIN keeps plans with no UID row, whose UID then reads as
// an empty string. `where` is pasted in as is, so callers pass only bound placeholders or numbers.
QString selectPlans(const QString &where)
{
    QStringList columns;
    for (const FieldDefinition &field : plans().fields)
        columns.append(QStringLiteral("p.") % quotedName(field.name));
    return QStringLiteral("SELECT p.rowid, ") % columns.join(QStringLiteral(", ")) % QStringLiteral(", u.")
        % UidColumn % QStringLiteral(" FROM ") % quotedName(plans().name) % QStringLiteral(" AS p LEFT JOIN ")
        % uidTable() % QStringLiteral(" AS u ON u.") % keyColumn() % QStringLiteral(" = p.rowid ") % where
        % QStringLiteral(" ORDER BY p.rowid");
}

// A row of selectPlans().
PlanRecord planOf(const QSqlQuery &query)
{
    PlanRecord plan;
    plan.key = query.value(0).toLongLong();
    for (int i = 0; i < plans().fields.size(); ++i) {
        const FieldDefinition &field = plans().fields[i];
        plan.setValue(field.name, field.fromStored(query.value(i + 1)));
    }
    return plan;
}

// Compares every field through toStored(), so values that store alike count as equal. The status
// field is compared too, which is why importPlans() copies the local status first.
bool sameContent(const PlanRecord &a, const PlanRecord &b)
{
    for (const FieldDefinition &field : plans().fields) {
        if (field.toStored(a.value(field.name)) != field.toStored(b.value(field.name)))
            return false;
    }
    return true;
}

// Binds in the order of plans().fields, one value per mark of placeholders().
void bindFields(QSqlQuery &query, const PlanRecord &plan)
{
    for (const FieldDefinition &field : plans().fields)
        query.addBindValue(field.toStored(plan.value(field.name)));
}

// For example, 3 gives "?, ?, ?".
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

} // namespace

QStringList ImportSummary::lines() const
{
    QStringList lines { QStringLiteral("新增 %1 个，更新 %2 个，未变 %3 个，跳过 %4 个计划。")
                            .arg(added)
                            .arg(updated)
                            .arg(unchanged)
                            .arg(skipped.size()) };
    for (const CalendarSkip &skip : skipped)
        lines.append(QStringLiteral("跳过 ") % skip.line());
    return lines;
}

PlanExchange::PlanExchange(PlannerStore &store)
    : m_store(store)
{ }

QString PlanExchange::unreadableMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("不能导入“%1”：%2。计划没有任何改动。").arg(path, reason);
}

QString PlanExchange::unwritableMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("不能导出到“%1”：%2").arg(path, reason);
}

// Returns false so that callers can end with `return fail(...)`.
bool PlanExchange::fail(const QString &error)
{
    m_error = error;
    return false;
}

// INTEGER PRIMARY KEY on the key and UNIQUE on the UID mean one UID per plan and one plan per UID.
// IF NOT EXISTS makes repeated calls harmless.
bool PlanExchange::ensureUidTable()
{
    if (!m_store.isAvailable(plans()))
        return fail(QStringLiteral("数据文件中的“%1”不可用").arg(plans().name));
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") % uidTable() % QStringLiteral(" (")
            % keyColumn() % QStringLiteral(" INTEGER PRIMARY KEY, ") % UidColumn
            % QStringLiteral(" TEXT NOT NULL UNIQUE)")))
        return fail(StoreError::text(query.lastError()));
    return true;
}

std::optional<QVector<CalendarPlan>> PlanExchange::plansWithUids(const QVector<qint64> &keys)
{
    if (!ensureUidTable())
        return std::nullopt;
    QSqlDatabase db = m_store.database();
    QVector<CalendarPlan> found;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // Empty keys means no WHERE clause, so every plan is read.
        const QString where = keys.isEmpty()
            ? QString()
            : QStringLiteral("WHERE p.rowid IN (") % keyList(keys) % QLatin1Char(')');
        if (!query.exec(selectPlans(where))) {
            fail(StoreError::text(query.lastError()));
            return std::nullopt;
        }
        // The UID column comes after the rowid and all n fields, at n+1.
        const int uidColumn = plans().fields.size() + 1;
        while (query.next())
            found.append({ query.value(uidColumn).toString(), planOf(query) });
    }
    // When every plan already has a UID, no transaction is opened at all.
    const bool anyNew = std::any_of(
        found.cbegin(), found.cend(), [](const CalendarPlan &plan) { return plan.uid.isEmpty(); });
    if (!anyNew)
        return found;
    // The new UIDs are stored before they leave: a plan keeps the name it first travelled under.
    if (!db.transaction()) {
        fail(StoreError::text(db.lastError()));
        return std::nullopt;
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO ") % uidTable() % QStringLiteral(" (") % keyColumn()
        % QStringLiteral(", ") % UidColumn % QStringLiteral(") VALUES (?, ?)"));
    for (CalendarPlan &plan : found) {
        if (!plan.uid.isEmpty())
            continue;
        // A random UUID without braces, 36 characters.
        plan.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        insert.addBindValue(plan.plan.key);
        insert.addBindValue(plan.uid);
        // One failed insert rolls back every UID stored in this call. `found` is dropped with it,
        // so no UID leaves without being stored.
        if (!insert.exec()) {
            fail(StoreError::text(insert.lastError()));
            db.rollback();
            return std::nullopt;
        }
    }
    if (!db.commit()) {
        fail(StoreError::text(db.lastError()));
        db.rollback();
        return std::nullopt;
    }
    return found;
}

std::optional<QByteArray> PlanExchange::exportPlans(
    const QVector<qint64> &keys, const QDateTime &now, QVector<CalendarSkip> *skipped, int *count)
{
    const std::optional<QVector<CalendarPlan>> found = plansWithUids(keys);
    if (!found)
        return std::nullopt;
    QVector<CalendarSkip> left;
    // `left` holds only the plans that write() could not turn into events.
    const QByteArray calendar = PlanCalendar::write(*found, now, &left);
    if (count)
        *count = int(found->size() - left.size());
    if (skipped)
        *skipped = left;
    return calendar;
}

std::optional<QVector<CalendarPlan>> PlanExchange::planWithUid(const QString &uid)
{
    if (!ensureUidTable())
        return std::nullopt;
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    // UID is unique, and its key is a rowid, so at most one row comes back.
    query.prepare(selectPlans(QStringLiteral("WHERE u.") % UidColumn % QStringLiteral(" = ?")));
    query.addBindValue(uid);
    if (!query.exec()) {
        fail(StoreError::text(query.lastError()));
        return std::nullopt;
    }
    QVector<CalendarPlan> found;
    while (query.next())
        found.append({ uid, planOf(query) });
    return found;
}

bool PlanExchange::removePlan(const QString &uid)
{
    if (!ensureUidTable())
        return false;
    QSqlQuery query(m_store.database());
    // Only the plan row is deleted; its UID row stays. keysByUid() ignores such rows, and a later
    // import of the UID replaces it.
    query.prepare(QStringLiteral("DELETE FROM ") % quotedName(plans().name)
        % QStringLiteral(" WHERE rowid IN (SELECT ") % keyColumn() % QStringLiteral(" FROM ") % uidTable()
        % QStringLiteral(" WHERE ") % UidColumn % QStringLiteral(" = ?)"));
    query.addBindValue(uid);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    // When no plan had the UID, nothing is signalled but true is still returned.
    if (query.numRowsAffected() > 0)
        m_store.notifyChanged(plans());
    return true;
}

std::optional<QHash<QString, qint64>> PlanExchange::keysByUid()
{
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    // Only UIDs whose plan still exists are returned, so an import treats a UID whose plan was
    // deleted as new.
    if (!query.exec(QStringLiteral("SELECT ") % UidColumn % QStringLiteral(", ") % keyColumn()
            % QStringLiteral(" FROM ") % uidTable() % QStringLiteral(" WHERE ") % keyColumn()
            % QStringLiteral(" IN (SELECT rowid FROM ") % quotedName(plans().name) % QLatin1Char(')'))) {
        fail(StoreError::text(query.lastError()));
        return std::nullopt;
    }
    QHash<QString, qint64> keys;
    while (query.next())
        keys.insert(query.value(0).toString(), query.value(1).toLongLong());
    return keys;
}

ImportSummary PlanExchange::importPlans(const QByteArray &data, bool allowActions, const QDateTime &now)
{
    ImportSummary summary;
    const CalendarRead read = PlanCalendar::read(data);
    // On invalid data, ok stays false and not even the skipped list is filled.
    if (!read.valid) {
        summary.error = read.error;
        return summary;
    }
    summary.skipped = read.skipped;
    if (!ensureUidTable()) {
        summary.error = m_error;
        return summary;
    }
    QSqlDatabase db = m_store.database();
    if (!db.transaction()) {
        summary.error = StoreError::text(db.lastError());
        return summary;
    }
    // Returns a fresh summary, dropping counts and skips gathered so far, because after the
    // rollback nothing was added or updated.
    const auto abandon = [&](const QString &error) {
        db.rollback();
        ImportSummary failed;
        failed.error = error;
        return failed;
    };
    const std::optional<QHash<QString, qint64>> keys = keysByUid();
    if (!keys)
        return abandon(m_error);

    const QString table = quotedName(plans().name);
    // The status column is left out of the UPDATE, so the stored status is never overwritten; the
    // bind loop below must skip the same field in the same order.
    QStringList assignments;
    for (const FieldDefinition &field : plans().fields) {
        if (field.name != PlanRecord::StatusField)
            assignments.append(quotedName(field.name) % QStringLiteral(" = ?"));
    }
    QSqlQuery query(db);
    for (const CalendarPlan &incoming : read.plans) {
        // A one-shot plan already past at `now` is listed as skipped and not stored.
        if (PlanRules::purgeAction(incoming.plan, now) == PlanRules::PurgeAction::Delete) {
            summary.skipped.append(
                { incoming.uid, incoming.plan.name, QStringLiteral("一次性的日程已经过去了") });
            continue;
        }
        // A UID with no stored plan yields 0, taken here as "new".
        const qint64 key = keys->value(incoming.uid);
        if (key != 0) {
            QSqlQuery stored(db);
            if (!stored.exec(selectPlans(QStringLiteral("WHERE p.rowid = ") % QString::number(key)))
                || !stored.next())
                return abandon(StoreError::text(stored.lastError()));
            const PlanRecord local = planOf(stored);
            // Frees the read before the next statement runs on the same connection.
            stored.finish();
            // "已执行" belongs to this machine.
            PlanRecord plan = PlanCalendar::guarded(incoming.plan, allowActions, &local);
            plan.status = local.status;
            if (sameContent(plan, local)) {
                ++summary.unchanged;
                continue;
            }
            query.prepare(QStringLiteral("UPDATE ") % table % QStringLiteral(" SET ")
                % assignments.join(QStringLiteral(", ")) % QStringLiteral(" WHERE rowid = ?"));
            for (const FieldDefinition &field : plans().fields) {
                if (field.name != PlanRecord::StatusField)
                    query.addBindValue(field.toStored(plan.value(field.name)));
            }
            // The key is bound last, for the WHERE placeholder.
            query.addBindValue(key);
            if (!query.exec())
                return abandon(StoreError::text(query.lastError()));
            ++summary.updated;
            continue;
        }
        PlanRecord plan = PlanCalendar::guarded(incoming.plan, allowActions, nullptr);
        // A new plan always starts as Pending, whatever the calendar said.
        plan.status = PlanRecord::Pending;
        query.prepare(QStringLiteral("INSERT INTO ") % table % QStringLiteral(" (")
            % plans().quotedFieldList() % QStringLiteral(") VALUES (") % placeholders(plans().fields.size())
            % QLatin1Char(')'));
        bindFields(query, plan);
        if (!query.exec())
            return abandon(StoreError::text(query.lastError()));
        const qint64 added = query.lastInsertId().toLongLong();
        // A UID whose plan was deleted here names the new one.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO ") % uidTable() % QStringLiteral(" (")
            % keyColumn() % QStringLiteral(", ") % UidColumn % QStringLiteral(") VALUES (?, ?)"));
        query.addBindValue(added);
        query.addBindValue(incoming.uid);
        if (!query.exec())
            return abandon(StoreError::text(query.lastError()));
        ++summary.added;
    }
    // Leaves no statement active while committing.
    query.finish();
    if (!db.commit())
        return abandon(StoreError::text(db.lastError()));
    summary.ok = true;
    // Listeners are told only when rows were added or updated; a run of only unchanged or skipped
    // plans signals nothing.
    if (summary.added + summary.updated > 0)
        m_store.notifyChanged(plans());
    return summary;
}
