/*
 * Round-trips plans between two planner stores through calendar text written and read by
 * PlanExchange. Before each test, store A holds one row per record of PlanRecords::everyKind() and
 * store B is empty, both in a fresh temporary directory. Tests export from A, import into B or
 * back into A, and read rows back with storedPlans() to compare them field by field. Each import
 * takes a flag that allows action plans and a reference time for skipping past one-shot plans, and
 * reports counts and skips in an ImportSummary. The last test hands an export to an external
 * validator script and checks each property it parses.
 */
#include "planner/exchange/planexchange.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "testsupport/planrecords.h"
#include "testsupport/plantexts.h"
#include "testsupport/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using namespace PlanTexts;

// Fixed export time handed to every exportPlans call, so that repeated exports within one test use
// the same instant.
const QDateTime Now(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC);
// An import before every one-shot plan's time.
const QDateTime Before(QDate(2026, 12, 1), QTime(0, 0));

using PlanRecords::everyKind;

// Appends one row to the store's plans table and writes every record field except key. The &&
// chain stops at the first failing step, so a failed open, append or setValue returns false
// without reaching post().
bool add(PlannerStore &store, const PlanRecord &record)
{
    TableCursor plans(store, TableDefinition::plans());
    return plans.open() && plans.append() && plans.setValue(PlanRecord::DateField, record.date)
        && plans.setValue(PlanRecord::TimeField, record.time)
        && plans.setValue(PlanRecord::TypeField, record.type)
        && plans.setValue(PlanRecord::RecurrenceField, record.recurrence)
        && plans.setValue(PlanRecord::NameField, record.name)
        && plans.setValue(PlanRecord::DescriptionField, record.description)
        && plans.setValue(PlanRecord::StatusField, record.status)
        && plans.setValue(PlanRecord::FileField, record.file) && plans.post();
}

// The stored plans in the order they were added.
QVector<PlanRecord> storedPlans(PlannerStore &store)
{
    // Also reads the key, so tests can compare keys and pick plans by key for a partial export.
    QVector<PlanRecord> plans;
    TableCursor cursor(store, TableDefinition::plans());
    if (!cursor.open())
        return plans;
    // The loop runs only when count() is positive. It advances with next() and stops when next()
    // fails or eof() is reached, so an empty table or a failed open yields an empty vector.
    for (bool row = cursor.count() > 0; row && !cursor.eof(); row = cursor.next() && !cursor.eof()) {
        PlanRecord record;
        record.key = cursor.key();
        record.date = cursor.value(PlanRecord::DateField).toDate();
        record.time = cursor.value(PlanRecord::TimeField).toTime();
        record.type = cursor.value(PlanRecord::TypeField).toString();
        record.recurrence = cursor.value(PlanRecord::RecurrenceField).toString();
        record.name = cursor.value(PlanRecord::NameField).toString();
        record.description = cursor.value(PlanRecord::DescriptionField).toString();
        record.status = cursor.value(PlanRecord::StatusField).toString();
        record.file = cursor.value(PlanRecord::FileField).toString();
        plans.append(record);
    }
    return plans;
}

// Lists the UID of each event in the order PlanCalendar::read returns them. This lets exports be
// compared by identity alone, without depending on the rest of their content.
QStringList uidsOf(const QByteArray &calendar)
{
    QStringList uids;
    for (const CalendarPlan &plan : PlanCalendar::read(calendar).plans)
        uids.append(plan.uid);
    return uids;
}

} // namespace

class PlanExchangeTest : public QObject
{
    Q_OBJECT

private:
    // Opens a store file inside the per-test temporary directory, passing an empty second
    // argument. Returns null on failure, so init() can check both stores with one QVERIFY.
    std::unique_ptr<PlannerStore> openStore(const QString &name)
    {
        auto store = std::make_unique<PlannerStore>();
        if (!store->open(m_dir->filePath(name), {}))
            return nullptr;
        return store;
    }

