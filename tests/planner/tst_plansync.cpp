/*
 * Runs PlanSync against a real calendar server on this machine, with a fake clock, settings,
 * secret store and notifier, and a real EngineSyncRunner over a planner store file. init gives
 * each test a fresh store file and collection number, setAccount creates the matching collection
 * and stores an account, start begins scheduling, and tickAt is the only way time moves for the
 * sync. ended polls the event loop until a running sync finishes, and cleanup demands that before
 * freeing sync, runner and store in that order. Checks read the sync's status and schedule, the
 * settings, the secrets and the event files in the server's storage.
 */
#include "planner/plansync.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "planner/sync/enginesyncrunner.h"
#include "sync/radicaleserver.h"
#include "testsupport/fakesecretstore.h"
#include "testsupport/fakeservices.h"
#include "testsupport/planrecords.h"
#include "testsupport/plantexts.h"

#include <QSignalSpy>

namespace {

// Fixed starting instant of the fake clock; every tickAt offset is counted in milliseconds from
// it.
const QDateTime Start(QDate(2026, 12, 1), QTime(8, 0));
// Milliseconds, matching the QDateTime::addMSecs call in tickAt.
const qint64 Second = 1000;
const qint64 Minute = 60 * Second;

} // namespace

/// The running program's sync: when it starts a sync (at the start, after a change, every interval, on
/// waking, on the user's word), that one runs at a time, what it keeps of the outcome and what it tells.
/// Time is the test's; the server is a real Radicale.
class PlanSyncTest : public QObject
{
    Q_OBJECT

private slots:
    // If the server cannot start, initTestCase fails and no test in the class runs, since all of
    // them talk to it.
    void initTestCase() { QVERIFY2(m_radicale.start(), "radicale (Debian's package) is needed"); }
    void init();
    void cleanup();

    void noAccountNeverSyncs();
    void startsAtOnceThenEveryInterval();
    void changeSyncsAfterItsDelay();
    void changesInARowMakeOneSync();
    void ownWritesAskForNoSync();
    void changeByAnotherConnectionIsSeen();
    void wakingSyncsAtOnce();
    void oneSyncAtATime();
    void refusedLoginIsToldOnce();
    void failureKeepsTheErrorBesideTheLastSuccess();
    void noSecretStoreSaysSo();
    void passwordGoesToTheSecretStoreOnly();
    void accountWithoutPasswordNeedsTheKeptOne_data();
    void accountWithoutPasswordNeedsTheKeptOne();
    void clearedAccountStopsSyncing();
    void accountSetByAnotherProcessSyncsAtOnce();
    void accountSavedDuringASyncSyncsRightAfter();

private:
    void setAccount(const QString &password = QStringLiteral("secret"));
    void setAccount(const QString &password, SettingsStore &settings);
    /// Sets the test's time to `at` after Start and gives the sync a tick then.
    void tickAt(qint64 at);
    /// Waits, with a bound, for the running sync to end.
    bool ended();
    bool addPlan(const QString &name);
    int serverEvents();

    RadicaleServer m_radicale;
    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<PlannerStore> m_store;
    FakeSettingsStore m_settings;
    FakeSecretStore m_secrets;
    // The clock starts at Start and moves only when a test sets it.
    FakeTimeSource m_time { Start };
    FakeNotifier m_notifier;
    std::unique_ptr<EngineSyncRunner> m_runner;
    std::unique_ptr<PlanSync> m_sync;
    // Numbers the store file and the server collection so that no test sees another's data; init
    // raises it once per test.
    int m_round = 0;
};

void PlanSyncTest::init()
{
    // Each test a planner file of its own and a calendar of its own on the server.
    ++m_round;
    m_file = m_dir.filePath(QStringLiteral("plans-%1.edb").arg(m_round));
    m_store = std::make_unique<PlannerStore>();
    m_store->open(m_file, {});
    QVERIFY(m_store->isOpen());
    m_settings.m_values.clear();
    m_secrets.passwords.clear();
    m_secrets.noService = false;
    m_notifier.m_shown.clear();
    m_time.set(Start);
    PlanSyncServices services;
    services.settings = &m_settings;
    services.secrets = &m_secrets;
    m_runner = std::make_unique<EngineSyncRunner>(
        *m_store, m_settings, m_secrets, [this] { return m_time.now(); });
    services.runner = m_runner.get();
    services.time = &m_time;
    services.notifier = &m_notifier;
    services.databaseFile = m_file;
    m_sync = std::make_unique<PlanSync>(*m_store, services);
}

