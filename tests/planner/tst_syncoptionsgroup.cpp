/*
 * Exercises SyncOptionsGroup, the options widget that edits the sync account, over a real PlanSync
 * and store with fake settings, secrets, clock, notifier and dialogs. Widgets are found by object
 * name through child; fill types into the three line edits, and save clicks the save button and
 * waits for it to become enabled again, which marks the answer as taken. Checks then read the fake
 * settings and secrets, the status label and the widgets' own state.
 */
#include "planner/exchange/planexchange.h"
#include "planner/plansync.h"
#include "planner/store/plannerstore.h"
#include "planner/sync/enginesyncrunner.h"
#include "planner/syncoptionsgroup.h"
#include "testsupport/fakesecretstore.h"
#include "testsupport/fakeservices.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A loopback http address, accepted without the plain-http option; no test here syncs to it.
const QString Address = QStringLiteral("http://127.0.0.1:9/alice/plans/");
// Plain http to another host, refused unless plain http has been allowed.
const QString PlainAddress = QStringLiteral("http://dav.example.org/alice/plans/");

} // namespace

/// The options window's "日历同步" group: what it keeps where, and what it says.
class SyncOptionsGroupTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void passwordGoesToTheSecretStoreAndIsNeverShown();
    void emptyPasswordKeepsTheKeptOne();
    void plainHttpIsAskedFor_data();
    void plainHttpIsAskedFor();
    void refusedAddressSaysWhy_data();
    void refusedAddressSaysWhy();
    void syncNowWantsAnAccount();

private:
    template <typename T> T *child(const char *name) const
    {
        // Looks the widget up by object name; in a debug build a missing one stops at the assert.
        T *found = m_group->findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    void fill(const QString &address, const QString &user, const QString &password);
    /// Clicks "保存" and waits, with a bound, for the group to take the answer.
    bool save();
    QString status() const { return child<QLabel>("SyncStatusLabel")->text(); }

    QTemporaryDir m_dir;
    std::unique_ptr<PlannerStore> m_store;
    FakeSettingsStore m_settings;
    FakeSecretStore m_secrets;
    FakeTimeSource m_time;
    FakeNotifier m_notifier;
    FakeDialogs m_dialogs;
    std::unique_ptr<EngineSyncRunner> m_runner;
    std::unique_ptr<PlanSync> m_sync;
    std::unique_ptr<SyncOptionsGroup> m_group;
};

void SyncOptionsGroupTest::init()
{
    m_store = std::make_unique<PlannerStore>();
    m_store->open(m_dir.filePath(QStringLiteral("Data.edb")), {});
    m_settings.m_values.clear();
    m_secrets.passwords.clear();
    m_secrets.noService = false;
    PlanSyncServices services;
    services.settings = &m_settings;
    services.secrets = &m_secrets;
    m_runner = std::make_unique<EngineSyncRunner>(
        *m_store, m_settings, m_secrets, [this] { return m_time.now(); });
    services.runner = m_runner.get();
    services.time = &m_time;
    services.notifier = &m_notifier;
    services.databaseFile = m_dir.filePath(QStringLiteral("Data.edb"));
    m_sync = std::make_unique<PlanSync>(*m_store, services);
    m_group = std::make_unique<SyncOptionsGroup>(*m_sync, m_settings, m_dialogs);
}

void SyncOptionsGroupTest::cleanup()
{
    m_group.reset();
    m_sync.reset();
    m_runner.reset();
    m_store.reset();
}

void SyncOptionsGroupTest::fill(const QString &address, const QString &user, const QString &password)
{
    child<QLineEdit>("SyncAddressEdit")->setText(address);
    child<QLineEdit>("SyncUserEdit")->setText(user);
    child<QLineEdit>("SyncPasswordEdit")->setText(password);
}

bool SyncOptionsGroupTest::save()
{
    QPushButton *button = child<QPushButton>("SyncSaveButton");
    button->click();
    QDeadlineTimer deadline(5000);
    // The button is disabled while the save is pending; polling every 5 ms for up to 5 s lets the
    // answer arrive, and false means it never did.
    while (!button->isEnabled() && !deadline.hasExpired())
        QTest::qWait(5);
    return button->isEnabled();
}

