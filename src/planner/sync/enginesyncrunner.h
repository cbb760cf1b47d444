#pragma once

#include "planner/sync/syncengine.h"
#include "planner/sync/syncrunner.h"

#include <QUrl>
#include <functional>
#include <memory>

class CalDavClient;
class PlannerStore;
class QNetworkAccessManager;
class SecretStore;
class SettingsStore;

/// One sync here, in this process: checks the account of the settings, reads its password from the
/// secret store, then lets a SyncEngine sync the plans of `store` with the server. The network, the client
/// (with the password) and the engine are made for each sync and let go after it.
class EngineSyncRunner : public SyncRunner
{
    Q_OBJECT
public:
    EngineSyncRunner(PlannerStore &store, SettingsStore &settings, SecretStore &secrets,
        std::function<QDateTime()> now, QObject *parent = nullptr);
    ~EngineSyncRunner() override;

    void run() override;
    bool isRunning() const { return m_running; }

    /// What the last sync did, and the calendar collection it synced with.
    SyncEngine::Counts counts() const { return m_counts; }
    QUrl collection() const { return m_collection; }
    /// The plans of this machine the last sync could not send (a hand-edited row), one line each.
    QStringList notSent() const { return m_notSent; }

private:
    void runWith(const QUrl &address, const QString &user, bool allowPlainHttp, const QString &password);
    void end(const QString &error, const QStringList &notImported);

    PlannerStore &m_store;
    SettingsStore &m_settings;
    SecretStore &m_secrets;
    std::function<QDateTime()> m_now;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<CalDavClient> m_client;
    std::unique_ptr<SyncEngine> m_engine;
    SyncEngine::Counts m_counts;
    QUrl m_collection;
    QStringList m_notSent;
    /// Counts the syncs, so an answer of the secret store that comes after its bound is not taken.
    int m_attempt = 0;
    bool m_running = false;
};