void PlanSyncTest::cleanup()
{
    // A test that leaves a sync running fails here; the sync must end before its runner and store
    // are freed.
    QVERIFY(ended());
    m_sync.reset();
    m_runner.reset();
    m_store.reset();
}

void PlanSyncTest::setAccount(const QString &password)
{
    setAccount(password, m_settings);
}

void PlanSyncTest::setAccount(const QString &password, SettingsStore &settings)
{
    SyncAccount account;
    account.address = m_radicale.collection();
    // Each round gets its own collection path under the same user, created by the MKCALENDAR
    // request below.
    account.address.setPath(QStringLiteral("/alice/plans-%1/").arg(m_round));
    account.user = QStringLiteral("alice");
    QNetworkAccessManager network;
    QNetworkRequest request(account.address);
    // The collection is created with the right credentials whatever password is later stored for
    // the sync, so it exists even when a test stores a wrong one.
    request.setRawHeader("Authorization", "Basic " + QByteArray("alice:secret").toBase64());
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, "MKCALENDAR"));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    // 201 Created confirms a new collection for this round.
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    // writeSettings returns an empty string on success and a reason otherwise.
    QCOMPARE(account.writeSettings(settings), QString());
    // The password goes only into the fake secret store, under the account's key.
    m_secrets.passwords.insert(account.secretKey(), password);
}

void PlanSyncTest::tickAt(qint64 at)
{
    m_time.set(Start.addMSecs(at));
    m_sync->tick(m_time.now());
}

bool PlanSyncTest::ended()
{
    QDeadlineTimer deadline(30000);
    // Polls every 10 ms so the runner's queued signals get delivered, gives up after 30 s, and
    // reports whether the sync stopped.
    while (m_sync && m_sync->isRunning() && !deadline.hasExpired())
        QTest::qWait(10);
    return !m_sync || !m_sync->isRunning();
}

bool PlanSyncTest::addPlan(const QString &name)
{
    // Record 1 of the fixture set, with only its name replaced, is written field by field in the
    // table's field order.
    PlanRecord record = PlanRecords::numbered(PlanTexts::Reminder, PlanTexts::Daily, 1);
    record.name = name;
    TableCursor plans(*m_store, TableDefinition::plans());
    if (!plans.open() || !plans.append())
        return false;
    for (const QString &field : TableDefinition::plans().fieldNames())
        plans.setValue(field, record.value(field));
    return plans.post();
}

int PlanSyncTest::serverEvents()
{
    // Reads the server's storage on disk for this round's collection and counts its .ics files,
    // without asking the server over the network.
    const QDir calendar(
        m_radicale.storage() + QStringLiteral("/collection-root/alice/plans-%1").arg(m_round));
    return calendar.entryList({ QStringLiteral("*.ics") }, QDir::Files).size();
}

void PlanSyncTest::noAccountNeverSyncs()
{
    m_sync->start();
    // Ticks at 0, 20 minutes and two hours; without an account none of them, nor the wake and
    // manual request below, may start a sync.
    for (const qint64 at : { 0LL, 20 * Minute, 2 * 60 * Minute }) {
        tickAt(at);
        QVERIFY(!m_sync->isRunning());
    }
    m_sync->woke();
    m_sync->syncNow();
    QVERIFY(!m_sync->isRunning());
    QVERIFY(!m_sync->status().accountSet);
    QCOMPARE(m_sync->status().text(), QStringLiteral("没有设置同步账户"));
}

void PlanSyncTest::startsAtOnceThenEveryInterval()
{
    setAccount();
    QVERIFY(addPlan(QStringLiteral("早会")));
    m_sync->start();
    tickAt(0);
    // The first tick after start runs a sync at once, and the status says it is running.
    QVERIFY(m_sync->isRunning());
    QCOMPARE(m_sync->status().text(), QStringLiteral("正在同步…"));
    QVERIFY(ended());
    QCOMPARE(serverEvents(), 1);
    // lastDone is the fake clock's time when the sync ran, Start, and is also kept in settings as
    // an ISO string with milliseconds.
    QCOMPARE(m_sync->status().lastDone, Start);
    QCOMPARE(m_sync->status().text(), QStringLiteral("上次同步: 2026-12-01 08:00"));
    QCOMPARE(m_settings.value(PlanSync::LastDoneSetting).toString(), Start.toString(Qt::ISODateWithMs));

    // One second before Interval after Start nothing runs; exactly at Interval the periodic sync
    // starts.
    tickAt(SyncSchedule::Interval - Second);
    QVERIFY(!m_sync->isRunning());
    tickAt(SyncSchedule::Interval);
    QVERIFY(m_sync->isRunning());
}