void SyncOptionsGroupTest::passwordGoesToTheSecretStoreAndIsNeverShown()
{
    fill(Address, QStringLiteral("alice"), QStringLiteral("s3cr3t-word"));
    QVERIFY(save());
    QCOMPARE(m_secrets.passwords.value(m_sync->account().secretKey()), QStringLiteral("s3cr3t-word"));
    QCOMPARE(m_settings.value(SyncAccount::AddressSetting).toString(), Address);
    for (const QVariant &value : std::as_const(m_settings.m_values))
        QVERIFY(!value.toString().contains(QLatin1String("s3cr3t")));
    auto *password = child<QLineEdit>("SyncPasswordEdit");
    // After saving, the password field is empty and only its placeholder shows that a password is
    // kept.
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(!password->placeholderText().isEmpty());
    // With an account saved but no sync yet, the status says so and the sync-now button is
    // enabled.
    QCOMPARE(status(), QStringLiteral("还没有同步过"));
    QVERIFY(child<QPushButton>("SyncNowButton")->isEnabled());
}

void SyncOptionsGroupTest::emptyPasswordKeepsTheKeptOne()
{
    fill(Address, QStringLiteral("alice"), QStringLiteral("first"));
    QVERIFY(save());
    child<QCheckBox>("AllowImportedActionsCheck")->setChecked(true);
    // Saved again with an empty password field, the kept password stays the only one, still
    // "first".
    QVERIFY(save());
    QCOMPARE(m_secrets.passwords.size(), 1);
    QCOMPARE(m_secrets.passwords.first(), QStringLiteral("first"));
    QCOMPARE(m_settings.value(PlanExchange::AllowActionsSetting).toBool(), true);
    child<QCheckBox>("AllowImportedActionsCheck")->setChecked(false);
    QVERIFY(save());
    // Unchecked, the option is removed from settings rather than stored as false.
    QVERIFY(!m_settings.contains(PlanExchange::AllowActionsSetting));
}

void SyncOptionsGroupTest::plainHttpIsAskedFor_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void SyncOptionsGroupTest::plainHttpIsAskedFor()
{
    QFETCH(bool, yes);
    // The fake dialog answers the next question with yes or no.
    m_dialogs.answerQuestion(yes);
    child<QCheckBox>("SyncAllowHttpCheck")->click();
    QCOMPARE(m_dialogs.m_questions.size(), 1);
    // Ticking the box asks exactly once, with a warning about plain text, and stays ticked only if
    // confirmed.
    QVERIFY(m_dialogs.m_questions.first().contains(QStringLiteral("明文")));
    QCOMPARE(child<QCheckBox>("SyncAllowHttpCheck")->isChecked(), yes);
    fill(PlainAddress, QStringLiteral("alice"), QStringLiteral("secret"));
    QVERIFY(save());
    // With consent the plain http address saves; without it, nothing goes into settings or
    // secrets.
    QCOMPARE(m_settings.contains(SyncAccount::AddressSetting), yes);
    QCOMPARE(m_secrets.passwords.isEmpty(), !yes);
    // m_dialogs is not reset in init, so the questions are cleared here before the next data row.
    m_dialogs.m_questions.clear();
}

void SyncOptionsGroupTest::refusedAddressSaysWhy_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("noService");
    QTest::addColumn<QString>("said");
    QTest::newRow("plain http to another machine")
        << PlainAddress << false << QStringLiteral("不加密的 http 地址");
    QTest::newRow("not a web address")
        << QStringLiteral("dav.example.org") << false << QStringLiteral("不是 http:// 或 https:// 网址");
    QTest::newRow("no secret store") << Address << true << SecretStore::noServiceMessage();
}

void SyncOptionsGroupTest::refusedAddressSaysWhy()
{
    QFETCH(QString, address);
    QFETCH(bool, noService);
    QFETCH(QString, said);
    m_secrets.noService = noService;
    fill(address, QStringLiteral("alice"), QStringLiteral("secret"));
    // save still returns true: a refused save enables the button again just as a success does.
    QVERIFY(save());
    QVERIFY2(status().contains(said), qPrintable(status()));
    QVERIFY(!m_settings.contains(SyncAccount::AddressSetting));
    QVERIFY(m_secrets.passwords.isEmpty());
    // What was typed stays, to be mended.
    QCOMPARE(child<QLineEdit>("SyncAddressEdit")->text(), address);
}

void SyncOptionsGroupTest::syncNowWantsAnAccount()
{
    // With no account saved, the sync-now button is disabled.
    QVERIFY(!child<QPushButton>("SyncNowButton")->isEnabled());
    QCOMPARE(status(), QStringLiteral("没有设置同步账户"));
}

QTEST_MAIN(SyncOptionsGroupTest)
#include "tst_syncoptionsgroup.moc"
