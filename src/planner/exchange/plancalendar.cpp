/*
 * Converts between the program's plans and iCalendar data through libical, in three directions.
 * write builds one VEVENT per writable plan. read maps each VEVENT of a calendar to a plan, or to
 * a skip with a reason. updated rewrites only the plan-carrying properties of an existing event
 * and keeps everything else it holds. The program's own X- properties carry what iCalendar has no
 * field for: the type, the file, milliseconds and a plan date that the event's start has moved
 * away from. mapEvent reads these properties back, so writing and reading are meant to round-trip.
 * guarded and demotedNote turn imported shutdown or open-file plans into reminders when actions
 * are not allowed.
 */
#include "planner/exchange/plancalendar.h"

#include "planner/store/planrules.h"

#include <QHash>
#include <QSet>
#include <cstdlib>
#include <libical/ical.h>
#include <memory>
#include <optional>

namespace {

// The deleter for the root component that each public function parses or builds. Components added
// to it are owned and freed with it.
struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// isPlanProperty removes all of these by their shared name prefix when an event is updated, so any
// new property of this kind must keep that prefix.
const char *const TypeProperty = "X-TARROWIN-TYPE";
const char *const FileProperty = "X-TARROWIN-FILE";
const char *const MillisecondProperty = "X-TARROWIN-MSEC";
const char *const DateProperty = "X-TARROWIN-DATE";
const char *const ProductId = "-//Brisquel//Tarrowin 3.0//ZH";

// The X-TARROWIN-TYPE values; a reminder writes none.
const char *typeValue(PlanType type)
{
    switch (type) {
    case PlanType::PowerOff:
        return "POWEROFF";
    case PlanType::OpenFile:
        return "OPENFILE";
    case PlanType::Reminder:
    case PlanType::Other:
        break;
    }
    return "REMINDER";
}

QString text(const char *value)
{
    // A null libical string becomes an empty QString, so absent properties read as empty text.
    return value ? QString::fromUtf8(value) : QString();
}

// The wall clock of a date and time, as libical writes a floating time.
icaltimetype floating(const QDate &date, const QTime &time)
{
    // Starting from the null time leaves zone unset and is_date false, which makes the result a
    // floating date-time.
    icaltimetype value = icaltime_null_time();
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    value.hour = time.hour();
    value.minute = time.minute();
    value.second = time.second();
    return value;
}

icaltimetype utcTime(const QDateTime &instant)
{
    // Only whole seconds survive, because the instant is taken through toSecsSinceEpoch.
    return icaltime_from_timet_with_zone(instant.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

void addX(icalcomponent *component, const char *name, const QString &value)
{
    icalproperty *property = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

// Returns the first X- property with that exact name. nullopt tells an absent property apart from
// one with an empty value.
std::optional<QString> xValue(icalcomponent *component, const char *name)
{
    for (icalproperty *property = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(property), name) == 0)
            return text(icalproperty_get_x(property));
    }
    return std::nullopt;
}

QString weekdayCode(int dayOfWeek)
{
    static const char *const codes[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
    // Qt numbers the days 1 for Monday to 7 for Sunday, so day 3 maps to index 2, "WE".
    return QString::fromLatin1(codes[(dayOfWeek - 1) % 7]);
}

QString ruleText(const PlanRecord &plan)
{
    // Monthly and Weekly rules take their day from plan.date, so callers pass a plan whose date is
    // already the start. A plan on the 31st gives BYMONTHDAY=31. Once and Other give an empty
    // rule, so no RRULE is written.
    switch (recurrence(plan.recurrence)) {
    case Recurrence::Daily:
        return QStringLiteral("FREQ=DAILY");
    case Recurrence::Monthly:
        return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=%1").arg(plan.date.day());
    case Recurrence::Weekly:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=%1").arg(weekdayCode(plan.date.dayOfWeek()));
    case Recurrence::Workdays:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    case Recurrence::Weekends:
        return QStringLiteral("FREQ=WEEKLY;BYDAY=SA,SU");
    case Recurrence::Once:
    case Recurrence::Other:
        break;
    }
    return {};
}

// The event starts on the first of the rule's days from the plan's date on, as RFC 5545 asks of a start
// and its rule; for the program's rules only a workday or weekend plan can have a date off its rule.
QDate startDate(const PlanRecord &plan)
{
    // For example, a workday plan dated on a Saturday starts on the following Monday. The plan's
    // own date is then kept in an X- property by addPlanProperties.
    if (recurrence(plan.recurrence) == Recurrence::Once)
        return plan.date;
    QDate date = plan.date;
    while (!PlanRules::recursOn(plan, date))
        date = date.addDays(1);
    return date;
}

// An empty result means the plan can be written. Both write and updated check this before building
// any event.
QString writeProblem(const PlanRecord &plan)
{
    if (planType(plan.type) == PlanType::Other)
        return QStringLiteral("类型“%1”不是本程序的计划类型").arg(plan.type);
    if (recurrence(plan.recurrence) == Recurrence::Other)
        return QStringLiteral("执行方式“%1”不是本程序的执行方式").arg(plan.recurrence);
    if (!plan.date.isValid())
        return QStringLiteral("没有日期");
    return {};
}

// The DISPLAY alarm at the start that lets other calendars ring the plan.
icalcomponent *startAlarm(const PlanRecord &plan)
{
    // The trigger is a zero duration rather than a fixed time, so it is relative to each
    // occurrence's start and moves with the recurrence.
    icalcomponent *alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    const QString alarmText = plan.name.isEmpty() ? QStringLiteral("提醒") : plan.name;
    icalcomponent_add_property(alarm, icalproperty_new_description(alarmText.toUtf8().constData()));
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    return alarm;
}

// The properties that carry a plan, written into `event` after its start, which is `start` (the plan's
// date and time, or the earlier start whose alarm rings at them).
void addPlanProperties(
    icalcomponent *event, const PlanRecord &plan, const QDate &startDay, const QTime &startTime)
{
    icalcomponent_add_property(event, icalproperty_new_summary(plan.name.toUtf8().constData()));
    if (!plan.description.isEmpty())
        icalcomponent_add_property(
            event, icalproperty_new_description(plan.description.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstart(floating(startDay, startTime)));
    // The plan's own date is recorded only when a workday or weekend start was moved. mapEvent
    // restores it from this property for those two recurrences.
    if (startDay != plan.date
        && (recurrence(plan.recurrence) == Recurrence::Workdays
            || recurrence(plan.recurrence) == Recurrence::Weekends))
        addX(event, DateProperty, plan.date.toString(QStringLiteral("yyyyMMdd")));
    // iCalendar times hold whole seconds, so any milliseconds are kept in their own property. An
    // invalid plan time counts as midnight, as in event().
    const QTime time = plan.time.isValid() ? plan.time : QTime(0, 0);
    if (time.msec() != 0)
        addX(event, MillisecondProperty, QString::number(time.msec()));
    // The rule is built from a copy dated at the start, so a weekly or monthly rule names the
    // start's weekday or day of the month.
    PlanRecord started = plan;
    started.date = startDay;
    const QString rule = ruleText(started);
    if (!rule.isEmpty())
        icalcomponent_add_property(
            event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.toLatin1().constData())));
    const PlanType type = planType(plan.type);
    // Reminders carry no type property, and a missing type is read back as a reminder.
    if (type != PlanType::Reminder)
        addX(event, TypeProperty, QString::fromLatin1(typeValue(type)));
    if (type == PlanType::OpenFile)
        addX(event, FileProperty, plan.file);
}

// Builds one VEVENT keyed by the entry's UID, with the stamp shared by the whole calendar. The
// caller adds it to the calendar, which then owns it.
icalcomponent *event(const CalendarPlan &entry, const icaltimetype &stamp)
{
    const PlanRecord &plan = entry.plan;
    const QTime time = plan.time.isValid() ? plan.time : QTime(0, 0);
    icalcomponent *event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(entry.uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    addPlanProperties(event, plan, startDate(plan), time);
    // Other calendars ring it too, at its start.
    icalcomponent_add_component(event, startAlarm(plan));
    return event;
}

// A date and time on a clock, with arithmetic that knows no summer time: what a wall clock reads.
struct WallTime
{
    QDate date;
    QTime time;

    // Working through UTC adds exact clock seconds with no summer-time gaps. For example, 01:30
    // plus 3600 is always 02:30.
    QDateTime asUtc() const { return QDateTime(date, time, Qt::UTC); }
    static WallTime of(const QDateTime &dateTime) { return { dateTime.date(), dateTime.time() }; }
    WallTime plusSeconds(qint64 seconds) const { return of(asUtc().addSecs(seconds)); }
};

// Why an event is left out; empty while it maps.
struct Mapping
{
    QString reason;
    PlanRecord plan;
};

// The event's own wall clock for a libical time: floating times and dates as they are written, UTC and
// zoned times as they are, with `zone` telling which.
WallTime wallOf(const icaltimetype &value)
{
    // A date-only value reads as midnight on that date.
    return { QDate(value.year, value.month, value.day),
        value.is_date ? QTime(0, 0) : QTime(value.hour, value.minute, value.second) };
}

// The wall clock of this machine at an occurrence given on the event's own clock.
WallTime localWall(const WallTime &eventWall, const icaltimetype &like)
{
    // Floating times and dates are already wall times and are kept. A zoned or UTC time is
    // converted through its instant to this machine's local time. For example, 09:00 UTC on a
    // machine at UTC+8 gives 17:00.
    if (like.is_date || !like.zone)
        return eventWall;
    icaltimetype value = floating(eventWall.date, eventWall.time);
    value.zone = like.zone;
    const time_t instant = icaltime_as_timet_with_zone(value, like.zone);
    return WallTime::of(QDateTime::fromSecsSinceEpoch(qint64(instant)).toLocalTime());
}

bool isEmptyList(const short *list)
{
    // libical ends each BY list with ICAL_RECURRENCE_ARRAY_MAX, so a terminator in the first slot
    // means the list is empty.
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

QVector<int> listOf(const short *list, int size)
{
    QVector<int> values;
    // Stops at the terminator or at the array size, whichever comes first.
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.append(list[i]);
    return values;
}

// The days of the week of a BYDAY list, 1 Monday to 7 Sunday; empty when one has a position (1MO, -1FR).
std::optional<QSet<int>> weekdaysOf(const icalrecurrencetype &rule)
{
    // For example, BYDAY=MO,FR gives {1, 5}. BYDAY=1MO gives nullopt, because the whole rule is
    // then rejected.
    QSet<int> days;
    for (const int day : listOf(rule.by_day, ICAL_BY_DAY_SIZE)) {
        if (icalrecurrencetype_day_position(short(day)) != 0)
            return std::nullopt;
        // libical counts from Sunday = 1.
        const int weekday = int(icalrecurrencetype_day_day_of_week(short(day)));
        days.insert(weekday == 1 ? 7 : weekday - 1);
    }
    return days;
}

const QSet<int> &workdays()
{
    static const QSet<int> days { 1, 2, 3, 4, 5 };
    return days;
}

const QSet<int> &weekendDays()
{
    static const QSet<int> days { 6, 7 };
    return days;
}

// Returns `date` itself when it already matches. Otherwise it steps one day at a time for at most
// 400 days and returns the date it reached.
QDate firstOnOrAfter(QDate date, const std::function<bool(const QDate &)> &matches)
{
    for (int i = 0; i < 400 && !matches(date); ++i)
        date = date.addDays(1);
    return date;
}

// The program's recurrence for the rule, and the first date it falls on from `start` on; the reason when
// the rule has none.
struct RuleMapping
{
    QString reason;
    Recurrence recurrence = Recurrence::Once;
    QDate first;
};

// The checks run from the broadest to the narrowest, and the first one that fails sets the reason.
// For example, FREQ=WEEKLY;BYDAY=TH with a start on a Monday gives Weekly, with `first` moved to
// that Thursday.
RuleMapping mapRule(const icalrecurrencetype &rule, const QDate &start)
{
    RuleMapping result;
    result.first = start;
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
        result.reason = QStringLiteral("每年重复的规则没有对应的执行方式");
        return result;
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        result.reason = QStringLiteral("一天之内多次重复的规则没有对应的执行方式");
        return result;
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
        break;
    case ICAL_NO_RECURRENCE:
        result.reason = QStringLiteral("重复规则不完整");
        return result;
    }
    if (rule.count > 0) {
        result.reason = QStringLiteral("重复规则限定了次数（COUNT），计划没有次数限制");
        return result;
    }
    // COUNT, UNTIL and INTERVAL above 1 are rejected, because a plan recurs forever and every
    // period.
    if (!icaltime_is_null_time(rule.until)) {
        result.reason = QStringLiteral("重复规则有结束日期（UNTIL），计划没有结束日期");
        return result;
    }
    if (rule.interval > 1) {
        result.reason = QStringLiteral("隔 %1 个周期重复（INTERVAL）没有对应的执行方式").arg(rule.interval);
        return result;
    }
    // Any BY part other than BYDAY and BYMONTHDAY, or a non-Gregorian RSCALE, has no matching
    // recurrence.
    if (!isEmptyList(rule.by_second) || !isEmptyList(rule.by_minute) || !isEmptyList(rule.by_hour)
        || !isEmptyList(rule.by_year_day) || !isEmptyList(rule.by_week_no) || !isEmptyList(rule.by_month)
        || !isEmptyList(rule.by_set_pos) || (rule.rscale && *rule.rscale)) {
        result.reason = QStringLiteral("重复规则里的限定条件没有对应的执行方式");
        return result;
    }
    const std::optional<QSet<int>> days = weekdaysOf(rule);
    const QVector<int> monthDays = listOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (!days) {
        result.reason = QStringLiteral("“每月第几个星期几”的规则没有对应的执行方式");
        return result;
    }
    if (rule.freq == ICAL_MONTHLY_RECURRENCE) {
        // Only one positive day is accepted. A negative day such as -1, meaning the last day of
        // the month, is rejected. With no BYMONTHDAY, the start's own day is used.
        if (!days->isEmpty() || monthDays.size() > 1 || (monthDays.size() == 1 && monthDays[0] < 1)) {
            result.reason = QStringLiteral("每月重复的日子不是固定的某一天");
            return result;
        }
        const int day = monthDays.isEmpty() ? start.day() : monthDays[0];
        result.recurrence = Recurrence::Monthly;
        result.first = firstOnOrAfter(start, [day](const QDate &date) { return date.day() == day; });
        return result;
    }
    if (!monthDays.isEmpty()) {
        result.reason = QStringLiteral("按月中日子限定的规则没有对应的执行方式");
        return result;
    }
    // The weekday set decides the recurrence whatever the frequency. So
    // FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR also maps to Workdays, and all seven days map to Daily. A
    // weekly rule without BYDAY keeps `first` at the start.
    if (days->isEmpty()) {
        result.recurrence = rule.freq == ICAL_DAILY_RECURRENCE ? Recurrence::Daily : Recurrence::Weekly;
    } else if (*days == workdays()) {
        result.recurrence = Recurrence::Workdays;
    } else if (*days == weekendDays()) {
        result.recurrence = Recurrence::Weekends;
    } else if (days->size() == 7) {
        result.recurrence = Recurrence::Daily;
    } else if (days->size() == 1) {
        const int weekday = *days->cbegin();
        result.recurrence = Recurrence::Weekly;
        result.first
            = firstOnOrAfter(start, [weekday](const QDate &date) { return date.dayOfWeek() == weekday; });
    } else {
        result.reason = QStringLiteral("每周这几天的组合没有对应的执行方式");
    }
    return result;
}

// When the event's first alarm rings, in seconds from the occurrence's start on the event's own clock;
// nothing when it has no alarm that rings on a screen or a speaker. An alarm at a fixed instant is told
// in `fixed`.
struct AlarmTime
{
    std::optional<qint64> offset;
    std::optional<QDateTime> fixed;
    QString reason;
};

AlarmTime alarmTime(icalcomponent *event, const icaltimetype &start)
{
    // Takes the earliest ringing among the DISPLAY and AUDIO alarms. The smallest relative offset
    // goes to `offset` and the earliest fixed trigger goes to `fixed`. The `reason` field is never
    // set here.
    AlarmTime result;
    qint64 duration = 0;
    bool durationKnown = false;
    for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        icalproperty *triggerProperty = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!action || !triggerProperty)
            continue;
        const icalproperty_action kind = icalproperty_get_action(action);
        if (kind != ICAL_ACTION_DISPLAY && kind != ICAL_ACTION_AUDIO)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(triggerProperty);
        if (!icaltime_is_null_time(trigger.time)) {
            // A fixed trigger with no zone is taken as UTC.
            const time_t instant = icaltime_as_timet_with_zone(
                trigger.time, trigger.time.zone ? trigger.time.zone : icaltimezone_get_utc_timezone());
            const QDateTime ring = QDateTime::fromSecsSinceEpoch(qint64(instant));
            if (!result.fixed || ring < *result.fixed)
                result.fixed = ring;
            continue;
        }
        qint64 offset = icaldurationtype_as_int(trigger.duration);
        icalparameter *related = icalproperty_get_first_parameter(triggerProperty, ICAL_RELATED_PARAMETER);
        // An offset relative to the end has the event's length added to it. The length is computed
        // once, on the first such alarm. For example, -PT10M on a one-hour event gives 3600 - 600
        // = 3000.
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END) {
            if (!durationKnown) {
                icaltimetype end = icalcomponent_get_dtend(event);
                duration = icaltime_is_null_time(end)
                    ? 0
                    : qint64(icaltime_as_timet_with_zone(end, end.zone ? end.zone : start.zone)
                        - icaltime_as_timet_with_zone(start, start.zone));
                durationKnown = true;
            }
            offset += duration;
        }
        if (!result.offset || offset < *result.offset)
            result.offset = offset;
    }
    return result;
}

