#pragma once

#include "planner/planfilewatch.h"
#include "planner/sync/syncaccount.h"
#include "planner/sync/syncschedule.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class DesktopNotifier;
class PlannerStore;
class SecretStore;
class SettingsStore;
class SyncRunner;
class TimeSource;

/// What the running program syncs its plans through.
struct PlanSyncServices
{
    SettingsStore *settings = nullptr;
    /// Where the account's password is kept when the account is saved.
    SecretStore *secrets = nullptr;
    /// What runs each sync.
    SyncRunner *runner = nullptr;
    const TimeSource *time = nullptr;
    DesktopNotifier *notifier = nullptr;
    /// The planner's database, "Data.edb", whose changes by anyone make a sync.
    QString databaseFile;
};

/// The running program's sync of the plans with the account set in the settings: at the start, a moment
/// after a change of the plans (by the calendar tool, the command line or another program), every 15
/// minutes and when the machine wakes, as SyncSchedule decides from the times it is given. The clock's
/// tick asks whether one is due, so it costs no timer of its own, and whether another process set the
/// account meanwhile. The sync itself is the runner's, which neither the tick nor a window waits for. One
/// sync runs at a time. The plans a sync changes are seen by the planner's own watch of the file, which
/// arms them.
///
/// The last sync that went through and the last error are kept in the settings ("SyncLastDone",
/// "SyncLastError", "SyncLastErrorAt"), so they are known at the next start too.
class PlanSync : public QObject
{
    Q_OBJECT
public:
    static inline const QString LastDoneSetting = QStringLiteral("SyncLastDone");
    static inline const QString LastErrorSetting = QStringLiteral("SyncLastError");
    static inline const QString LastErrorAtSetting = QStringLiteral("SyncLastErrorAt");

    /// What the windows show of the sync.
    struct Status
    {
        bool accountSet = false;
        bool running = false;
        QDateTime lastDone;
        QDateTime lastErrorAt;
        QString lastError;
        /// A line in Chinese: running, the last sync, or the error when it came after the last sync.
        QString text() const;
    };

    /// `store` is the planner's open file, which the sync reads and writes. Every service must be set.
    PlanSync(PlannerStore &store, const PlanSyncServices &services, QObject *parent = nullptr);
    ~PlanSync() override;

    /// The program has started: with an account set, a sync is due at once.
    void start();
    /// The clock's tick: looks whether the plans changed and whether a sync is due, and starts it.
    void tick(const QDateTime &now);
    /// The machine woke: a sync is due at once (unless a failure's pause holds it back).
    void woke();
    /// The user asked for a sync now ("立即同步"); nothing happens while one runs.
    void syncNow();

    bool isRunning() const { return m_running; }
    Status status() const;
    SyncAccount account() const;
    /// Keeps the account: the password in the secret store when one is given (the password already kept
    /// stays otherwise, as long as the address and user stay), the rest in the settings; then syncs.
    /// An account with neither address nor user removes the account and its password. `done` gets why it
    /// failed, or an empty text.
    void saveAccount(const SyncAccount &account, const std::optional<QString> &password,
        std::function<void(const QString &)> done);

    /// How long a sync that went through is followed by the next (SyncSchedule::Interval by default).
    void setInterval(qint64 milliseconds);
    const SyncSchedule &schedule() const { return m_schedule; }

signals:
    /// A sync started or ended, or the account changed.
    void statusChanged();

private:
    void run();
    void ended(const QString &error, const QStringList &notImported);
    /// Takes in an account another process (the command line) set or changed.
    void noticeSettings();
    /// A digest of the plans whose content differs from what the last sync left, empty when none does.
    QByteArray pendingChanges();
    void noticeChanges(const QDateTime &now);
    void restartSchedule(const QDateTime &now);

    PlannerStore &m_store;
    PlanSyncServices m_services;
    SyncSchedule m_schedule;
    PlanFileWatch m_fileWatch;
    QByteArray m_pending;
    /// The account as the sync last took it in, to notice another process changing it.
    SyncAccount m_seenAccount;
    qint64 m_interval = SyncSchedule::Interval;
    bool m_started = false;
    bool m_running = false;
    /// The account changed while a sync ran: the next sync is due as soon as it ends.
    bool m_startAfterRun = false;
};
