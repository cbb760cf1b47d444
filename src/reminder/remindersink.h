#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>
#include <functional>

/// A reminder plan as the reminder window shows it.
struct DueReminder
{
    QString name;
    /// When it fell due.
    QDateTime due;
    QString description;

    /// The time of day in the user's long time format, without a time zone.
    static QString longTime(const QTime &time);
    /// The line that names a missed reminder, in the reminder window's list and in the desktop's
    /// notification: the name and the date and time it was due.
    QString missedLine() const;
};

/// Where a fired reminder plan goes: the reminder window adds it to the reminders the user has not
/// acknowledged yet and shows itself.
class ReminderSink
{
public:
    /// What "稍后提醒" hands back: the reminders the window showed on time, and the delay in minutes.
    using SnoozeHandler = std::function<void(const QVector<DueReminder> &reminders, int minutes)>;

    virtual ~ReminderSink() = default;
    virtual void addReminder(const QString &name, const QTime &time, const QString &description) = 0;
    /// Plans whose time passed unseen, listed quietly after the reminders that came on time.
    virtual void addMissed(const QVector<DueReminder> &missed) = 0;
    virtual void setSnoozeHandler(SnoozeHandler handler) = 0;
};
