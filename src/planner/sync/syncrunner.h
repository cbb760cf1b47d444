#pragma once

#include <QObject>
#include <QStringList>

/// Runs one sync of the plans with the account in the settings and tells how it ended. The running
/// program hands each of its syncs to one, so that what a sync needs (the network, the secret store) need
/// not live in the clock.
class SyncRunner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Starts a sync; finished() follows once, also when it could not start.
    virtual void run() = 0;

signals:
    /// `error` is empty when the sync went through, else why it failed, in Chinese; `notImported` lists
    /// the events of other programs met for the first time, one line each with the reason.
    void finished(const QString &error, const QStringList &notImported);
};