void PlanSyncTest::changeSyncsAfterItsDelay()
{
    setAccount();
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    tickAt(Second); // the first sync's own writes
    QVERIFY(addPlan(QStringLiteral("午饭")));
    // The change is first seen at this 2 s tick, so its delay counts from here: at 2 s +
    // ChangeDelay - 1 s nothing runs, at 2 s + ChangeDelay the sync starts.
    tickAt(2 * Second);
    QVERIFY(!m_sync->isRunning());
    tickAt(2 * Second + SyncSchedule::ChangeDelay - Second);
    QVERIFY(!m_sync->isRunning());
    tickAt(2 * Second + SyncSchedule::ChangeDelay);
    QVERIFY(m_sync->isRunning());
    QVERIFY(ended());
    // Only the plan added after the first sync exists, so one event reaches the server.
    QCOMPARE(serverEvents(), 1);
}

void PlanSyncTest::changesInARowMakeOneSync()
{
    setAccount();
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    // A change every 5 seconds: the sync waits for the last one.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(addPlan(QStringLiteral("计划%1").arg(i)));
        tickAt((i + 1) * 5 * Second);
        QVERIFY(!m_sync->isRunning());
    }
    // The last change was seen at 20 s, so the single sync starts at 20 s + ChangeDelay; none
    // started at the 5, 10 or 15 s ticks.
    tickAt(20 * Second + SyncSchedule::ChangeDelay);
    QVERIFY(m_sync->isRunning());
    QVERIFY(ended());
    // All four plans reached the server in that one sync.
    QCOMPARE(serverEvents(), 4);
}

void PlanSyncTest::ownWritesAskForNoSync()
{
    // The server's plan written into the file by a sync is no change of this machine's to send.
    setAccount();
    QVERIFY(addPlan(QStringLiteral("早会")));
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    const QDateTime firstDone = m_sync->status().lastDone;
    // Ticks every second up to twice ChangeDelay after the first sync; if any of them started a
    // sync, the sync's own writes would have been counted as a change.
    for (qint64 at = Second; at <= 2 * SyncSchedule::ChangeDelay; at += Second) {
        tickAt(at);
        QVERIFY2(!m_sync->isRunning(), qPrintable(QString::number(at)));
    }
    // With no second sync, lastDone keeps the first sync's time.
    QCOMPARE(m_sync->status().lastDone, firstDone);
}

void PlanSyncTest::changeByAnotherConnectionIsSeen()
{
    // The command line or a second program writes the same file through its own connection.
    setAccount();
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    // This tick comes before the outside write, so the write can only be seen from the next tick
    // on.
    tickAt(Second);
    {
        // The other store and its cursor live only in this block, so both are destroyed before the
        // next tick.
        PlannerStore other;
        other.open(m_file, {});
        PlanRecord record = PlanRecords::numbered(PlanTexts::Reminder, PlanTexts::Daily, 2);
        TableCursor plans(other, TableDefinition::plans());
        QVERIFY(plans.open() && plans.append());
        for (const QString &field : TableDefinition::plans().fieldNames())
            plans.setValue(field, record.value(field));
        QVERIFY(plans.post());
    }
    tickAt(2 * Second);
    // Seen at 2 s, the outside change syncs at 2 s + ChangeDelay, the same as a change made
    // through m_store.
    tickAt(2 * Second + SyncSchedule::ChangeDelay);
    QVERIFY(m_sync->isRunning());
    QVERIFY(ended());
    QCOMPARE(serverEvents(), 1);
}

void PlanSyncTest::wakingSyncsAtOnce()
{
    setAccount();
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    // Three minutes in, neither the interval nor any change is due.
    tickAt(3 * Minute);
    QVERIFY(!m_sync->isRunning());
    m_sync->woke();
    // The tick right after woke, even at the same time, starts the sync that waking asked for.
    tickAt(3 * Minute);
    QVERIFY(m_sync->isRunning());
}

