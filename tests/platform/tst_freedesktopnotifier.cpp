/*
 * Checks FreedesktopNotifier against the session bus. With no notification service nothing gets
 * registered. With python-dbusmock's notification_daemon running, the Notify call it logs carries
 * the application name, the title and a body whose markup characters are escaped. The mock is
 * started and stopped inside the one test that needs it.
 */
#include "platform/freedesktopnotifier.h"
#include "testsupport/testfiles.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs against python-dbusmock's notification daemon on the test's own session bus, which the test runner
// makes private to this process.
class FreedesktopNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    // Declared first, so it runs before the mock registers the service.
    void withoutAServiceNothingIsSent()
    {
        FreedesktopNotifier notifier(QStringLiteral("org.brisquel.Tarrowin"), QDBusConnection::sessionBus());
        notifier.notify(QStringLiteral("喝水"), QStringLiteral("一杯"));
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(Service));
    }

    void aReminderReachesTheNotificationCentre()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        // python3 in /usr/bin is preferred, and any python3 on PATH is the fallback.
        QString python
            = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
        if (python.isEmpty())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QProcess mock;
        mock.setProgram(python);
        mock.setArguments({ QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
            QStringLiteral("--template"), QStringLiteral("notification_daemon"), QStringLiteral("-l"), log });
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start();
        QVERIFY(mock.waitForStarted());
        // The mock takes time to register its name, so the test waits up to twenty seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(Service), 20000);

        FreedesktopNotifier notifier(QStringLiteral("org.brisquel.Tarrowin"), QDBusConnection::sessionBus());
        notifier.notify(QStringLiteral("开会"), QStringLiteral("带上<报告>"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("Notify"), 10000);
        const QString call = QString::fromUtf8(readAll(log));
        // The body must arrive with < and > sent as entities.
        QVERIFY2(call.contains(
                     QStringLiteral("\"Morvane\" 0 \"org.brisquel.Tarrowin\" \"开会\" \"带上&lt;报告&gt;\"")),
            qPrintable(call));
        mock.terminate();
        mock.waitForFinished();
    }

private:
    const QString Service = QStringLiteral("org.freedesktop.Notifications");
};

QTEST_GUILESS_MAIN(FreedesktopNotifierTest)
#include "tst_freedesktopnotifier.moc"
