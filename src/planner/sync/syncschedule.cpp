/*
 * Keeps one due time for the next sync and moves it as the caller reports events. Starting makes
 * it due at once; a local change pushes a sync that is close to ten seconds after that change; a
 * wake can only bring it earlier. finished() sets the next sync one interval away, or sets a
 * growing pause that later events cannot undercut.
 */
#include "planner/sync/syncschedule.h"

#include <algorithm>

void SyncSchedule::started(const QDateTime &now)
{
    m_due = now;
}

void SyncSchedule::bringForward(const QDateTime &when)
{
    const QDateTime at = m_pausedUntil.isValid() ? std::max(when, m_pausedUntil) : when;
    if (!m_due.isValid() || at < m_due)
        m_due = at;
}

void SyncSchedule::localChange(const QDateTime &now)
{
    // A burst of changes waits for its last one.
    if (m_due.isValid() && m_due > now && m_due <= now.addMSecs(ChangeDelay))
        m_due = now.addMSecs(ChangeDelay);
    bringForward(now.addMSecs(ChangeDelay));
}

void SyncSchedule::woke(const QDateTime &now)
{
    bringForward(now);
}

bool SyncSchedule::finished(Outcome outcome, const QDateTime &now)
{
    if (outcome == Outcome::Done) {
        m_failures = 0;
        m_loginTold = false;
        m_pausedUntil = QDateTime();
        m_due = now.addMSecs(m_interval);
        return false;
    }
    ++m_failures;
    qint64 pause = FirstPause;
    // The pause doubles for each failure after the first, so the third gives 30 s × 4 = 120 s. At
    // the eighth it would pass an hour, and min() holds it there.
    for (int i = 1; i < m_failures && pause < LongestPause; ++i)
        pause *= 2;
    m_pausedUntil = now.addMSecs(std::min(pause, LongestPause));
    m_due = m_pausedUntil;
    if (outcome != Outcome::LoginRefused || m_loginTold)
        return false;
    m_loginTold = true;
    return true;
}
