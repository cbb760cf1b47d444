#pragma once

#include "planner/planrecord.h"

#include <QDateTime>
#include <QObject>
#include <optional>

class PlannerStore;
class TableCursor;
class TimeSource;

/// Decides which plan fires next. At most one plan is armed, always for today.
///
/// The scheduler reads and writes the plan table through statements of its own, never through a cursor
/// the user works with: a plan the user is adding or editing stays pending, with its changes, while plans
/// are purged, armed and marked. Cursors on the table see its changes through the store.
class PlanScheduler : public QObject
{
    Q_OBJECT
public:
    PlanScheduler(PlannerStore &store, const TimeSource &time, QObject *parent = nullptr);

    /// Deletes executed one-shot plans and one-shot plans whose date and time have passed, and makes
    /// executed recurring plans due again. One transaction. False, with lastError(), on a store error.
    bool PurgePlans();
    /// Arms the earliest plan still due today in "时间" order, or disarms when none is. False on a store
    /// error, which also disarms.
    bool ArmNextPlan();

    bool isArmed() const { return m_armedKey != 0; }
    /// The stored key of the armed plan; 0 when nothing is armed.
    qint64 armedKey() const { return m_armedKey; }
    /// Today's date with the armed plan's time of day; invalid before anything was armed, and left as it
    /// was when nothing is armed.
    QDateTime NextAlarmTime() const { return m_nextAlarmTime; }

    /// The armed-plan lookup: the armed row as it is stored now; empty when nothing is armed or the row
    /// is gone.
    std::optional<PlanRecord> armedPlan();
    /// Makes the armed plan current in `plans`, or the cursor's first row when there is none.
    void showArmedPlan(TableCursor &plans);
    /// Writes "已执行" into the plan's "状态", and nothing else.
    bool markExecuted(qint64 key);

    QString lastError() const { return m_error; }

signals:
    /// A plan was armed for `time` today (milliseconds dropped).
    void armed(const QTime &time);
    void disarmed();

private:
    bool fail(const QString &error);
    void disarm();

    PlannerStore &m_store;
    const TimeSource &m_time;
    qint64 m_armedKey = 0;
    QDateTime m_nextAlarmTime;
    QString m_error;
};
