#pragma once

#include <QDateTime>
#include <QObject>

/// The clock's tick as events for the windows beside it. The clock calls tick() once a second with the time
/// it read; on a tick that starts a new day or follows a jump of the wall clock, dayChanged and clockJumped
/// come first (in that order), then ticked, so a listener of ticked sees what the others re-armed.
class ClockTicks : public QObject
{
    Q_OBJECT
public:
    /// A change of the wall clock between two ticks larger than this, either way, is a jump (a suspend and
    /// resume, a change of the time or the time zone).
    static constexpr qint64 JumpThreshold = 60 * 1000;

    explicit ClockTicks(QObject *parent = nullptr);

    /// One tick at `now`, the local time.
    void tick(const QDateTime &now);

signals:
    void ticked(const QDateTime &now);
    /// The first tick on a date other than the previous tick's.
    void dayChanged(const QDate &today);
    /// The wall clock moved from `before` to `now` between two ticks, by more than JumpThreshold.
    void clockJumped(const QDateTime &before, const QDateTime &now);

private:
    QDateTime m_previous;
    // The previous tick as milliseconds since the epoch: each conversion of a local time to them asks the
    // system whether its time zone changed, so every tick converts only its own.
    qint64 m_previousMSecs = 0;
};
