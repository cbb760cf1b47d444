#pragma once

#include <QDateTime>

/// When the plans sync next, from what happened: at the start, a moment after a local change (changes
/// in a row make one sync), every 15 minutes, on waking; after a failure with a pause that doubles from
/// 30 seconds up to an hour, which no change or wake shortens. A refused login is told once, until a sync
/// succeeds again. Pure: it is given the time of each event.
class SyncSchedule
{
public:
    static constexpr qint64 Interval = 15 * 60 * 1000;
    static constexpr qint64 ChangeDelay = 10 * 1000;
    static constexpr qint64 FirstPause = 30 * 1000;
    static constexpr qint64 LongestPause = 60 * 60 * 1000;

    enum class Outcome
    {
        Done,
        Failed, ///< the server was down, slow, or answered what cannot be used: try again later
        LoginRefused, ///< 401 or 403: the account needs the user
    };

    /// How long a sync that went through is followed by the next; Interval unless a test asks for less.
    void setInterval(qint64 milliseconds) { m_interval = milliseconds; }

    void started(const QDateTime &now);
    void localChange(const QDateTime &now);
    void woke(const QDateTime &now);
    /// A sync ended; true when the user should be told of this outcome now (a refused login, once).
    bool finished(Outcome outcome, const QDateTime &now);

    QDateTime due() const { return m_due; }
    bool isDue(const QDateTime &now) const { return m_due.isValid() && now >= m_due; }
    int failures() const { return m_failures; }

private:
    /// Brings the next sync forward to `when`, unless a failure's pause holds it back.
    void bringForward(const QDateTime &when);

    QDateTime m_due;
    QDateTime m_pausedUntil;
    qint64 m_interval = Interval;
    int m_failures = 0;
    bool m_loginTold = false;
};
