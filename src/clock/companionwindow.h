#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <functional>
#include <memory>

class ClockControl;

/// What the clock needs of every window beside it: the calendar tool, the options window, the preview and
/// the reminder window each implement it. Such a window reaches the clock only through the ClockControl it
/// was made with.
class CompanionWindow
{
public:
    virtual ~CompanionWindow() = default;
    virtual void showWindow() = 0;
    /// Closes the window as its close button does (see CompanionWindows for what becomes of it then).
    virtual void closeWindow() = 0;
    virtual bool isShown() const = 0;
    virtual QRect frameGeometry() const = 0;
    virtual void placeAt(const QPoint &topLeft) = 0;

    /// Whether letting the window go would lose something: a row being added or edited, or a box still
    /// waiting for an answer. Such a window is kept when it closes.
    virtual bool isPending() const { return false; }
    /// A small record of what the window shows (its place, page, order, row, scroll), from which a window
    /// made anew shows the same; empty where there is nothing to keep.
    virtual QByteArray saveState() const { return {}; }
    /// Called on a window just made, before it first shows, with what saveState() gave of its forerunner.
    virtual void restoreState(const QByteArray &state) { Q_UNUSED(state); }

    /// Set by CompanionWindows when it makes the window; run by reportClosed().
    void setClosedHandler(std::function<void()> handler) { m_closedHandler = std::move(handler); }

protected:
    /// The window's close handler calls this whenever the window closes, by the user or by closeWindow(),
    /// so the clock's menu knows the window is no longer shown.
    void reportClosed()
    {
        if (m_closedHandler)
            m_closedHandler();
    }

private:
    std::function<void()> m_closedHandler;
};

/// The options window's two pages: the clock's settings and its look.
enum class OptionPage
{
    General,
    Look
};

/// The options window as the clock drives it: beyond what every window beside the clock does, it turns to a
/// page and reloads its controls.
class OptionCompanion : public CompanionWindow
{
public:
    /// Reloads the controls of the page shown from the clock.
    virtual void reload() = 0;
    virtual void setPage(OptionPage page) = 0;
};

/// The editor's preview as the clock drives it: beyond what every window beside the clock does, it shows
/// the time.
class PreviewCompanion : public CompanionWindow
{
public:
    /// Once a second while the preview is shown; it refreshes its time text.
    virtual void tick(const QDateTime &now) = 0;
};

/// Makes the windows beside the clock, each when it is first needed: the calendar tool and the options
/// window with its preview by the menu's commands, the reminder window at the first reminder.
/// Each gets the clock it serves. A window that is not part of this build comes back empty, which is
/// what the defaults here return.
class CompanionFactory
{
public:
    virtual ~CompanionFactory() = default;
    virtual std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock);
    virtual std::unique_ptr<OptionCompanion> createOptionForm(ClockControl &clock);
    virtual std::unique_ptr<PreviewCompanion> createPrevForm(ClockControl &clock);
    virtual std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock);
};