bool hasProperty(icalcomponent *component, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(component, kind) != nullptr;
}

QString parseErrors(icalcomponent *component)
{
    // libical records text it could not parse as X-LIC-ERROR properties. Only the first one is
    // reported.
    icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
    return error ? text(icalproperty_get_xlicerror(error)) : QString();
}

Mapping mapEvent(icalcomponent *event)
{
    Mapping result;
    // Each early exit returns a copy of result that carries the reason, and a non-empty reason
    // means the event is skipped.
    const auto leave = [&result](const QString &reason) {
        result.reason = reason;
        return result;
    };
    const QString broken = parseErrors(event);
    if (!broken.isEmpty())
        return leave(QStringLiteral("有读不懂的内容: %1").arg(broken));
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return leave(QStringLiteral("日程已取消"));
    if (!hasProperty(event, ICAL_DTSTART_PROPERTY))
        return leave(QStringLiteral("没有开始时间（DTSTART）"));
    if (hasProperty(event, ICAL_EXDATE_PROPERTY))
        return leave(QStringLiteral("有被排除的日子（EXDATE），计划不能跳过某一天"));
    if (hasProperty(event, ICAL_RDATE_PROPERTY))
        return leave(QStringLiteral("有额外的日子（RDATE），计划没有这种重复"));
    if (hasProperty(event, ICAL_EXRULE_PROPERTY))
        return leave(QStringLiteral("有排除规则（EXRULE），计划不能跳过某些日子"));
    icalproperty *ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (ruleProperty && icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        return leave(QStringLiteral("有多条重复规则"));

    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalcomponent_get_dtstart(event);
    icalparameter *tzid = icalproperty_get_first_parameter(startProperty, ICAL_TZID_PARAMETER);
    // A TZID that libical could not resolve to a zone leaves start.zone null. Such an event is
    // rejected rather than read as floating time.
    if (tzid && !start.zone)
        return leave(QStringLiteral("不认识的时区“%1”").arg(text(icalparameter_get_tzid(tzid))));
    const WallTime eventStart = wallOf(start);
    if (!eventStart.date.isValid() || !eventStart.time.isValid())
        return leave(QStringLiteral("开始时间不是有效的日期"));

    const AlarmTime alarm = alarmTime(event, start);
    // An all-day event only has a time to ring at when it has an alarm.
    if (start.is_date && !alarm.offset && !alarm.fixed)
        return leave(QStringLiteral("全天日程，没有提醒时间"));

    RuleMapping rule;
    rule.first = eventStart.date;
    if (ruleProperty) {
        rule = mapRule(icalproperty_get_rrule(ruleProperty), eventStart.date);
        if (!rule.reason.isEmpty())
            return leave(rule.reason);
        // A rule repeats the event, but a fixed-instant alarm cannot move along with it.
        if (alarm.fixed && !alarm.offset)
            return leave(QStringLiteral("提醒定在某个固定时刻，不能随重复规则移动"));
    }

    // The first occurrence on this machine's wall clock, then moved to when its alarm rings.
    const WallTime occurrence = localWall({ rule.first, eventStart.time }, start);
    WallTime ring = occurrence;
    if (alarm.offset)
        ring = occurrence.plusSeconds(*alarm.offset);
    // A one-shot event may ring at a fixed instant instead, when that comes first.
    if (alarm.fixed && !ruleProperty) {
        const WallTime fixed = WallTime::of(alarm.fixed->toLocalTime());
        if (!alarm.offset || fixed.asUtc() < ring.asUtc())
            ring = fixed;
    }
    // An alarm that lands on another day shifts the plan's date. That still fits Daily and Weekly,
    // but for example 00:10 with a -PT30M alarm gives 23:40 the day before, which would break a
    // monthly day or a workday and weekend set.
    const qint64 dayShift = rule.first.daysTo(ring.date);
    if (dayShift != 0) {
        switch (rule.recurrence) {
        case Recurrence::Monthly:
            return leave(QStringLiteral("提醒落在另一天，每月的日子对不上"));
        case Recurrence::Workdays:
        case Recurrence::Weekends:
            return leave(QStringLiteral("提醒落在另一天，工作日或周末的规则对不上"));
        case Recurrence::Once:
        case Recurrence::Daily:
        case Recurrence::Weekly:
        case Recurrence::Other:
            break;
        }
    }

    PlanRecord &plan = result.plan;
    plan.date = ring.date;
    plan.time = ring.time;
    if (const std::optional<QString> msec = xValue(event, MillisecondProperty)) {
        bool ok = false;
        const int value = msec->toInt(&ok);
        // Only 1 to 999 is added, so the milliseconds written by addPlanProperties come back onto
        // the whole-second time.
        if (ok && value > 0 && value < 1000)
            plan.time = plan.time.addMSecs(value);
    }
    if (rule.recurrence == Recurrence::Workdays || rule.recurrence == Recurrence::Weekends) {
        const QDate own
            = QDate::fromString(xValue(event, DateProperty).value_or(QString()), QStringLiteral("yyyyMMdd"));
        // Replaces the shifted start date with the plan's own date recorded by addPlanProperties,
        // when it parses.
        if (own.isValid())
            plan.date = own;
    }
    plan.recurrence = recurrenceText(rule.recurrence);
    plan.name = text(icalcomponent_get_summary(event));
    if (plan.name.isEmpty())
        plan.name = QStringLiteral("（无标题）");
    plan.description = text(icalcomponent_get_description(event));
    plan.status = PlanRecord::Pending;

    // A missing type reads as a reminder. Any value that matches none of the three types rejects
    // the event.
    const QString type
        = xValue(event, TypeProperty).value_or(QString::fromLatin1(typeValue(PlanType::Reminder)));
    PlanType kind = PlanType::Other;
    for (const PlanType candidate : { PlanType::Reminder, PlanType::PowerOff, PlanType::OpenFile }) {
        if (type == QLatin1String(typeValue(candidate)))
            kind = candidate;
    }
    if (kind == PlanType::Other)
        return leave(QStringLiteral("不认识的计划类型“%1”").arg(type));
    plan.type = planTypeText(kind);
    if (kind == PlanType::OpenFile) {
        plan.file = xValue(event, FileProperty).value_or(QString());
        if (plan.file.isEmpty())
            return leave(QStringLiteral("打开文件的计划没有写明文件"));
    }
    return result;
}

QString componentReason(icalcomponent_kind kind)
{
    switch (kind) {
    case ICAL_VTODO_COMPONENT:
        return QStringLiteral("待办事项（VTODO）不是计划");
    case ICAL_VJOURNAL_COMPONENT:
        return QStringLiteral("日志（VJOURNAL）不是计划");
    case ICAL_VFREEBUSY_COMPONENT:
        return QStringLiteral("空闲时间（VFREEBUSY）不是计划");
    default:
        break;
    }
    // Other kinds are named by libical's own name for the component.
    return QStringLiteral("%1 不是计划").arg(text(icalcomponent_kind_to_string(kind)));
}

CalendarSkip skipOf(icalcomponent *component, const QString &reason)
{
    return { text(icalcomponent_get_uid(component)), text(icalcomponent_get_summary(component)), reason };
}

void readCalendar(icalcomponent *calendar, CalendarRead &read)
{
    // An event whose UID has other events beside it (changed occurrences, RECURRENCE-ID) is one whole;
    // the program has no such thing, so all of them stay out.
    QHash<QString, int> events;
    // The first pass counts the VEVENTs per UID, so that the second pass can tell which events
    // share a UID.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        ++events[text(icalcomponent_get_uid(event))];

    QSet<QString> listed;
    for (icalcomponent *component = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
         component; component = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(component);
        // Time zones are only support data for the events, so they are passed over without a skip
        // entry.
        if (kind == ICAL_VTIMEZONE_COMPONENT)
            continue;
        if (kind != ICAL_VEVENT_COMPONENT) {
            read.skipped.append(skipOf(component, componentReason(kind)));
            continue;
        }
        const QString uid = text(icalcomponent_get_uid(component));
        if (uid.isEmpty()) {
            read.skipped.append(skipOf(component, QStringLiteral("没有 UID")));
            continue;
        }
        // Every event of a shared UID stays out, but only the first one met is listed. Whether
        // that one has a RECURRENCE-ID chooses the message.
        if (events.value(uid) > 1) {
            if (!listed.contains(uid))
                read.skipped.append(skipOf(component,
                    hasProperty(component, ICAL_RECURRENCEID_PROPERTY)
                        ? QStringLiteral("重复日程中有单独改过的日子（RECURRENCE-ID）")
                        : QStringLiteral("同一个 UID 有几个日程")));
            listed.insert(uid);
            continue;
        }
        const Mapping mapping = mapEvent(component);
        if (!mapping.reason.isEmpty())
            read.skipped.append(skipOf(component, mapping.reason));
        else
            read.plans.append({ uid, mapping.plan });
    }
}

} // namespace

