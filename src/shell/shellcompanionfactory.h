#pragma once

#include "clock/companionwindow.h"
#include "editor/editorwindows.h"
#include "platform/programfolder.h"

class Dialogs;
class FileOpener;
class PowerOff;
class SoundPlayer;
class TimeSource;

/// Makes the windows beside the clock with the program's services. Each area that brings such a window
/// overrides its create function here; the others stay empty.
class ShellCompanionFactory : public CompanionFactory
{
public:
    ShellCompanionFactory(Dialogs &dialogs, const ProgramFolder &folder, SoundPlayer &sound, TimeSource &time,
        PowerOff &powerOff, FileOpener &fileOpener)
        : m_dialogs(dialogs)
        , m_folder(folder)
        , m_sound(sound)
        , m_time(time)
        , m_powerOff(powerOff)
        , m_fileOpener(fileOpener)
        , m_editor(dialogs, folder, time)
    { }

    /// The calendar tool: the planner's store and scheduler, which fire plans from the first tick on.
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override;
    /// The reminder window, made at the first reminder.
    std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock) override;
    /// The options window and its preview.
    std::unique_ptr<CompanionWindow> createOptionForm(ClockControl &clock) override
    {
        return m_editor.createOptionForm(clock);
    }
    std::unique_ptr<CompanionWindow> createPrevForm(ClockControl &clock) override
    {
        return m_editor.createPrevForm(clock);
    }

private:
    Dialogs &m_dialogs;
    ProgramFolder m_folder;
    [[maybe_unused]] SoundPlayer &m_sound;
    TimeSource &m_time;
    PowerOff &m_powerOff;
    FileOpener &m_fileOpener;
    EditorWindows m_editor;
};
