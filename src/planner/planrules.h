#pragma once

#include "planner/planrecord.h"

#include <QDateTime>

/// The decisions the scheduler takes for one plan, apart from any table.
class PlanRules
{
public:
    enum class PurgeAction
    {
        Keep,
        Reset, ///< an executed recurring plan becomes due again
        Delete, ///< an executed one-shot plan, or one whose date and time have passed
    };

    /// What the start-up purge does with the plan at `now`. A recurring plan is never deleted.
    static PurgeAction purgeAction(const PlanRecord &plan, const QDateTime &now);

    /// Whether the plan is still due today at `now`: not yet executed, its time of day not earlier than
    /// now's (milliseconds compared), and today one of its recurrence's days. A one-shot plan's date is not
    /// consulted.
    static bool isDueToday(const PlanRecord &plan, const QDateTime &now);
};