void PlanSyncTest::oneSyncAtATime()
{
    setAccount();
    QSignalSpy changes(m_sync.get(), &PlanSync::statusChanged);
    m_sync->start();
    tickAt(0);
    QVERIFY(m_sync->isRunning());
    // While the first sync runs, neither the manual request, the wake nor the interval tick may
    // start a second one.
    m_sync->syncNow();
    m_sync->woke();
    tickAt(SyncSchedule::Interval);
    QVERIFY(ended());
    // One start and one end.
    QCOMPARE(changes.size(), 2);
    // After a 50 ms wait there must still be no further start or end, so no queued request ran
    // once the first sync had ended.
    QTest::qWait(50);
    QCOMPARE(changes.size(), 2);
}

void PlanSyncTest::refusedLoginIsToldOnce()
{
    setAccount(QStringLiteral("wrong"));
    m_sync->start();
    qint64 at = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        tickAt(at);
        QVERIFY(m_sync->isRunning());
        QVERIFY(ended());
        QVERIFY2(m_sync->status().lastError.contains(QLatin1String("401")),
            qPrintable(m_sync->status().lastError));
        // The next attempt goes at the time the schedule gives as due, so retries after failures
        // follow the schedule rather than a fixed step.
        at = Start.msecsTo(m_sync->schedule().due());
    }
    // Three refusals in a row give a single notification.
    QCOMPARE(m_notifier.m_shown.size(), 1);
    QVERIFY(m_notifier.m_shown.first().startsWith(QStringLiteral("日历同步被拒绝|")));

    // Set right, the next refusal is told again.
    m_secrets.passwords[m_sync->account().secretKey()] = QStringLiteral("secret");
    tickAt(at);
    QVERIFY(ended());
    // A success in between ends the refusal, so the next refusal is notified again.
    QVERIFY(m_sync->status().lastDone.isValid());
    m_secrets.passwords[m_sync->account().secretKey()] = QStringLiteral("wrong");
    m_sync->syncNow();
    QVERIFY(ended());
    QCOMPARE(m_notifier.m_shown.size(), 2);
}

void PlanSyncTest::failureKeepsTheErrorBesideTheLastSuccess()
{
    setAccount();
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    // The server goes away: nothing answers at its address.
    SyncAccount gone = m_sync->account();
    gone.address.setPort(freePort());
    m_settings.setValue(SyncAccount::AddressSetting, gone.address.toString());
    m_secrets.passwords.insert(gone.secretKey(), QStringLiteral("secret"));
    // The failure is stamped five minutes after Start, 08:05, beside the kept 08:00 success.
    m_time.set(Start.addMSecs(5 * Minute));
    m_sync->syncNow();
    QVERIFY(ended());
    const PlanSync::Status status = m_sync->status();
    QCOMPARE(status.lastDone, Start);
    QCOMPARE(status.lastErrorAt, Start.addMSecs(5 * Minute));
    QVERIFY(!status.lastError.isEmpty());
    QCOMPARE(status.text(),
        QStringLiteral("上次同步: 2026-12-01 08:00\n同步出错（2026-12-01 08:05）: %1").arg(status.lastError));
    // A failed connection shows only in the status; unlike a refused login it notifies no one.
    QVERIFY(m_notifier.m_shown.isEmpty());
    QCOMPARE(m_sync->schedule().failures(), 1);
}

void PlanSyncTest::noSecretStoreSaysSo()
{
    setAccount();
    m_secrets.noService = true;
    m_sync->start();
    tickAt(0);
    QVERIFY(ended());
    // The secret store's own message becomes the sync's last error and appears in the status text.
    QCOMPARE(m_sync->status().lastError, SecretStore::noServiceMessage());
    QVERIFY(m_sync->status().text().contains(SecretStore::noServiceMessage()));
}

void PlanSyncTest::passwordGoesToTheSecretStoreOnly()
{
    SyncAccount account;
    account.address = m_radicale.collection();
    account.user = QStringLiteral("alice");
    std::optional<QString> error;
    // error stays unset until the callback runs with an empty string on success or the reason for
    // failure; waitFor waits until it holds a value.
    m_sync->saveAccount(account, QStringLiteral("s3cr3t-word"), [&](const QString &why) { error = why; });
    QVERIFY(waitFor(error));
    QCOMPARE(*error, QString());
    QCOMPARE(m_secrets.passwords.value(account.secretKey()), QStringLiteral("s3cr3t-word"));
    // Every settings value is searched for part of the password, so none of them may hold it.
    for (const QVariant &value : std::as_const(m_settings.m_values))
        QVERIFY(!value.toString().contains(QLatin1String("s3cr3t")));
    QCOMPARE(m_sync->account().address, account.address);
    // A saved account syncs at the next tick.
    tickAt(0);
    QVERIFY(m_sync->isRunning());
}

