#pragma once

#include "planner/store/planrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

/// A plan as it travels: the plan and the UID that names it in every calendar.
struct CalendarPlan
{
    QString uid;
    PlanRecord plan;
};

/// Something in a calendar that did not become a plan, or a plan that could not be written, and why.
struct CalendarSkip
{
    QString uid;
    QString summary;
    QString reason;

    /// One line for a person: what it is and why it was left out.
    QString line() const;
};

/// What reading a calendar gave.
struct CalendarRead
{
    /// False when the data is not a calendar at all; then nothing else is filled.
    bool valid = false;
    QString error;
    QVector<CalendarPlan> plans;
    QVector<CalendarSkip> skipped;
};

/// Plans to and from iCalendar (RFC 5545) through libical, with no store and no file.
///
/// A plan is a VEVENT: UID, SUMMARY (the name), DESCRIPTION, DTSTART in floating time (the plan's date and
/// its wall-clock time of day, which the plan keeps wherever the machine is), an RRULE for its recurrence,
/// a VALARM that rings at the start, and X-TARROWIN- properties for what only this program knows: the type
/// and file of power-off and open-file plans, the milliseconds of the time, and the date of a workday or
/// weekend plan whose own date is not one of the rule's days.
///
/// Reading takes what maps onto a plan and lists the rest, one entry each with the reason; an event is
/// taken whole or not at all. Times with a TZID or in UTC are turned into this machine's wall clock; an
/// alarm before (or after) the start moves the plan's time to when the alarm rings.
class PlanCalendar
{
public:
    /// Larger data is not read: no calendar of plans comes near it.
    static constexpr qint64 MaxSize = 16 * 1024 * 1024;

    /// The calendar of `plans`, stamped `now`. Plans whose type or recurrence is not one of the program's
    /// are left out and listed in `skipped`.
    static QByteArray write(
        const QVector<CalendarPlan> &plans, const QDateTime &now, QVector<CalendarSkip> *skipped = nullptr);
    /// The plans of `data`. Imported plans are "未执行" and keep their type; see guarded().
    static CalendarRead read(const QByteArray &data);
    /// `original`, a calendar object holding the event of the plan's UID as another program wrote it, with
    /// the plan written into that event: its name, description, start (in floating time, set so that the
    /// event's own earliest alarm rings at the plan's time), end (moved with the start), rule and this
    /// program's own properties are replaced and SEQUENCE counts up; every other property, parameter,
    /// alarm and component stays as it was. Empty, with `error`, when `original` holds no such event.
    static QByteArray updated(
        const QByteArray &original, const CalendarPlan &plan, const QDateTime &now, QString *error = nullptr);

    /// What an imported plan may be on this machine. A power-off or open-file plan becomes a reminder that
    /// says what it would have done, unless `allowActions` is set here or `local`, the plan already stored
    /// under the same UID, does exactly that already (nothing new is allowed by taking it).
    static PlanRecord guarded(const PlanRecord &incoming, bool allowActions, const PlanRecord *local);
    /// The line a demoted plan's description starts with.
    static QString demotedNote(const PlanRecord &incoming);
};
