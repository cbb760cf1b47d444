// Years of plans in many time zones, watched by the real scheduler on a real file, with the wall clock
// jumping back and forth and the machine sleeping, judged by an oracle that knows nothing of the
// scheduler's rules: only wall-clock dates and the zone's transitions.
//
// By default two spans of 2026 run, around every change to and from summer time of the zones. Arguments of
// their own (taken out before Qt Test reads the rest):
//   --years          every zone from 2026-01-01 to 2035-12-31
//   --seed N         the random jumps and plans of an earlier run, to replay it
// A failure names the zone, the seed, the plan and the date, and prints the checks that led there.

#include "planner/store/plannerstore.h"
#include "planner/store/planscheduler.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "testsupport/fakeservices.h"
#include "testsupport/plantexts.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>

namespace {

using namespace PlanTexts;

constexpr qint64 Second = 1000;
constexpr qint64 Day = 24 * 3600 * Second;
constexpr qint64 OnTimeLimit = 60 * Second;

struct SimPlan
{
    qint64 key = 0;
    QString name;
    QString recurrence;
    QDate date;
    QTime time;
};

// Whether the plan falls due on `date`, from the words of its recurrence.
bool recursOn(const SimPlan &plan, const QDate &date)
{
    if (plan.recurrence == Once)
        return date == plan.date;
    if (plan.recurrence == Daily)
        return true;
    if (plan.recurrence == Monthly)
        return date.day() == plan.date.day();
    if (plan.recurrence == Weekly)
        return date.dayOfWeek() == plan.date.dayOfWeek();
    if (plan.recurrence == Workdays)
        return date.dayOfWeek() <= 5;
    if (plan.recurrence == Weekends)
        return date.dayOfWeek() >= 6;
    return false;
}

// The wall clock of one zone, from its offsets and transitions alone.
class WallClock
{
public:
    explicit WallClock(const QTimeZone &zone)
        : m_zone(zone)
    { }

