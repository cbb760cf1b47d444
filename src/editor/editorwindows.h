#pragma once

#include "clock/companionwindow.h"
#include "platform/programfolder.h"

#include <functional>
#include <memory>

class ClockControl;
class Dialogs;
class OptionForm;
class PrevForm;
class TimeSource;

/// The appearance editor's two windows beside the clock: the options window and its preview. The clock's
/// companion factory asks for them in that order; the options window is made together with the preview
/// it drives, and each is handed to the clock as the companion it is. The two windows live as long as the
/// companions the clock holds: once the clock lets go of both, they are destroyed, and the next request
/// makes a new pair. It is the clock's factory for these two windows (the program's factory hands them on).
class EditorWindows : public CompanionFactory
{
public:
    EditorWindows(Dialogs &dialogs, const ProgramFolder &folder, TimeSource &time);
    ~EditorWindows() override;
    EditorWindows(const EditorWindows &) = delete;
    EditorWindows &operator=(const EditorWindows &) = delete;

    /// Makes a group of another area's options for each new options window's general page.
    void setGeneralGroup(std::function<QWidget *()> make) { m_generalGroup = std::move(make); }

    std::unique_ptr<OptionCompanion> createOptionForm(ClockControl &clock) override;
    std::unique_ptr<PreviewCompanion> createPrevForm(ClockControl &clock) override;

    /// The windows while the clock holds them; null before they are made and after they were let go.
    OptionForm *optionForm() const;
    PrevForm *prevForm() const;

    /// The two windows, owned together by the companions that show them.
    struct Pair;

private:
    std::shared_ptr<Pair> made(ClockControl &clock);

    Dialogs &m_dialogs;
    ProgramFolder m_folder;
    TimeSource &m_time;
    std::function<QWidget *()> m_generalGroup;
    // Owned by the two companions together.
    std::weak_ptr<Pair> m_pair;
};
