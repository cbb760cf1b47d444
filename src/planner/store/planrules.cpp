#include "planner/store/planrules.h"

#include <QVector>
#include <algorithm>

namespace {

// An empty time reads as midnight, an empty date as the earliest day, as the old file's zero values did.
QTime timeOf(const PlanRecord &plan)
{
    return plan.time.isValid() ? plan.time : QTime(0, 0);
}

bool showsWallTime(qint64 instant, const QDate &date, const QTime &time)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(instant);
    return local.date() == date && local.time() == time;
}

// Whether the local wall clock at `instant` reads `date` and `time` or later.
bool reachedWallTime(qint64 instant, const QDate &date, const QTime &time)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(instant);
    return local.date() > date || (local.date() == date && local.time() >= time);
}

} // namespace

PlanRules::PurgeAction PlanRules::purgeAction(const PlanRecord &plan, const QDateTime &watchedFrom)
{
    const bool once = recurrence(plan.recurrence) == Recurrence::Once;
    if (plan.status == PlanRecord::Executed)
        return once ? PurgeAction::Delete : PurgeAction::Reset;
    if (!once)
        return PurgeAction::Keep;
    if (!plan.date.isValid())
        return PurgeAction::Delete;
    const QDateTime due = occurrence(plan, plan.date);
    const bool passed = due.isValid() ? due < watchedFrom : plan.date < watchedFrom.date();
    return passed ? PurgeAction::Delete : PurgeAction::Keep;
}

bool PlanRules::recursOn(const PlanRecord &plan, const QDate &date)
{
    switch (recurrence(plan.recurrence)) {
    case Recurrence::Monthly:
        return plan.date.isValid() && plan.date.day() == date.day();
    case Recurrence::Weekly:
        return plan.date.isValid() && plan.date.dayOfWeek() == date.dayOfWeek();
    case Recurrence::Workdays:
        return date.dayOfWeek() <= 5;
    case Recurrence::Weekends:
        return date.dayOfWeek() >= 6;
    case Recurrence::Once:
        return plan.date.isValid() && plan.date == date;
    case Recurrence::Daily:
    case Recurrence::Other:
        return true;
    }
    return true;
}

QVector<int> PlanRules::offsetsAround(const QDate &date)
{
    // The offset just before the day starts and the one the next day starts with: a change at the day's
    // midnight or at the next one lies between them. Where the next day was skipped whole, the day's end.
    const QDateTime nextStart = date.addDays(1).startOfDay();
    return { date.startOfDay().addMSecs(-1).offsetFromUtc(),
        (nextStart.isValid() ? nextStart : date.endOfDay()).offsetFromUtc() };
}

QDateTime PlanRules::occurrence(const PlanRecord &plan, const QDate &date, const QDateTime &notBefore)
{
    const QTime time = timeOf(plan);
    const QDateTime dayStart = date.startOfDay();
    if (!dayStart.isValid())
        return {};
    // The wall time read as UTC, then shifted by each offset the zone has on that day: the offset changes
    // at most once a day, so the offsets before and after the day give every candidate.
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const QVector<int> offsets = offsetsAround(date);
    QVector<qint64> instants;
    for (const int offset : offsets) {
        const qint64 instant = wall - qint64(offset) * 1000;
        if (showsWallTime(instant, date, time) && !instants.contains(instant))
            instants.append(instant);
    }
    std::sort(instants.begin(), instants.end());
    if (!instants.isEmpty()) {
        const qint64 earliest = notBefore.isValid() ? notBefore.toMSecsSinceEpoch() : instants.first();
        const auto found = std::find_if(
            instants.cbegin(), instants.cend(), [earliest](qint64 instant) { return instant >= earliest; });
        return QDateTime::fromMSecsSinceEpoch(found != instants.cend() ? *found : instants.last());
    }
    // Skipped by the change to summer time: the first instant whose wall clock reads that time or later.
    qint64 low = wall - qint64(std::max(offsets[0], offsets[1])) * 1000;
    qint64 high = wall - qint64(std::min(offsets[0], offsets[1])) * 1000;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (reachedWallTime(middle, date, time))
            high = middle;
        else
            low = middle + 1;
    }
    return QDateTime::fromMSecsSinceEpoch(low);
}

QDateTime PlanRules::statedTime(const PlanRecord &plan)
{
    const QDateTime due = occurrence(plan, plan.date);
    if (due.isValid() || !plan.date.isValid())
        return due;
    const int offsetBefore = plan.date.addDays(-1).endOfDay().offsetFromUtc();
    return QDateTime(plan.date, timeOf(plan), Qt::OffsetFromUTC, offsetBefore);
}
