#include "planner/plansync.h"

#include "planner/exchange/planexchange.h"
#include "planner/sync/caldavclient.h"
#include "planner/sync/syncdecisions.h"
#include "planner/sync/syncengine.h"
#include "planner/sync/syncstate.h"
#include "platform/desktopnotifier.h"
#include "platform/secretstore.h"
#include "platform/settingsstore.h"
#include "platform/timesource.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

namespace {

// The secret store may wait for the user to unlock it; a sync must still end, so the next can start.
const int SecretStoreTimeout = 2 * 60 * 1000;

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
    Q_ASSERT(services.settings && services.secrets && services.time && services.notifier);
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
    if (!account().isSet())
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
    // While a sync runs the file is not looked at: what it writes, and what others write meanwhile, is
    // weighed once it has ended.
    if (!m_started || m_running)
        return;
    if (m_fileWatch.changed())
        noticeChanges(now);
    if (m_schedule.isDue(now))
        run();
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
    const SyncAccount account = this->account();
    if (!account.isSet()) {
        m_started = false;
        return;
    }
    m_running = true;
    emit statusChanged();
    const QString refused = account.problem();
    if (!refused.isEmpty())
        return ended(refused, {}, {});
    m_pending = pendingChanges();
    const int attempt = ++m_attempt;
    const QPointer<PlanSync> self(this);
    m_services.secrets->read(
        account.secretKey(), [self, account, attempt](const SecretStore::Answer &answer) {
            if (!self || !self->m_running || self->m_attempt != attempt)
                return;
            if (answer.status == SecretStore::Answer::Status::NotFound)
                return self->ended(
                    QStringLiteral("密码保管服务里没有同步密码，请在“时钟设置”里重新输入"), {}, {});
            if (!answer.ok())
                return self->ended(answer.error, {}, {});
            self->runWith(account, answer.password);
        });
    QTimer::singleShot(SecretStoreTimeout, this, [this, attempt] {
        if (m_running && m_attempt == attempt && !m_engine)
            ended(QStringLiteral("密码保管服务没有回答"), {}, {});
    });
}

void PlanSync::runWith(const SyncAccount &account, const QString &password)
{
    m_network = std::make_unique<QNetworkAccessManager>();
    m_client = std::make_unique<CalDavClient>(*m_network, account.address, account.user, password);
    m_client->setAllowPlainHttp(account.allowPlainHttp);
    const TimeSource *time = m_services.time;
    m_engine = std::make_unique<SyncEngine>(m_store, *m_client, [time] { return time->now(); });
    m_engine->setAllowActions(m_services.settings->value(PlanExchange::AllowActionsSetting).toBool());
    connect(m_engine.get(), &SyncEngine::finished, this, &PlanSync::ended);
    m_engine->run();
}

void PlanSync::ended(const QString &error, const QStringList &notImported, const QStringList &notSent)
{
    Q_UNUSED(notSent);
    if (!m_running)
        return;
    m_running = false;
    // The engine, its client (with the password) and the network go until the next sync, later rather
    // than from inside the engine's own signal: the clock at rest carries none of them.
    if (m_engine) {
        m_engine->disconnect(this);
        m_engine.release()->deleteLater();
    }
    if (m_client)
        m_client.release()->deleteLater();
    if (m_network)
        m_network.release()->deleteLater();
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
    // The engine lists an event of another program only the first time it meets it.
    if (!notImported.isEmpty())
        m_services.notifier->notify(
            QStringLiteral("日历同步: 有日程没有导入"), notImported.join(QLatin1Char('\n')));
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
