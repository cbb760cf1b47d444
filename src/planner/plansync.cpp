#include "planner/plansync.h"

#include "planner/exchange/planexchange.h"
#include "planner/sync/caldavclient.h"
#include "planner/sync/syncdecisions.h"
#include "planner/sync/syncrunner.h"
#include "planner/sync/syncstate.h"
#include "platform/desktopnotifier.h"
#include "platform/secretstore.h"
#include "platform/settingsstore.h"
#include "platform/timesource.h"

#include <QCryptographicHash>
#include <QPointer>

namespace {

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QDateTime timeSetting(const SettingsStore &settings, const QString &name)
{
    return QDateTime::fromString(settings.value(name).toString(), Qt::ISODateWithMs);
}

// The engine says why a sync failed in words; a refused login is the words of a 401 or a 403 answer.
SyncSchedule::Outcome outcomeOf(const QString &error)
{
    if (error.isEmpty())
        return SyncSchedule::Outcome::Done;
    for (const int status : { 401, 403 }) {
        CalDavClient::Answer refused;
        refused.status = status;
        if (error == CalDavClient::describe(refused))
            return SyncSchedule::Outcome::LoginRefused;
    }
    return SyncSchedule::Outcome::Failed;
}

// A calendar shared with others may hold thousands of events we cannot take; a notification names a few.
QString notImportedText(const QStringList &events)
{
    const int MaxLines = 10;
    QStringList lines = events.mid(0, MaxLines);
    if (events.size() > MaxLines)
        lines.append(QStringLiteral("……另有 %1 个").arg(events.size() - MaxLines));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString PlanSync::Status::text() const
{
    if (!accountSet)
        return QStringLiteral("没有设置同步账户");
    QStringList lines;
    if (running)
        lines.append(QStringLiteral("正在同步…"));
    else if (lastDone.isValid())
        lines.append(QStringLiteral("上次同步: %1").arg(timeText(lastDone)));
    else
        lines.append(QStringLiteral("还没有同步过"));
    if (!lastError.isEmpty() && (!lastDone.isValid() || lastErrorAt >= lastDone))
        lines.append(QStringLiteral("同步出错（%1）: %2").arg(timeText(lastErrorAt), lastError));
    return lines.join(QLatin1Char('\n'));
}

PlanSync::PlanSync(PlannerStore &store, const PlanSyncServices &services, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_services(services)
    , m_fileWatch(services.databaseFile)
{
    Q_ASSERT(services.settings && services.secrets && services.runner && services.time && services.notifier);
    connect(services.runner, &SyncRunner::finished, this, &PlanSync::ended);
}

PlanSync::~PlanSync() = default;

SyncAccount PlanSync::account() const
{
    return SyncAccount::fromSettings(*m_services.settings);
}

PlanSync::Status PlanSync::status() const
{
    Status status;
    status.accountSet = account().isSet();
    status.running = m_running;
    status.lastDone = timeSetting(*m_services.settings, LastDoneSetting);
    status.lastErrorAt = timeSetting(*m_services.settings, LastErrorAtSetting);
    status.lastError = m_services.settings->value(LastErrorSetting).toString();
    return status;
}

void PlanSync::start()
{
    m_seenAccount = account();
    if (!m_seenAccount.isSet())
        return;
    // A sync of the account as it was may still run; the new one follows it at once.
    m_startAfterRun = m_running;
    m_started = true;
    m_fileWatch.reset();
    restartSchedule(m_services.time->now());
}

void PlanSync::restartSchedule(const QDateTime &now)
{
    // A new start forgets the failures' pause and the refused login already told.
    m_schedule = SyncSchedule();
    m_schedule.setInterval(m_interval);
    m_schedule.started(now);
}

void PlanSync::setInterval(qint64 milliseconds)
{
    m_interval = milliseconds;
    m_schedule.setInterval(milliseconds);
}

void PlanSync::tick(const QDateTime &now)
{
    noticeSettings();
    // While a sync runs the file is not looked at: what it writes, and what others write meanwhile, is
    // weighed once it has ended.
    if (!m_started || m_running)
        return;
    if (m_fileWatch.changed())
        noticeChanges(now);
    if (m_schedule.isDue(now))
        run();
}

void PlanSync::noticeSettings()
{
    // Most ticks end here, after one look at the file.
    if (!m_services.settings->reloadIfChanged())
        return;
    const SyncAccount now = account();
    if (now.address == m_seenAccount.address && now.user == m_seenAccount.user
        && now.allowPlainHttp == m_seenAccount.allowPlainHttp)
        return;
    // A new account syncs at once; a removed one stops at its next sync.
    m_seenAccount = now;
    if (now.isSet())
        start();
    emit statusChanged();
}

void PlanSync::woke()
{
    if (m_started)
        m_schedule.woke(m_services.time->now());
}

void PlanSync::syncNow()
{
    if (!m_started)
        start();
    run();
}

void PlanSync::noticeChanges(const QDateTime &now)
{
    // The file changes when a sync writes the server's plans into it, and for reasons that are no change
    // of the plans at all; only plans that differ from what the last sync left, and differ otherwise than
    // when the last sync started, ask for a sync. So a sync never causes the next.
    const QByteArray pending = pendingChanges();
    if (pending == m_pending)
        return;
    m_pending = pending;
    if (!pending.isEmpty())
        m_schedule.localChange(now);
}

QByteArray PlanSync::pendingChanges()
{
    const std::optional<QVector<CalendarPlan>> plans = PlanExchange(m_store).plansWithUids();
    SyncState state(m_store);
    // Unreadable plans are one state of their own: they ask for one sync, which will say why it fails.
    if (!plans || !state.load())
        return QByteArrayLiteral("unreadable");
    QHash<QString, QByteArray> synced;
    for (const SyncRecord &record : state.records())
        synced.insert(record.uid, record.syncedDigest);
    QStringList changed;
    for (const CalendarPlan &plan : *plans) {
        const QByteArray digest = SyncDecisions::digest(plan.plan);
        if (synced.take(plan.uid) != digest)
            changed.append(plan.uid + QLatin1Char(' ') + QString::fromLatin1(digest.toHex()));
    }
    for (auto gone = synced.cbegin(); gone != synced.cend(); ++gone)
        changed.append(gone.key() + QStringLiteral(" -"));
    if (changed.isEmpty())
        return {};
    changed.sort();
    return QCryptographicHash::hash(changed.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
}

void PlanSync::run()
{
    if (m_running)
        return;
    if (!account().isSet()) {
        m_started = false;
        return;
    }
    m_running = true;
    emit statusChanged();
    m_pending = pendingChanges();
    m_services.runner->run();
}

void PlanSync::ended(const QString &error, const QStringList &notImported)
{
    if (!m_running)
        return;
    m_running = false;
    const QDateTime now = m_services.time->now();
    SettingsStore &settings = *m_services.settings;
    if (error.isEmpty()) {
        settings.setValue(LastDoneSetting, now.toString(Qt::ISODateWithMs));
    } else {
        settings.setValue(LastErrorSetting, error);
        settings.setValue(LastErrorAtSetting, now.toString(Qt::ISODateWithMs));
    }
    settings.sync();
    const bool tell = m_schedule.finished(outcomeOf(error), now);
    if (m_startAfterRun) {
        m_startAfterRun = false;
        restartSchedule(now);
    }
    if (tell)
        m_services.notifier->notify(QStringLiteral("日历同步被拒绝"),
            QStringLiteral("%1。请在“时钟设置”的“日历同步”里检查用户名和密码；改好之前每次同步都会被拒绝，"
                           "这里不再提醒。")
                .arg(error));
    // An event of another program is listed only the first time a sync meets it.
    if (!notImported.isEmpty())
        m_services.notifier->notify(QStringLiteral("日历同步: 有日程没有导入"), notImportedText(notImported));
    emit statusChanged();
}

void PlanSync::saveAccount(const SyncAccount &account, const std::optional<QString> &password,
    std::function<void(const QString &)> done)
{
    SettingsStore &settings = *m_services.settings;
    const SyncAccount old = this->account();
    const bool sameKey = old.isSet() && old.secretKey() == account.secretKey();
    const QPointer<PlanSync> self(this);
    const auto forgetOld = [self, old, sameKey] {
        if (self && old.isSet() && !sameKey)
            self->m_services.secrets->remove(old.secretKey(), [](const SecretStore::Answer &) {});
    };
    if (!account.isSet()) {
        for (const QString &name :
            { SyncAccount::AddressSetting, SyncAccount::UserSetting, SyncAccount::PlainHttpSetting })
            settings.remove(name);
        if (!settings.sync())
            return done(QStringLiteral("不能写入设置文件: %1").arg(settings.syncError()));
        forgetOld();
        m_started = false;
        m_seenAccount = SyncAccount();
        emit statusChanged();
        return done(QString());
    }
    const auto saved = [self, forgetOld, done](const QString &error) {
        if (self && error.isEmpty()) {
            forgetOld();
            self->start();
            emit self->statusChanged();
        }
        done(error);
    };
    if (password)
        return account.save(settings, *m_services.secrets, *password, saved);
    if (!sameKey)
        return done(QStringLiteral("请输入密码：地址或用户名改了，密码要重新保存"));
    saved(account.writeSettings(settings));
}
