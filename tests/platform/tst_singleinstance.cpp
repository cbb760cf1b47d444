/*
 * Tests SingleInstance, a lock per name in the runtime folder. acquire succeeds for the first
 * holder. A later acquire under the same name fails and makes the holder emit activationRequested.
 * The lock is freed when its holder is destroyed, and a lock file left by a crashed copy is taken
 * over.
 */
#include "platform/singleinstance.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyActivatesTheFirst();
    void otherNamesAreIndependent();
    void lockIsFreedWhenTheCopyEnds();
    void takesOverTheLockOfACrashedCopy_data();
    void takesOverTheLockOfACrashedCopy();
    void lockLivesInTheRuntimeFolder();
};

void TestSingleInstance::secondCopyActivatesTheFirst()
{
    SingleInstance first(QStringLiteral("Tarrowin"));
    QVERIFY(first.acquire());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    SingleInstance second(QStringLiteral("Tarrowin"));
    QVERIFY(!second.acquire());
    // Each refused acquire signals the holder once, so the count goes to 1 and then to 2.
    QVERIFY(activations.wait());
    QCOMPARE(activations.count(), 1);

    SingleInstance third(QStringLiteral("Tarrowin"));
    QVERIFY(!third.acquire());
    QVERIFY(activations.wait());
    QCOMPARE(activations.count(), 2);
}

void TestSingleInstance::otherNamesAreIndependent()
{
    SingleInstance clock(QStringLiteral("Tarrowin"));
    SingleInstance other(QStringLiteral("Tarrowin Preview"));
    QVERIFY(clock.acquire());
    QVERIFY(other.acquire());
    // Different names get different lock files, so both acquire.
    QVERIFY(clock.lockFileName() != other.lockFileName());
}

void TestSingleInstance::lockIsFreedWhenTheCopyEnds()
{
    {
        SingleInstance first(QStringLiteral("Tarrowin"));
        QVERIFY(first.acquire());
    }
    SingleInstance next(QStringLiteral("Tarrowin"));
    QVERIFY(next.acquire());
}

void TestSingleInstance::takesOverTheLockOfACrashedCopy_data()
{
    QTest::addColumn<QByteArray>("lockContent");

    // A copy killed while it wrote its lock.
    QTest::newRow("empty lock") << QByteArray();
    QTest::newRow("unreadable lock") << QByteArrayLiteral("not a lock file");

    // A copy that crashed long ago: its process id belongs to no running process any more.
    QProcess finished;
    finished.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("exit 0") });
    QVERIFY(finished.waitForStarted());
    // The shell exits at once, so its process id is read while it runs and afterwards names no
    // running process.
    const qint64 deadPid = finished.processId();
    QVERIFY(finished.waitForFinished());
    // Process id, program name and this machine's host name, one per line, so only the dead id can
    // make the lock stale.
    QTest::newRow("process gone") << (QByteArray::number(deadPid) + "\ntarrowin\n"
        + QSysInfo::machineHostName().toUtf8() + '\n');
}

void TestSingleInstance::takesOverTheLockOfACrashedCopy()
{
    QFETCH(QByteArray, lockContent);

    SingleInstance instance(QStringLiteral("Tarrowin"));
    QFile lock(instance.lockFileName());
    // The lock file is written before acquire, at the path instance will look at.
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(lockContent);
    lock.close();

    QVERIFY(instance.acquire());

    // And it works as a lock again.
    SingleInstance second(QStringLiteral("Tarrowin"));
    QVERIFY(!second.acquire());
}

void TestSingleInstance::lockLivesInTheRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY2(!runtime.isEmpty(), "run through run-isolated.sh");
    SingleInstance instance(QStringLiteral("Tarrowin"));
    QVERIFY(instance.lockFileName().startsWith(runtime + QLatin1Char('/')));
    // The lock file exists only once acquire has made it.
    QVERIFY(!QFile::exists(instance.lockFileName()));
    QVERIFY(instance.acquire());
    QVERIFY(QFile::exists(instance.lockFileName()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
