/*
 * Carries out the plan export and import commands without any window. Export reads every plan from
 * the planner's file, or writes an empty calendar when that file is absent, and sends the result
 * to a file or to standard output. Import reads and checks the calendar before it opens or creates
 * the planner's file, then merges it through PlanExchange and prints the summary. Every failure
 * becomes one line on standard error through failed and returns status 1; run picks the path from
 * the command line's outcome.
 */
#include "shell/plancommands.h"

#include "planner/exchange/planexchange.h"
#include "planner/store/plannerstore.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "shell/commandline.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

// The status every failing path returns; success returns 0.
const int ExitFailed = 1;

// Converts to the local 8-bit encoding, and flushes after each write so lines on standard output
// and standard error appear in the order they were printed.
void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Why a file cannot be read, in the user's words rather than the system's English.
QString readProblem(const QFileInfo &info)
{
    // The checks run in order, so a missing path is reported as missing even though it is also
    // unreadable; only an existing, readable file falls through to the general read error.
    if (!info.exists())
        return QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹");
    if (!info.isReadable())
        return QStringLiteral("没有读取它的权限");
    return QStringLiteral("读取出错");
}

// Runs after a save has already failed and guesses the reason from the path alone: a missing
// parent folder first, then a folder in the file's place, else permissions or a full disk.
QString writeProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("文件夹“%1”不存在").arg(info.absolutePath());
    if (info.isDir())
        return QStringLiteral("这是一个文件夹");
    return QStringLiteral("没有写入的权限，或磁盘已满");
}

int failed(const QString &message)
{
    print(stderr, QStringLiteral("tarrowin: %1\n").arg(message));
    return ExitFailed;
}

// problem must start empty. A message reported while opening counts as failure even when the store
// ends up open.
bool openStore(PlannerStore &store, const ProgramFolder &folder, QString *problem)
{
    store.open(folder.databaseFile(), [problem](const QString &message) { *problem = message; });
    return store.isOpen() && problem->isEmpty();
}

// count stays 0 when no planner file exists, so the success line then reports zero plans.
int exportPlans(const QString &path, const ProgramFolder &folder, const QDateTime &now)
{
    QByteArray calendar;
    QVector<CalendarSkip> skipped;
    int count = 0;
    // With no planner file there are no plans; none is made for asking.
    if (QFileInfo::exists(folder.databaseFile())) {
        PlannerStore store;
        QString problem;
        if (!openStore(store, folder, &problem))
            return failed(PlanExchange::unwritableMessage(path, problem));
        PlanExchange exchange(store);
        // skipped collects the entries left out of the calendar, and count receives the number
        // written; both are reported below.
        const std::optional<QByteArray> plans = exchange.exportPlans({}, now, &skipped, &count);
        if (!plans)
            return failed(PlanExchange::unwritableMessage(path, exchange.lastError()));
        calendar = *plans;
    } else {
        calendar = PlanCalendar::write({}, now);
    }
    // Skips go to standard error even when the write later fails, so they never mix into a
    // calendar sent to standard output.
    for (const CalendarSkip &skip : skipped)
        print(stderr, QStringLiteral("未导出 %1\n").arg(skip.line()));
    // "-" means standard output; no success line is printed then, because standard output carries
    // the calendar itself.
    if (path == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(calendar) != calendar.size() || !out.flush())
            return failed(
                PlanExchange::unwritableMessage(QStringLiteral("标准输出"), QStringLiteral("写入出错")));
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces path only at commit, so a failed export
    // leaves any earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(calendar) != calendar.size() || !file.commit())
        return failed(PlanExchange::unwritableMessage(path, writeProblem(path)));
    print(stdout, QStringLiteral("已导出 %1 个计划到“%2”。\n").arg(count).arg(path));
    return 0;
}

int importPlans(const QString &path, const ProgramFolder &folder, bool allowActions, const QDateTime &now)
{
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return failed(PlanExchange::unreadableMessage(path, readProblem(info)));
    // Reads at most one byte past PlanCalendar::MaxSize, so memory stays bounded while an
    // oversized file still arrives as data one byte too long for the reader.
    const QByteArray data = file.read(PlanCalendar::MaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(PlanExchange::unreadableMessage(path, readProblem(info)));
    // Whether it is a calendar at all is known before the planner's file is touched.
    const CalendarRead read = PlanCalendar::read(data);
    if (!read.valid)
        return failed(PlanExchange::unreadableMessage(path, read.error));
    // The user folder is made only after the data is known to be a calendar, so a bad file leaves
    // no folder behind.
    if (!folder.makeUserFolder())
        return failed(PlanExchange::unreadableMessage(
            path, QStringLiteral("不能创建文件夹“%1”").arg(folder.userPath())));
    PlannerStore store;
    QString problem;
    if (!openStore(store, folder, &problem))
        return failed(PlanExchange::unreadableMessage(path, problem));
    const ImportSummary summary = PlanExchange(store).importPlans(data, allowActions, now);
    // Only summary.ok decides the status; the counts of added, updated and skipped plans are
    // reported in the printed lines.
    if (!summary.ok)
        return failed(PlanExchange::unreadableMessage(path, summary.error));
    print(stdout, summary.lines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return 0;
}

} // namespace

// Any outcome other than ExportPlans is taken as an import, so only the two plan outcomes may be
// routed here.
int PlanCommands::run(
    const CommandLine &line, const ProgramFolder &folder, const SettingsStore &settings, const QDateTime &now)
{
    if (line.outcome() == CommandLine::Outcome::ExportPlans)
        return exportPlans(line.planFile(), folder, now);
    return importPlans(
        line.planFile(), folder, settings.value(PlanExchange::AllowActionsSetting).toBool(), now);
}
