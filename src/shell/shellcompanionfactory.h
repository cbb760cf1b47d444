#pragma once

#include "clock/companionwindow.h"
#include "editor/editorwindows.h"
#include "platform/programfolder.h"

class Dialogs;
class SoundPlayer;
class TimeSource;

/// Makes the windows beside the clock with the program's services. Each area that brings such a window
/// overrides its create function here; the others stay empty.
class ShellCompanionFactory : public CompanionFactory
{
public:
    ShellCompanionFactory(Dialogs &dialogs, const ProgramFolder &folder, SoundPlayer &sound, TimeSource &time)
        : m_dialogs(dialogs)
        , m_folder(folder)
        , m_sound(sound)
        , m_time(time)
        , m_editor(dialogs, folder, time)
    { }

    std::unique_ptr<CompanionWindow> createOptionForm(ClockControl &clock) override
    {
        return m_editor.createOptionForm(clock);
    }
    std::unique_ptr<CompanionWindow> createPrevForm(ClockControl &clock) override
    {
        return m_editor.createPrevForm(clock);
    }

private:
    [[maybe_unused]] Dialogs &m_dialogs;
    [[maybe_unused]] ProgramFolder m_folder;
    [[maybe_unused]] SoundPlayer &m_sound;
    [[maybe_unused]] TimeSource &m_time;
    EditorWindows m_editor;
};
