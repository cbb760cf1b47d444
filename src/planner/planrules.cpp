/*
 * Makes the scheduler's decisions for one plan at a given moment: whether the start-up purge
 * keeps, resets or deletes it, and whether it is still due today. A recurrence index of 0 counts
 * as one-shot, and an invalid time counts as midnight in both decisions.
 */
#include "planner/planrules.h"

namespace {

// An empty time reads as midnight, an empty date as the earliest day, as the old file's zero values did.
QTime timeOf(const PlanRecord &plan)
{
    return plan.time.isValid() ? plan.time : QTime(0, 0);
}

} // namespace

PlanRules::PurgeAction PlanRules::purgeAction(const PlanRecord &plan, const QDateTime &now)
{
    const bool once = RecurrenceIndex(plan.recurrence) == 0;
    if (plan.status == PlanRecord::Executed)
        return once ? PurgeAction::Delete : PurgeAction::Reset;
    // A one-shot plan that has not run is deleted once its date and time lie before now, or at
    // once if it has no valid date.
    if (once && (!plan.date.isValid() || QDateTime(plan.date, timeOf(plan)) < now))
        return PurgeAction::Delete;
    return PurgeAction::Keep;
}

bool PlanRules::isDueToday(const PlanRecord &plan, const QDateTime &now)
{
    // The time is checked first. A plan at 08:00 is not due at 08:00:01, but one at 08:00:00.500
    // is still due at 08:00:00.200.
    if (timeOf(plan) < now.time() || plan.status != PlanRecord::Pending)
        return false;
    const QDate today = now.date();
    switch (RecurrenceIndex(plan.recurrence)) {
    case 2:
        return plan.date.isValid() && plan.date.day() == today.day();
    case 3:
        return plan.date.isValid() && plan.date.dayOfWeek() == today.dayOfWeek();
    case 4:
        return today.dayOfWeek() <= 5;
    case 5:
        return today.dayOfWeek() >= 6;
    default:
        return true;
    }
}
