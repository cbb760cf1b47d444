/*
 * Checks LogindPowerOff and SleepWatcher against python-dbusmock's logind template on the session
 * bus. initTestCase starts the mock once for all tests and waits for org.freedesktop.login1 to be
 * registered, and cleanupTestCase stops it. The power-off test reads the mock's call log, and the
 * wake test makes the mock emit PrepareForSleep signals.
 */
#include "platform/logindpoweroff.h"
#include "platform/sleepwatcher.h"
#include "testsupport/testfiles.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs against python-dbusmock's logind stand-in on the test's own session bus, which the test runner
// makes private to this process; the real logind is never asked.
class LogindPowerOffTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_log = m_dir.filePath(QStringLiteral("calls.log"));
        // The distribution's interpreter, which has the packaged dbusmock, before any other on PATH.
        QString python
            = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
        if (python.isEmpty())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        m_mock.setProgram(python);
        m_mock.setArguments({ QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
            QStringLiteral("--template"), QStringLiteral("logind"), QStringLiteral("-l"), m_log });
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start();
        QVERIFY(m_mock.waitForStarted());
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QVERIFY(bus);
        // Both tests need the service present, so the wait happens here, up to twenty seconds.
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(QStringLiteral("org.freedesktop.login1")), 20000);
    }

    void cleanupTestCase()
    {
        m_mock.terminate();
        m_mock.waitForFinished();
    }

    void asksLogindInteractively()
    {
        LogindPowerOff powerOff(QDBusConnection::sessionBus());
        powerOff.powerOff();
        // The log is polled until the call shows up.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(m_log).contains("PowerOff"), 10000);
        QList<QByteArray> calls;
        // Only lines naming PowerOff are kept, so other calls in the log don't count.
        for (const QByteArray &line : readAll(m_log).split('\n')) {
            if (line.contains("PowerOff"))
                calls.append(line);
        }
        QCOMPARE(calls.size(), 1);
        // True as the last argument is logind's interactive flag, which lets it ask the user for
        // authorisation.
        QVERIFY2(calls.first().endsWith("PowerOff True"), calls.first().constData());
    }

    void tellsWhenTheMachineWakes()
    {
        SleepWatcher watcher(QDBusConnection::sessionBus());
        QSignalSpy resumed(&watcher, &SleepWatcher::resumed);
        // PrepareForSleep with true announces sleep, and with false announces waking; they are
        // sent in that order.
        for (const bool starting : { true, false }) {
            // The mock's EmitSignal takes the interface, the signal name, the signature and the
            // argument list.
            QDBusMessage emitCall = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"),
                QStringLiteral("EmitSignal"));
            emitCall << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
                     << QStringLiteral("b") << QVariantList { QVariant::fromValue(QDBusVariant(starting)) };
            const QDBusMessage reply = QDBusConnection::sessionBus().call(emitCall);
            // A failed emit shows the bus's error text.
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        }
        // Going to sleep says nothing; waking says so once.
        QTRY_COMPARE_WITH_TIMEOUT(resumed.size(), 1, 10000);
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
    QProcess m_mock;
};

QTEST_GUILESS_MAIN(LogindPowerOffTest)
#include "tst_logindpoweroff.moc"
