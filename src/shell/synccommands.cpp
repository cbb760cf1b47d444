#include "shell/synccommands.h"

#include "planner/store/plannerstore.h"
#include "planner/sync/enginesyncrunner.h"
#include "planner/sync/syncaccount.h"
#include "planner/sync/syncreport.h"
#include "platform/passwordinput.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "shell/commandline.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QLockFile>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

const int ExitFailed = 1;
// The secret store may wait for the user to unlock it; a command from cron must still end.
const int SecretStoreTimeout = 2 * 60 * 1000;
// How long a sync waits for another sync of the same file to end.
const int LockWait = 5 * 60 * 1000;

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int failed(const QString &message)
{
    print(stderr, QStringLiteral("tarrowin: %1\n").arg(message));
    return ExitFailed;
}

// Runs the event loop until `start`'s callback has given an answer, or the bound has passed.
template <typename Answer>
std::optional<Answer> await(std::function<void(std::function<void(const Answer &)>)> start, int bound)
{
    std::optional<Answer> result;
    QEventLoop loop;
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    start([&](const Answer &answer) {
        result = answer;
        loop.quit();
    });
    if (!result)
        loop.exec();
    return result;
}

int setAccount(const CommandLine &line, SettingsStore &settings, SecretStore &secrets)
{
    const SyncAccount account { QUrl(line.syncAddress(), QUrl::StrictMode), line.syncUser(),
        line.allowHttp() };
    // The address is checked before a password is asked for.
    const QString refused = account.problem();
    if (!refused.isEmpty())
        return failed(refused);
    const std::optional<QString> password
        = PasswordInput::read(QStringLiteral("%1 的密码: ").arg(account.user));
    if (!password)
        return failed(QStringLiteral("没有从标准输入读到密码"));
    const std::optional<QString> error = await<QString>(
        [&](std::function<void(const QString &)> done) { account.save(settings, secrets, *password, done); },
        SecretStoreTimeout);
    if (!error)
        return failed(QStringLiteral("密码保管服务没有回答"));
    if (!error->isEmpty())
        return failed(*error);
    print(stdout,
        QStringLiteral("已设置同步账户 %1（%2），密码存入了密码保管服务。\n")
            .arg(account.user, account.address.toString()));
    return 0;
}

int syncNow(const ProgramFolder &folder, SettingsStore &settings, SecretStore &secrets)
{
    const auto cannot = [](const QString &reason) {
        print(stderr, SyncReport::cannotSyncLine(reason));
        return ExitFailed;
    };
    const SyncAccount account = SyncAccount::fromSettings(settings);
    const QString refused = account.problem();
    if (!refused.isEmpty())
        return cannot(refused);
    if (!folder.makeUserFolder())
        return cannot(QStringLiteral("不能创建文件夹“%1”").arg(folder.userPath()));
    // One sync of the file at a time: the running clock's and one from cron may meet. A lock left by a
    // sync that died is taken over; a live one is waited for, within a bound.
    QLockFile lock(QDir(folder.userPath()).filePath(QStringLiteral("Sync.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockWait)) {
        return cannot(lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("另一个同步一直没有结束")
                : QStringLiteral("不能在“%1”里建立同步锁").arg(folder.userPath()));
    }
    PlannerStore store;
    QString problem;
    store.open(folder.databaseFile(), [&problem](const QString &message) { problem = message; });
    if (!store.isOpen() || !problem.isEmpty())
        return cannot(problem.isEmpty() ? QStringLiteral("不能打开计划文件") : problem);
    EngineSyncRunner runner(store, settings, secrets, [] { return QDateTime::currentDateTime(); });
    QString error;
    QStringList notImported;
    QEventLoop loop;
    QObject::connect(
        &runner, &SyncRunner::finished, &loop, [&](const QString &why, const QStringList &events) {
            error = why;
            notImported = events;
            loop.quit();
        });
    runner.run();
    // The secret store's answer and every call of the client are bounded, so the sync ends.
    if (runner.isRunning())
        loop.exec();
    for (const QString &event : std::as_const(notImported))
        print(stdout, SyncReport::notImportedLine(event));
    const QStringList notSent = runner.notSent();
    for (const QString &plan : notSent)
        print(stdout, SyncReport::notSentLine(plan));
    if (!error.isEmpty()) {
        print(stderr, SyncReport::failedLine(error));
        return ExitFailed;
    }
    const SyncEngine::Counts counts = runner.counts();
    print(stdout, QStringLiteral("已与 %1 同步。\n").arg(runner.collection().toString()));
    print(stdout,
        QStringLiteral("发出 %1 个，取回 %2 个，删除 %3 个（本机 %4 个，服务器上 %5 个）。\n")
            .arg(counts.sent)
            .arg(counts.fetched)
            .arg(counts.deletedHere + counts.deletedThere)
            .arg(counts.deletedHere)
            .arg(counts.deletedThere));
    return 0;
}

} // namespace

int SyncCommands::run(
    const CommandLine &line, const ProgramFolder &folder, SettingsStore &settings, SecretStore &secrets)
{
    if (line.outcome() == CommandLine::Outcome::SyncAccount)
        return setAccount(line, settings, secrets);
    return syncNow(folder, settings, secrets);
}
