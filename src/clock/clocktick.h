#pragma once

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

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

    /// Asking the display where the pointer is wakes the program and the display server. To hide after
    /// minutes of stillness a shown clock looks every this many ticks; hidden for idleness it looks every
    /// tick, to come back as soon as the pointer moves.
    static constexpr int ShownLookTicks = 10;

    /// One tick; `pointer` is asked when this tick looks. `autoHideTime` is the idle time in minutes.
    Action tick(const std::function<QPoint()> &pointer, int autoHideTime);
    /// A look at the pointer at `pointer`, `ticks` ticks after the last look.
    Action step(const QPoint &pointer, int autoHideTime, int ticks = 1);

    int LastMouseX = 0;
    int LastMouseY = 0;
    int IdleTicks = 0;
    bool HiddenByIdle = false;

private:
    int m_ticksSinceLook = 0;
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
