#include "clock/clockticks.h"

ClockTicks::ClockTicks(QObject *parent)
    : QObject(parent)
{ }

void ClockTicks::tick(const QDateTime &now)
{
    const QDateTime before = m_previous;
    m_previous = now;
    if (before.isValid() && now.isValid()) {
        if (now.date() != before.date())
            emit dayChanged(now.date());
        if (qAbs(before.msecsTo(now)) > JumpThreshold)
            emit clockJumped(before, now);
    }
    emit ticked(now);
}
