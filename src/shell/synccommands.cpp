#include "shell/synccommands.h"

#include "planner/exchange/planexchange.h"
#include "planner/store/plannerstore.h"
#include "planner/sync/caldavclient.h"
#include "planner/sync/syncaccount.h"
#include "planner/sync/syncengine.h"
#include "platform/passwordinput.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "shell/commandline.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

const int ExitFailed = 1;
// The secret store may wait for the user to unlock it; a command from cron must still end.
const int SecretStoreTimeout = 2 * 60 * 1000;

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
    const SyncAccount account = SyncAccount::fromSettings(settings);
    const QString refused = account.problem();
    if (!refused.isEmpty())
        return failed(QStringLiteral("不能同步: %1").arg(refused));
    const std::optional<SecretStore::Answer> secret = await<SecretStore::Answer>(
        [&](SecretStore::Done done) { secrets.read(account.secretKey(), done); }, SecretStoreTimeout);
    if (!secret)
        return failed(QStringLiteral("不能同步: 密码保管服务没有回答"));
    if (!secret->ok())
        return failed(QStringLiteral("不能同步: %1").arg(secret->error));
    if (!folder.makeUserFolder())
        return failed(QStringLiteral("不能同步: 不能创建文件夹“%1”").arg(folder.userPath()));
    PlannerStore store;
    QString problem;
    store.open(folder.databaseFile(), [&problem](const QString &message) { problem = message; });
    if (!store.isOpen() || !problem.isEmpty())
        return failed(QStringLiteral("不能同步: %1")
                          .arg(problem.isEmpty() ? QStringLiteral("不能打开计划文件") : problem));
    QNetworkAccessManager network;
    CalDavClient client(network, account.address, account.user, secret->password);
    client.setAllowPlainHttp(account.allowPlainHttp);
    SyncEngine engine(store, client, [] { return QDateTime::currentDateTime(); });
    engine.setAllowActions(settings.value(PlanExchange::AllowActionsSetting).toBool());
    QString error;
    QStringList notImported;
    QStringList notSent;
    QEventLoop loop;
    QObject::connect(&engine, &SyncEngine::finished, &loop,
        [&](const QString &why, const QStringList &events, const QStringList &plans) {
            error = why;
            notImported = events;
            notSent = plans;
            loop.quit();
        });
    engine.run();
    // The client bounds every call, so the sync ends.
    if (engine.isRunning())
        loop.exec();
    for (const QString &event : std::as_const(notImported))
        print(stdout, QStringLiteral("未导入 %1\n").arg(event));
    for (const QString &plan : std::as_const(notSent))
        print(stdout, QStringLiteral("未同步 %1\n").arg(plan));
    const SyncEngine::Counts counts = engine.counts();
    if (!error.isEmpty())
        return failed(QStringLiteral("同步失败: %1").arg(error));
    print(stdout, QStringLiteral("已与 %1 同步。\n").arg(client.collection().toString()));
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
