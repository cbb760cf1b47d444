#pragma once

#include <QDateTime>
#include <QRect>
#include <memory>

/// What the clock's menu needs of the windows it opens beside the clock: the calendar tool, the options
/// window and the preview. Each of those windows implements it.
class CompanionWindow
{
public:
    virtual ~CompanionWindow() = default;
    virtual void showWindow() = 0;
    /// Closing only hides the window; it keeps its state.
    virtual void closeWindow() = 0;
    virtual bool isShown() const = 0;
    virtual QRect frameGeometry() const = 0;
    virtual void placeAt(const QPoint &topLeft) = 0;
    /// The options window reloads its controls from the clock; others ignore it.
    virtual void reload() { }
    /// The options window turns to its general (0) or look (1) page; others ignore it.
    virtual void setPage(int page) { Q_UNUSED(page) }
    /// Once a second while shown; the preview refreshes its time text.
    virtual void tick(const QDateTime &now) { Q_UNUSED(now) }
};

/// Creates the windows beside the clock on the clock's first tick, in this order: the calendar tool, the
/// options window, the preview. A window that does not exist in this build comes back empty.
class CompanionFactory
{
public:
    virtual ~CompanionFactory() = default;
    virtual std::unique_ptr<CompanionWindow> createTaskForm() = 0;
    virtual std::unique_ptr<CompanionWindow> createOptionForm() = 0;
    virtual std::unique_ptr<CompanionWindow> createPrevForm() = 0;
};
