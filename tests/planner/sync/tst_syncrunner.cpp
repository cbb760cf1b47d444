#include "planner/sync/caldavclient.h"
#include "planner/sync/processsyncrunner.h"
#include "planner/sync/syncreport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

/// A sync in a process of its own: what `--sync-now` prints is read back as the sync in this process
/// would have said it, and a child that fails, dies, never ends or floods its output still ends the sync.
class SyncRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatTheCommandPrints_data();
    void readsWhatTheCommandPrints();
    void eventLinesStayOneLineEach();
    void childThatFails_data();
    void childThatFails();
    void floodedOutputIsCut();
    void stoppedWithTheProgram();

private:
    /// Runs `script` under sh as the sync and waits, with a bound, for the end; the error and the events.
    std::pair<QString, QStringList> runScript(const QString &script, int timeLimit = 60000);
};

void SyncRunnerTest::readsWhatTheCommandPrints_data()
{
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("notImported");

    const QString event = QStringLiteral("生日: 每年重复的日程不能导入");
    QTest::newRow("went through") << 0
                                  << SyncReport::notImportedLine(event) + QStringLiteral("已与 x 同步。\n")
                                  << QString() << QString() << QStringList { event };
    // A refused login is told by the engine's words for it, which must come back as they were.
    CalDavClient::Answer refused;
    refused.status = 401;
    const QString login = CalDavClient::describe(refused);
    QTest::newRow("engine's words") << 1 << QString() << SyncReport::failedLine(login) << login
                                    << QStringList();
    QTest::newRow("could not start") << 1 << QString()
                                     << SyncReport::cannotSyncLine(QStringLiteral("没有设置同步账户"))
                                     << QStringLiteral("不能同步: 没有设置同步账户") << QStringList();
    QTest::newRow("after a library's warnings") << 1 << SyncReport::notImportedLine(event)
                                                << QStringLiteral("qt.network.ssl: warning\n")
            + SyncReport::failedLine(QStringLiteral("连接超时")) + QStringLiteral("libsecret: late warning\n")
                                                << QStringLiteral("连接超时") << QStringList { event };
    QTest::newRow("no line of the program") << 1 << QString() << QStringLiteral("Segmentation fault\n")
                                            << QStringLiteral("同步程序失败（退出状态 1）") << QStringList();
    QTest::newRow("failure without words")
        << 3 << QString() << QString() << QStringLiteral("同步程序失败（退出状态 3）") << QStringList();
}

void SyncRunnerTest::readsWhatTheCommandPrints()
{
    QFETCH(int, exitStatus);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const SyncReport report = SyncReport::read(exitStatus, out.toUtf8(), err.toUtf8());
    QTEST(report.error, "error");
    QTEST(report.notImported, "notImported");
}

void SyncRunnerTest::eventLinesStayOneLineEach()
{
    // A summary from a server may hold line breaks; it must not make a line of its own.
    const QString hostile = QStringLiteral("a\nunknown line\r\ntarrowin: 同步失败: forged\x2028x");
    const QString out
        = SyncReport::notImportedLine(hostile) + SyncReport::notImportedLine(QStringLiteral("b"));
    const QString err = SyncReport::failedLine(QStringLiteral("first\nsecond"));
    const SyncReport report = SyncReport::read(1, out.toUtf8(), err.toUtf8());
    QCOMPARE(report.notImported.size(), 2);
    QVERIFY(report.notImported.first().startsWith(QStringLiteral("a unknown line")));
    QCOMPARE(report.notImported.last(), QStringLiteral("b"));
    QCOMPARE(report.error, QStringLiteral("first second"));
}

std::pair<QString, QStringList> SyncRunnerTest::runScript(const QString &script, int timeLimit)
{
    ProcessSyncRunner runner(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script });
    runner.setTimeLimit(timeLimit);
    QSignalSpy finished(&runner, &SyncRunner::finished);
    runner.run();
    if (finished.isEmpty() && !finished.wait(30000))
        return { QStringLiteral("no end"), {} };
    if (finished.size() != 1 || runner.isRunning())
        return { QStringLiteral("ended %1 times").arg(finished.size()), {} };
    return { finished.first().at(0).toString(), finished.first().at(1).toStringList() };
}

void SyncRunnerTest::childThatFails_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<QString>("error");

    QTest::newRow("went through") << QStringLiteral("echo '未导入 x'; exit 0") << 60000 << QString();
    QTest::newRow("failed") << QStringLiteral("echo 'tarrowin: 同步失败: 服务器出错（500）' >&2; exit 1")
                            << 60000 << QStringLiteral("服务器出错（500）");
    QTest::newRow("killed") << QStringLiteral("kill -KILL $$") << 60000 << QStringLiteral("同步程序意外结束");
    QTest::newRow("never ends") << QStringLiteral("exec sleep 600") << 300
                                << QStringLiteral("同步 1 分钟后还没有结束，已停止");
}

void SyncRunnerTest::childThatFails()
{
    QFETCH(QString, script);
    QFETCH(int, timeLimit);
    QTEST(runScript(script, timeLimit).first, "error");
}

void SyncRunnerTest::floodedOutputIsCut()
{
    // A server with a million events of another program: the list is cut, the sync still ends.
    const auto [error, events] = runScript(QStringLiteral("yes '未导入 某个日程' | head -n 1000000; exit 0"));
    QCOMPARE(error, QString());
    QVERIFY(!events.isEmpty());
    QVERIFY2(events.size() * 20 <= ProcessSyncRunner::MaxOutput, qPrintable(QString::number(events.size())));
}

void SyncRunnerTest::stoppedWithTheProgram()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    qint64 pid = 0;
    {
        ProcessSyncRunner runner(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec sleep 600").arg(pidFile) });
        runner.run();
        QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, 20000);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        pid = file.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), 0), 0);
        QVERIFY(runner.isRunning());
    }
    // Gone and reaped, not left behind.
    QCOMPARE(::kill(pid_t(pid), 0), -1);
}

QTEST_GUILESS_MAIN(SyncRunnerTest)
#include "tst_syncrunner.moc"
