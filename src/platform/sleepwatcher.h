#pragma once

#include <QDBusConnection>
#include <QObject>

/// Tells when the machine wakes from suspend or hibernation, through logind's PrepareForSleep signal on the
/// system bus. Without logind it never tells, and the next tick of the clock sees the jump instead.
class SleepWatcher : public QObject
{
    Q_OBJECT
public:
    /// `bus` is the system bus; tests hand in a private bus with a stand-in for logind.
    explicit SleepWatcher(
        const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

signals:
    void resumed();

private slots:
    void prepareForSleep(bool starting);
};
