#pragma once

#include "planner/planfilewatch.h"
#include "planner/store/plannerstore.h"
#include "planner/store/planscheduler.h"
#include "reminder/poweroffwarning.h"
#include "reminder/remindersink.h"

#include <QObject>
#include <functional>
#include <memory>

class ClockControl;
class DesktopNotifier;
class Dialogs;
class FileOpener;
class TimeSource;

/// What plans reach the system through.
struct PlanAlarmServices
{
    Dialogs *dialogs = nullptr;
    const TimeSource *time = nullptr;
    FileOpener *fileOpener = nullptr;
    DesktopNotifier *notifier = nullptr;
    /// The reminder window, made by the first call; may be empty, or give null, where a build has none.
    std::function<ReminderSink *()> reminders;
    /// The power-off countdown, made by the first call; may be empty, or give null, where a build has none.
    std::function<PowerOffWarning *()> powerOffWarning;
    /// The planner's database, "Data.edb".
    QString databaseFile;
};

/// The planner's file and its scheduler, made when the program starts and alive until it ends, with no
/// window: plans fire whether or not the calendar tool was ever opened. It looks at the plans on every
/// tick of the clock and when the machine wakes, sees within a tick when another process changed them,
/// carries out the plans that fall due (the reminder window,
/// the tray animation, the sound and a desktop notification; the power-off countdown; opening a file) and
/// lists quietly, without a sound, the plans whose time passed unseen.
class PlanAlarms : public QObject
{
    Q_OBJECT
public:
    /// Opens the file, lists and purges the plans missed while the program did not run, and arms the
    /// next plan. Every service must be set.
    PlanAlarms(ClockControl &clock, const PlanAlarmServices &services, QObject *parent = nullptr);
    ~PlanAlarms() override;

    PlannerStore &store() { return m_store; }
    PlanScheduler &scheduler() { return m_scheduler; }
    /// Whether "计划表" could be opened; without it nothing is purged, armed or fired.
    bool hasPlans() const;

    /// Looks for due plans and arms the earliest plan still due today; a store error is shown. What a
    /// stored change of the plans asks for.
    void ArmNextPlan();
    /// The armed plan's time may have come: carry out every plan due by `now` and arm the next.
    void AlarmClockAlarm(const QDateTime &now);
    /// The machine woke: look at once rather than at the next tick.
    void resumed();

    /// While this says no (a plan row is being added or edited), a new date's purge waits; run
    /// finishDeferredPurge() when it may go on.
    void setPurgeGate(std::function<bool()> mayPurge);
    void finishDeferredPurge();

    /// Adds a one-shot reminder plan for each reminder, `minutes` from now, and arms.
    void snooze(const QVector<DueReminder> &reminders, int minutes);

signals:
    /// A plan was carried out; the calendar tool shows it as its current row.
    void planFired(qint64 key);

private:
    void perform(const PlanRecord &plan);
    void remind(const PlanRecord &plan);
    void showMissed(const QVector<MissedPlan> &missed);
    ReminderSink *reminders();
    PowerOffWarning *powerOffWarning();
    void reportErrors();
    void report(const QString &text);
    /// The plans changed behind the program: the calendar tool reads them again and the next is armed.
    void lookAtChangedPlans();

    ClockControl &m_clock;
    PlanAlarmServices m_services;
    PlannerStore m_store;
    PlanScheduler m_scheduler;
    PlanFileWatch m_fileWatch;
    /// The countdown, once the first power-off plan asked for it.
    PowerOffWarning *m_powerOffWarning = nullptr;
    bool m_snoozeHandlerSet = false;
};
