/*
 * Pins down PlanRules' decisions about a plan record: whether purging keeps, resets or deletes it,
 * whether it recurs on a given day, and at which instant a date's occurrence falls. Each data
 * function lists cases with their expected result, and the matching test builds a PlanRecord with
 * plan() and calls one rule. Checks that depend on the local zone switch it through the TZ
 * variable with useZone and reset it to UTC before comparing. The zones cover daylight-saving
 * gaps, repeated hours, missing midnights and Apia's skipped date. The last test checks where
 * texts sit in the type and recurrence lists.
 */
#include "planner/store/planrules.h"

#include "testsupport/plantexts.h"

#include <QTest>
#include <ctime>

// Registers PurgeAction with Qt's type system so it can be a QTest data column.
Q_DECLARE_METATYPE(PlanRules::PurgeAction)

namespace {

using namespace PlanTexts;

// Sunday, 13 December 2026, 10:00:00.500.
const QDateTime Now(QDate(2026, 12, 13), QTime(10, 0, 0, 500));

PlanRecord plan(const QString &status, const QString &recurrence, const QDate &date, const QTime &time)
{
    // Only status, recurrence, date and time are set; every other field keeps its default.
    PlanRecord record;
    record.status = status;
    record.recurrence = recurrence;
    record.date = date;
    record.time = time;
    return record;
}

void useZone(const QByteArray &zone)
{
    // tzset makes the C library pick up the new TZ at once, so later local-time conversions in
    // this process use that zone.
    qputenv("TZ", zone);
    tzset();
}

QDateTime utc(const QString &text)
{
    // Converted to UTC so expected instants compare equal whatever the local zone is when the data
    // is built.
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

} // namespace

class PlanRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void purge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<PlanRules::PurgeAction>("action");
        const QDate today = Now.date();
        const auto Keep = PlanRules::PurgeAction::Keep;
        const auto Reset = PlanRules::PurgeAction::Reset;
        const auto Delete = PlanRules::PurgeAction::Delete;
        // An executed one-shot plan is deleted even when its date is still ahead.
        QTest::newRow("executed once") << Executed << Once << today.addDays(5) << QTime(23, 0) << Delete;
        // An executed repeating plan is reset instead, whatever its date; an unknown or empty
        // recurrence counts as repeating too.
        QTest::newRow("executed daily") << Executed << Daily << today << QTime(9, 0) << Reset;
        QTest::newRow("executed monthly, long past")
            << Executed << Monthly << QDate(2001, 1, 1) << QTime(9, 0) << Reset;
        QTest::newRow("executed weekly") << Executed << Weekly << today << QTime(9, 0) << Reset;
        QTest::newRow("executed workdays") << Executed << Workdays << today << QTime(9, 0) << Reset;
        QTest::newRow("executed weekends") << Executed << Weekends << today << QTime(9, 0) << Reset;
        QTest::newRow("executed, unknown recurrence")
            << Executed << QStringLiteral("每年") << today << QTime(9, 0) << Reset;
        QTest::newRow("executed, empty recurrence") << Executed << QString() << today << QTime(9, 0) << Reset;
        // A pending one-shot plan goes only once its instant lies strictly before Now: with Now at
        // 10:00:00.500, 10:00:00.499 is deleted and 10:00:00.500 is kept.
        QTest::newRow("pending once, an earlier day")
            << Pending << Once << today.addDays(-1) << QTime(23, 0) << Delete;
        QTest::newRow("pending once, earlier today")
            << Pending << Once << today << QTime(9, 59, 59) << Delete;
        QTest::newRow("pending once, a millisecond ago")
            << Pending << Once << today << QTime(10, 0, 0, 499) << Delete;
        QTest::newRow("pending once, this very millisecond")
            << Pending << Once << today << QTime(10, 0, 0, 500) << Keep;
        QTest::newRow("pending once, later today") << Pending << Once << today << QTime(10, 0, 1) << Keep;
        QTest::newRow("pending once, a later day")
            << Pending << Once << today.addDays(1) << QTime(1, 0) << Keep;
        // Without a date, a one-shot plan has no instant to wait for and is deleted.
        QTest::newRow("pending once, no date") << Pending << Once << QDate() << QTime(11, 0) << Delete;
        // Pending repeating plans are kept however old their date, unknown recurrences included.
        QTest::newRow("pending daily, long past")
            << Pending << Daily << QDate(2001, 1, 1) << QTime(9, 0) << Keep;
        QTest::newRow("pending, unknown recurrence, past")
            << Pending << QStringLiteral("x") << QDate(2001, 1, 1) << QTime(9, 0) << Keep;
        // An empty status behaves like pending.
        QTest::newRow("no status, once, past")
            << QString() << Once << today.addDays(-1) << QTime(9, 0) << Delete;
        QTest::newRow("no status, once, later")
            << QString() << Once << today.addDays(1) << QTime(9, 0) << Keep;
        QTest::newRow("no status, daily, past")
            << QString() << Daily << today.addDays(-1) << QTime(9, 0) << Keep;
    }

    void purge()
    {
        QFETCH(QString, status);
        QFETCH(QString, recurrence);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(PlanRules::PurgeAction, action);
        QCOMPARE(PlanRules::purgeAction(plan(status, recurrence, date, time), Now), action);
    }

    // A one-shot plan goes once its instant was looked past, wherever in the zone's year it lies.
    void purgeInZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("watchedFrom");
        QTest::addColumn<PlanRules::PurgeAction>("action");
        const auto Keep = PlanRules::PurgeAction::Keep;
        const auto Delete = PlanRules::PurgeAction::Delete;
        const QDate berlinSpring(2027, 3, 28);
        // Berlin moves from 02:00 to 03:00 on this date, so 02:30 does not exist; the rows show it
        // resolving to 03:00 at UTC+2, which is 01:00Z.
        QTest::newRow("in Berlin's spring gap, months ahead")
            << QByteArray("Europe/Berlin") << berlinSpring << QTime(2, 30)
            << QDateTime(QDate(2026, 12, 13), QTime(10, 0)) << Keep;
        QTest::newRow("in Berlin's spring gap, watched up to the gap")
            << QByteArray("Europe/Berlin") << berlinSpring << QTime(2, 30) << berlinSpring.startOfDay()
            << Keep;
        // One millisecond past 01:00Z the gap's end lies behind, so the plan goes.
        QTest::newRow("in Berlin's spring gap, watched past it")
            << QByteArray("Europe/Berlin") << berlinSpring << QTime(2, 30)
            << utc(QStringLiteral("2027-03-28T01:00:00.001Z")) << Delete;
        // Watching from the very start of the plan's date does not pass a plan set at midnight.
        QTest::newRow("at midnight, watched from the date's start")
            << QByteArray("Europe/Berlin") << QDate(2027, 1, 1) << QTime(0, 0)
            << QDate(2027, 1, 1).startOfDay() << Keep;
        // Santiago has no 00:30 on this date, yet the plan still counts as not passed at the day's
        // start.
        QTest::newRow("Santiago's missing midnight, watched from the date's start")
            << QByteArray("America/Santiago") << QDate(2024, 9, 8) << QTime(0, 30)
            << QDate(2024, 9, 8).startOfDay() << Keep;
        // Apia skipped 30 December 2011 entirely; once the next date has begun, a plan on the
        // skipped date is deleted, while before that it is kept.
        QTest::newRow("Apia's skipped date, from the next date on")
            << QByteArray("Pacific/Apia") << QDate(2011, 12, 30) << QTime(9, 0)
            << QDate(2011, 12, 31).startOfDay() << Delete;
        QTest::newRow("Apia's skipped date, watched from the day before")
            << QByteArray("Pacific/Apia") << QDate(2011, 12, 30) << QTime(9, 0)
            << QDateTime(QDate(2011, 12, 29), QTime(12, 0)) << Keep;
    }

    void purgeInZones()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, watchedFrom);
        QFETCH(PlanRules::PurgeAction, action);
        useZone(zone);
        // The row's instants are read in its zone.
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(watchedFrom.toMSecsSinceEpoch());
        const PlanRules::PurgeAction found = PlanRules::purgeAction(plan(Pending, Once, date, time), from);
        // Reset before QCOMPARE, which returns on failure and would otherwise leave the zone set
        // for the tests that follow.
        useZone("UTC");
        QCOMPARE(found, action);
    }

    void recursOn_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("recurs");
        const QDate today = Now.date();
        // A one-shot plan recurs only on its own date.
        QTest::newRow("once on its date") << Pending << Once << today << today << true;
        QTest::newRow("once dated a later day") << Pending << Once << today.addDays(3) << today << false;
        QTest::newRow("once dated an earlier day") << Pending << Once << today.addDays(-3) << today << false;
        QTest::newRow("once without a date") << Pending << Once << QDate() << today << false;
        // Status plays no part: executed and status-less daily plans recur too.
        QTest::newRow("executed") << Executed << Daily << today << today << true;
        QTest::newRow("no status") << QString() << Daily << today << today << true;
        QTest::newRow("daily") << Pending << Daily << QDate(2001, 5, 5) << today << true;
        // Monthly plans need the same day of the month; a plan dated the 31st is not moved to a
        // shorter month's last day, so it recurs only in months that have a 31st.
        QTest::newRow("monthly on its day") << Pending << Monthly << QDate(2026, 3, 13) << today << true;
        QTest::newRow("monthly on another day") << Pending << Monthly << QDate(2026, 3, 14) << today << false;
        QTest::newRow("monthly dated the 31st, on the 13th")
            << Pending << Monthly << QDate(2026, 1, 31) << today << false;
        QTest::newRow("monthly dated the 31st, on the 30th")
            << Pending << Monthly << QDate(2026, 1, 31) << QDate(2026, 11, 30) << false;
        QTest::newRow("monthly dated the 31st, on the 31st")
            << Pending << Monthly << QDate(2026, 1, 31) << QDate(2026, 12, 31) << true;
        // Monthly and weekly plans without a date never recur.
        QTest::newRow("monthly without a date") << Pending << Monthly << QDate() << today << false;
        // Weekly compares weekdays: 6 December 2026 is a Sunday, like Now's date.
        QTest::newRow("weekly on its weekday") << Pending << Weekly << QDate(2026, 12, 6) << today << true;
        QTest::newRow("weekly on another weekday")
            << Pending << Weekly << QDate(2026, 12, 7) << today << false;
        QTest::newRow("weekly without a date") << Pending << Weekly << QDate() << today << false;
        // Workdays are Monday to Friday and weekends Saturday and Sunday; the plan's own date
        // plays no part.
        QTest::newRow("workdays on a Sunday") << Pending << Workdays << today << today << false;
        QTest::newRow("workdays on a Monday") << Pending << Workdays << today << QDate(2026, 12, 14) << true;
        QTest::newRow("workdays on a Friday") << Pending << Workdays << today << QDate(2026, 12, 11) << true;
        QTest::newRow("workdays on a Saturday")
            << Pending << Workdays << today << QDate(2026, 12, 12) << false;
        QTest::newRow("weekends on a Sunday") << Pending << Weekends << QDate(2026, 12, 14) << today << true;
        QTest::newRow("weekends on a Saturday")
            << Pending << Weekends << today << QDate(2026, 12, 12) << true;
        QTest::newRow("weekends on a Friday") << Pending << Weekends << today << QDate(2026, 12, 11) << false;
        // An unknown recurrence recurs every day.
        QTest::newRow("unknown recurrence") << Pending << QStringLiteral("每年") << today << today << true;
    }

    void recursOn()
    {
        QFETCH(QString, status);
        QFETCH(QString, recurrence);
        QFETCH(QDate, date);
        QFETCH(QDate, day);
        QFETCH(bool, recurs);
        QCOMPARE(PlanRules::recursOn(plan(status, recurrence, date, QTime(11, 0)), day), recurs);
    }

    void occurrence_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("notBefore");
        QTest::addColumn<QDateTime>("due");
        const QByteArray berlin("Europe/Berlin");
        const QByteArray newYork("America/New_York");
        const QDate spring(2026, 3, 29);
        const QDate autumn(2026, 10, 25);
        // Berlin is UTC+1 in winter and UTC+2 in summer: 09:00 becomes 08:00Z and 07:00Z, with the
        // milliseconds kept.
        QTest::newRow("winter day") << berlin << QDate(2026, 12, 13) << QTime(9, 0) << QDateTime()
                                    << utc(QStringLiteral("2026-12-13T08:00:00Z"));
        QTest::newRow("summer day") << berlin << QDate(2026, 7, 1) << QTime(9, 0, 0, 250) << QDateTime()
                                    << utc(QStringLiteral("2026-07-01T07:00:00.250Z"));
        QTest::newRow("just before the spring gap") << berlin << spring << QTime(1, 59, 59) << QDateTime()
                                                    << utc(QStringLiteral("2026-03-29T00:59:59Z"));
        // On 29 March 2026 Berlin jumps from 02:00 to 03:00; a time in the gap moves to the gap's
        // end, 03:00 at UTC+2 or 01:00Z, while 03:00:10 maps normally to 01:00:10Z.
        QTest::newRow("in the spring gap: its end")
            << berlin << spring << QTime(2, 30) << QDateTime() << utc(QStringLiteral("2026-03-29T01:00:00Z"));
        QTest::newRow("just after the spring gap") << berlin << spring << QTime(3, 0, 10) << QDateTime()
                                                   << utc(QStringLiteral("2026-03-29T01:00:10Z"));
        // 02:30 on 25 October happens twice, first at UTC+2 (00:30Z) and then at UTC+1 (01:30Z);
        // the first is taken unless notBefore lies past it, as 00:45Z does.
        QTest::newRow("repeated in autumn: the first")
            << berlin << autumn << QTime(2, 30) << QDateTime() << utc(QStringLiteral("2026-10-25T00:30:00Z"));
        QTest::newRow("repeated in autumn, the first passed")
            << berlin << autumn << QTime(2, 30) << utc(QStringLiteral("2026-10-25T00:45:00Z"))
            << utc(QStringLiteral("2026-10-25T01:30:00Z"));
        // New York's 02:30 on 8 March lies in the gap and resolves to 03:00 at UTC-4, 07:00Z; its
        // repeated 01:30 on 1 November is 05:30Z the first time and 06:30Z the second.
        QTest::newRow("New York's spring gap") << newYork << QDate(2026, 3, 8) << QTime(2, 30) << QDateTime()
                                               << utc(QStringLiteral("2026-03-08T07:00:00Z"));
        QTest::newRow("New York's autumn repeat")
            << newYork << QDate(2026, 11, 1) << QTime(1, 30) << QDateTime()
            << utc(QStringLiteral("2026-11-01T05:30:00Z"));
        QTest::newRow("New York's autumn repeat, the first passed")
            << newYork << QDate(2026, 11, 1) << QTime(1, 30) << utc(QStringLiteral("2026-11-01T05:45:00Z"))
            << utc(QStringLiteral("2026-11-01T06:30:00Z"));
        const QByteArray santiago("America/Santiago");
        const QDate noMidnight(2024, 9, 8);
        // Santiago skips from 00:00 to 01:00 at UTC-3 on this date, so every time before 01:00
        // resolves to 01:00, which is 04:00Z, and noon is 15:00Z.
        QTest::newRow("Santiago, a day without a midnight: 00:00")
            << santiago << noMidnight << QTime(0, 0) << QDateTime()
            << utc(QStringLiteral("2024-09-08T04:00:00Z"));
        QTest::newRow("Santiago, a day without a midnight: 00:59:59")
            << santiago << noMidnight << QTime(0, 59, 59) << QDateTime()
            << utc(QStringLiteral("2024-09-08T04:00:00Z"));
        QTest::newRow("Santiago, a day without a midnight: 01:00")
            << santiago << noMidnight << QTime(1, 0) << QDateTime()
            << utc(QStringLiteral("2024-09-08T04:00:00Z"));
        QTest::newRow("Santiago, a day without a midnight: noon")
            << santiago << noMidnight << QTime(12, 0) << QDateTime()
            << utc(QStringLiteral("2024-09-08T15:00:00Z"));
        // The evening before is still at UTC-4: 23:59:59 is 03:59:59Z, one second before the gap's
        // end.
        QTest::newRow("Santiago, the day before a missing midnight")
            << santiago << noMidnight.addDays(-1) << QTime(23, 59, 59) << QDateTime()
            << utc(QStringLiteral("2024-09-08T03:59:59Z"));
        // On 5 April 2025 Santiago's clocks go back from midnight to 23:00, so 23:30 comes first
        // at UTC-3 (02:30Z) and again at UTC-4 (03:30Z).
        QTest::newRow("Santiago, an evening repeated at midnight")
            << santiago << QDate(2025, 4, 5) << QTime(23, 30) << QDateTime()
            << utc(QStringLiteral("2025-04-06T02:30:00Z"));
        QTest::newRow("Santiago, an evening repeated at midnight, the first passed")
            << santiago << QDate(2025, 4, 5) << QTime(23, 30) << utc(QStringLiteral("2025-04-06T02:31:00Z"))
            << utc(QStringLiteral("2025-04-06T03:30:00Z"));
        // Havana also changes at midnight: 00:00 in the gap resolves to 01:00 at UTC-4, 05:00Z,
        // and the repeated 00:30 takes its first, UTC-4 instant, 04:30Z.
        QTest::newRow("Havana, a day without a midnight")
            << QByteArray("America/Havana") << QDate(2026, 3, 8) << QTime(0, 0) << QDateTime()
            << utc(QStringLiteral("2026-03-08T05:00:00Z"));
        QTest::newRow("Havana, a midnight hour repeated")
            << QByteArray("America/Havana") << QDate(2026, 11, 1) << QTime(0, 30) << QDateTime()
            << utc(QStringLiteral("2026-11-01T04:30:00Z"));
        // Lord Howe skips only 02:00 to 02:30, so 02:15 resolves to 02:30 at UTC+11, which is
        // 15:30Z on the day before.
        QTest::newRow("Lord Howe, half an hour skipped")
            << QByteArray("Australia/Lord_Howe") << QDate(2026, 10, 4) << QTime(2, 15) << QDateTime()
            << utc(QStringLiteral("2026-10-03T15:30:00Z"));
        // Chatham's UTC+12:45 in July gives 20:15Z on the previous day; Kolkata's UTC+5:30 gives
        // 18:30Z.
        QTest::newRow("Chatham, a quarter-hour offset")
            << QByteArray("Pacific/Chatham") << QDate(2026, 7, 1) << QTime(9, 0) << QDateTime()
            << utc(QStringLiteral("2026-06-30T20:15:00Z"));
        QTest::newRow("Kolkata, a half-hour offset")
            << QByteArray("Asia/Kolkata") << QDate(2026, 7, 1) << QTime(0, 0) << QDateTime()
            << utc(QStringLiteral("2026-06-30T18:30:00Z"));
        // A date the zone skipped has no occurrence, so the result is invalid; the next date's
        // 09:00 at UTC+14 is 19:00Z on the 30th.
        QTest::newRow("Apia, a date skipped whole")
            << QByteArray("Pacific/Apia") << QDate(2011, 12, 30) << QTime(9, 0) << QDateTime() << QDateTime();
        QTest::newRow("Apia, the date after")
            << QByteArray("Pacific/Apia") << QDate(2011, 12, 31) << QTime(9, 0) << QDateTime()
            << utc(QStringLiteral("2011-12-30T19:00:00Z"));
    }

    void occurrence()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, notBefore);
        QFETCH(QDateTime, due);
        useZone(zone);
        // An invalid notBefore, as in most rows, yields the first of two repeated instants.
        const QDateTime found
            = PlanRules::occurrence(plan(Pending, Daily, date, time), date, notBefore).toUTC();
        useZone("UTC");
        // Validity is compared first because the skipped Apia date expects an invalid result,
        // which has no instant to compare.
        QCOMPARE(found.isValid(), due.isValid());
        if (due.isValid())
            QCOMPARE(found, due);
    }

    void positionsInTheFixedLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("recurrence");
        QTest::newRow("reminder") << QStringLiteral("任务提醒") << 0 << -1;
        QTest::newRow("shutdown") << QStringLiteral("关闭机器") << 1 << -1;
        QTest::newRow("open file") << QStringLiteral("打开文件") << 2 << -1;
        QTest::newRow("once") << Once << -1 << 0;
        QTest::newRow("weekends") << Weekends << -1 << 5;
        QTest::newRow("empty") << QString() << -1 << -1;
        // Matching is exact: a trailing blank or empty text finds no position, and a text from one
        // list has none in the other.
        QTest::newRow("with a blank") << QStringLiteral("任务提醒 ") << -1 << -1;
    }

    void positionsInTheFixedLists()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, recurrence);
        QCOMPARE(TypeIndex(text), type);
        QCOMPARE(RecurrenceIndex(text), recurrence);
        // The kinds follow the positions; any other text is Other.
        QCOMPARE(planType(text), type < 0 ? PlanType::Other : PlanType(type));
        QCOMPARE(::recurrence(text), recurrence < 0 ? Recurrence::Other : Recurrence(recurrence));
    }
};

QTEST_GUILESS_MAIN(PlanRulesTest)
#include "tst_planrules.moc"
