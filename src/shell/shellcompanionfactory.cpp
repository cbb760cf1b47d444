/*
 * Builds the clock's companion windows with the program's services. The task form gets its alarms
 * and sync through getters set after construction, the reminder window is made through the clock's
 * companion list, and the power-off countdown is made on the first request. A non-owning pointer
 * to the reminder window made here lets reminderSink hand it out only while the clock still holds
 * that same window.
 */
#include "shell/shellcompanionfactory.h"

#include "clock/clockcontrol.h"
#include "clock/companionwindows.h"
#include "planner/taskform.h"
#include "reminder/poweroffcountdown.h"
#include "reminder/reminderwindow.h"

ShellCompanionFactory::ShellCompanionFactory(Dialogs &dialogs, const ProgramFolder &folder, TimeSource &time)
    : m_dialogs(dialogs)
    , m_time(time)
    , m_editor(dialogs, folder, time)
{ }

ShellCompanionFactory::~ShellCompanionFactory() = default;

std::unique_ptr<CompanionWindow> ShellCompanionFactory::createTaskForm(ClockControl &clock)
{
    // The getter may be unset or may give null; either way the clock gets no task form.
    PlanAlarms *alarms = m_alarms ? m_alarms() : nullptr;
    if (!alarms)
        return nullptr;
    PlannerServices services;
    services.dialogs = &m_dialogs;
    services.time = &m_time;
    services.alarms = alarms;
    services.settings = m_settings;
    services.sync = m_sync ? m_sync() : nullptr;
    return std::make_unique<TaskForm>(clock, services);
}

std::unique_ptr<CompanionWindow> ShellCompanionFactory::createAlarmForm(ClockControl &clock)
{
    auto window = std::make_unique<ReminderWindow>(clock);
    // Ownership passes to the caller; only the raw pointer is kept, for the comparison in
    // reminderSink.
    m_reminderWindow = window.get();
    return window;
}

ReminderSink *ShellCompanionFactory::reminderSink(ClockControl &clock)
{
    // The clock's windows own it and make it, at the first call, through createAlarmForm above; the window
    // they hand back is the reminder window made there, or none.
    CompanionWindow *window = clock.companions().alarmForm();
    // The kept pointer is handed out only when it equals the clock's current alarm form.
    return window && window == m_reminderWindow ? m_reminderWindow : nullptr;
}

PowerOffWarning *ShellCompanionFactory::powerOffWarning(ClockControl &clock)
{
    // Made once and then reused; without a power-off service it stays null, and each later call
    // tries again.
    if (!m_powerOffCountdown && m_powerOff)
        m_powerOffCountdown = std::make_unique<PowerOffCountdown>(clock, m_time, *m_powerOff);
    return m_powerOffCountdown.get();
}
