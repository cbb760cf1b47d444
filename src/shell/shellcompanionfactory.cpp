#include "shell/shellcompanionfactory.h"

#include "clock/clockcontrol.h"
#include "clock/companionwindows.h"
#include "planner/taskform.h"
#include "reminder/reminderwindow.h"

std::unique_ptr<CompanionWindow> ShellCompanionFactory::createTaskForm(ClockControl &clock)
{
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
    m_reminderWindow = window.get();
    return window;
}

ReminderSink *ShellCompanionFactory::reminderSink(ClockControl &clock)
{
    // The clock's windows own it and keep the menu's rules; they make it through createAlarmForm.
    clock.companions().alarmForm();
    return m_reminderWindow;
}