void PlanSyncTest::accountWithoutPasswordNeedsTheKeptOne_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("allowPlainHttp");
    QTest::addColumn<bool>("saved");
    QTest::newRow("same account, plain http allowed") << QStringLiteral("alice") << true << true;
    // Without a password, changing the user cannot reuse the kept one, so the save fails and
    // alice's account stays; keeping the user and only allowing plain http saves.
    QTest::newRow("another user") << QStringLiteral("bob") << false << false;
}

void PlanSyncTest::accountWithoutPasswordNeedsTheKeptOne()
{
    QFETCH(QString, user);
    QFETCH(bool, allowPlainHttp);
    QFETCH(bool, saved);
    setAccount();
    SyncAccount account = m_sync->account();
    account.user = user;
    account.allowPlainHttp = allowPlainHttp;
    std::optional<QString> error;
    m_sync->saveAccount(account, std::nullopt, [&](const QString &why) { error = why; });
    QVERIFY(waitFor(error));
    QCOMPARE(error->isEmpty(), saved);
    QCOMPARE(m_sync->account().user, saved ? user : QStringLiteral("alice"));
    QCOMPARE(m_sync->account().allowPlainHttp, allowPlainHttp && saved);
    // Either way exactly one password stays kept.
    QCOMPARE(m_secrets.passwords.size(), 1);
}

void PlanSyncTest::clearedAccountStopsSyncing()
{
    setAccount();
    const QString key = m_sync->account().secretKey();
    m_sync->start();
    std::optional<QString> error;
    // Saving an empty account with no password removes the address setting and, shortly after, the
    // kept password.
    m_sync->saveAccount(SyncAccount(), std::nullopt, [&](const QString &why) { error = why; });
    QVERIFY(waitFor(error));
    QCOMPARE(*error, QString());
    QVERIFY(!m_settings.contains(SyncAccount::AddressSetting));
    // The password may be removed only after the callback has run, so this waits up to 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(!m_secrets.passwords.contains(key), 5000);
    tickAt(0);
    QVERIFY(!m_sync->isRunning());
}

void PlanSyncTest::accountSetByAnotherProcessSyncsAtOnce()
{
    QVERIFY(addPlan(QStringLiteral("早会")));
    m_sync->start();
    tickAt(0);
    QVERIFY(!m_sync->isRunning());
    QVERIFY(!m_sync->status().accountSet);

    // The command line sets the account while the clock runs.
    FakeSettingsStore commandLine;
    setAccount(QStringLiteral("secret"), commandLine);
    // Values written to another settings object are made to look written elsewhere to m_settings,
    // which the sync picks up at its next tick.
    m_settings.m_writtenElsewhere = commandLine.m_values;
    QSignalSpy changed(m_sync.get(), &PlanSync::statusChanged);
    tickAt(Second);
    QVERIFY(m_sync->status().accountSet);
    QVERIFY(m_sync->isRunning());
    QVERIFY(!changed.isEmpty());
    QVERIFY(ended());
    QCOMPARE(serverEvents(), 1);
    // The sync ran at the tick where it saw the account, one second after Start.
    QCOMPARE(m_sync->status().lastDone, Start.addMSecs(Second));
}

void PlanSyncTest::accountSavedDuringASyncSyncsRightAfter()
{
    setAccount();
    m_sync->start();
    tickAt(0);
    QVERIFY(m_sync->isRunning());
    SyncAccount account = m_sync->account();
    account.allowPlainHttp = true;
    std::optional<QString> error;
    // Saving while the first sync is still running; the change takes effect once that sync ends.
    m_sync->saveAccount(account, std::nullopt, [&](const QString &why) { error = why; });
    QVERIFY(waitFor(error));
    QCOMPARE(*error, QString());
    QVERIFY(ended());
    tickAt(Second);
    // The next tick after the running sync ended starts a new sync with the saved account.
    QVERIFY(m_sync->isRunning());
}

QTEST_GUILESS_MAIN(PlanSyncTest)
#include "tst_plansync.moc"