QString CalendarSkip::line() const
{
    // For example, an empty summary with UID "abc" gives "abc: <reason>". A summary "Meet" gives
    // the summary in quotes, followed by the reason.
    const QString what = summary.isEmpty() ? (uid.isEmpty() ? QStringLiteral("（无名）") : uid)
                                           : QStringLiteral("“%1”").arg(summary);
    return QStringLiteral("%1: %2").arg(what, reason);
}

QByteArray PlanCalendar::write(
    const QVector<CalendarPlan> &plans, const QDateTime &now, QVector<CalendarSkip> *skipped)
{
    // Non-fatal errors let libical report bad input as return values and X-LIC-ERROR properties
    // instead of aborting.
    icalerror_set_errors_are_fatal(0);
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype stamp = utcTime(now);
    for (const CalendarPlan &plan : plans) {
        const QString problem = writeProblem(plan.plan);
        if (!problem.isEmpty()) {
            // `skipped` may be null, in which case plans that cannot be written are dropped
            // silently.
            if (skipped)
                skipped->append({ plan.uid, plan.plan.name, problem });
            continue;
        }
        icalcomponent_add_component(calendar.get(), event(plan, stamp));
    }
    // The _r variant returns a buffer the caller owns, so it is freed with std::free after being
    // copied into the QByteArray.
    char *written = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray data(written);
    std::free(written);
    return data;
}