    // cleanup() resets both stores before this directory, so no store outlives the directory that
    // holds its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlannerStore> m_a;
    std::unique_ptr<PlannerStore> m_b;

private slots:
    // Runs before every test function. Each test therefore starts with a new directory, store A
    // filled in everyKind() order and an empty store B, and earlier tests' changes never carry
    // over.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_a = openStore(QStringLiteral("a.edb"));
        m_b = openStore(QStringLiteral("b.edb"));
        QVERIFY(m_a && m_b);
        for (const PlanRecord &record : everyKind())
            QVERIFY(add(*m_a, record));
    }

    void cleanup()
    {
        m_a.reset();
        m_b.reset();
        m_dir.reset();
    }

    // Also checks three things: a cursor opened on B before the import sees the new rows
    // afterwards, every imported plan matches its source with Pending status, and re-exporting B
    // reproduces A's UIDs in order.
    void exportThenImportIntoAnEmptyStoreGivesTheSamePlans()
    {
        PlanExchange a(*m_a);
        QVector<CalendarSkip> skipped;
        const std::optional<QByteArray> calendar = a.exportPlans({}, Now, &skipped);
        QVERIFY(calendar);
        QVERIFY(skipped.isEmpty());
        TableCursor watching(*m_b, TableDefinition::plans());
        QVERIFY(watching.open());
        QCOMPARE(watching.count(), 0);

        // Passing true allows action plans. Before lies ahead of every one-shot plan, so nothing
        // is skipped as past.
        const ImportSummary summary = PlanExchange(*m_b).importPlans(*calendar, true, Before);
        QVERIFY2(summary.ok, qPrintable(summary.error));
        QCOMPARE(summary.added, everyKind().size());
        QCOMPARE(summary.updated, 0);
        QVERIFY(summary.skipped.isEmpty());
        // The expected summary line hard-codes 18, so it matches only while everyKind() yields 18
        // records.
        QCOMPARE(summary.lines(),
            QStringList { QStringLiteral("新增 18 个，更新 0 个，未变 0 个，跳过 0 个计划。") });
        // A cursor open on the plans sees them.
        QCOMPARE(watching.count(), everyKind().size());

        const QVector<PlanRecord> want = storedPlans(*m_a);
        const QVector<PlanRecord> got = storedPlans(*m_b);
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QVERIFY2(PlanRecords::difference(got[i], want[i]).isEmpty(),
                qPrintable(PlanRecords::difference(got[i], want[i])));
            QCOMPARE(got[i].status, Pending);
        }
        // B's plans travel under A's names.
        QCOMPARE(uidsOf(*PlanExchange(*m_b).exportPlans({}, Now)), uidsOf(*calendar));
    }

    // UIDs must be one per plan, pairwise distinct, equal across repeated exports, and independent
    // of the subset exported: exporting the keys of rows 2 and 5 gives exactly entries 2 and 5 of
    // the full export.
    void aPlanKeepsItsUid()
    {
        PlanExchange a(*m_a);
        const QStringList first = uidsOf(*a.exportPlans({}, Now));
        QCOMPARE(first.size(), everyKind().size());
        QCOMPARE(QSet<QString>(first.cbegin(), first.cend()).size(), first.size());
        QCOMPARE(uidsOf(*a.exportPlans({}, Now)), first);
        const QVector<PlanRecord> plans = storedPlans(*m_a);
        QCOMPARE(uidsOf(*a.exportPlans({ plans[2].key, plans[5].key }, Now)),
            (QStringList { first[2], first[5] }));

        // The plan of one UID is found by it, and a UID of no plan finds none.
        const std::optional<QVector<CalendarPlan>> fifth = a.planWithUid(first[5]);
        QVERIFY(fifth && fifth->size() == 1);
        QCOMPARE(fifth->first().uid, first[5]);
        QVERIFY(PlanRecords::difference(fifth->first().plan, plans[5]).isEmpty());
        // The plan found by UID carries the stored row's key, not just equal field values.
        QCOMPARE(fifth->first().plan.key, plans[5].key);
        const std::optional<QVector<CalendarPlan>> none = a.planWithUid(QStringLiteral("no-such-uid"));
        QVERIFY(none && none->isEmpty());
    }

    // The first import seeds B. Then B marks its first row Executed and A renames its second row.
    // Re-importing A's export must update only the renamed plan, keep B's local Executed status,
    // and count every other plan unchanged.
    void importingAgainUpdatesThePlanOfTheSameUid()
    {
        QVERIFY(PlanExchange(*m_b).importPlans(*PlanExchange(*m_a).exportPlans({}, Now), true, Before).ok);
        // B carried out its first plan; A renames its second.
        {
            TableCursor plans(*m_b, TableDefinition::plans());
            // A freshly opened cursor sits on the first row, so edit() here changes B's first
            // plan, while in A one next() moves to the second.
            QVERIFY(plans.open() && plans.edit() && plans.setValue(PlanRecord::StatusField, Executed)
                && plans.post());
        }
        {
            TableCursor plans(*m_a, TableDefinition::plans());
            QVERIFY(plans.open() && plans.next() && plans.edit()
                && plans.setValue(PlanRecord::NameField, QStringLiteral("改过的名字")) && plans.post());
        }
        const ImportSummary summary
            = PlanExchange(*m_b).importPlans(*PlanExchange(*m_a).exportPlans({}, Now), true, Before);
        QVERIFY(summary.ok);
        QCOMPARE(summary.added, 0);
        QCOMPARE(summary.updated, 1);
        QCOMPARE(summary.unchanged, everyKind().size() - 1);
        const QVector<PlanRecord> got = storedPlans(*m_b);
        QCOMPARE(got.size(), everyKind().size());
        QCOMPARE(got[0].status, Executed);
        QCOMPARE(got[1].name, QStringLiteral("改过的名字"));
    }

    // After B's first plan is removed, importing the same calendar adds it back as one new plan
    // and leaves the rest unchanged. The UID lists are sorted before comparison because the
    // re-added row need not keep its old position.
    void aPlanDeletedHereComesBackUnderItsUid()
    {
        const QByteArray calendar = *PlanExchange(*m_a).exportPlans({}, Now);
        QVERIFY(PlanExchange(*m_b).importPlans(calendar, true, Before).ok);
        {
            TableCursor plans(*m_b, TableDefinition::plans());
            QVERIFY(plans.open() && plans.remove());
        }
        const ImportSummary summary = PlanExchange(*m_b).importPlans(calendar, true, Before);
        QCOMPARE(summary.added, 1);
        QCOMPARE(summary.unchanged, everyKind().size() - 1);
        QStringList here = uidsOf(*PlanExchange(*m_b).exportPlans({}, Now));
        QStringList there = uidsOf(calendar);
        here.sort();
        there.sort();
        QCOMPARE(here, there);
    }

    // Three inputs that are not calendars: plain text, a truncated header, and binary bytes.
    void whatIsNoCalendarChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << QByteArray("no calendar\n");
        QTest::newRow("half a calendar") << QByteArray("BEGIN:VEV");
        // The explicit length keeps the three trailing zero bytes, which the C-string constructor
        // would stop at.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    }

    // Importing into A, which already holds plans, shows that a failed parse reports an error and
    // leaves the row count as it was.
    void whatIsNoCalendarChangesNothing()
    {
        QFETCH(QByteArray, data);
        const QVector<PlanRecord> before = storedPlans(*m_a);
        const ImportSummary summary = PlanExchange(*m_a).importPlans(data, true, Before);
        QVERIFY(!summary.ok);
        QVERIFY(!summary.error.isEmpty());
        QCOMPARE(summary.added + summary.updated, 0);
        QCOMPARE(storedPlans(*m_a).size(), before.size());
    }

    // Hand-written calendar with floating start times. The yearly rule has no matching recurrence,
    // so that event is listed as skipped with its summary and reason. The one-shot lunch event is
    // still added.
    void whatDoesNotMapIsListedAndTheRestTaken()
    {
        const QByteArray data
            = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
              "BEGIN:VEVENT\r\nUID:birthday\r\nSUMMARY:生日\r\nDTSTART:20261214T090000\r\n"
              "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:午饭\r\nDTSTART:20261214T120000\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n";
        const ImportSummary summary = PlanExchange(*m_b).importPlans(data, false, Before);
        QVERIFY(summary.ok);
        QCOMPARE(summary.lines(),
            (QStringList { QStringLiteral("新增 1 个，更新 0 个，未变 0 个，跳过 1 个计划。"),
                QStringLiteral("跳过 “生日”: 每年重复的规则没有对应的执行方式") }));
        const QVector<PlanRecord> got = storedPlans(*m_b);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].name, QStringLiteral("午饭"));
    }

    void aOneShotEventAlreadyPastIsSkipped()
    {
        const QByteArray calendar = *PlanExchange(*m_a).exportPlans({}, Now);
        // On the 17th the one-shot plans of the 13th and the 16th are past, the one of the 19th is not.
        const ImportSummary summary
            = PlanExchange(*m_b).importPlans(calendar, true, QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        QVERIFY(summary.ok);
        QStringList skipped;
        for (const CalendarSkip &skip : summary.skipped)
            skipped.append(skip.line());
        QCOMPARE(skipped,
            (QStringList { QStringLiteral("“计划 0，带, 逗号; 分号”: 一次性的日程已经过去了"),
                QStringLiteral("“计划 12，带, 逗号; 分号”: 一次性的日程已经过去了") }));
        // Exactly two everyKind() plans are past at that time, so all the others are added.
        QCOMPARE(summary.added, everyKind().size() - 2);
    }

    // With actions disallowed, every imported plan arrives as a Reminder with no file. Each
    // non-reminder's description starts with PlanCalendar::demotedNote of its source plan.
    void importedActionsArriveAsRemindersUnlessAllowed()
    {
        const QByteArray calendar = *PlanExchange(*m_a).exportPlans({}, Now);
        QVERIFY(PlanExchange(*m_b).importPlans(calendar, false, Before).ok);
        const QVector<PlanRecord> want = storedPlans(*m_a);
        const QVector<PlanRecord> got = storedPlans(*m_b);
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QCOMPARE(got[i].type, Reminder);
            QCOMPARE(got[i].file, QString());
            if (want[i].type != Reminder)
                QVERIFY(got[i].description.startsWith(PlanCalendar::demotedNote(want[i])));
        }
        // Their own file taken back into A changes nothing: no new action comes with it.
        const ImportSummary again = PlanExchange(*m_a).importPlans(calendar, false, Before);
        QCOMPARE(again.unchanged, want.size());
        // Row 7 of everyKind() is a Shutdown plan, and A keeps that type because the import
        // counted every plan unchanged.
        QCOMPARE(storedPlans(*m_a)[7].type, Shutdown);
        // Allowed here, they do what they did there.
        QVERIFY(PlanExchange(*m_b).importPlans(calendar, true, Before).ok);
        // The demoted row in B keeps its UID, so the allowed re-import restores Shutdown on that
        // same row.
        QCOMPARE(storedPlans(*m_b)[7].type, Shutdown);
    }

    // Writes A's export to a file and runs an external Python validator on it, with both paths
    // coming from build-time macros. The validator must exit with 0 and print a JSON object
    // holding VERSION and an EVENTS array in store order.
    void anotherReaderReadsEveryPropertyBack()
    {
        const QString path = m_dir->filePath(QStringLiteral("plans.ics"));
        QVERIFY(writeAll(path, *PlanExchange(*m_a).exportPlans({}, Now)));
        QProcess validator;
        validator.start(
            QStringLiteral(TARROWIN_SYSTEM_PYTHON), { QStringLiteral(TARROWIN_ICS_VALIDATOR), path });
        // Waits up to 60 seconds for the script, so a hang fails the test instead of blocking it.
        QVERIFY(validator.waitForFinished(60000));
        QVERIFY2(validator.exitCode() == 0, validator.readAllStandardError().constData());
        const QJsonObject calendar = QJsonDocument::fromJson(validator.readAllStandardOutput()).object();
        QCOMPARE(calendar[QStringLiteral("VERSION")].toString(), QStringLiteral("2.0"));
        const QJsonArray events = calendar[QStringLiteral("EVENTS")].toArray();
        const QVector<PlanRecord> plans = storedPlans(*m_a);
        QCOMPARE(events.size(), plans.size());
        const QStringList days { QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
            QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"), QStringLiteral("SU") };
        for (int i = 0; i < plans.size(); ++i) {
            const PlanRecord &plan = plans[i];
            const QJsonObject event = events[i].toObject();
            const QJsonObject x = event[QStringLiteral("X")].toObject();
            const QJsonObject rule = event[QStringLiteral("RRULE")].toObject();
            QCOMPARE(event[QStringLiteral("SUMMARY")].toString(), plan.name);
            QCOMPARE(event[QStringLiteral("DESCRIPTION")].toString(), plan.description);
            // Start times carry no zone. DTSTART keeps whole seconds, and milliseconds travel
            // separately in X-TARROWIN-MSEC.
            QVERIFY(event[QStringLiteral("FLOATING")].toBool());
            const QDateTime start
                = QDateTime::fromString(event[QStringLiteral("DTSTART")].toString(), Qt::ISODate);
            QCOMPARE(start.time(), QTime(plan.time.hour(), plan.time.minute(), plan.time.second()));
            QCOMPARE(x[QStringLiteral("X-TARROWIN-MSEC")].toString().toInt(), plan.time.msec());
            const QJsonArray alarms = event[QStringLiteral("ALARMS")].toArray();
            QCOMPARE(alarms.size(), 1);
            QCOMPARE(alarms[0].toObject()[QStringLiteral("ACTION")].toString(), QStringLiteral("DISPLAY"));
            QCOMPARE(alarms[0].toObject()[QStringLiteral("TRIGGER")].toDouble(), 0.0);
            // Type mapping: empty for reminders, POWEROFF for Shutdown, and OPENFILE for any other
            // type.
            const QString type = x[QStringLiteral("X-TARROWIN-TYPE")].toString();
            QCOMPARE(type,
                plan.type == Reminder       ? QString()
                    : plan.type == Shutdown ? QStringLiteral("POWEROFF")
                                            : QStringLiteral("OPENFILE"));
            QCOMPARE(x[QStringLiteral("X-TARROWIN-FILE")].toString(), plan.file);
            // Missing keys read as an empty string or an empty list, so a plan with no RRULE gives
            // an empty freq and byDay.
            const QString freq = rule[QStringLiteral("FREQ")].toArray().at(0).toString();
            QStringList byDay;
            for (const QJsonValue &day : rule[QStringLiteral("BYDAY")].toArray())
                byDay.append(day.toString());
            const QString recurrence = plan.recurrence;
            // Once has no RRULE and keeps its date. Weekly expects one BYDAY taken from the plan
            // date: dayOfWeek is 1 for Monday, so a Wednesday (3) expects days[2], "WE". Workdays
            // expects MO to FR with a weekday start. Any other recurrence is checked as SA and SU
            // with a weekend start.
            if (recurrence == Once) {
                QVERIFY(rule.isEmpty());
                QCOMPARE(start.date(), plan.date);
            } else if (recurrence == Daily) {
                QCOMPARE(freq, QStringLiteral("DAILY"));
            } else if (recurrence == Monthly) {
                QCOMPARE(freq, QStringLiteral("MONTHLY"));
                QCOMPARE(
                    rule[QStringLiteral("BYMONTHDAY")].toArray().at(0).toString().toInt(), plan.date.day());
            } else if (recurrence == Weekly) {
                QCOMPARE(byDay, QStringList { days[plan.date.dayOfWeek() - 1] });
            } else if (recurrence == Workdays) {
                QCOMPARE(byDay, days.mid(0, 5));
                QVERIFY(start.date().dayOfWeek() <= 5);
            } else {
                QCOMPARE(byDay, days.mid(5));
                QVERIFY(start.date().dayOfWeek() >= 6);
            }
        }
    }
};

QTEST_GUILESS_MAIN(PlanExchangeTest)
#include "tst_planexchange.moc"
