/*
 * Reads and writes the sync account. fromSettings() loads the address, the user and the plain-http
 * choice, and problem() checks them in a fixed order. save() and writeSettings() write nothing
 * unless that same check passes; save() stores the password in the secret store under secretKey().
 */
#include "planner/sync/syncaccount.h"

#include "platform/settingsstore.h"

#include <QHostAddress>

namespace {

bool isThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

SyncAccount SyncAccount::fromSettings(const SettingsStore &settings)
{
    SyncAccount account;
    // StrictMode makes a malformed address invalid, so problem() reports it instead of a sync
    // using a loosely parsed URL.
    account.address = QUrl(settings.value(AddressSetting).toString(), QUrl::StrictMode);
    account.user = settings.value(UserSetting).toString();
    account.allowPlainHttp = settings.value(PlainHttpSetting).toBool();
    return account;
}

QString SyncAccount::problem() const
{
    // isSet() is true when either the address or the user is present. An account with only a user
    // gets past this check and is then caught by the address check.
    if (!isSet())
        return QStringLiteral("没有设置同步账户（用 tarrowin --sync-account 地址 用户 设置）");
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("同步地址“%1”不是 http:// 或 https:// 网址").arg(address.toString());
    if (!address.userInfo().isEmpty())
        return QStringLiteral("同步地址里不能写用户名或密码");
    if (user.isEmpty())
        return QStringLiteral("没有同步用户名");
    if (scheme == QLatin1String("http") && !allowPlainHttp && !isThisMachine(address.host()))
        return QStringLiteral("“%1”是不加密的 http 地址，密码和计划会明文经过网络；请改用 https://，"
                              "或确认后加上 --allow-http 再设置")
            .arg(address.toString());
    return {};
}

QString SyncAccount::secretKey() const
{
    return user + QLatin1Char('@') + address.toString(QUrl::NormalizePathSegments);
}

void SyncAccount::save(SettingsStore &settings, SecretStore &secrets, const QString &password,
    std::function<void(const QString &)> done) const
{
    const QString refused = problem();
    if (!refused.isEmpty())
        return done(refused);
    // A copy goes into the callback, which may run after this object is gone; `settings` is
    // captured by reference and must still be alive then.
    const SyncAccount account = *this;
    secrets.store(secretKey(), password, [&settings, account, done](const SecretStore::Answer &answer) {
        if (!answer.ok())
            return done(answer.error);
        done(account.writeSettings(settings));
    });
}

QString SyncAccount::writeSettings(SettingsStore &settings) const
{
    const QString refused = problem();
    if (!refused.isEmpty())
        return refused;
    settings.setValue(AddressSetting, address.toString());
    settings.setValue(UserSetting, user);
    // Removed rather than set to false, so the key exists only while plain http is allowed.
    if (allowPlainHttp)
        settings.setValue(PlainHttpSetting, true);
    else
        settings.remove(PlainHttpSetting);
    if (!settings.sync())
        return QStringLiteral("不能写入设置文件: %1").arg(settings.syncError());
    return {};
}
