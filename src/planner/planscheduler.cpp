/*
 * Runs the plan table's schedule through its own SQL. PurgePlans walks every plan in time order,
 * asks PlanRules what to do with each one, then deletes and resets the chosen rows in one
 * transaction. ArmNextPlan walks the same order and arms the first plan due today, emitting armed,
 * or disarmed when none is due or the store fails. The armed plan is held only as its rowid, so
 * armedPlan reads it again and markExecuted writes its status by key. Every failure keeps its text
 * for lastError and returns false, and each write that succeeds tells the store the table changed.
 */
#include "planner/planscheduler.h"

#include "planner/plannerstore.h"
#include "planner/planrules.h"
#include "planner/tablecursor.h"
#include "planner/tabledefinition.h"
#include "platform/timesource.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

const TableDefinition &plans()
{
    return TableDefinition::plans();
}

QString field(const QString &name)
{
    return quotedName(name);
}

// The fields a walk looks at, in "时间" order; among equal times the order rows were added in.
QString walkStatement()
{
    // Columns 0 to 4 of this select are what walkedPlan reads by position: key, date, time, status
    // and recurrence.
    return QStringLiteral("SELECT rowid, ") % field(PlanRecord::DateField) % QStringLiteral(", ")
        % field(PlanRecord::TimeField) % QStringLiteral(", ") % field(PlanRecord::StatusField)
        % QStringLiteral(", ") % field(PlanRecord::RecurrenceField) % QStringLiteral(" FROM ")
        % quotedName(plans().name) % QStringLiteral(" ORDER BY ") % field(PlanRecord::TimeField)
        % QStringLiteral(", rowid");
}

QVariant fieldValue(const QSqlQuery &query, int column, const QString &name)
{
    const TableDefinition &table = plans();
    // The raw column goes through the field's fromStored, so the stored form becomes the date,
    // time or text the rules read.
    return table.fields[table.fieldIndex(name)].fromStored(query.value(column));
}

PlanRecord walkedPlan(const QSqlQuery &query)
{
    PlanRecord plan;
    // Only the fields PlanRules looks at are filled; type, name, description and file stay empty.
    plan.key = query.value(0).toLongLong();
    plan.date = fieldValue(query, 1, PlanRecord::DateField).toDate();
    plan.time = fieldValue(query, 2, PlanRecord::TimeField).toTime();
    plan.status = fieldValue(query, 3, PlanRecord::StatusField).toString();
    plan.recurrence = fieldValue(query, 4, PlanRecord::RecurrenceField).toString();
    return plan;
}

