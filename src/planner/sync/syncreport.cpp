#include "planner/sync/syncreport.h"

namespace {

const QString ProgramPrefix = QStringLiteral("tarrowin: ");
const QString NotImportedPrefix = QStringLiteral("未导入 ");
const QString FailedPrefix = QStringLiteral("同步失败: ");

// A line names an event of a server, whose summary may hold anything: it stays one line.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

QString SyncReport::notImportedLine(const QString &event)
{
    return NotImportedPrefix + oneLine(event) + QLatin1Char('\n');
}

QString SyncReport::notSentLine(const QString &plan)
{
    return QStringLiteral("未同步 ") + oneLine(plan) + QLatin1Char('\n');
}

QString SyncReport::cannotSyncLine(const QString &reason)
{
    return ProgramPrefix + QStringLiteral("不能同步: ") + oneLine(reason) + QLatin1Char('\n');
}

QString SyncReport::failedLine(const QString &reason)
{
    return ProgramPrefix + FailedPrefix + oneLine(reason) + QLatin1Char('\n');
}

SyncReport SyncReport::read(int exitStatus, const QByteArray &out, const QByteArray &err)
{
    SyncReport report;
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(NotImportedPrefix))
            report.notImported.append(line.mid(NotImportedPrefix.size()));
    }
    if (exitStatus == 0)
        return report;
    // Warnings of libraries may come before; the program's own last line says why.
    const QStringList errors = QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = errors.crbegin(); line != errors.crend(); ++line) {
        if (!line->startsWith(ProgramPrefix))
            continue;
        report.error = line->mid(ProgramPrefix.size());
        // The reason of a failed sync is the engine's own words, as a sync in this process gives them.
        if (report.error.startsWith(FailedPrefix))
            report.error = report.error.mid(FailedPrefix.size());
        return report;
    }
    report.error = QStringLiteral("同步程序失败（退出状态 %1）").arg(exitStatus);
    return report;
}
