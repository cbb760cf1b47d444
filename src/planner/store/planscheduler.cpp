#include "planner/store/planscheduler.h"

#include "planner/store/plannerstore.h"
#include "planner/store/planrules.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "platform/timesource.h"

#include <QSqlDatabase>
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

// The fields a walk decides by, in "时间" order; among equal times the order rows were added in. The texts
// a plan carries out are read only for the plans that fire: a walk of many plans stays small.
QString walkStatement()
{
    return QStringLiteral("SELECT rowid, ") % field(PlanRecord::DateField) % QStringLiteral(", ")
        % field(PlanRecord::TimeField) % QStringLiteral(", ") % field(PlanRecord::StatusField)
        % QStringLiteral(", ") % field(PlanRecord::RecurrenceField) % QStringLiteral(" FROM ")
        % quotedName(plans().name) % QStringLiteral(" ORDER BY ") % field(PlanRecord::TimeField)
        % QStringLiteral(", rowid");
}

QVariant fieldValue(const QSqlQuery &query, int column, const QString &name)
{
    return plans().fields[plans().fieldIndex(name)].fromStored(query.value(column));
}

PlanRecord walkedPlan(const QSqlQuery &query)
{
    PlanRecord plan;
    plan.key = query.value(0).toLongLong();
    plan.date = fieldValue(query, 1, PlanRecord::DateField).toDate();
    plan.time = fieldValue(query, 2, PlanRecord::TimeField).toTime();
    plan.status = fieldValue(query, 3, PlanRecord::StatusField).toString();
    plan.recurrence = fieldValue(query, 4, PlanRecord::RecurrenceField).toString();
    return plan;
}

