#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// What `tarrowin --sync-now` prints about a sync, and how the running program, which runs its syncs
/// that way, reads it back: the events not imported on standard output, one "未导入 …" line each, and
/// why it failed as the last "tarrowin: …" line on standard error, with exit status 1.
struct SyncReport
{
    /// Why the sync failed, empty when it went through.
    QString error;
    QStringList notImported;

    static QString notImportedLine(const QString &event);
    static QString notSentLine(const QString &plan);
    /// The line for a sync that could not start: the account, the folder or the plans' file.
    static QString cannotSyncLine(const QString &reason);
    /// The line for a sync that started and failed: the secret store or the server.
    static QString failedLine(const QString &reason);

    /// Reads what a finished `--sync-now` printed and its exit status.
    static SyncReport read(int exitStatus, const QByteArray &out, const QByteArray &err);
};
