/*
 * Rings an enabled alarm at most once in its minute by clearing pending there, and re-arms it
 * whenever the time is earlier.
 */
#include "planner/alarmrule.h"

AlarmRule::Check AlarmRule::check(const QTime &alarm, bool enabled, bool pending, const QTime &now)
{
    if (enabled && now.hour() == alarm.hour() && now.minute() == alarm.minute()
        && now.second() >= alarm.second())
        return { pending, false };
    return { false, pendingAfterSetting(alarm, now) };
}

bool AlarmRule::pendingAfterSetting(const QTime &alarm, const QTime &now)
{
    return now < alarm || alarm == QTime(0, 0);
}
