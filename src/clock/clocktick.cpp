/*
 * Implements the tick rules: idle hiding, the hourly chime, pulling the window back onto the
 * screen, and the delay to the next tick. IdleWatch::tick decides whether this tick looks at the
 * pointer. It then hands the ticks gathered since the last look to step, which keeps the idle
 * count and the hidden state.
 */
#include "clock/clocktick.h"

IdleWatch::Action IdleWatch::tick(const std::function<QPoint()> &pointer, int autoHideTime)
{
    ++m_ticksSinceLook;
    if (!HiddenByIdle && autoHideTime > 0 && m_ticksSinceLook < ShownLookTicks)
        return Action::None;
    const int ticks = m_ticksSinceLook;
    m_ticksSinceLook = 0;
    return step(pointer(), autoHideTime, ticks);
}

IdleWatch::Action IdleWatch::step(const QPoint &pointer, int autoHideTime, int ticks)
{
    Action action = Action::None;
    if (pointer.x() == LastMouseX && pointer.y() == LastMouseY) {
        IdleTicks += ticks;
    } else {
        LastMouseX = pointer.x();
        LastMouseY = pointer.y();
        if (HiddenByIdle) {
            HiddenByIdle = false;
            action = Action::Show;
        }
        IdleTicks = 0;
    }
    // Ticks are seconds. With autoHideTime 5, the clock hides once 300 still ticks have gathered,
    // and the count restarts from 0.
    if (IdleTicks / 60 >= autoHideTime) {
        HiddenByIdle = true;
        IdleTicks = 0;
        action = Action::Hide;
    }
    return action;
}

int HourlyChime::hourToStrike(const QDateTime &now)
{
    if (now.time().minute() != 0)
        return -1;
    const QDateTime hourStart(now.date(), QTime(now.time().hour(), 0));
    if (m_lastStruck == hourStart)
        return -1;
    m_lastStruck = hourStart;
    return now.time().hour();
}

QPoint keepOnScreen(const QRect &window, const QRect &screen)
{
    int left = window.left();
    int top = window.top();
    if (left < screen.left())
        left = screen.left();
    if (screen.left() + screen.width() < left + window.width())
        left = screen.left() + screen.width() - window.width();
    if (top < screen.top())
        top = screen.top();
    if (screen.top() + screen.height() < top + window.height())
        top = screen.top() + screen.height() - window.height();
    return QPoint(left, top);
}

int msecsToNextTick(const QTime &now)
{
    // A little past the boundary, so the time read by the tick is safely in the new second.
    constexpr int Margin = 5;
    // At 12:00:00.400 this gives 1000 - 400 + 5 = 605 ms.
    return 1000 - now.msec() + Margin;
}
