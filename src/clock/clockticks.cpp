/*
 * Keeps the previous tick to compare with each new one. When either time is invalid, only ticked
 * is emitted, and the new time still becomes the previous tick.
 */
#include "clock/clockticks.h"

ClockTicks::ClockTicks(QObject *parent)
    : QObject(parent)
{ }

void ClockTicks::tick(const QDateTime &now)
{
    const QDateTime before = m_previous;
    const qint64 beforeMSecs = m_previousMSecs;
    m_previous = now;
    m_previousMSecs = now.isValid() ? now.toMSecsSinceEpoch() : 0;
    if (before.isValid() && now.isValid()) {
        if (now.date() != before.date())
            emit dayChanged(now.date());
        if (qAbs(m_previousMSecs - beforeMSecs) > JumpThreshold)
            emit clockJumped(before, now);
    }
    emit ticked(now);
}