// Runs `statement` for the keys, a batch at a time, its "%1" replaced by the batch. The keys are the file's
// own integers, written as numbers; nothing from outside enters the statement.
bool executeForKeys(QSqlDatabase &db, const QString &statement, const QVariantList &values,
    const QVector<qint64> &keys, QString *error)
{
    // Each IN list holds at most 500 keys, so 1,200 keys become three statements of 500, 500 and
    // 200.
    constexpr int Batch = 500;
    for (int begin = 0; begin < keys.size(); begin += Batch) {
        QStringList batch;
        for (int i = begin; i < qMin(begin + Batch, int(keys.size())); ++i)
            batch.append(QString::number(keys[i]));
        QSqlQuery query(db);
        // The keys enter as text through arg before prepare, so only the entries of `values` are
        // bound, to the statement's ? placeholders.
        query.prepare(statement.arg(batch.join(QLatin1Char(','))));
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

PlanScheduler::PlanScheduler(PlannerStore &store, const TimeSource &time, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_time(time)
{ }

bool PlanScheduler::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool PlanScheduler::PurgePlans()
{
    if (!m_store.isAvailable(plans()))
        return fail(QStringLiteral("表“%1”不可用。").arg(plans().name));
    const QDateTime now = m_time.now();
    QVector<qint64> deletions;
    QVector<qint64> resets;
    {
        QSqlQuery walk(m_store.database());
        walk.setForwardOnly(true);
        if (!walk.exec(walkStatement()))
            return fail(walk.lastError().text());
        while (walk.next()) {
            const PlanRecord plan = walkedPlan(walk);
            switch (PlanRules::purgeAction(plan, now)) {
            case PlanRules::PurgeAction::Delete:
                deletions.append(plan.key);
                break;
            case PlanRules::PurgeAction::Reset:
                resets.append(plan.key);
                break;
            case PlanRules::PurgeAction::Keep:
                break;
            }
        }
    }
    // With nothing to delete or reset, no transaction is opened and no change is announced.
    if (deletions.isEmpty() && resets.isEmpty())
        return true;

    // One transaction, a statement per few hundred rows: the purge is one change, on the disk at once.
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return fail(db.lastError().text());
    // In key order the rows are met in the order they lie in the file.
    std::sort(deletions.begin(), deletions.end());
    std::sort(resets.begin(), resets.end());
    const QString table = quotedName(plans().name);
    const QString removal = QStringLiteral("DELETE FROM ") % table % QStringLiteral(" WHERE rowid IN (%1)");
    const QString reset = QStringLiteral("UPDATE ") % table % QStringLiteral(" SET ")
        % field(PlanRecord::StatusField) % QStringLiteral(" = ? WHERE rowid IN (%1)");
    QString error;
    // executeForKeys fills `error` itself. A failed commit leaves it empty, so the database's own
    // error is used instead.
    if (!executeForKeys(db, removal, {}, deletions, &error)
        || !executeForKeys(db, reset, { PlanRecord::Pending }, resets, &error) || !db.commit()) {
        if (error.isEmpty())
            error = db.lastError().text();
        db.rollback();
        return fail(error);
    }
    m_store.notifyChanged(plans(), this);
    return true;
}

bool PlanScheduler::ArmNextPlan()
{
    if (!m_store.isAvailable(plans())) {
        // Disarming before failing keeps a plan from an earlier walk from staying armed.
        disarm();
        return fail(QStringLiteral("表“%1”不可用。").arg(plans().name));
    }
    const QDateTime now = m_time.now();
    QSqlQuery walk(m_store.database());
    walk.setForwardOnly(true);
    if (!walk.exec(walkStatement())) {
        disarm();
        return fail(walk.lastError().text());
    }
    std::optional<PlanRecord> due;
    // The walk stops at the first due plan, which in time order is the earliest. At 10:00, a
    // pending one-shot plan at 09:00 is skipped and one at 11:00 is armed.
    while (!due && walk.next()) {
        const PlanRecord plan = walkedPlan(walk);
        if (PlanRules::isDueToday(plan, now))
            due = plan;
    }
    // finish() ends the read before either signal goes out.
    walk.finish();
    if (!due) {
        disarm();
        return true;
    }
    // This uses the same midnight default as the rules, so the armed time is the one the plan was
    // judged by.
    const QTime time = due->time.isValid() ? due->time : QTime(0, 0);
    m_armedKey = due->key;
    m_nextAlarmTime = QDateTime(now.date(), time);
    // The signal drops milliseconds, while m_nextAlarmTime keeps them.
    emit armed(QTime(time.hour(), time.minute(), time.second()));
    return true;
}

void PlanScheduler::disarm()
{
    m_armedKey = 0;
    emit disarmed();
}

std::optional<PlanRecord> PlanScheduler::armedPlan()
{
    // The row is read again so changes made since arming are seen. A row that is gone yields
    // nothing without recording an error.
    if (m_armedKey == 0 || !m_store.isAvailable(plans()))
        return std::nullopt;
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("SELECT ") % plans().quotedFieldList() % QStringLiteral(" FROM ")
        % quotedName(plans().name) % QStringLiteral(" WHERE rowid = ?"));
    query.addBindValue(m_armedKey);
    if (!query.exec()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    const auto value = [&](const QString &name) {
        // The select lists quotedFieldList, so a field's index in the definition is also its
        // column in the result.
        const int index = plans().fieldIndex(name);
        return plans().fields[index].fromStored(query.value(index));
    };
    PlanRecord plan;
    plan.key = m_armedKey;
    plan.date = value(PlanRecord::DateField).toDate();
    plan.time = value(PlanRecord::TimeField).toTime();
    plan.type = value(PlanRecord::TypeField).toString();
    plan.recurrence = value(PlanRecord::RecurrenceField).toString();
    plan.name = value(PlanRecord::NameField).toString();
    plan.description = value(PlanRecord::DescriptionField).toString();
    plan.status = value(PlanRecord::StatusField).toString();
    plan.file = value(PlanRecord::FileField).toString();
    return plan;
}

void PlanScheduler::showArmedPlan(TableCursor &plans)
{
    // With nothing armed, or an armed key the cursor cannot find, the cursor falls back to its
    // first row.
    if (!(m_armedKey != 0 && plans.findKey(m_armedKey)))
        plans.first();
}

bool PlanScheduler::markExecuted(qint64 key)
{
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("UPDATE ") % quotedName(plans().name) % QStringLiteral(" SET ")
        % field(PlanRecord::StatusField) % QStringLiteral(" = ? WHERE rowid = ?"));
    query.addBindValue(PlanRecord::Executed);
    query.addBindValue(key);
    if (!query.exec())
        return fail(query.lastError().text());
    // Zero rows changed means the key is no longer in the table; this is reported as a failure,
    // and no change is announced.
    if (query.numRowsAffected() == 0)
        return fail(QStringLiteral("计划已经不在表中了。"));
    m_store.notifyChanged(plans(), this);
    return true;
}
