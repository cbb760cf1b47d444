#pragma once

#include "clock/companionwindow.h"
#include "editor/editorwindows.h"
#include "platform/programfolder.h"

class Dialogs;
class PlanAlarms;
class ReminderSink;
class ReminderWindow;
class SettingsStore;
class TimeSource;

/// Makes the windows beside the clock with the program's services. Each area that brings such a window
/// overrides its create function here; the others stay empty.
class ShellCompanionFactory : public CompanionFactory
{
public:
    ShellCompanionFactory(Dialogs &dialogs, const ProgramFolder &folder, TimeSource &time)
        : m_dialogs(dialogs)
        , m_time(time)
        , m_editor(dialogs, folder, time)
    { }

    /// The planner's file and scheduler, which the program makes once the clock exists; the calendar tool
    /// shows them.
    void setPlanAlarms(PlanAlarms *alarms) { m_alarms = alarms; }
    /// The program's settings, which the calendar tool reads.
    void setSettings(const SettingsStore *settings) { m_settings = settings; }

    /// The calendar tool; empty until the planner exists.
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override;
    /// The reminder window, made at the first reminder.
    std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock) override;
    /// Where reminders go: the reminder window, made through the clock's windows at the first call.
    ReminderSink *reminderSink(ClockControl &clock);
    /// The options window and its preview.
    std::unique_ptr<EditorCompanion> createOptionForm(ClockControl &clock) override
    {
        return m_editor.createOptionForm(clock);
    }
    std::unique_ptr<EditorCompanion> createPrevForm(ClockControl &clock) override
    {
        return m_editor.createPrevForm(clock);
    }

private:
    Dialogs &m_dialogs;
    TimeSource &m_time;
    PlanAlarms *m_alarms = nullptr;
    const SettingsStore *m_settings = nullptr;
    ReminderWindow *m_reminderWindow = nullptr;
    EditorWindows m_editor;
};
