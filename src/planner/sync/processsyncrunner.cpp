/*
 * Runs each sync as a child process. run() starts the program with its input on the null device
 * and arms a single-shot time limit, while take() gathers its output. The process ends through
 * exited() or failedToStart(), which go through end() and defer deleting the process, or through
 * timedOut() and the destructor, which go through stop(). stop() asks the process to end, then
 * kills it, and waits. A non-null m_process is what marks a sync as running.
 */
#include "planner/sync/processsyncrunner.h"

#include "planner/sync/syncreport.h"

#include <QTimer>

namespace {

// A stopped sync is asked to end first; it ends at once, being killed by the request.
const int StopWait = 2000;

} // namespace

ProcessSyncRunner::ProcessSyncRunner(QString program, QStringList arguments, QObject *parent)
    : SyncRunner(parent)
    , m_program(std::move(program))
    , m_arguments(std::move(arguments))
{ }

ProcessSyncRunner::~ProcessSyncRunner()
{
    stop();
}

void ProcessSyncRunner::run()
{
    // A second run() while a sync runs is ignored; isRunning() makes the same test.
    if (m_process)
        return;
    m_out.clear();
    m_err.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments);
    // The sync asks nothing: a password prompt would wait for ever.
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this,
        [this] { take(QProcess::StandardOutput); });
    connect(
        m_process.get(), &QProcess::readyReadStandardError, this, [this] { take(QProcess::StandardError); });
    connect(m_process.get(), &QProcess::finished, this, &ProcessSyncRunner::exited);
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failedToStart();
    });
    m_limit = std::make_unique<QTimer>();
    m_limit->setSingleShot(true);
    connect(m_limit.get(), &QTimer::timeout, this, &ProcessSyncRunner::timedOut);
    m_limit->start(m_timeLimit);
    m_process->start();
}

void ProcessSyncRunner::take(QProcess::ProcessChannel channel)
{
    m_process->setReadChannel(channel);
    // Output past MaxOutput is still read and then dropped, so the pipe keeps draining. Example:
    // with 10 bytes of room left and 100 bytes read, 10 are appended; once the buffer is full,
    // qMax makes the count 0.
    QByteArray &kept = channel == QProcess::StandardOutput ? m_out : m_err;
    const QByteArray data = m_process->readAll();
    kept.append(data.left(qMax<qint64>(0, MaxOutput - kept.size())));
}

void ProcessSyncRunner::exited(int exitCode, QProcess::ExitStatus status)
{
    if (!m_process)
        return;
    // Output still in the pipes is read before the report is built, since it may not have come
    // through readyRead yet.
    take(QProcess::StandardOutput);
    take(QProcess::StandardError);
    if (status == QProcess::CrashExit)
        return end(QStringLiteral("同步程序意外结束"), {});
    const SyncReport report = SyncReport::read(exitCode, m_out, m_err);
    end(report.error, report.notImported);
}

void ProcessSyncRunner::failedToStart()
{
    if (m_process)
        end(QStringLiteral("不能启动同步程序: %1").arg(m_process->errorString()), {});
}

void ProcessSyncRunner::timedOut()
{
    stop();
    // The minutes shown come from the limit and are at least 1. The default of 30 minutes shows
    // 30; a 20-second limit shows 1.
    emit finished(QStringLiteral("同步 %1 分钟后还没有结束，已停止").arg(qMax(1, m_timeLimit / 60000)), {});
}

void ProcessSyncRunner::end(const QString &error, const QStringList &notImported)
{
    m_limit.reset();
    // Not deleted from inside its own signal.
    m_process->disconnect(this);
    m_process.release()->deleteLater();
    emit finished(error, notImported);
}

void ProcessSyncRunner::stop()
{
    m_limit.reset();
    if (!m_process)
        return;
    m_process->disconnect(this);
    // Asked to end first, then killed if it has not ended within StopWait. Both waits block the
    // caller.
    m_process->terminate();
    if (!m_process->waitForFinished(StopWait)) {
        m_process->kill();
        m_process->waitForFinished(StopWait);
    }
    m_process.reset();
}
