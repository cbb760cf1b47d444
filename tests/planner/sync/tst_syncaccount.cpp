/*
 * Tests SyncAccount's rules for the server address and the way save splits an account between a
 * settings store and a secret store. addresses builds an account from each row and matches the
 * text of problem() against an expected fragment. The other slots save through fake stores and
 * then look at what landed where: the password only in the secret store, nothing at all when the
 * secret store is missing or the address is refused, and a message when settings can't be written.
 * The save helper turns the callback-based save into a returned message.
 */
#include "planner/sync/syncaccount.h"
#include "testsupport/fakesecretstore.h"
#include "testsupport/fakeservices.h"

#include <QDeadlineTimer>
#include <QTest>
#include <optional>

// The account's address rules, and where its parts are kept.
class TestSyncAccount : public QObject
{
    Q_OBJECT

private:
    // Why saving failed, empty when it went through.
    static QString save(
        const SyncAccount &account, SettingsStore &settings, SecretStore &secrets, const QString &password)
    {
        // An optional separates "no callback yet" from a successful save, which reports an empty
        // message.
        std::optional<QString> result;
        account.save(settings, secrets, password, [&result](const QString &error) { result = error; });
        // The event loop is pumped in 10 ms steps for up to five seconds, so the wait works
        // whether the callback comes at once or later; "(no answer)" makes the comparison fail
        // instead of hanging.
        QDeadlineTimer deadline(5000);
        while (!result && !deadline.hasExpired())
            QTest::qWait(10);
        return result.value_or(QStringLiteral("(no answer)"));
    }

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowPlainHttp");
        // The problem column is a fragment that must appear in the message, or empty when
        // problem() must return an empty string.
        QTest::addColumn<QString>("problem"); // a part of the message, empty when accepted
        QTest::newRow("https elsewhere") << "https://dav.example.org/cal/" << false << "";
        QTest::newRow("http on localhost") << "http://localhost:5232/a/" << false << "";
        // Loopback hosts may use plain http without the confirmation flag; IPv6 loopback is
        // written in brackets.
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:5232/a/" << false << "";
        QTest::newRow("http on ::1") << "http://[::1]:5232/a/" << false << "";
        QTest::newRow("http elsewhere") << "http://dav.example.org/cal/" << false << "不加密";
        QTest::newRow("http elsewhere, confirmed") << "http://dav.example.org/cal/" << true << "";
        // A host that only begins with localhost is not loopback, so plain http there still needs
        // confirmation.
        QTest::newRow("a look-alike of localhost") << "http://localhost.example.org/" << false << "不加密";
        QTest::newRow("ftp") << "ftp://dav.example.org/" << false << "不是 http";
        // An https address with an empty host gets the same message as an ftp one.
        QTest::newRow("no host") << "https:///cal/" << false << "不是 http";
        // A user name and password in the address are refused even over https.
        QTest::newRow("password in the address") << "https://a:b@dav.example.org/" << false << "不能写用户名";
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowPlainHttp);
        QFETCH(QString, problem);
        // The third value is the confirmation that allows plain http to a host that is not
        // loopback.
        SyncAccount account { QUrl(address), QStringLiteral("alice"), allowPlainHttp };
        if (problem.isEmpty())
            QCOMPARE(account.problem(), QString());
        else
            QVERIFY2(account.problem().contains(problem), qPrintable(account.problem()));
    }

    void passwordGoesToTheSecretStoreOnly()
    {
        FakeSettingsStore settings;
        FakeSecretStore secrets;
        const SyncAccount account { QUrl(QStringLiteral("https://dav.example.org/cal/")),
            QStringLiteral("alice") };
        QCOMPARE(save(account, settings, secrets, QStringLiteral("s3cret")), QString());
        // The password is stored under the account's secretKey, and the loop below makes sure no
        // setting value contains it as text.
        QCOMPARE(secrets.passwords.value(account.secretKey()), QStringLiteral("s3cret"));
        for (const QVariant &value : std::as_const(settings.m_values))
            QVERIFY(!value.toString().contains(QLatin1String("s3cret")));
        // Reading back from the settings alone must restore the address, the user and the same
        // secret key.
        const SyncAccount read = SyncAccount::fromSettings(settings);
        QCOMPARE(read.address, account.address);
        QCOMPARE(read.user, account.user);
        QCOMPARE(read.secretKey(), account.secretKey());
    }

    void withoutASecretStoreNothingIsSet()
    {
        FakeSettingsStore settings;
        FakeSecretStore secrets;
        secrets.noService = true;
        const SyncAccount account { QUrl(QStringLiteral("https://dav.example.org/cal/")),
            QStringLiteral("alice") };
        // Without a secret store, save reports that store's own message and writes no settings, so
        // reading the settings back gives an account that has a problem.
        QCOMPARE(save(account, settings, secrets, QStringLiteral("s3cret")), SecretStore::noServiceMessage());
        QVERIFY(settings.m_values.isEmpty());
        QVERIFY(!SyncAccount::fromSettings(settings).problem().isEmpty());
    }

    void refusedAddressIsNotSaved()
    {
        FakeSettingsStore settings;
        FakeSecretStore secrets;
        const SyncAccount account { QUrl(QStringLiteral("http://dav.example.org/")),
            QStringLiteral("alice") };
        // A refused address is reported through save, and neither the password nor the settings
        // are written.
        QVERIFY(
            save(account, settings, secrets, QStringLiteral("s3cret")).contains(QStringLiteral("不加密")));
        QVERIFY(secrets.passwords.isEmpty());
        QVERIFY(settings.m_values.isEmpty());
    }

    void unwritableSettingsAreTold()
    {
        FakeSettingsStore settings;
        // The fake store fails every write, and save must report this with a message that starts
        // with the given prefix.
        settings.failWrites = true;
        FakeSecretStore secrets;
        const SyncAccount account { QUrl(QStringLiteral("https://dav.example.org/cal/")),
            QStringLiteral("alice") };
        QVERIFY(save(account, settings, secrets, QStringLiteral("s3cret"))
                    .startsWith(QStringLiteral("不能写入设置")));
    }
};

QTEST_GUILESS_MAIN(TestSyncAccount)
#include "tst_syncaccount.moc"
