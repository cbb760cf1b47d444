#pragma once

class QWindow;

/// Keeps a window out of the desktop's window lists: no taskbar button, no pager entry.
class TaskbarPresence
{
public:
    virtual ~TaskbarPresence() = default;
    /// Call each time the window is about to show: window managers drop this state when a window is
    /// withdrawn. Does nothing where the desktop has no such state.
    virtual void keepOffTaskbar(QWindow *window) = 0;
};

class SystemTaskbarPresence : public TaskbarPresence
{
public:
    void keepOffTaskbar(QWindow *window) override;
};
