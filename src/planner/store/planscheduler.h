#pragma once

#include "planner/store/planrecord.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVector>
#include <functional>
#include <optional>

class PlannerStore;
class TableCursor;
class TimeSource;

/// A plan whose instant passed while nobody watched: the program was not running, the machine slept or
/// the program stalled. It is marked executed and listed, never carried out late.
struct MissedPlan
{
    PlanRecord plan;
    QDateTime due;
};

/// Decides which plans fire and when. At most one plan is armed, always for today; it is what the
/// calendar tool shows. Every second the clock's tick asks check(), which costs a comparison unless the
/// armed instant has come or the date or the wall clock moved; then every plan due since the previous
/// check is marked executed and handed back, on time or missed, and the next one is armed.
///
/// The scheduler reads and writes the plan table through statements of its own, never through a cursor
/// the user works with: a plan the user is adding or editing stays pending, with its changes, while plans
/// are purged, armed and marked. Cursors on the table see its changes through the store.
class PlanScheduler : public QObject
{
    Q_OBJECT
public:
    struct Due
    {
        /// Found within PlanRules::OnTimeLimit of their instants, in the order they fell due.
        QVector<PlanRecord> onTime;
        QVector<MissedPlan> missed;
        bool isEmpty() const { return onTime.isEmpty() && missed.isEmpty(); }
    };

    /// How long a mark that the file refused is tried again, once a check, before it is reported.
    static constexpr qint64 MarkRetryLimit = 5 * 1000;

    PlanScheduler(PlannerStore &store, const TimeSource &time, QObject *parent = nullptr);

    /// Deletes executed one-shot plans and one-shot plans whose date and time have passed, and makes
    /// executed recurring plans due again. One transaction. The pending one-shot plans it deletes never
    /// fired: they go to `missed`. False, with lastError(), on a store error.
    bool PurgePlans(QVector<MissedPlan> *missed = nullptr);
    /// Arms the earliest plan still due today, from the current time on (an instant equal to it
    /// included), or disarms when none is. False on a store error, which also disarms.
    bool ArmNextPlan();

    /// Watches from `now` on: plans whose instants lie before it are not due, those at it or later are.
    void start(const QDateTime &now);
    /// One look at `now`; see the class. A new date purges first, unless mayPurge says no: then the purge
    /// waits for purgeIfDue(). Store errors go to errors().
    Due check(const QDateTime &now);
    /// Runs a purge a new date left waiting; the plans it found missed go to `missed`.
    bool purgeIfDue(QVector<MissedPlan> *missed);
    bool isPurgeDue() const { return m_purgeDue; }
    void setPurgeGate(std::function<bool()> mayPurge) { m_mayPurge = std::move(mayPurge); }

    bool isArmed() const { return m_armedKey != 0; }
    /// The stored key of the armed plan; 0 when nothing is armed.
    qint64 armedKey() const { return m_armedKey; }
    /// Today's date with the armed plan's time of day; invalid before anything was armed, and left as it
    /// was when nothing is armed.
    QDateTime NextAlarmTime() const { return m_nextAlarmTime; }
    /// The instant the armed plan falls due (differs from NextAlarmTime in a summer-time gap).
    QDateTime nextDue() const { return m_nextDue; }

    /// The armed-plan lookup: the armed row as it is stored now; empty when nothing is armed or the row
    /// is gone.
    std::optional<PlanRecord> armedPlan();
    /// Makes the armed plan current in `plans`, or the cursor's first row when there is none.
    void showArmedPlan(TableCursor &plans);
    /// Writes "已执行" into the plan's "状态", and nothing else.
    bool markExecuted(qint64 key);

    QString lastError() const { return m_error; }
    /// The store errors of the last check, each said once.
    QStringList takeErrors();

signals:
    /// A plan was armed for `time` today (milliseconds dropped).
    void armed(const QTime &time);
    void disarmed();

private:
    bool fail(const QString &error);
    bool purged(const QDate &resetDay);
    void disarm();
    enum class Mark
    {
        Done,
        Gone, ///< the row is no longer in the table
        Refused, ///< the file refused the write, for now
    };

    bool walk(const std::function<bool(const PlanRecord &)> &visit);
    bool collect(
        const QDate &date, const QDateTime &after, const QDateTime &until, const QDateTime &now, Due &due);
    bool mayFire(const PlanRecord &plan, const QDate &date) const;
    void markFired(const QVector<PlanRecord> &plans, const QDate &date, const QDateTime &now);
    void retryMarks(const QDateTime &now);
    void newDay(const QDateTime &now, Due &due);
    Mark mark(qint64 key);
    /// The whole stored row; empty when it is gone.
    std::optional<PlanRecord> plan(qint64 key);
    void report(const QString &error);

    PlannerStore &m_store;
    const TimeSource &m_time;
    qint64 m_armedKey = 0;
    QDateTime m_nextAlarmTime;
    QDateTime m_nextDue;
    QString m_error;
    QStringList m_errors;

    /// Every plan instant up to here has been looked at.
    QDateTime m_checkedUntil;
    /// Where watching began: a plan instant before it is never handed back by a check.
    QDateTime m_watchedSince;
    QDate m_day;
    /// The latest date seen: only a date after it makes recurring plans due again, so a wall clock set
    /// back over midnight never fires a plan twice for one date.
    QDate m_latestDay;
    /// The date the last purge made executed recurring plans due again.
    QDate m_resetDay;
    bool m_purgeDue = false;
    /// A walk failed: the next check looks at the table whatever is armed.
    bool m_lookAgain = false;
    /// The failure of the walks since the last good one was said.
    bool m_reported = false;
    std::function<bool()> m_mayPurge;
    /// The date each plan last fired for, whatever the file says: a plan fires at most once a date, even
    /// when the file refused its mark or the wall clock went back over midnight.
    QHash<qint64, QDate> m_firedOn;
    struct Unmarked
    {
        QDateTime since;
        QString name;
    };
    /// Marks the file refused, from the first refusal on.
    QHash<qint64, Unmarked> m_unmarked;
};
