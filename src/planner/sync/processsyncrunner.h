#pragma once

#include "planner/sync/syncrunner.h"

#include <QProcess>
#include <memory>

class QTimer;

/// Runs each sync in a process of its own, the program's `--sync-now`, and reads its SyncReport. The
/// running clock never loads what a sync needs (the network and TLS, the secret store's client and its
/// threads), and all of it goes back to the system when the sync ends; that process reads the account and
/// the password, writes the plans' file, which the clock's own watch of the file then sees, and holds the
/// lock that keeps two syncs of one file apart.
class ProcessSyncRunner : public SyncRunner
{
    Q_OBJECT
public:
    /// Most of each output kept; a server's long list of events not imported is cut there.
    static constexpr qint64 MaxOutput = 256 * 1024;
    /// A sync that has not ended after this long is stopped, so that the next can start.
    static constexpr int DefaultTimeLimit = 30 * 60 * 1000;

    /// `program` with `arguments` syncs once and reports as SyncReport says.
    ProcessSyncRunner(QString program, QStringList arguments, QObject *parent = nullptr);
    /// A sync still running is stopped: what it has done is kept, the next sync goes on from there.
    ~ProcessSyncRunner() override;

    void run() override;
    bool isRunning() const { return m_process != nullptr; }
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }

private:
    void take(QProcess::ProcessChannel channel);
    void exited(int exitCode, QProcess::ExitStatus status);
    void failedToStart();
    void timedOut();
    void end(const QString &error, const QStringList &notImported);
    void stop();

    QString m_program;
    QStringList m_arguments;
    int m_timeLimit = DefaultTimeLimit;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTimer> m_limit;
    QByteArray m_out;
    QByteArray m_err;
};