CalendarRead PlanCalendar::read(const QByteArray &data)
{
    icalerror_set_errors_are_fatal(0);
    CalendarRead read;
    if (data.size() > MaxSize) {
        read.error = QStringLiteral("文件太大，不是计划的日历文件");
        return read;
    }
    // The parser reads a C string, so a NUL byte would cut the data short. Such data is refused
    // instead.
    if (data.contains('\0')) {
        read.error = QStringLiteral("不是 iCalendar 日历文件");
        return read;
    }
    Component root(icalparser_parse_string(data.constData()));
    QVector<icalcomponent *> calendars;
    if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.append(root.get());
    } else if (root && icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *calendar
             = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar; calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.append(calendar);
    }
    if (calendars.isEmpty()) {
        read.error = QStringLiteral("不是 iCalendar 日历文件");
        return read;
    }
    // valid is set once at least one calendar is found, even when every event in it is skipped.
    read.valid = true;
    for (icalcomponent *calendar : calendars)
        readCalendar(calendar, read);
    return read;
}

namespace {

void removeProperties(icalcomponent *component, const std::function<bool(icalproperty *)> &matches)
{
    // Matches are collected first and removed afterwards, so that removal does not disturb
    // libical's property iteration.
    QVector<icalproperty *> gone;
    for (icalproperty *property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        if (matches(property))
            gone.append(property);
    }
    for (icalproperty *property : gone) {
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

bool isPlanProperty(icalproperty *property)
{
    // These are the properties that updated writes again. UID, SEQUENCE, VALARM components and any
    // others stay as they were.
    switch (icalproperty_isa(property)) {
    case ICAL_SUMMARY_PROPERTY:
    case ICAL_DESCRIPTION_PROPERTY:
    case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY:
    case ICAL_RRULE_PROPERTY:
    case ICAL_DTSTAMP_PROPERTY:
        return true;
    case ICAL_X_PROPERTY:
        return QByteArray(icalproperty_get_x_name(property)).startsWith("X-TARROWIN-");
    default:
        return false;
    }
}

icalcomponent *eventOfUid(icalcomponent *calendar, const QString &uid)
{
    // Only a top-level VCALENDAR is searched, so data wrapped in an XROOT finds no event.
    if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        // Only the master event counts. Overrides that carry a RECURRENCE-ID are skipped.
        if (text(icalcomponent_get_uid(event)) == uid && !hasProperty(event, ICAL_RECURRENCEID_PROPERTY))
            return event;
    }
    return nullptr;
}

} // namespace

QByteArray PlanCalendar::updated(
    const QByteArray &original, const CalendarPlan &plan, const QDateTime &now, QString *error)
{
    icalerror_set_errors_are_fatal(0);
    // Every failure returns an empty QByteArray and, when `error` is given, fills it with the
    // reason.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    const QString problem = writeProblem(plan.plan);
    if (!problem.isEmpty())
        return fail(problem);
    if (original.size() > MaxSize || original.contains('\0'))
        return fail(QStringLiteral("服务器上的日程不是可以读取的 iCalendar 数据"));
    Component root(icalparser_parse_string(original.constData()));
    icalcomponent *event = root ? eventOfUid(root.get(), plan.uid) : nullptr;
    if (!event)
        return fail(QStringLiteral("服务器上的日程里没有 UID 为“%1”的日程").arg(plan.uid));

    // The event's own alarm keeps ringing ahead of its start by as much as before, at the plan's time.
    const icaltimetype oldStart = icalcomponent_get_dtstart(event);
    const AlarmTime alarm = alarmTime(event, oldStart);
    const QTime time = plan.plan.time.isValid() ? plan.plan.time : QTime(0, 0);
    const WallTime ring { startDate(plan.plan), time };
    // The start is placed so that the event's existing alarm rings at the plan's time. For
    // example, a 09:00 plan with an offset of -900 gets a 09:15 start.
    WallTime start = alarm.offset ? ring.plusSeconds(-*alarm.offset) : ring;
    const Recurrence rule = recurrence(plan.plan.recurrence);
    // If the start would leave the ring's day under a Monthly, Workdays or Weekends rule, the
    // start stays on the ring time instead.
    if (start.date != ring.date
        && (rule == Recurrence::Monthly || rule == Recurrence::Workdays || rule == Recurrence::Weekends))
        start = ring;
    // The end moves with the start.
    icalproperty *endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    std::optional<qint64> length;
    if (endProperty && !icaltime_is_null_time(oldStart)) {
        const icaltimetype end = icalcomponent_get_dtend(event);
        // The old length is kept and re-added from the new start, with a negative length clamped
        // to zero.
        length = qint64(icaltime_as_timet_with_zone(end, end.zone))
            - qint64(icaltime_as_timet_with_zone(oldStart, oldStart.zone));
    }
    icalproperty *sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
    // SEQUENCE is raised only when the event already had one.
    if (sequence)
        icalproperty_set_sequence(sequence, icalproperty_get_sequence(sequence) + 1);

    removeProperties(event, isPlanProperty);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(now)));
    addPlanProperties(event, plan.plan, start.date, start.time);
    if (length) {
        const WallTime end = start.plusSeconds(std::max<qint64>(*length, 0));
        icalcomponent_add_property(event, icalproperty_new_dtend(floating(end.date, end.time)));
    }
    // A start alarm is added only when the event had no ringing alarm, because existing VALARM
    // components are never removed.
    if (!alarm.offset && !alarm.fixed)
        icalcomponent_add_component(event, startAlarm(plan.plan));

    char *written = icalcomponent_as_ical_string_r(root.get());
    const QByteArray data(written);
    std::free(written);
    return data;
}

