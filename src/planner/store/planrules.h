#pragma once

#include "planner/store/planrecord.h"

#include <QDateTime>

/// The decisions the scheduler takes for one plan, apart from any table.
///
/// What is due is decided from dates and instants: a plan recurs on some dates, and on each of them it
/// falls due at one instant of local time. A wall clock set back or forward, a change to or from summer
/// time and a machine that slept are all the same question: which of those instants lie in the stretch of
/// time just watched.
class PlanRules
{
public:
    enum class PurgeAction
    {
        Keep,
        Reset, ///< an executed recurring plan becomes due again
        Delete, ///< an executed one-shot plan, or one whose date and time have passed
    };

    /// A plan found at most this long after its instant is carried out; found later, it was missed.
    static constexpr qint64 OnTimeLimit = 60 * 1000;

    /// What the start-up purge does with the plan at `now`. A recurring plan is never deleted.
    static PurgeAction purgeAction(const PlanRecord &plan, const QDateTime &now);

    /// Whether the plan falls due on `date` by its recurrence, whatever its state. A one-shot plan's date
    /// is not consulted: it falls due on the first day its time of day comes, and the purge removes it
    /// once its own date and time have passed.
    static bool recursOn(const PlanRecord &plan, const QDate &date);

    /// The instant of local time at which the plan falls due on `date`. A time of day that the change to
    /// summer time skips falls due at the first instant after the gap; a time of day that the change back
    /// repeats falls due at the earlier of its two instants, or at the later one when the earlier lies
    /// before `notBefore`.
    static QDateTime occurrence(const PlanRecord &plan, const QDate &date, const QDateTime &notBefore = {});

    /// Whether the plan is still due today at `now`: not yet executed, its time of day not earlier than
    /// now's (milliseconds compared), and today one of its recurrence's days.
    static bool isDueToday(const PlanRecord &plan, const QDateTime &now);
};
