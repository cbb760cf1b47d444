/*
 * Opens the planner's store, then on each clock tick asks the scheduler which plans are due,
 * carries them out, lists missed ones and shows the scheduler's errors. When the file watch sees
 * an outside change, the plans are re-read and the next plan armed. The reminder sink and the
 * power-off countdown come lazily from the service factories, and the snooze handler is hooked up
 * on the first sink obtained. Every error box goes through a queued call, so no check waits on the
 * user. Snooze appends one-shot reminder rows in a transaction, then re-arms.
 */
#include "planner/planalarms.h"

#include "clock/clockcontrol.h"
#include "clock/clockticks.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "platform/desktopnotifier.h"
#include "platform/dialogs.h"
#include "platform/fileopener.h"
#include "platform/timesource.h"

#include <QSqlDatabase>
#include <QStringList>

// The scheduler is built on m_store, which the header declares earlier, so the store exists first;
// it is only opened in the body.
PlanAlarms::PlanAlarms(ClockControl &clock, const PlanAlarmServices &services, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_services(services)
    , m_scheduler(m_store, *services.time)
    , m_fileWatch(services.databaseFile)
{
    Q_ASSERT(services.dialogs && services.time && services.fileOpener && services.notifier);
    QString problem;
    // Open errors are only collected here; a later scheduler error overwrites `problem`, so just
    // the last one is shown.
    m_store.open(m_services.databaseFile, [&problem](const QString &message) { problem = message; });
    QVector<MissedPlan> missed;
    if (hasPlans()) {
        m_scheduler.start(m_services.time->now());
        if (!m_scheduler.PurgePlans(&missed))
            problem = m_scheduler.lastError();
        if (!m_scheduler.ArmNextPlan())
            problem = m_scheduler.lastError();
        // The tick is connected only when the plans table opened; otherwise nothing ever fires.
        connect(&m_clock.ticks(), &ClockTicks::ticked, this, &PlanAlarms::AlarmClockAlarm);
    }
    // Shown once the program runs, so the start is not held up by a box or a window.
    if (!problem.isEmpty())
        report(problem);
    // Queued, so the missed list appears once the event loop runs; the lambda holds its own copy
    // of `missed`.
    QMetaObject::invokeMethod(
        this, [this, missed] { showMissed(missed); }, Qt::QueuedConnection);
    // Opening and purging may touch the file or its log, so the stamp is taken again; otherwise
    // the first tick would count the program's own start as an outside change.
    m_fileWatch.reset();
}

PlanAlarms::~PlanAlarms() = default;

bool PlanAlarms::hasPlans() const
{
    return m_store.isAvailable(TableDefinition::plans());
}

void PlanAlarms::AlarmClockAlarm(const QDateTime &now)
{
    // The watch is read first but acted on last, so plans due on this tick are carried out before
    // the changed table is re-read.
    const bool changedElsewhere = m_fileWatch.changed();
    const PlanScheduler::Due due = m_scheduler.check(now);
    for (const PlanRecord &plan : due.onTime)
        perform(plan);
    showMissed(due.missed);
    reportErrors();
    // The last on-time plan wins; with none on time, the last missed one does, e.g. two missed and
    // none on time gives the second missed plan's key.
    if (!due.isEmpty())
        emit planFired(!due.onTime.isEmpty() ? due.onTime.last().key : due.missed.last().plan.key);
    if (changedElsewhere)
        lookAtChangedPlans();
}

void PlanAlarms::lookAtChangedPlans()
{
    m_store.notifyChanged(TableDefinition::plans());
    if (!m_scheduler.ArmNextPlan())
        report(m_scheduler.lastError());
}

void PlanAlarms::resumed()
{
    if (m_powerOffWarning)
        m_powerOffWarning->machineWoke();
    if (hasPlans())
        AlarmClockAlarm(m_services.time->now());
}

void PlanAlarms::ArmNextPlan()
{
    if (!hasPlans())
        return;
    // What fell due since the last tick goes first, so a change never skips it.
    AlarmClockAlarm(m_services.time->now());
    if (!m_scheduler.ArmNextPlan())
        report(m_scheduler.lastError());
}

void PlanAlarms::setPurgeGate(std::function<bool()> mayPurge)
{
    m_scheduler.setPurgeGate(std::move(mayPurge));
}

void PlanAlarms::finishDeferredPurge()
{
    // Nothing happens when the table is closed or no purge is waiting; afterwards the missed plans
    // are shown and ArmNextPlan checks again.
    if (!hasPlans() || !m_scheduler.isPurgeDue())
        return;
    QVector<MissedPlan> missed;
    if (!m_scheduler.purgeIfDue(&missed))
        report(m_scheduler.lastError());
    showMissed(missed);
    ArmNextPlan();
}

void PlanAlarms::perform(const PlanRecord &plan)
{
    switch (planType(plan.type)) {
    case PlanType::Reminder:
        remind(plan);
        break;
    case PlanType::PowerOff:
        if (PowerOffWarning *warning = powerOffWarning())
            warning->start();
        break;
    case PlanType::OpenFile:
        m_services.fileOpener->open(plan.file);
        break;
    case PlanType::Other:
        break;
    }
}

ReminderSink *PlanAlarms::reminders()
{
    // An empty factory gives null; the snooze handler is set once, on the first non-null sink.
    ReminderSink *sink = m_services.reminders ? m_services.reminders() : nullptr;
    if (sink && !m_snoozeHandlerSet) {
        sink->setSnoozeHandler(
            [this](const QVector<DueReminder> &reminders, int minutes) { snooze(reminders, minutes); });
        m_snoozeHandlerSet = true;
    }
    return sink;
}

PowerOffWarning *PlanAlarms::powerOffWarning()
{
    // A null from the factory is not kept, so the factory is asked again on the next power-off
    // plan.
    if (!m_powerOffWarning && m_services.powerOffWarning)
        m_powerOffWarning = m_services.powerOffWarning();
    return m_powerOffWarning;
}

void PlanAlarms::remind(const PlanRecord &plan)
{
    if (ReminderSink *sink = reminders())
        sink->addReminder(plan.name, plan.time, plan.description);
    // Tray, sound and notification go ahead even when there is no reminder window.
    m_clock.setTrayAnimated(true);
    m_clock.playReminderSound();
    m_services.notifier->notify(plan.name, plan.description);
}

void PlanAlarms::showMissed(const QVector<MissedPlan> &missed)
{
    if (missed.isEmpty())
        return;
    QVector<DueReminder> list;
    QStringList lines;
    for (const MissedPlan &plan : missed) {
        list.append({ plan.plan.name, plan.due, plan.plan.description });
        lines.append(list.last().missedLine());
    }
    if (ReminderSink *sink = reminders())
        sink->addMissed(list);
    // Long past: no sound, but the tray shows something waits.
    m_clock.setTrayAnimated(true);
    m_services.notifier->notify(QStringLiteral("错过的提醒"), lines.join(QLatin1Char('\n')));
}

void PlanAlarms::snooze(const QVector<DueReminder> &reminders, int minutes)
{
    if (!hasPlans() || reminders.isEmpty())
        return;
    const QDateTime now = m_services.time->now();
    // The product is widened to qint64 before multiplying, and milliseconds are dropped:
    // 10:15:30.750 plus 5 minutes gives 10:20:30.000.
    QDateTime due = now.addSecs(qint64(minutes) * 60);
    due.setTime(QTime(due.time().hour(), due.time().minute(), due.time().second()));
    TableCursor plans(m_store, TableDefinition::plans());
    if (!plans.open()) {
        report(plans.lastError());
        return;
    }
    // All the reminders come again, or none: a program ended half way never keeps some of them.
    QSqlDatabase db = m_store.database();
    // If no transaction could be started, each row stays posted on its own and nothing is rolled
    // back.
    const bool inTransaction = db.transaction();
    bool added = true;
    for (const DueReminder &reminder : reminders) {
        if (!(plans.append() && plans.setValue(PlanRecord::DateField, due.date())
                && plans.setValue(PlanRecord::TimeField, due.time())
                && plans.setValue(PlanRecord::TypeField, planTypeText(PlanType::Reminder))
                && plans.setValue(PlanRecord::RecurrenceField, recurrenceText(Recurrence::Once))
                && plans.setValue(PlanRecord::NameField, reminder.name)
                && plans.setValue(PlanRecord::DescriptionField, reminder.description)
                && plans.setValue(PlanRecord::StatusField, PlanRecord::Pending)
                && plans.setValue(PlanRecord::FileField, QString()) && plans.post())) {
            report(plans.lastError());
            plans.cancel();
            added = false;
            break;
        }
    }
    // Rolls back when a row failed or the commit failed, then tells the store the plans changed,
    // since rows posted earlier in the loop are gone again.
    if (inTransaction && !(added && db.commit())) {
        db.rollback();
        m_store.notifyChanged(TableDefinition::plans(), this);
    }
    // Runs even after a failure, arming against whatever the table now holds.
    ArmNextPlan();
}

void PlanAlarms::reportErrors()
{
    // takeErrors drains what the scheduler collected during the check, so each error is shown
    // once.
    for (const QString &error : m_scheduler.takeErrors())
        report(error);
}

void PlanAlarms::report(const QString &text)
{
    // Never from inside a check: a box waits for the user, and plans due meanwhile must not.
    QMetaObject::invokeMethod(
        this, [this, text] { m_services.dialogs->message(text, nullptr); }, Qt::QueuedConnection);
}
