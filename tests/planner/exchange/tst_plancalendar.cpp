/*
 * Tests the conversion between plan records and iCalendar text in both directions. write() turns
 * plans into events and lists any it cannot express; read() returns plans, skipped components with
 * reasons, and a validity flag for the whole input. updated() rewrites one event of an existing
 * calendar by UID, and guarded() turns imported shutdown and file plans into reminders. The local
 * zone is fixed to Asia/Shanghai before any test runs, so every expected local time below follows
 * from fixed offsets. Helpers build plans with fixed content and wrap event lines in a minimal
 * calendar.
 */
#include "planner/exchange/plancalendar.h"

#include "testsupport/planrecords.h"
#include "testsupport/plantexts.h"

#include <QTest>
#include <ctime>

// Registers PlanRecord with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(PlanRecord)

namespace {

using namespace PlanTexts;

// A fixed write time; written events carry it as DTSTAMP, which is why the rows expect a stamp
// ending in T080000Z.
const QDateTime Now(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC);

// Every plan shares the same name and a description holding a newline, comma, semicolon and
// backslash, each of which must be escaped when written. Status is always Pending.
PlanRecord plan(const QString &type, const QString &recurrence, const QDate &date, const QTime &time,
    const QString &file = QString())
{
    PlanRecord record;
    record.type = type;
    record.recurrence = recurrence;
    record.date = date;
    record.time = time;
    record.name = QStringLiteral("交周报");
    record.description = QStringLiteral("第一行\n第二行, 带逗号; 分号 \\ 反斜杠");
    record.status = Pending;
    record.file = file;
    return record;
}

// The calendar's text with folded lines joined again.
QString unfolded(const QByteArray &data)
{
    // Folded lines continue after CRLF and one space. Removing that sequence rebuilds each logical
    // line so a whole property can be matched.
    return QString::fromUtf8(data).replace(QStringLiteral("\r\n "), QString());
}

// One event in a calendar, with the lines given.
QByteArray calendarOf(const QByteArray &eventLines, const QByteArray &extra = QByteArray())
{
    // `extra` lands before the event, where a VTIMEZONE block belongs. Every event gets UID
    // event-1 and the same SUMMARY, which the read tests expect back.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Other//EN\r\n" + extra
        + "BEGIN:VEVENT\r\nUID:event-1\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:会议\r\n" + eventLines
        + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A Berlin zone block with standard time one hour ahead of UTC and summer time two hours ahead,
// switching on the last Sunday of March and of October.
const QByteArray BerlinZone
    = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
      "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
      "TZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\n"
      "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
      "END:VTIMEZONE\r\n";

// A display alarm that fires 15 minutes before the event's start.
const QByteArray Alarm15
    = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";

} // namespace

class PlanCalendarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Shanghai has no summer time: a time from another zone moves by a fixed number of hours.
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library apply the new TZ value now, not only at the next process
        // start.
        tzset();
    }

    // For each plan, the lines that must appear in the unfolded text and the lines that must not.
    // The shared `always` lines, including an alarm at the start time (PT0S), are checked only in
    // the first row.
    void writesAPlanAsAnEvent_data()
    {
        QTest::addColumn<PlanRecord>("plan");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Monday, 14 December 2026.
        const QDate monday(2026, 12, 14);
        const QStringList always { QStringLiteral("BEGIN:VEVENT"), QStringLiteral("UID:plan-uid"),
            QStringLiteral("SUMMARY:交周报"), QStringLiteral("DTSTAMP:20261214T080000Z"),
            QStringLiteral("DESCRIPTION:第一行\\n第二行\\, 带逗号\\; 分号 \\\\ 反斜杠"),
            QStringLiteral("BEGIN:VALARM"), QStringLiteral("ACTION:DISPLAY"),
            QStringLiteral("TRIGGER:PT0S") };
        // A one-shot plan has no RRULE and no TZID, so its time is written as floating local time,
        // seconds included. None of the program's own X- properties appear.
        QTest::newRow("one-shot reminder")
            << plan(Reminder, Once, monday, QTime(9, 5, 7))
            << always + QStringList { QStringLiteral("DTSTART:20261214T090507") }
            << QStringList { QStringLiteral("RRULE"), QStringLiteral("X-TARROWIN"), QStringLiteral("TZID") };
        // The expected line ends in CRLF, so nothing may follow FREQ=DAILY on that rule.
        QTest::newRow("daily") << plan(Reminder, Daily, monday, QTime(9, 0))
                               << QStringList { QStringLiteral("RRULE:FREQ=DAILY\r\n") } << QStringList();
        QTest::newRow("monthly on the 31st")
            << plan(Reminder, Monthly, QDate(2026, 12, 31), QTime(9, 0))
            << QStringList { QStringLiteral("RRULE:FREQ=MONTHLY;BYMONTHDAY=31"),
                   QStringLiteral("DTSTART:20261231T090000") }
            << QStringList();
        QTest::newRow("weekly on a Tuesday")
            << plan(Reminder, Weekly, monday.addDays(1), QTime(9, 0))
            << QStringList { QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=TU") } << QStringList();
        QTest::newRow("workdays dated a Monday")
            << plan(Reminder, Workdays, monday, QTime(9, 0))
            << QStringList { QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"),
                   QStringLiteral("DTSTART:20261214T090000") }
            << QStringList { QStringLiteral("X-TARROWIN-DATE") };
        // Sunday is not a workday, so the start moves to the next day, a Monday. The original date
        // goes into the program's own date property so that reading can restore it (see the row at
        // 480).
        QTest::newRow("workdays dated a Sunday start on the Monday")
            << plan(Reminder, Workdays, monday.addDays(-1), QTime(9, 0))
            << QStringList { QStringLiteral("DTSTART:20261214T090000"),
                   QStringLiteral("X-TARROWIN-DATE:20261213") }
            << QStringList();
        // Sunday is part of the weekend rule, so the start stays on the plan's date and no extra
        // date property is written.
        QTest::newRow("weekends") << plan(Reminder, Weekends, monday.addDays(-1), QTime(9, 0))
                                  << QStringList { QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=SA,SU"),
                                         QStringLiteral("DTSTART:20261213T090000") }
                                  << QStringList { QStringLiteral("X-TARROWIN-DATE") };
        QTest::newRow("power off") << plan(Shutdown, Once, monday, QTime(23, 0))
                                   << QStringList { QStringLiteral("X-TARROWIN-TYPE:POWEROFF") }
                                   << QStringList { QStringLiteral("X-TARROWIN-FILE") };
        QTest::newRow("open a file") << plan(
            OpenFile, Once, monday, QTime(23, 0), QStringLiteral("/home/李/报告 1.odt"))
                                     << QStringList { QStringLiteral("X-TARROWIN-TYPE:OPENFILE"),
                                            QStringLiteral("X-TARROWIN-FILE:/home/李/报告 1.odt") }
                                     << QStringList();
        // DTSTART carries whole seconds only; the 250 ms left over go into the program's own
        // milliseconds property.
        QTest::newRow("milliseconds") << plan(Reminder, Once, monday, QTime(9, 0, 1, 250))
                                      << QStringList { QStringLiteral("DTSTART:20261214T090001\r\n"),
                                             QStringLiteral("X-TARROWIN-MSEC:250") }
                                      << QStringList();
    }

    // Writes one plan under UID plan-uid. Nothing may be skipped, and the output must open with
    // the calendar header and version.
    void writesAPlanAsAnEvent()
    {
        QFETCH(PlanRecord, plan);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QVector<CalendarSkip> skipped;
        const QString text
            = unfolded(PlanCalendar::write({ { QStringLiteral("plan-uid"), plan } }, Now, &skipped));
        QVERIFY(skipped.isEmpty());
        QVERIFY(text.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")));
        for (const QString &line : present)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" missing in\n") + text));
        for (const QString &line : absent)
            QVERIFY2(!text.contains(line), qPrintable(line + QStringLiteral(" found in\n") + text));
    }

    // A plan with an unknown type and one with an unknown recurrence are both skipped, in input
    // order. Each reason names the offending value, and no event is written at all.
    void plansOfUnknownKindsAreListedNotWritten()
    {
        QVector<CalendarSkip> skipped;
        PlanRecord odd = plan(QStringLiteral("格式化硬盘"), Once, QDate(2026, 12, 14), QTime(9, 0));
        PlanRecord yearly = plan(Reminder, QStringLiteral("每年"), QDate(2026, 12, 14), QTime(9, 0));
        const QByteArray data = PlanCalendar::write(
            { { QStringLiteral("a"), odd }, { QStringLiteral("b"), yearly } }, Now, &skipped);
        QCOMPARE(skipped.size(), 2);
        QCOMPARE(skipped[0].uid, QStringLiteral("a"));
        QVERIFY(skipped[0].reason.contains(QStringLiteral("格式化硬盘")));
        QVERIFY(skipped[1].reason.contains(QStringLiteral("每年")));
        QVERIFY(!data.contains("BEGIN:VEVENT"));
    }

    // row() adds a read that must succeed with the given local date and time. skip() adds an event
    // that must be skipped with exactly the given reason; its other columns stay empty.
    void readsAnEvent_data()
    {
        QTest::addColumn<QByteArray>("calendar");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        const QDate monday(2026, 12, 14);
        const auto row = [&](const char *name, const QByteArray &calendar, const QDate &date,
                             const QTime &time, const QString &recurrence, const QString &type = Reminder,
                             const QString &file = QString()) {
            QTest::newRow(name) << calendar << QString() << date << time << recurrence << type << file;
        };
        const auto skip = [](const char *name, const QByteArray &calendar, const QString &reason) {
            QTest::newRow(name) << calendar << reason << QDate() << QTime() << QString() << QString()
                                << QString();
        };
        row("floating time, no alarm", calendarOf("DTSTART:20261214T090000\r\n"), monday, QTime(9, 0), Once);
        // 01:00 UTC plus Shanghai's eight hours gives 09:00 local.
        row("UTC time", calendarOf("DTSTART:20261214T010000Z\r\n"), monday, QTime(9, 0), Once);
        // In winter Berlin is UTC+1, so 09:00 there is 08:00 UTC and 16:00 in Shanghai.
        row("zone of the calendar", calendarOf("DTSTART;TZID=Europe/Berlin:20261214T090000\r\n", BerlinZone),
            monday, QTime(16, 0), Once);
        // With no VTIMEZONE block the zone is resolved by its name alone. In summer Berlin is
        // UTC+2, so 09:00 there is 07:00 UTC and 15:00 in Shanghai.
        row("zone known by name only", calendarOf("DTSTART;TZID=Europe/Berlin:20260614T090000\r\n"),
            QDate(2026, 6, 14), QTime(15, 0), Once);
        skip("unknown zone", calendarOf("DTSTART;TZID=Mars/Olympus:20261214T090000\r\n"),
            QStringLiteral("不认识的时区“Mars/Olympus”"));
        // The plan fires at its alarm, not at the event start: 09:00 minus 15 minutes is 08:45.
        row("an alarm before the start moves the time", calendarOf("DTSTART:20261214T090000\r\n" + Alarm15),
            monday, QTime(8, 45), Once);
        // Of the two alarms, the one an hour before (08:00) wins over the one 15 minutes before.
        row("the earliest of two alarms",
            calendarOf("DTSTART:20261214T090000\r\n" + Alarm15
                + "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"),
            monday, QTime(8, 0), Once);
        // An email alarm is ignored, so the time stays at the event start.
        row("a mail alarm rings nothing here",
            calendarOf("DTSTART:20261214T090000\r\nBEGIN:VALARM\r\nACTION:EMAIL\r\nTRIGGER:-PT1H\r\n"
                       "SUMMARY:x\r\nDESCRIPTION:x\r\nATTENDEE:mailto:a@example.org\r\nEND:VALARM\r\n"),
            monday, QTime(9, 0), Once);
        // RELATED=END counts from DTEND: 10:00 minus 10 minutes is 09:50.
        row("an alarm before the end",
            calendarOf(
                "DTSTART:20261214T090000\r\nDTEND:20261214T100000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                "DESCRIPTION:x\r\nTRIGGER;RELATED=END:-PT10M\r\nEND:VALARM\r\n"),
            monday, QTime(9, 50), Once);
        // An absolute trigger of 23:00 UTC on the previous day is 07:00 local on the event's day.
        row("an alarm at a fixed instant",
            calendarOf("DTSTART:20261214T090000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                       "TRIGGER;VALUE=DATE-TIME:20261213T230000Z\r\nEND:VALARM\r\n"),
            monday, QTime(7, 0), Once);
        skip("all-day event without an alarm", calendarOf("DTSTART;VALUE=DATE:20261214\r\n"),
            QStringLiteral("全天日程，没有提醒时间"));
        // The alarm counts back from midnight at the start of the all-day date, so minus three
        // hours lands at 21:00 on the day before.
        row("all-day event with an alarm the evening before",
            calendarOf("DTSTART;VALUE=DATE:20261214\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                       "TRIGGER:-PT3H\r\nEND:VALARM\r\n"),
            monday.addDays(-1), QTime(21, 0), Once);
        row("daily", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=DAILY\r\n"), monday, QTime(9, 0),
            Daily);
        // Without BYDAY the weekly rule keeps the start's weekday. With BYDAY=WE the plan's date
        // moves to the Wednesday, two days after the start.
        row("weekly on its day", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY\r\n"), monday,
            QTime(9, 0), Weekly);
        row("weekly on another day", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=WE\r\n"),
            monday.addDays(2), QTime(9, 0), Weekly);
        // An alarm a day early moves a weekly plan to Sunday at the same time; the monthly row at
        // 511 is skipped for the same shift.
        row("weekly, its alarm the day before",
            calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\nBEGIN:VALARM\r\n"
                       "ACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-P1D\r\nEND:VALARM\r\n"),
            monday.addDays(-1), QTime(9, 0), Weekly);
        row("monthly", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=20\r\n"),
            QDate(2026, 12, 20), QTime(9, 0), Monthly);
        row("workdays", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n"),
            monday, QTime(9, 0), Workdays);
        // A daily rule limited to the five workdays, listed in any order, reads as workdays.
        row("workdays written daily",
            calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=DAILY;BYDAY=FR,MO,TU,WE,TH\r\n"), monday,
            QTime(9, 0), Workdays);
        row("weekends", calendarOf("DTSTART:20261219T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=SA,SU\r\n"),
            QDate(2026, 12, 19), QTime(9, 0), Weekends);
        // The program's own date property wins over DTSTART, restoring the Sunday a workday plan
        // was written with.
        row("the program's own date of a workday plan",
            calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n"
                       "X-TARROWIN-DATE:20261213\r\n"),
            monday.addDays(-1), QTime(9, 0), Workdays);
        row("the program's milliseconds", calendarOf("DTSTART:20261214T090000\r\nX-TARROWIN-MSEC:480\r\n"),
            monday, QTime(9, 0, 0, 480), Once);
        row("power off", calendarOf("DTSTART:20261214T230000\r\nX-TARROWIN-TYPE:POWEROFF\r\n"), monday,
            QTime(23, 0), Once, Shutdown);
        row("open a file",
            calendarOf(
                "DTSTART:20261214T230000\r\nX-TARROWIN-TYPE:OPENFILE\r\nX-TARROWIN-FILE:/tmp/a b.txt\r\n"),
            monday, QTime(23, 0), Once, OpenFile, QStringLiteral("/tmp/a b.txt"));
        // The rows from here to 538 are rules and properties that a plan cannot express; each one
        // must be skipped with its own reason.
        skip("yearly", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=YEARLY\r\n"),
            QStringLiteral("每年重复的规则没有对应的执行方式"));
        skip("hourly", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=HOURLY\r\n"),
            QStringLiteral("一天之内多次重复的规则没有对应的执行方式"));
        skip("a count", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"),
            QStringLiteral("重复规则限定了次数（COUNT），计划没有次数限制"));
        skip("an end", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=DAILY;UNTIL=20270101T000000Z\r\n"),
            QStringLiteral("重复规则有结束日期（UNTIL），计划没有结束日期"));
        skip("every other week", calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n"),
            QStringLiteral("隔 2 个周期重复（INTERVAL）没有对应的执行方式"));
        skip("the first Monday of a month",
            calendarOf("DTSTART:20261207T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\n"),
            QStringLiteral("“每月第几个星期几”的规则没有对应的执行方式"));
        skip("the last day of a month",
            calendarOf("DTSTART:20261231T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n"),
            QStringLiteral("每月重复的日子不是固定的某一天"));
        skip("Monday and Thursday",
            calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\n"),
            QStringLiteral("每周这几天的组合没有对应的执行方式"));
        skip("monthly, its alarm the day before",
            calendarOf("DTSTART:20261201T090000\r\nRRULE:FREQ=MONTHLY\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                       "DESCRIPTION:x\r\nTRIGGER:-P1D\r\nEND:VALARM\r\n"),
            QStringLiteral("提醒落在另一天，每月的日子对不上"));
        // 20:00 in Berlin is 19:00 UTC, which is 03:00 the next day in Shanghai. Friday's
        // occurrence would then fall on a Saturday, so the workday rule no longer fits.
        skip("workdays moved to another day by the zone",
            calendarOf(
                "DTSTART;TZID=Europe/Berlin:20261214T200000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n",
                BerlinZone),
            QStringLiteral("提醒落在另一天，工作日或周末的规则对不上"));
        skip("an excluded day",
            calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=DAILY\r\nEXDATE:20261215T090000\r\n"),
            QStringLiteral("有被排除的日子（EXDATE），计划不能跳过某一天"));
        skip("an extra day", calendarOf("DTSTART:20261214T090000\r\nRDATE:20261216T090000\r\n"),
            QStringLiteral("有额外的日子（RDATE），计划没有这种重复"));
        skip("cancelled", calendarOf("DTSTART:20261214T090000\r\nSTATUS:CANCELLED\r\n"),
            QStringLiteral("日程已取消"));
        skip("no start", calendarOf("DTEND:20261214T090000\r\n"), QStringLiteral("没有开始时间（DTSTART）"));
        // An unparsable value makes the reason carry the calendar parser's own message after a
        // fixed prefix.
        skip("a start that is no time", calendarOf("DTSTART:tomorrow\r\n"),
            QStringLiteral(
                "有读不懂的内容: Can't parse as DATE-TIME value in DTSTART property. Removing entire "
                "property: tomorrow"));
        skip("a fixed alarm on a rule",
            calendarOf("DTSTART:20261214T090000\r\nRRULE:FREQ=DAILY\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                       "DESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:20261213T230000Z\r\nEND:VALARM\r\n"),
            QStringLiteral("提醒定在某个固定时刻，不能随重复规则移动"));
        skip("an unknown type", calendarOf("DTSTART:20261214T090000\r\nX-TARROWIN-TYPE:FORMAT\r\n"),
            QStringLiteral("不认识的计划类型“FORMAT”"));
        skip("a file plan without a file",
            calendarOf("DTSTART:20261214T090000\r\nX-TARROWIN-TYPE:OPENFILE\r\n"),
            QStringLiteral("打开文件的计划没有写明文件"));
    }

    // The read must count as valid in every row. A row with a reason expects one skip and no plan;
    // every other row expects one plan and no skip.
    void readsAnEvent()
    {
        QFETCH(QByteArray, calendar);
        QFETCH(QString, reason);
        const CalendarRead read = PlanCalendar::read(calendar);
        QVERIFY(read.valid);
        if (!reason.isEmpty()) {
            QVERIFY(read.plans.isEmpty());
            QCOMPARE(read.skipped.size(), 1);
            QCOMPARE(read.skipped[0].uid, QStringLiteral("event-1"));
            QCOMPARE(read.skipped[0].reason, reason);
            // line() joins the event's summary, in quotes, with the reason, giving a message ready
            // to show.
            QCOMPARE(read.skipped[0].line(), QStringLiteral("“会议”: ") + reason);
            return;
        }
        // value(0) returns an empty entry on an empty list, so the failure message can be built
        // either way.
        QVERIFY2(read.skipped.isEmpty(), qPrintable(read.skipped.value(0).reason));
        QCOMPARE(read.plans.size(), 1);
        const PlanRecord &plan = read.plans[0].plan;
        QCOMPARE(read.plans[0].uid, QStringLiteral("event-1"));
        QCOMPARE(plan.name, QStringLiteral("会议"));
        QCOMPARE(plan.status, Pending);
        // QTEST compares each field with the data column of the same name.
        QTEST(plan.date, "date");
        QTEST(plan.time, "time");
        QTEST(plan.recurrence, "recurrence");
        QTEST(plan.type, "type");
        QTEST(plan.file, "file");
    }

    // Each of these inputs must be refused as a whole, with an error text and no plans.
    void whatIsNoCalendarIsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("hello, world\n");
        QTest::newRow("a lone event")
            << QByteArray("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20261214T090000\r\nEND:VEVENT\r\n");
        // The six-byte constructor keeps the NUL byte inside the SUMMARY name.
        QTest::newRow("a zero byte")
            << calendarOf("DTSTART:20261214T090000\r\n").replace("SUMMARY", QByteArray("SUM\0RY", 6));
        // One byte over MaxSize is enough to refuse the input.
        QTest::newRow("too large") << QByteArray(int(PlanCalendar::MaxSize) + 1, 'A');
    }

    void whatIsNoCalendarIsRefusedWhole()
    {
        QFETCH(QByteArray, data);
        const CalendarRead read = PlanCalendar::read(data);
        QVERIFY(!read.valid);
        QVERIFY(!read.error.isEmpty());
        QVERIFY(read.plans.isEmpty());
    }

    // Components other than events are listed as skipped, one per component in file order, each
    // named by its summary.
    void componentsThatAreNoEventsAreListed()
    {
        const QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
                                "BEGIN:VTODO\r\nUID:todo\r\nSUMMARY:买菜\r\nEND:VTODO\r\n"
                                "BEGIN:VJOURNAL\r\nUID:journal\r\nSUMMARY:日记\r\nEND:VJOURNAL\r\n"
                                "END:VCALENDAR\r\n";
        const CalendarRead read = PlanCalendar::read(data);
        QVERIFY(read.valid);
        QCOMPARE(read.skipped.size(), 2);
        QCOMPARE(read.skipped[0].line(), QStringLiteral("“买菜”: 待办事项（VTODO）不是计划"));
        QCOMPARE(read.skipped[1].line(), QStringLiteral("“日记”: 日志（VJOURNAL）不是计划"));
    }

    // The series and its changed occurrence share UID series and are skipped as one entry. The
    // separate event beside them is still read.
    void anEventWithChangedOccurrencesIsListedOnce()
    {
        const QByteArray data
            = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
              "BEGIN:VEVENT\r\nUID:series\r\nSUMMARY:晨会\r\nDTSTART:20261214T090000\r\n"
              "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:series\r\nSUMMARY:晨会\r\nRECURRENCE-ID:20261215T090000\r\n"
              "DTSTART:20261215T100000\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:other\r\nSUMMARY:午饭\r\nDTSTART:20261214T120000\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n";
        const CalendarRead read = PlanCalendar::read(data);
        QCOMPARE(read.plans.size(), 1);
        QCOMPARE(read.plans[0].uid, QStringLiteral("other"));
        QCOMPARE(read.skipped.size(), 1);
        QCOMPARE(read.skipped[0].uid, QStringLiteral("series"));
    }

    // Two whole calendars in one file; the second event gets its own UID so both are read as
    // distinct plans.
    void everyCalendarOfAFileIsRead()
    {
        const QByteArray data = calendarOf("DTSTART:20261214T090000\r\n")
            + calendarOf("DTSTART:20261215T090000\r\n").replace("event-1", "event-2");
        const CalendarRead read = PlanCalendar::read(data);
        QVERIFY(read.valid);
        QCOMPARE(read.plans.size(), 2);
    }

    // Twenty thousand unclosed nested events must not crash the reader, and no plan may come out
    // of them.
    void deepNestingIsNoCrash()
    {
        QByteArray data = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; i < 20000; ++i)
            data += "BEGIN:VEVENT\r\n";
        const CalendarRead read = PlanCalendar::read(data);
        QVERIFY(read.plans.isEmpty());
    }

    // Writing every kind of plan and reading the result back must return the same UIDs in the same
    // order, with no field different and status Pending.
    void everyPlanComesBackFieldForField()
    {
        QVector<CalendarPlan> plans;
        for (const PlanRecord &record : PlanRecords::everyKind())
            plans.append({ QStringLiteral("uid-%1").arg(plans.size()), record });
        const CalendarRead read = PlanCalendar::read(PlanCalendar::write(plans, Now));
        QVERIFY(read.skipped.isEmpty());
        QCOMPARE(read.plans.size(), plans.size());
        for (int i = 0; i < plans.size(); ++i) {
            QCOMPARE(read.plans[i].uid, plans[i].uid);
            const QString difference = PlanRecords::difference(read.plans[i].plan, plans[i].plan);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            QCOMPARE(read.plans[i].plan.status, Pending);
        }
    }

    // Updating an event written by another program must keep its foreign properties, zone block
    // and alarm, and replace only what the plan controls.
    void anUpdateKeepsWhatOtherProgramsWrote()
    {
        const QByteArray original = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Calendar//EN\r\n"
            + BerlinZone
            + "BEGIN:VEVENT\r\nUID:event-1\r\nDTSTAMP:20261201T000000Z\r\nSEQUENCE:2\r\n"
              "DTSTART;TZID=Europe/Berlin:20261214T090000\r\nDTEND;TZID=Europe/Berlin:20261214T100000\r\n"
              "SUMMARY:会议\r\nLOCATION:三楼\r\nCATEGORIES:工作\r\n"
              "ATTENDEE;CN=李;ROLE=REQ-PARTICIPANT:mailto:li@example.org\r\n"
              "X-OTHER-APP;X-PARAM=1:某个值\r\n"
              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:会议\r\nTRIGGER:-PT15M\r\nX-ALARM-OWN:yes\r\n"
              "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const CalendarRead read = PlanCalendar::read(original);
        QCOMPARE(read.plans.size(), 1);
        CalendarPlan plan = read.plans[0];
        // The start at 09:00 Berlin minus the 15-minute alarm is 08:45 Berlin, which is 07:45 UTC
        // and 15:45 in Shanghai.
        QCOMPARE(plan.plan.time, QTime(15, 45));
        plan.plan.name = QStringLiteral("改期的会议");
        // The new alarm time is 17:45 local. The start is kept 15 minutes later, at 18:00, written
        // as floating local time, and the one-hour DTEND follows it to 19:00.
        plan.plan.time = QTime(17, 45);

        QString error;
        const QByteArray written = PlanCalendar::updated(original, plan, Now, &error);
        QVERIFY2(!written.isEmpty(), qPrintable(error));
        const QString text = unfolded(written);
        for (const char *kept :
            { "LOCATION:三楼", "CATEGORIES:工作", "ATTENDEE;CN=李;ROLE=REQ-PARTICIPANT:mailto:li@example.org",
                "X-OTHER-APP;X-PARAM=1:某个值", "X-ALARM-OWN:yes", "TRIGGER:-PT15M", "BEGIN:VTIMEZONE",
                "SEQUENCE:3", "DTSTART:20261214T180000\r\n", "DTEND:20261214T190000\r\n",
                "SUMMARY:改期的会议", "DTSTAMP:20261214T080000Z" })
            QVERIFY2(text.contains(QString::fromUtf8(kept)), kept);
        // The alarm is updated in place, not added a second time.
        QCOMPARE(text.count(QStringLiteral("BEGIN:VALARM")), 1);
        QVERIFY(!text.contains(QStringLiteral("SUMMARY:会议")));
        const CalendarRead again = PlanCalendar::read(written);
        QCOMPARE(again.plans.size(), 1);
        const QString difference = PlanRecords::difference(again.plans[0].plan, plan.plan);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Updating a calendar this file's write() produced, after renaming a plan and moving it three
    // days, must read back as the changed plan with a single alarm, for every kind.
    void anUpdateOfAPlanWrittenHereComesBackTheSame()
    {
        for (const PlanRecord &record : PlanRecords::everyKind()) {
            const CalendarPlan plan { QStringLiteral("uid"), record };
            CalendarPlan changed = plan;
            changed.plan.name = QStringLiteral("新名字");
            changed.plan.date = changed.plan.date.addDays(3);
            const QByteArray written
                = PlanCalendar::updated(PlanCalendar::write({ plan }, Now), changed, Now);
            const CalendarRead read = PlanCalendar::read(written);
            QCOMPARE(read.plans.size(), 1);
            const QString difference = PlanRecords::difference(read.plans[0].plan, changed.plan);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            QCOMPARE(QString::fromUtf8(written).count(QStringLiteral("BEGIN:VALARM")), 1);
        }
    }

    // Without an event of the plan's UID, or without a calendar at all, the update returns empty
    // bytes; in the first case the error names the UID.
    void anUpdateNeedsTheEventOfItsUid()
    {
        QString error;
        const CalendarPlan plan { QStringLiteral("elsewhere"), PlanRecords::everyKind().first() };
        QVERIFY(
            PlanCalendar::updated(calendarOf("DTSTART:20261214T090000\r\n"), plan, Now, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("服务器上的日程里没有 UID 为“elsewhere”的日程"));
        QVERIFY(PlanCalendar::updated("garbage", plan, Now, &error).isEmpty());
    }

    // An imported shutdown or file plan is demoted to a reminder unless running it is allowed, or
    // a local plan of the same type already exists. For file plans the local plan must also open
    // the same file.
    void importedActionsArriveAsReminders_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("localType");
        QTest::addColumn<QString>("localFile");
        QTest::addColumn<bool>("demoted");
        const QString file = QStringLiteral("/usr/bin/xterm");
        QTest::newRow("reminder") << Reminder << false << QString() << QString() << false;
        QTest::newRow("power off") << Shutdown << false << QString() << QString() << true;
        QTest::newRow("open a file") << OpenFile << false << QString() << QString() << true;
        QTest::newRow("power off, allowed here") << Shutdown << true << QString() << QString() << false;
        QTest::newRow("open a file, allowed here") << OpenFile << true << QString() << QString() << false;
        QTest::newRow("the same power-off plan is here already")
            << Shutdown << false << Shutdown << QString() << false;
        QTest::newRow("the same file plan is here already") << OpenFile << false << OpenFile << file << false;
        QTest::newRow("the plan here opens another file")
            << OpenFile << false << OpenFile << QStringLiteral("/bin/true") << true;
        QTest::newRow("the plan here only reminds") << Shutdown << false << Reminder << QString() << true;
    }

    void importedActionsArriveAsReminders()
    {
        QFETCH(QString, type);
        QFETCH(bool, allowed);
        QFETCH(QString, localType);
        QFETCH(QString, localFile);
        QFETCH(bool, demoted);
        // Only file plans carry a file, matching the path used in the data rows.
        const QString file = type == OpenFile ? QStringLiteral("/usr/bin/xterm") : QString();
        const PlanRecord incoming = plan(type, Once, QDate(2026, 12, 14), QTime(9, 0), file);
        PlanRecord local = plan(localType, Once, QDate(2026, 12, 14), QTime(9, 0), localFile);
        // A null pointer stands for the case where no local plan exists.
        const PlanRecord result
            = PlanCalendar::guarded(incoming, allowed, localType.isEmpty() ? nullptr : &local);
        if (!demoted) {
            QCOMPARE(result.type, type);
            QCOMPARE(result.file, file);
            QCOMPARE(result.description, incoming.description);
            return;
        }
        // A demoted plan becomes a reminder without a file, and its description starts with the
        // demotion note followed by a newline.
        QCOMPARE(result.type, Reminder);
        QCOMPARE(result.file, QString());
        QCOMPARE(result.description,
            PlanCalendar::demotedNote(incoming) + QLatin1Char('\n') + incoming.description);
        QVERIFY(PlanCalendar::demotedNote(incoming).contains(
            type == Shutdown ? QStringLiteral("关闭这台机器") : QStringLiteral("打开“/usr/bin/xterm”")));
        // Taken again, it stays as it arrived.
        QCOMPARE(PlanCalendar::guarded(incoming, false, &result).description, result.description);
    }
};

// QTEST_GUILESS_MAIN runs these tests with a core application only, since nothing here needs a
// window.
QTEST_GUILESS_MAIN(PlanCalendarTest)
#include "tst_plancalendar.moc"
