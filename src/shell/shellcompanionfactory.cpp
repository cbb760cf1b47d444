#include "shell/shellcompanionfactory.h"

#include "planner/taskform.h"
#include "reminder/reminderwindow.h"

std::unique_ptr<CompanionWindow> ShellCompanionFactory::createTaskForm(ClockControl &clock)
{
    if (!m_alarms)
        return nullptr;
    PlannerServices services;
    services.dialogs = &m_dialogs;
    services.time = &m_time;
    services.alarms = m_alarms;
    return std::make_unique<TaskForm>(clock, services);
}

std::unique_ptr<CompanionWindow> ShellCompanionFactory::createAlarmForm(ClockControl &clock)
{
    return std::make_unique<ReminderWindow>(clock);
}
