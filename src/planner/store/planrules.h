#pragma once

#include "planner/store/planrecord.h"

#include <QDateTime>
#include <QVector>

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

    /// What the purge does with the plan when everything before `watchedFrom` has been looked at: a
    /// pending one-shot plan whose instant lies before it is deleted. A recurring plan is never deleted.
    static PurgeAction purgeAction(const PlanRecord &plan, const QDateTime &watchedFrom);

    /// Whether the plan falls due on `date` by its recurrence, whatever its state. A one-shot plan falls
    /// due on its own date only.
    static bool recursOn(const PlanRecord &plan, const QDate &date);

    /// The instant of local time at which the plan falls due on `date`. A time of day that the change to
    /// summer time skips falls due at the first instant after the gap; a time of day that the change back
    /// repeats falls due at the earlier of its two instants, or at the later one when the earlier lies
    /// before `notBefore`. Invalid for a date the time zone skipped whole: nothing falls due on it.
    static QDateTime occurrence(const PlanRecord &plan, const QDate &date, const QDateTime &notBefore = {});
    /// The offsets from UTC the local time zone has just before `date` and as the next date begins; they
    /// differ where the date sees a change to or from summer time.
    static QVector<int> offsetsAround(const QDate &date);
    /// The plan's date and time of day as its list of missed plans names them: its instant on its date, or,
    /// on a date the time zone skipped, that wall time at the offset the zone had before.
    static QDateTime statedTime(const PlanRecord &plan);
};
