#pragma once

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>

/// The rules of the clock's once-a-second tick, kept apart from the window so they can be tested with
/// any time, pointer and screen.

/// Idle hiding: counts the ticks during which the pointer stays put.
class IdleWatch
{
public:
    enum class Action
    {
        None,
        Show,
        Hide
    };

    /// One tick with the pointer at `pointer`; `autoHideTime` is the idle time in minutes.
    Action step(const QPoint &pointer, int autoHideTime);

    int LastMouseX = 0;
    int LastMouseY = 0;
    int IdleTicks = 0;
    bool HiddenByIdle = false;
};

/// The hourly chime sounds once for each full hour the clock runs through: on the first tick within the
/// hour's first minute, never twice for one hour.
class HourlyChime
{
public:
    /// The hour (0-23) to strike at `now`, or -1.
    int hourToStrike(const QDateTime &now);

private:
    QDateTime m_lastStruck;
};

/// The window's top-left corner pulled back onto the screen: left and top first, then right and bottom,
/// so a window larger than the screen ends aligned to its right or bottom edge.
QPoint keepOnScreen(const QRect &window, const QRect &screen);

/// Milliseconds from `now` to just after the next second boundary, where the next tick belongs.
int msecsToNextTick(const QTime &now);
