/*
 * Runs one sync inside this process. run() reads the account from the settings and refuses it
 * early when problem() names a fault. It then asks the secret store for the password, and
 * runWith() builds a network manager, a CalDavClient and a SyncEngine for that one sync. Every
 * path ends in end(), which keeps the engine's counts and collection, hands the three objects to
 * deleteLater and emits finished.
 */
#include "planner/sync/enginesyncrunner.h"

#include "planner/exchange/planexchange.h"
#include "planner/sync/caldavclient.h"
#include "planner/sync/syncaccount.h"
#include "platform/secretstore.h"
#include "platform/settingsstore.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

namespace {

// The secret store may wait for the user to unlock it; a sync must still end, so the next can start.
const int SecretStoreTimeout = 2 * 60 * 1000;

} // namespace

EngineSyncRunner::EngineSyncRunner(PlannerStore &store, SettingsStore &settings, SecretStore &secrets,
    std::function<QDateTime()> now, QObject *parent)
    : SyncRunner(parent)
    , m_store(store)
    , m_settings(settings)
    , m_secrets(secrets)
    , m_now(std::move(now))
{ }

EngineSyncRunner::~EngineSyncRunner() = default;

void EngineSyncRunner::run()
{
    if (m_running)
        return;
    m_running = true;
    m_counts = SyncEngine::Counts();
    m_notSent.clear();
    const SyncAccount account = SyncAccount::fromSettings(m_settings);
    // Set before the check so that collection() names the configured address even when the account
    // is refused.
    m_collection = account.address;
    const QString refused = account.problem();
    if (!refused.isEmpty())
        return end(refused, {});
    // Each run gets its own number, and both callbacks below compare against it. An answer meant
    // for a run that already timed out therefore cannot start an engine in a later run.
    const int attempt = ++m_attempt;
    const QPointer<EngineSyncRunner> self(this);
    m_secrets.read(account.secretKey(), [self, account, attempt](const SecretStore::Answer &answer) {
        // The secret store may answer after this runner is gone (the QPointer is then null), or
        // after the timeout below has already ended this run.
        if (!self || !self->m_running || self->m_attempt != attempt)
            return;
        if (answer.status == SecretStore::Answer::Status::NotFound)
            return self->end(QStringLiteral("密码保管服务里没有同步密码，请在“时钟设置”里重新输入"), {});
        if (!answer.ok())
            return self->end(answer.error, {});
        self->runWith(account.address, account.user, account.allowPlainHttp, answer.password);
    });
    // Only the wait for the password is bounded. Once runWith() has built an engine, m_engine is
    // set and this timer does nothing, so the sync ends through the engine's finished signal.
    QTimer::singleShot(SecretStoreTimeout, this, [this, attempt] {
        if (m_running && m_attempt == attempt && !m_engine)
            end(QStringLiteral("密码保管服务没有回答"), {});
    });
}

void EngineSyncRunner::runWith(
    const QUrl &address, const QString &user, bool allowPlainHttp, const QString &password)
{
    m_network = std::make_unique<QNetworkAccessManager>();
    m_client = std::make_unique<CalDavClient>(*m_network, address, user, password);
    m_client->setAllowPlainHttp(allowPlainHttp);
    m_engine = std::make_unique<SyncEngine>(m_store, *m_client, m_now);
    m_engine->setAllowActions(m_settings.value(PlanExchange::AllowActionsSetting).toBool());
    connect(m_engine.get(), &SyncEngine::finished, this,
        [this](const QString &error, const QStringList &notImported, const QStringList &notSent) {
            m_notSent = notSent;
            end(error, notImported);
        });
    m_engine->run();
}

void EngineSyncRunner::end(const QString &error, const QStringList &notImported)
{
    if (!m_running)
        return;
    m_running = false;
    // The engine, its client (with the password) and the network go until the next sync, later rather
    // than from inside the engine's own signal.
    if (m_engine) {
        m_counts = m_engine->counts();
        // The client's collection may be the calendar found by discovery rather than the
        // configured address.
        m_collection = m_client->collection();
        // Disconnected so that a later finished signal cannot reach the lambda in runWith() and
        // overwrite m_notSent.
        m_engine->disconnect(this);
        m_engine.release()->deleteLater();
    }
    if (m_client)
        m_client.release()->deleteLater();
    if (m_network)
        m_network.release()->deleteLater();
    emit finished(error, notImported);
}
