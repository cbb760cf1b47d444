#pragma once

#include "clock/companionwindow.h"
#include "platform/programfolder.h"

#include <memory>

class ClockControl;
class Dialogs;
class OptionForm;
class PrevForm;
class TimeSource;

/// The appearance editor's two windows beside the clock: the options window and its preview. The clock's
/// companion factory asks for them in that order; the options window is made together with the preview
/// it drives, and each is handed to the clock as an EditorCompanion.
class EditorWindows
{
public:
    EditorWindows(Dialogs &dialogs, const ProgramFolder &folder, TimeSource &time);
    ~EditorWindows();
    EditorWindows(const EditorWindows &) = delete;
    EditorWindows &operator=(const EditorWindows &) = delete;

    std::unique_ptr<EditorCompanion> createOptionForm(ClockControl &clock);
    std::unique_ptr<EditorCompanion> createPrevForm(ClockControl &clock);

    /// The windows, once made.
    OptionForm *optionForm() const { return m_optionForm.get(); }
    PrevForm *prevForm() const { return m_prevForm.get(); }

private:
    void make(ClockControl &clock);

    Dialogs &m_dialogs;
    ProgramFolder m_folder;
    TimeSource &m_time;
    // The preview outlives the options window that drives it.
    std::unique_ptr<PrevForm> m_prevForm;
    std::unique_ptr<OptionForm> m_optionForm;
};