// The whole row a query of every field stands on.
PlanRecord storedPlan(const QSqlQuery &query, qint64 key)
{
    const auto value = [&](const QString &name) { return fieldValue(query, plans().fieldIndex(name), name); };
    PlanRecord plan;
    plan.key = key;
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

// Runs `statement` for the keys, a batch at a time, its "%1" replaced by the batch. The keys are the file's
// own integers, written as numbers; nothing from outside enters the statement.
bool executeForKeys(
    QSqlDatabase &db, const QString &statement, const QVariantList &values, const QVector<qint64> &keys)
{
    constexpr int Batch = 500;
    for (int begin = 0; begin < keys.size(); begin += Batch) {
        QStringList batch;
        for (int i = begin; i < qMin(begin + Batch, int(keys.size())); ++i)
            batch.append(QString::number(keys[i]));
        QSqlQuery query(db);
        query.prepare(statement.arg(batch.join(QLatin1Char(','))));
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            return false;
    }
    return true;
}

QString unavailableMessage()
{
    return QStringLiteral("表“%1”不可用。").arg(plans().name);
}

// The driver's own words are English and say little to a user; the file's state is what counts.
QString storeErrorMessage()
{
    return QStringLiteral("数据文件暂时无法读写，可能正被其他程序占用。");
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

QStringList PlanScheduler::takeErrors()
{
    QStringList errors;
    errors.swap(m_errors);
    return errors;
}

bool PlanScheduler::walk(const std::function<bool(const PlanRecord &)> &visit)
{
    if (!m_store.isAvailable(plans()))
        return fail(unavailableMessage());
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    if (!query.exec(walkStatement()))
        return fail(storeErrorMessage());
    while (query.next()) {
        if (!visit(walkedPlan(query)))
            break;
    }
    query.finish();
    m_store.releaseMemory();
    return true;
}

bool PlanScheduler::PurgePlans(QVector<MissedPlan> *missed)
{
    // A one-shot plan goes once the scheduler has looked past its instant: at a new date that is the
    // date's start, so a plan at midnight is still there to fire.
    const QDateTime watchedFrom = m_checkedUntil.isValid() ? m_checkedUntil.addMSecs(1) : m_time.now();
    QVector<qint64> deletions;
    QVector<qint64> resets;
    QVector<std::pair<qint64, QDateTime>> missedKeys;
    const bool walked = walk([&](const PlanRecord &plan) {
        switch (PlanRules::purgeAction(plan, watchedFrom)) {
        case PlanRules::PurgeAction::Delete:
            deletions.append(plan.key);
            if (missed && plan.status != PlanRecord::Executed && !m_firedOn.contains(plan.key))
                missedKeys.append({ plan.key, PlanRules::statedTime(plan) });
            break;
        case PlanRules::PurgeAction::Reset:
            resets.append(plan.key);
            break;
        case PlanRules::PurgeAction::Keep:
            break;
        }
        return true;
    });
    if (!walked)
        return false;
    // The missed plans are named in the list, so their whole rows are read before they go.
    for (const auto &[key, due] : missedKeys) {
        if (const std::optional<PlanRecord> stored = plan(key))
            missed->append({ *stored, due });
    }
    for (const qint64 key : deletions)
        m_firedOn.remove(key);
    m_unmarked.clear();
    if (deletions.isEmpty() && resets.isEmpty())
        return purged(watchedFrom.date());

    // One transaction, a statement per few hundred rows: the purge is one change, on the disk at once.
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return fail(storeErrorMessage());
    // In key order the rows are met in the order they lie in the file.
    std::sort(deletions.begin(), deletions.end());
    std::sort(resets.begin(), resets.end());
    const QString table = quotedName(plans().name);
    const QString removal = QStringLiteral("DELETE FROM ") % table % QStringLiteral(" WHERE rowid IN (%1)");
    const QString reset = QStringLiteral("UPDATE ") % table % QStringLiteral(" SET ")
        % field(PlanRecord::StatusField) % QStringLiteral(" = ? WHERE rowid IN (%1)");
    if (!executeForKeys(db, removal, {}, deletions)
        || !executeForKeys(db, reset, { PlanRecord::Pending }, resets) || !db.commit()) {
        db.rollback();
        if (missed)
            missed->clear();
        return fail(storeErrorMessage());
    }
    m_store.notifyChanged(plans(), this);
    return purged(watchedFrom.date());
}

bool PlanScheduler::purged(const QDate &resetDay)
{
    // A purge the file refused is tried again at the next date, or when the user's edit ends.
    m_purgeDue = false;
    m_resetDay = resetDay;
    return true;
}

void PlanScheduler::start(const QDateTime &now)
{
    m_watchedSince = now;
    m_resetDay = now.date();
    m_checkedUntil = now.addMSecs(-1);
    m_day = now.date();
    m_latestDay = now.date();
}

bool PlanScheduler::ArmNextPlan()
{
    const QDateTime now = m_time.now();
    if (!m_checkedUntil.isValid())
        start(now);
    const QDate today = now.date();
    // A plan of the current instant is armed, though a check already past it will not fire it.
    const QDateTime from = qMax(now, m_checkedUntil);
    // Rows come in order of time of day, which is the order of their instants except on a day the offset
    // changes: there a later time of day can fall due earlier, so every row is looked at.
    const QVector<int> offsets = PlanRules::offsetsAround(today);
    const bool offsetChanges = offsets.first() != offsets.last();
    std::optional<PlanRecord> next;
    QDateTime nextDue;
    const bool walked = walk([&](const PlanRecord &plan) {
        if (!mayFire(plan, today))
            return true;
        const QDateTime due = PlanRules::occurrence(plan, today, from);
        if (!due.isValid() || due < from || due.date() != today)
            return true;
        if (!next || due < nextDue) {
            next = plan;
            nextDue = due;
        }
        return offsetChanges;
    });
    m_lookAgain = !walked;
    if (!walked || !next) {
        disarm();
        return walked;
    }
    const QTime time = next->time.isValid() ? next->time : QTime(0, 0);
    m_armedKey = next->key;
    m_nextDue = nextDue;
    // In a summer-time gap the wall time does not exist; the plan falls due where the gap ends.
    const QDateTime wallTime(today, time);
    m_nextAlarmTime = wallTime.isValid() ? wallTime : nextDue;
    emit armed(QTime(time.hour(), time.minute(), time.second()));
    return true;
}

void PlanScheduler::disarm()
{
    m_armedKey = 0;
    m_nextDue = QDateTime();
    emit disarmed();
}

PlanScheduler::Due PlanScheduler::check(const QDateTime &now)
{
    Due due;
    if (!m_checkedUntil.isValid())
        start(now);
    retryMarks(now);
    if (now <= m_checkedUntil) {
        if (now < m_checkedUntil) {
            // The wall clock was set back: what fired stays fired; what is still pending comes again.
            m_checkedUntil = now.addMSecs(-1);
            m_day = now.date();
            if (!ArmNextPlan())
                report(m_error);
        }
        return due;
    }
    if (now.date() > m_day) {
        newDay(now, due);
    } else if (now.date() < m_day) {
        m_day = now.date();
        m_checkedUntil = now.addMSecs(-1);
    } else if (!m_lookAgain && !(isArmed() && now >= m_nextDue)) {
        m_checkedUntil = now;
        return due;
    }
    // A walk the file refused is tried again at the next check, from where the last good one ended.
    if (!collect(m_day, m_checkedUntil, now, now, due))
        return due;
    m_checkedUntil = now;
    if (!ArmNextPlan())
        report(m_error);
    return due;
}

void PlanScheduler::report(const QString &error)
{
    // A file that stays locked is said once, not at every check.
    if (!m_reported) {
        m_errors.append(error);
        m_reported = true;
    }
}

void PlanScheduler::newDay(const QDateTime &now, Due &due)
{
    // The rest of each day the scheduler did not see end; a long sleep is looked at for two weeks at most.
    constexpr int DaysLookedBack = 14;
    QDate day = qMax(m_day, now.date().addDays(-DaysLookedBack));
    for (; day < now.date(); day = day.addDays(1)) {
        // A date the time zone skipped whole has no instants to look at.
        const QDateTime dayStart = day.startOfDay();
        if (dayStart.isValid())
            collect(day, qMax(m_checkedUntil, dayStart.addMSecs(-1)), day.endOfDay(), now, due);
    }
    m_day = now.date();
    m_checkedUntil = m_day.startOfDay().addMSecs(-1);
    if (now.date() > m_latestDay) {
        m_latestDay = now.date();
        m_purgeDue = true;
    }
    if (m_purgeDue && (!m_mayPurge || m_mayPurge())) {
        if (!PurgePlans(&due.missed))
            report(m_error);
    }
}

bool PlanScheduler::collect(
    const QDate &date, const QDateTime &after, const QDateTime &until, const QDateTime &now, Due &due)
{
    QVector<std::pair<QDateTime, PlanRecord>> found;
    const bool walked = walk([&](const PlanRecord &plan) {
        if (!mayFire(plan, date))
            return true;
        const QDateTime instant = PlanRules::occurrence(plan, date, after.addMSecs(1));
        if (instant.isValid() && instant > after && instant <= until)
            found.append({ instant, plan });
        return true;
    });
    if (!walked) {
        m_lookAgain = true;
        report(m_error);
        return false;
    }
    m_lookAgain = false;
    m_reported = false;
    std::stable_sort(
        found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<PlanRecord> fired;
    for (const auto &[instant, candidate] : found) {
        // The wall clock set back to a time before the program started: what fell due then was none of this
        // run's business, as it was not at the start.
        if (instant < m_watchedSince)
            continue;
        const bool onTime = instant.msecsTo(now) <= PlanRules::OnTimeLimit;
        const std::optional<PlanRecord> stored = plan(candidate.key);
        if (!stored)
            continue;
        fired.append(*stored);
        if (onTime)
            due.onTime.append(*stored);
        else
            due.missed.append({ *stored, instant });
    }
    markFired(fired, date, now);
    return true;
}

bool PlanScheduler::mayFire(const PlanRecord &plan, const QDate &date) const
{
    // "已执行" on a recurring plan speaks of the date the purge last made plans due again; on a later
    // date, which a sleep or a purge that waits for the user may bring, the plan is due all the same.
    const bool executedEarlier = plan.status == PlanRecord::Executed && date > m_resetDay
        && recurrence(plan.recurrence) != Recurrence::Once;
    const auto fired = m_firedOn.constFind(plan.key);
    return (plan.status == PlanRecord::Pending || executedEarlier)
        && (fired == m_firedOn.cend() || *fired < date) && PlanRules::recursOn(plan, date);
}

void PlanScheduler::markFired(const QVector<PlanRecord> &plans, const QDate &date, const QDateTime &now)
{
    if (plans.isEmpty())
        return;
    for (const PlanRecord &plan : plans)
        m_firedOn.insert(plan.key, date);
    // The plans found together are marked together: a program ended half way leaves all of them or none
    // marked, never some marked and unlisted.
    QSqlDatabase db = m_store.database();
    const bool inTransaction = plans.size() > 1 && db.transaction();
    QVector<const PlanRecord *> refused;
    for (const PlanRecord &plan : plans) {
        if (mark(plan.key) == Mark::Refused)
            refused.append(&plan);
    }
    if (inTransaction && (!refused.isEmpty() || !db.commit())) {
        db.rollback();
        refused.clear();
        for (const PlanRecord &plan : plans)
            refused.append(&plan);
    }
    for (const PlanRecord *plan : refused)
        m_unmarked.insert(plan->key, { now, plan->name });
}

void PlanScheduler::retryMarks(const QDateTime &now)
{
    for (auto it = m_unmarked.begin(); it != m_unmarked.end();) {
        if (mark(it.key()) != Mark::Refused) {
            it = m_unmarked.erase(it);
        } else if (qAbs(it->since.msecsTo(now)) > MarkRetryLimit) {
            m_errors.append(QStringLiteral("计划“%1”已经执行，但没能在数据文件中标记为“已执行”：%2"
                                           "本次运行中它不会再次执行。")
                                .arg(it->name, storeErrorMessage()));
            it = m_unmarked.erase(it);
        } else {
            ++it;
        }
    }
}

bool PlanScheduler::purgeIfDue(QVector<MissedPlan> *missed)
{
    if (!m_purgeDue)
        return true;
    return PurgePlans(missed);
}

std::optional<PlanRecord> PlanScheduler::armedPlan()
{
    if (m_armedKey == 0)
        return std::nullopt;
    return plan(m_armedKey);
}

std::optional<PlanRecord> PlanScheduler::plan(qint64 key)
{
    if (!m_store.isAvailable(plans()))
        return std::nullopt;
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("SELECT ") % plans().quotedFieldList() % QStringLiteral(" FROM ")
        % quotedName(plans().name) % QStringLiteral(" WHERE rowid = ?"));
    query.addBindValue(key);
    if (!query.exec()) {
        fail(storeErrorMessage());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return storedPlan(query, key);
}

void PlanScheduler::showArmedPlan(TableCursor &plans)
{
    if (!(m_armedKey != 0 && plans.findKey(m_armedKey)))
        plans.first();
}

bool PlanScheduler::markExecuted(qint64 key)
{
    switch (mark(key)) {
    case Mark::Done:
        return true;
    case Mark::Gone:
        return fail(QStringLiteral("计划已经不在表中了。"));
    case Mark::Refused:
        break;
    }
    return false;
}

PlanScheduler::Mark PlanScheduler::mark(qint64 key)
{
    if (!m_store.isAvailable(plans())) {
        fail(unavailableMessage());
        return Mark::Gone;
    }
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("UPDATE ") % quotedName(plans().name) % QStringLiteral(" SET ")
        % field(PlanRecord::StatusField) % QStringLiteral(" = ? WHERE rowid = ?"));
    query.addBindValue(PlanRecord::Executed);
    query.addBindValue(key);
    if (!query.exec()) {
        fail(storeErrorMessage());
        return Mark::Refused;
    }
    if (query.numRowsAffected() == 0)
        return Mark::Gone;
    m_store.notifyChanged(plans(), this);
    return Mark::Done;
}
