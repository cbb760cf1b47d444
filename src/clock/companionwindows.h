#pragma once

#include "clock/companionwindow.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimer>
#include <memory>

/// The windows beside the clock and the rules by which the clock's menu shows, hides, places and reloads
/// them: the options window on its general page (menu tag 1) or its look page with the preview to its
/// right (tag 2), the calendar tool (tag 3), never the editor and the calendar tool together. Each window is
/// made through the factory by the first command that needs it (the options window and the preview
/// together), the reminder window at the first reminder: a clock at rest carries none of them.
///
/// The clock runs all day and its windows are opened now and then, so the calendar tool and the editor do
/// not stay once closed: a moment after one closes with nothing pending, it is let go with what it held
/// (widgets, caches, the planner's cursors, the window's image on the display) and only a small record of
/// what it showed is kept; the next command makes it again from that record. A window closed with a row
/// under edit or a box unanswered is kept as it is, and let go at its next close with nothing pending.
class CompanionWindows
{
public:
    /// `factory` may be null: then no window beside the clock exists and the commands only keep the flags.
    CompanionWindows(ClockControl &clock, CompanionFactory *factory);
    ~CompanionWindows();
    CompanionWindows(const CompanionWindows &) = delete;
    CompanionWindows &operator=(const CompanionWindows &) = delete;

    /// Menu tags 1 and 2: the options window on its general page, or on its look page with the preview.
    void showOptionPage(OptionPage page);
    /// Menu tag 3: the calendar tool, closing the editor and its preview.
    void showCalendar();
    /// A skin was applied to the clock: the editor follows it while the preview shows.
    void skinApplied();
    /// Once a second: while the preview shows, it refreshes its time text.
    void tick(const QDateTime &now);

    /// What the windows' close handlers report (CompanionWindow::reportClosed does it for them).
    void optionFormClosed();
    void prevFormClosed();
    void taskFormClosed();

    /// The reminder window, made at the first call (the first reminder); null when not part of this build.
    CompanionWindow *alarmForm();

    /// The menu's flags: each window was shown by the menu and not closed since.
    bool optionShown() const { return m_optionShown; }
    bool prevShown() const { return m_prevShown; }
    bool taskShown() const { return m_taskShown; }

    /// The windows; empty before they are made or when not part of this build.
    CompanionWindow *taskForm() const { return m_taskForm.get(); }
    OptionCompanion *optionForm() const { return m_optionForm.get(); }
    PreviewCompanion *prevForm() const { return m_prevForm.get(); }

private:
    template <typename Window>
    std::unique_ptr<Window> made(std::unique_ptr<Window> window, void (CompanionWindows::*closed)());
    void closePreview();
    void makeTaskForm();
    void makeEditor();
    /// Lets go of each of the calendar tool and the editor that is closed with nothing pending.
    void letGoOfClosed();
    bool letGoOfTaskForm();
    bool letGoOfEditor();
    /// Empties Qt's caches of what the windows drew and gives freed memory back to the system.
    void releaseCaches();

    ClockControl &m_clock;
    CompanionFactory *m_factory;
    std::unique_ptr<CompanionWindow> m_taskForm;
    std::unique_ptr<OptionCompanion> m_optionForm;
    std::unique_ptr<PreviewCompanion> m_prevForm;
    std::unique_ptr<CompanionWindow> m_alarmForm;
    bool m_taskFormCreated = false;
    bool m_editorCreated = false;
    bool m_alarmFormCreated = false;
    bool m_optionShown = false;
    bool m_prevShown = false;
    bool m_taskShown = false;
    // What the windows let go showed, for the next ones.
    QByteArray m_taskState;
    QByteArray m_optionState;
    QByteArray m_prevState;
    // A window's close handler reports the close from inside the window; it goes once that has returned.
    QTimer m_letGo;
    // Some of a window's parts go later than the window (deleted from the event loop) and hold fonts and
    // pictures until then; the caches are emptied once they are gone.
    QTimer m_releaseCaches;
    static constexpr int ReleaseDelay = 500;
};