    int offsetAt(qint64 instant) const
    {
        return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC));
    }

    QDateTime wallAt(qint64 instant) const
    {
        return QDateTime::fromMSecsSinceEpoch(instant + offsetAt(instant) * Second, Qt::UTC);
    }

    // The instants at which the wall clock reads `date` `time`: one; two where a change back repeats
    // it; where a change forward skips it, the instant the skip ends, unless that lies on another date.
    QVector<qint64> instants(const QDate &date, const QTime &time) const
    {
        const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(wall - 30 * 3600 * Second, Qt::UTC);
        const QDateTime to = QDateTime::fromMSecsSinceEpoch(wall + 30 * 3600 * Second, Qt::UTC);
        const QTimeZone::OffsetDataList transitions = m_zone.transitions(from, to);
        QVector<int> offsets { m_zone.offsetFromUtc(from) };
        for (const QTimeZone::OffsetData &transition : transitions)
            offsets.append(transition.offsetFromUtc);
        QVector<qint64> found;
        for (const int offset : offsets) {
            const qint64 instant = wall - offset * Second;
            if (offsetAt(instant) == offset && !found.contains(instant))
                found.append(instant);
        }
        if (found.isEmpty()) {
            for (const QTimeZone::OffsetData &transition : transitions) {
                const qint64 at = transition.atUtc.toMSecsSinceEpoch();
                const qint64 wallBefore = at + offsetAt(at - 1) * Second;
                const qint64 wallAfter = at + transition.offsetFromUtc * Second;
                if (wall >= wallBefore && wall < wallAfter && wallAt(at).date() == date)
                    found.append(at);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    QTimeZone zone() const { return m_zone; }

private:
    QTimeZone m_zone;
};

// One instant of one plan on one date; a repeated wall time has two.
struct Occurrence
{
    qint64 instant;
    int plan;
    QDate date;
};

struct Options
{
    bool years = false;
    quint32 seed = 0;
};

Options g_options;

QString printed(qint64 instant)
{
    return QDateTime::fromMSecsSinceEpoch(instant).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t"));
}

} // namespace

class PlanSimulationTest : public QObject
{
    Q_OBJECT

private slots:
    void simulate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QList<QByteArray> zones { "Europe/Berlin", "America/New_York", "America/Santiago",
            "America/Havana", "Australia/Lord_Howe", "Pacific/Chatham", "Asia/Kolkata", "Asia/Shanghai" };
        for (const QByteArray &zone : zones) {
            if (g_options.years) {
                QTest::newRow(zone.constData()) << zone << QDate(2026, 1, 1) << QDate(2035, 12, 31);
                continue;
            }
            // The spring of the north and autumn of the south, then the reverse.
            QTest::addRow("%s, spring", zone.constData()) << zone << QDate(2026, 2, 20) << QDate(2026, 4, 20);
            QTest::addRow("%s, autumn", zone.constData())
                << zone << QDate(2026, 8, 25) << QDate(2026, 11, 10);
        }
    }

    void simulate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        qputenv("TZ", zone);
        tzset();
        const quint32 seed = g_options.seed ? g_options.seed : QRandomGenerator::global()->generate();
        m_seed = seed;
        m_random.seed(seed);
        m_clock = std::make_unique<WallClock>(QTimeZone(zone));
        m_failure.clear();
        m_log.clear();
        QTemporaryDir dir;
        PlannerStore store;
        QVERIFY(store.open(dir.filePath(QStringLiteral("Data.edb")), {}));
        makePlans(store, from, to);
        listOccurrences(from, to);

        QElapsedTimer wallTime;
        wallTime.start();
        FakeTimeSource time;
        PlanScheduler scheduler(store, time);
        const qint64 start = from.startOfDay().toMSecsSinceEpoch() + m_random.bounded(1000);
        const qint64 end = to.endOfDay().toMSecsSinceEpoch();
        time.set(QDateTime::fromMSecsSinceEpoch(start));
        scheduler.start(time.now());
        QVector<MissedPlan> missedAtStart;
        QVERIFY(scheduler.PurgePlans(&missedAtStart));
        QVERIFY(missedAtStart.isEmpty());
        QVERIFY(scheduler.ArmNextPlan());
        m_start = start;
        m_covered = start - 1;
        m_next = 0;
        m_handedBack.clear();
        m_checks = 0;
        m_onTime = 0;
        m_missed = 0;

        qint64 t = start;
        const auto look = [&](qint64 at, const char *why) {
            t = at;
            time.set(QDateTime::fromMSecsSinceEpoch(at));
            judge(scheduler.check(time.now()), at, why);
        };
        while (t < end && m_failure.isEmpty()) {
            const auto point = std::upper_bound(m_points.cbegin(), m_points.cend(), t);
            if (point == m_points.cend() || *point > end)
                break;
            if (*point - t > 30 * Second) {
                const int roll = int(m_random.bounded(1000));
                if (roll < 25) {
                    look(qMin(end, t + span(2 * Second, 10 * Day)), roll < 10 ? "sleep" : "jump forward");
                    continue;
                }
                if (roll < 45) {
                    look(t - span(Second, 3 * Day), "set back");
                    continue;
                }
                look(t + (*point - 5 * Second - t) / Second * Second, "skip");
            }
            while (t < *point + 5 * Second && t + Second <= end && m_failure.isEmpty())
                look(t + Second, "tick");
        }
        // The end of the span is looked at too: nothing in it may stay unjudged.
        if (m_failure.isEmpty() && t < end)
            look(end, "end");
        const QStringList errors = scheduler.takeErrors();
        // Whole, as Qt Test would cut a long message.
        if (!m_failure.isEmpty())
            qWarning().noquote() << m_failure;
        QVERIFY2(m_failure.isEmpty(), "the scheduler and the wall clock disagree; see the lines above");
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(m_onTime > 0);
        qInfo("%s %s..%s seed %u: %lld occurrences checked (%lld on time, %lld missed), %lld checks, %.1f s",
            zone.constData(), qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)),
            seed, m_onTime + m_missed, m_onTime, m_missed, m_checks, wallTime.elapsed() / 1000.0);
        qputenv("TZ", "UTC");
        tzset();
    }

