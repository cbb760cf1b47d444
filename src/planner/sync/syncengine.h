#pragma once

#include "planner/store/planrecord.h"
#include "planner/sync/caldavclient.h"
#include "planner/sync/syncstate.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class PlannerStore;

/// One two-way sync of the plans with a calendar collection: finds the calendar behind the account's
/// address the first time, learns what changed on the server (a sync-collection report with the token of
/// the last sync where the server offers it, else a listing of every ETag), fetches what changed, lets
/// SyncDecisions decide and carries the steps out one after another, asynchronously. A refused
/// conditional write (412) syncs again, at most twice. A failure stops the sync where it is: every step
/// done is kept on both sides, and the next sync goes on from there.
class SyncEngine : public QObject
{
    Q_OBJECT
public:
    SyncEngine(
        PlannerStore &store, CalDavClient &client, std::function<QDateTime()> now, QObject *parent = nullptr);

    /// Whether plans from the server may power off this machine or open files on it.
    void setAllowActions(bool allow) { m_allowActions = allow; }
    void run();
    bool isRunning() const { return m_running; }

    /// What the last sync (or the one running) did so far.
    struct Counts
    {
        int sent = 0; ///< plans written to the server, new or changed
        int fetched = 0; ///< events taken from the server into plans
        int deletedHere = 0; ///< plans deleted here because their event was deleted
        int deletedThere = 0; ///< events deleted on the server because their plan was deleted here
    };
    Counts counts() const { return m_counts; }

signals:
    /// `error` is empty when the sync went through; `notImported` lists the events of other programs met
    /// for the first time, one line each with the reason; `notSent` the plans of this machine an event
    /// cannot hold (a hand-edited row), which stay here only.
    void finished(const QString &error, const QStringList &notImported, const QStringList &notSent);

private:
    void findCalendar();
    void list();
    void report(const QString &token, int pages);
    void listEtags();
    void decide();
    void act(const QVector<SyncAction> &actions, int next);
    void step(const SyncAction &action, std::function<void()> done);
    void written(const SyncAction &action, const QString &href, const PlanRecord &plan,
        const QByteArray &data, const CalDavClient::Answer &answer, std::function<void()> done);
    bool takeRemote(const SyncAction &action);
    /// The plan as an event, or nothing (and the plan named in m_notSent) when no event can hold it.
    std::optional<QByteArray> eventOf(const SyncAction &action, const PlanRecord &plan);
    bool loadLocal();
    void finish(const QString &error);

    PlannerStore &m_store;
    CalDavClient &m_client;
    std::function<QDateTime()> m_now;
    SyncState m_state;
    bool m_allowActions = false;
    bool m_running = false;
    int m_rounds = 0;
    bool m_again = false;
    /// The server answered a sync-collection report with "not offered": ETags from now on.
    bool m_noReports = false;
    Counts m_counts;
    QVector<ServerEvent> m_server;
    QHash<QString, FetchedEvent> m_fetched;
    QHash<QString, QByteArray> m_fetchedData;
    QHash<QString, PlanRecord> m_local;
    QStringList m_notImported;
    QStringList m_notSent;
};
