#pragma once

#include "clock/companionwindow.h"
#include "editor/editorwindows.h"
#include "platform/programfolder.h"

#include <functional>
#include <memory>

class Dialogs;
class PlanAlarms;
class PlanSync;
class PowerOff;
class PowerOffCountdown;
class PowerOffWarning;
class ReminderSink;
class ReminderWindow;
class SettingsStore;
class TimeSource;

/// Makes the windows beside the clock with the program's services. Each area that brings such a window
/// overrides its create function here; the others stay empty.
class ShellCompanionFactory : public CompanionFactory
{
public:
    ShellCompanionFactory(Dialogs &dialogs, const ProgramFolder &folder, TimeSource &time);
    ~ShellCompanionFactory() override;

    /// Gives the planner's file and scheduler, which the calendar tool shows, starting them first if the
    /// program has not yet: a command may come before the clock's first paint and tick.
    void setPlanAlarms(std::function<PlanAlarms *()> alarms) { m_alarms = std::move(alarms); }
    /// Gives the sync of the plans, whose state the calendar tool shows; made with the planner.
    void setPlanSync(std::function<PlanSync *()> sync) { m_sync = std::move(sync); }
    /// Makes the options window's group of the calendar sync.
    void setSyncOptionsGroup(std::function<QWidget *()> make) { m_editor.setGeneralGroup(std::move(make)); }
    /// The program's settings, which the calendar tool reads.
    void setSettings(const SettingsStore *settings) { m_settings = settings; }
    /// What the power-off countdown turns the machine off through.
    void setPowerOff(PowerOff *powerOff) { m_powerOff = powerOff; }

    /// The calendar tool; empty when the planner cannot be had.
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override;
    /// The reminder window, made at the first reminder.
    std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock) override;
    /// Where reminders go: the reminder window, made through the clock's windows at the first call.
    ReminderSink *reminderSink(ClockControl &clock);
    /// The power-off countdown, made at the first call; null without a power-off service.
    PowerOffWarning *powerOffWarning(ClockControl &clock);
    /// The options window and its preview.
    std::unique_ptr<OptionCompanion> createOptionForm(ClockControl &clock) override
    {
        return m_editor.createOptionForm(clock);
    }
    std::unique_ptr<PreviewCompanion> createPrevForm(ClockControl &clock) override
    {
        return m_editor.createPrevForm(clock);
    }

private:
    Dialogs &m_dialogs;
    TimeSource &m_time;
    std::function<PlanAlarms *()> m_alarms;
    std::function<PlanSync *()> m_sync;
    const SettingsStore *m_settings = nullptr;
    PowerOff *m_powerOff = nullptr;
    ReminderWindow *m_reminderWindow = nullptr;
    std::unique_ptr<PowerOffCountdown> m_powerOffCountdown;
    EditorWindows m_editor;
};