private:
    // A length between `low` and `high`, as likely seconds as days.
    qint64 span(qint64 low, qint64 high)
    {
        const double exponent
            = std::log(double(low)) + m_random.generateDouble() * std::log(double(high) / low);
        return qint64(std::exp(exponent));
    }

    void addPlan(PlannerStore &store, const QString &recurrence, const QDate &date, const QTime &time)
    {
        SimPlan plan;
        plan.recurrence = recurrence;
        plan.date = date;
        plan.time = time;
        plan.name
            = QStringLiteral("%1 %2 %3")
                  .arg(recurrence, date.toString(Qt::ISODate), time.toString(QStringLiteral("HH:mm:ss.zzz")));
        TableCursor plans(store, TableDefinition::plans());
        QVERIFY(plans.open() && plans.append());
        QVERIFY(plans.setValue(PlanRecord::DateField, date) && plans.setValue(PlanRecord::TimeField, time)
            && plans.setValue(PlanRecord::TypeField, Reminder)
            && plans.setValue(PlanRecord::RecurrenceField, recurrence)
            && plans.setValue(PlanRecord::NameField, plan.name)
            && plans.setValue(PlanRecord::StatusField, Pending) && plans.post());
        plan.key = plans.key();
        m_plans.append(plan);
    }

    void makePlans(PlannerStore &store, const QDate &from, const QDate &to)
    {
        m_plans.clear();
        const QVector<QTime> times { QTime(0, 0), QTime(0, 30), QTime(1, 30), QTime(2, 30), QTime(12, 0),
            QTime(23, 59, 59) };
        for (int i = 0; i < times.size(); ++i) {
            addPlan(store, Daily, from, times[i]);
            addPlan(store, Workdays, from, times[i]);
            addPlan(store, Weekends, from, times[i]);
            addPlan(store, Weekly, from.addDays(i), times[i]);
            addPlan(store, Monthly, QDate(2026, 1, 29 + i % 3), times[i]);
        }
        addPlan(store, Monthly, QDate(2028, 2, 29), QTime(12, 0));
        QVector<QDate> days;
        // On and around each change of the offset, at the times that change skips or repeats.
        const QTimeZone zone = m_clock->zone();
        for (const QTimeZone::OffsetData &change :
            zone.transitions(from.startOfDay(Qt::UTC), to.endOfDay(Qt::UTC))) {
            const QDate day = m_clock->wallAt(change.atUtc.toMSecsSinceEpoch()).date();
            for (const QTime &time : times)
                addOnce(store, day, time, from, to);
            const QTime wallTime = m_clock->wallAt(change.atUtc.toMSecsSinceEpoch()).time();
            addOnce(store, day, wallTime.addSecs(-1), from, to);
            addOnce(store, day, wallTime.addSecs(15 * 60), from, to);
            for (const int offset : { -1, 1 }) {
                addOnce(store, day.addDays(offset), QTime(0, 0), from, to);
                addOnce(store, day.addDays(offset), QTime(23, 59, 59), from, to);
            }
        }
        // Month ends, leap days and plans anywhere.
        for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1)) {
            if (m_random.bounded(5) == 0) {
                for (int day = 29; day <= month.daysInMonth(); ++day)
                    addOnce(store, QDate(month.year(), month.month(), day), QTime(12, 0), from, to);
                addOnce(store, month.addDays(month.daysInMonth() - 1), QTime(23, 59, 59), from, to);
            }
        }
        for (const int year : { 2028, 2032 }) {
            addOnce(store, QDate(year, 2, 29), QTime(0, 0), from, to);
            addOnce(store, QDate(year, 2, 29), QTime(12, 0), from, to);
        }
        const qint64 length = from.daysTo(to) + 1;
        for (int i = 0; i < 60; ++i) {
            const QTime time = QTime::fromMSecsSinceStartOfDay(int(m_random.bounded(int(Day))));
            addOnce(store, from.addDays(qint64(m_random.bounded(int(length)))), time, from, to);
        }
    }

    void addOnce(
        PlannerStore &store, const QDate &date, const QTime &time, const QDate &from, const QDate &to)
    {
        if (date >= from && date <= to)
            addPlan(store, Once, date, time);
    }

    void listOccurrences(const QDate &from, const QDate &to)
    {
        m_occurrences.clear();
        m_points.clear();
        QHash<QTime, QVector<qint64>> day;
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            day.clear();
            const auto instantsAt = [&](const QTime &time) -> const QVector<qint64> & {
                auto found = day.find(time);
                if (found == day.end())
                    found = day.insert(time, m_clock->instants(date, time));
                return *found;
            };
            for (int i = 0; i < m_plans.size(); ++i) {
                if (!recursOn(m_plans[i], date))
                    continue;
                for (const qint64 instant : instantsAt(m_plans[i].time))
                    m_occurrences.append({ instant, i, date });
            }
            // The date's first instant: where a new day begins for whoever watches.
            const QVector<qint64> midnight = instantsAt(QTime(0, 0));
            if (!midnight.isEmpty())
                m_points.append(midnight.first());
        }
        std::stable_sort(m_occurrences.begin(), m_occurrences.end(),
            [](const Occurrence &a, const Occurrence &b) { return a.instant < b.instant; });
        for (const Occurrence &occurrence : m_occurrences)
            m_points.append(occurrence.instant);
        std::sort(m_points.begin(), m_points.end());
        m_points.erase(std::unique(m_points.begin(), m_points.end()), m_points.end());
    }

    // What the check at `at` handed back, against what the wall clock says it must have: every date's
    // occurrence in the stretch newly reached is handed back once, on time when found within a minute, as
    // missed when later; a stretch the wall clock goes over again hands back nothing.
    void judge(const PlanScheduler::Due &due, qint64 at, const char *why)
    {
        ++m_checks;
        QStringList expectedOnTime;
        QStringList expectedMissed;
        for (; m_next < m_occurrences.size() && m_occurrences[m_next].instant <= at; ++m_next) {
            const Occurrence &occurrence = m_occurrences[m_next];
            if (occurrence.instant <= m_covered || occurrence.instant < m_start)
                continue;
            const QString pair = pairName(occurrence.plan, occurrence.date);
            if (m_handedBack.contains(pair))
                continue;
            m_handedBack.insert(pair);
            if (at - occurrence.instant <= OnTimeLimit)
                expectedOnTime.append(m_plans[occurrence.plan].name);
            else
                expectedMissed.append(
                    m_plans[occurrence.plan].name + QStringLiteral(" due ") + printed(occurrence.instant));
        }
        m_covered = qMax(m_covered, at);
        QStringList onTime;
        for (const PlanRecord &plan : due.onTime)
            onTime.append(plan.name);
        QStringList missed;
        for (const MissedPlan &plan : due.missed)
            missed.append(plan.plan.name + QStringLiteral(" due ") + printed(plan.due.toMSecsSinceEpoch()));
        m_onTime += onTime.size();
        m_missed += missed.size();
        m_log.push_back(QStringLiteral("%1 %2: on time [%3] missed [%4]")
                            .arg(QLatin1String(why), printed(at), onTime.join(QStringLiteral("; ")),
                                missed.join(QStringLiteral("; "))));
        if (m_log.size() > 40)
            m_log.pop_front();
        // Plans of one instant come in the order they were added; the oracle's list is in instant order.
        for (QStringList *list : { &onTime, &missed, &expectedOnTime, &expectedMissed })
            list->sort();
        if (onTime == expectedOnTime && missed == expectedMissed)
            return;
        m_failure = QStringLiteral(
            "zone %1, seed %2, check at %3 (%4):\n  on time:  expected [%5]\n"
            "            got      [%6]\n  missed:   expected [%7]\n            got      [%8]\n"
            "the checks that led there:\n  %9")
                        .arg(QString::fromLatin1(qgetenv("TZ")))
                        .arg(m_seed)
                        .arg(printed(at), QLatin1String(why), expectedOnTime.join(QStringLiteral("; ")),
                            onTime.join(QStringLiteral("; ")), expectedMissed.join(QStringLiteral("; ")),
                            missed.join(QStringLiteral("; ")),
                            QStringList(m_log.begin(), m_log.end()).join(QStringLiteral("\n  ")));
    }

    QString pairName(int plan, const QDate &date) const
    {
        return QString::number(m_plans[plan].key) + QLatin1Char('@') + date.toString(Qt::ISODate);
    }

    quint32 m_seed = 0;
    QRandomGenerator m_random;
    std::unique_ptr<WallClock> m_clock;
    QVector<SimPlan> m_plans;
    QVector<Occurrence> m_occurrences;
    QVector<qint64> m_points;
    QSet<QString> m_handedBack;
    qint64 m_start = 0;
    /// Every instant up to here has been reached by the wall clock at some check.
    qint64 m_covered = 0;
    int m_next = 0;
    qint64 m_checks = 0;
    qint64 m_onTime = 0;
    qint64 m_missed = 0;
    std::deque<QString> m_log;
    QString m_failure;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size();) {
        if (arguments[i] == QStringLiteral("--years")) {
            g_options.years = true;
            arguments.removeAt(i);
        } else if (arguments[i] == QStringLiteral("--seed") && i + 1 < arguments.size()) {
            g_options.seed = arguments[i + 1].toUInt();
            arguments.remove(i, 2);
        } else {
            ++i;
        }
    }
    PlanSimulationTest test;
    return QTest::qExec(&test, arguments);
}

#include "tst_plansimulation.moc"
