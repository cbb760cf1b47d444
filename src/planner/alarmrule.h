#pragma once

#include <QTime>

/// The analog clock's one alarm: when a check rings it, and whether it is pending (may ring).
class AlarmRule
{
public:
    struct Check
    {
        bool ring = false;
        bool pending = false;
    };

    /// One check at the time of day `now`. In the alarm's minute, from its second on, an enabled alarm
    /// rings if it was pending and is pending no more. Every other check makes it pending exactly when
    /// pendingAfterSetting() says so.
    static Check check(const QTime &alarm, bool enabled, bool pending, const QTime &now);

    /// Pending when `now` is earlier than the alarm or the alarm is at midnight: so an alarm set during its
    /// own second does not ring that day, and one left on rings again the next day.
    static bool pendingAfterSetting(const QTime &alarm, const QTime &now);
};
