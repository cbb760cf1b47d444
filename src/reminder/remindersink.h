#pragma once

#include <QString>
#include <QTime>

/// Where a fired reminder plan goes: the reminder window adds it to the reminders the user has not
/// acknowledged yet and shows itself.
class ReminderSink
{
public:
    virtual ~ReminderSink() = default;
    virtual void addReminder(const QString &name, const QTime &time, const QString &description) = 0;
};