QString PlanCalendar::demotedNote(const PlanRecord &incoming)
{
    // guarded only calls this for shutdown or open-file plans, so any other type is described as
    // opening the file.
    const QString action = planType(incoming.type) == PlanType::PowerOff
        ? QStringLiteral("关闭这台机器")
        : QStringLiteral("打开“%1”").arg(incoming.file);
    return QStringLiteral("【导入的计划原本要%1。本机没有允许导入的计划关机或打开文件，所以只作提醒。】")
        .arg(action);
}

PlanRecord PlanCalendar::guarded(const PlanRecord &incoming, bool allowActions, const PlanRecord *local)
{
    const PlanType type = planType(incoming.type);
    // Plans of any other type, and all plans when actions are allowed, pass through unchanged.
    if (allowActions || (type != PlanType::PowerOff && type != PlanType::OpenFile))
        return incoming;
    // An incoming plan whose type text and file equal those of `local` passes through unchanged.
    if (local && local->type == incoming.type && local->file == incoming.file)
        return incoming;
    PlanRecord plan = incoming;
    plan.type = planTypeText(PlanType::Reminder);
    plan.file.clear();
    const QString note = demotedNote(incoming);
    // The note goes first, and any existing description follows it on a new line.
    plan.description = plan.description.isEmpty() ? note : note % QLatin1Char('\n') % plan.description;
    return plan;
}
