/*
 * Tests QSettingsStore, which keeps key-value settings in memory and writes them to
 * Brisquel/Tarrowin.conf in the folder named by XDG_CONFIG_HOME. A store reads its file when it is
 * made. setValue and remove change memory only. sync writes the file and reports whether the write
 * succeeded, taking in first what other stores wrote. reloadIfChanged takes in another store's
 * writes while keeping this store's own unsynced values. Special files and files over MaxFileSize
 * are neither read nor replaced. cleanup removes the Brisquel path after each test, so every test
 * starts without a settings file.
 */
#include "platform/qsettingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

class TestQSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void writesTheUserConfigFile();
    void readsBackAndRemoves();
    void anotherProcessesWritesAreKeptAndSeen();
    void syncReportsAFileThatCannotBeWritten();
    void linkedFileIsWrittenThroughItsLink();
    void specialOrHugeFileIsNeitherReadNorReplaced_data();
    void specialOrHugeFileIsNeitherReadNorReplaced();

private:
    // Read once in initTestCase; every path the tests check is built from it.
    QString m_configHome;
};

void TestQSettingsStore::initTestCase()
{
    // The runner gives every test process a fresh configuration folder; without it we would write into the
    // real user's settings.
    m_configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY2(!m_configHome.isEmpty(), "run through run-isolated.sh");
}

void TestQSettingsStore::cleanup()
{
    const QString folder = m_configHome + QLatin1String("/Brisquel");
    // The path may be a plain file left by syncReportsAFileThatCannotBeWritten, which
    // QFile::remove clears; on a folder that call fails and removeRecursively does the work.
    QFile::remove(folder);
    QDir(folder).removeRecursively();
}

void TestQSettingsStore::writesTheUserConfigFile()
{
    QSettingsStore store;
    const QString expectedFile = m_configHome + QLatin1String("/Brisquel/Tarrowin.conf");
    // A store made without arguments finds its file from the environment alone.
    QCOMPARE(store.fileName(), expectedFile);

    store.setValue(QStringLiteral("AutoRun"), 1);
    store.setValue(QStringLiteral("PositionX"), -20);
    store.setValue(QStringLiteral("AlarmWavFile"), QStringLiteral("/home/me/提醒 1.wav"));
    QVERIFY(store.sync());

    QFile file(expectedFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file is checked as raw text: whole numbers are written bare, negatives included, while
    // for the path only the presence of its key is checked.
    QVERIFY2(text.contains("AutoRun=1\n"), text.constData());
    QVERIFY2(text.contains("PositionX=-20\n"), text.constData());
    QVERIFY2(text.contains("AlarmWavFile="), text.constData());
}

void TestQSettingsStore::readsBackAndRemoves()
{
    {
        // The writing store ends with its scope, so the next store reads only what reached the
        // file.
        QSettingsStore store;
        store.setValue(QStringLiteral("AutoHideTime"), 600);
        store.setValue(QStringLiteral("StayOnTop"), 0);
        store.setValue(QStringLiteral("AlarmWavFile"), QStringLiteral("/home/me/提醒 1.wav"));
        QVERIFY(store.sync());
    }

    QSettingsStore store;
    QVERIFY(store.contains(QStringLiteral("AutoHideTime")));
    QCOMPARE(store.value(QStringLiteral("AutoHideTime")).toInt(), 600);
    QCOMPARE(store.value(QStringLiteral("StayOnTop")).toInt(), 0);
    QCOMPARE(store.value(QStringLiteral("AlarmWavFile")).toString(), QStringLiteral("/home/me/提醒 1.wav"));
    QVERIFY(!store.contains(QStringLiteral("DisOCHint")));
    // An absent key reads as an invalid QVariant, not as zero.
    QVERIFY(!store.value(QStringLiteral("DisOCHint")).isValid());

    store.remove(QStringLiteral("StayOnTop"));
    QVERIFY(store.sync());
    QVERIFY(!store.contains(QStringLiteral("StayOnTop")));
    QFile file(store.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // remove followed by sync takes the key out of the file as well as out of memory.
    QVERIFY(!file.readAll().contains("StayOnTop"));
}

void TestQSettingsStore::anotherProcessesWritesAreKeptAndSeen()
{
    // Two stores on one file stand for the running clock and the command line setting the sync account.
    {
        QSettingsStore first;
        first.setValue(QStringLiteral("SyncAddress"), QStringLiteral("https://old.example/cal/"));
        first.setValue(QStringLiteral("StayOnTop"), 1);
        QVERIFY(first.sync());
    }
    QSettingsStore clock;
    // Nothing has changed since this store read the file, so the answer is false.
    QVERIFY(!clock.reloadIfChanged());
    clock.setValue(QStringLiteral("PositionX"), 40);
    {
        QSettingsStore command;
        command.setValue(QStringLiteral("SyncAddress"), QStringLiteral("https://new.example/cal/"));
        command.setValue(QStringLiteral("SyncUser"), QStringLiteral("alice"));
        QVERIFY(command.sync());
    }
    // The clock's own change stays and the other's values come in.
    QVERIFY(clock.reloadIfChanged());
    QCOMPARE(
        clock.value(QStringLiteral("SyncAddress")).toString(), QStringLiteral("https://new.example/cal/"));
    QCOMPARE(clock.value(QStringLiteral("SyncUser")).toString(), QStringLiteral("alice"));
    QCOMPARE(clock.value(QStringLiteral("PositionX")).toInt(), 40);
    QVERIFY(!clock.reloadIfChanged());

    // A write of the clock's own values puts back no older value of another's.
    {
        QSettingsStore command;
        command.setValue(QStringLiteral("SyncAddress"), QStringLiteral("https://third.example/cal/"));
        QVERIFY(command.sync());
    }
    clock.setValue(QStringLiteral("StayOnTop"), 0);
    // The clock still holds the older SyncAddress in memory; after this sync both the file and
    // memory carry the command's newer one.
    QVERIFY(clock.sync());
    // The write read the other's value in first, and the next look says so once.
    QVERIFY(clock.reloadIfChanged());
    QVERIFY(!clock.reloadIfChanged());
    QCOMPARE(
        clock.value(QStringLiteral("SyncAddress")).toString(), QStringLiteral("https://third.example/cal/"));
    const QSettingsStore after;
    QCOMPARE(
        after.value(QStringLiteral("SyncAddress")).toString(), QStringLiteral("https://third.example/cal/"));
    QCOMPARE(after.value(QStringLiteral("PositionX")).toInt(), 40);
    QCOMPARE(after.value(QStringLiteral("StayOnTop")).toInt(), 0);

    // A file removed meanwhile takes nothing away from the values in memory, and gets them all back.
    QVERIFY(QFile::remove(clock.fileName()));
    // With the file gone there is nothing to reload. The sync after this writes every value held
    // in memory, SyncUser taken in earlier included.
    QVERIFY(!clock.reloadIfChanged());
    QCOMPARE(clock.value(QStringLiteral("PositionX")).toInt(), 40);
    QVERIFY(clock.sync());
    const QSettingsStore restored;
    QCOMPARE(restored.value(QStringLiteral("PositionX")).toInt(), 40);
    QCOMPARE(restored.value(QStringLiteral("SyncUser")).toString(), QStringLiteral("alice"));
}

void TestQSettingsStore::syncReportsAFileThatCannotBeWritten()
{
    // A plain file where the folder should be: no permission trick, so it fails for root as well.
    QFile blocker(m_configHome + QLatin1String("/Brisquel"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QSettingsStore store;
    store.setValue(QStringLiteral("PositionY"), 7);
    // Each failed sync returns false, and the value set stays readable in memory.
    QVERIFY(!store.sync());
    store.setValue(QStringLiteral("PositionX"), 8);
    QVERIFY(!store.sync());
    QCOMPARE(store.value(QStringLiteral("PositionY")).toInt(), 7);

    // Once the obstacle is gone, the next write goes through and reports so, values of the failed writes
    // included.
    QVERIFY(QFile::remove(blocker.fileName()));
    QVERIFY(store.sync());
    QFile file(store.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("PositionY=7\n") && text.contains("PositionX=8\n"), text.constData());
}

void TestQSettingsStore::linkedFileIsWrittenThroughItsLink()
{
    const QString folder = m_configHome + QLatin1String("/Brisquel");
    QVERIFY(QDir().mkpath(folder));
    const QString real = m_configHome + QLatin1String("/real.conf");
    QFile file(real);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nAutoHideTime=9\n");
    file.close();
    // The settings file is a link to a file outside Brisquel, which cleanup does not remove, hence
    // the removal at the end.
    QVERIFY(QFile::link(real, folder + QLatin1String("/Tarrowin.conf")));

    QSettingsStore store;
    QCOMPARE(store.value(QStringLiteral("AutoHideTime")).toInt(), 9);
    store.setValue(QStringLiteral("PositionX"), 5);
    QVERIFY(store.sync());
    // sync writes through the link into real.conf and leaves the link in place, keeping the value
    // read from it.
    QVERIFY(QFileInfo(store.fileName()).isSymLink());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("PositionX=5\n") && text.contains("AutoHideTime=9\n"), text.constData());
    QFile::remove(real);
}

void TestQSettingsStore::specialOrHugeFileIsNeitherReadNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << QStringLiteral("pipe");
    QTest::newRow("link to a device") << QStringLiteral("device");
    QTest::newRow("larger than the limit") << QStringLiteral("huge");
}

void TestQSettingsStore::specialOrHugeFileIsNeitherReadNorReplaced()
{
    QFETCH(QString, kind);
    const QString folder = m_configHome + QLatin1String("/Brisquel");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QLatin1String("/Tarrowin.conf");
    if (kind == QLatin1String("pipe")) {
        // mkfifo makes a named pipe at the settings path; opening it to read would block until a
        // writer came.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write("[General]\nAutoRun=0\n");
        // The file starts with AutoRun=0 but is one byte past MaxFileSize, so contains finds no
        // AutoRun below.
        QVERIFY(huge.resize(QSettingsStore::MaxFileSize + 1));
    }
    const QFileInfo before(path);

    // Made at once: a named pipe is not opened, so nothing waits for a writer.
    QSettingsStore store;
    QVERIFY(!store.contains(QStringLiteral("AutoRun")));
    store.setValue(QStringLiteral("AutoRun"), 1);
    QVERIFY(!store.sync());
    // sync fails, and syncError names the path in a fixed message.
    QCOMPARE(store.syncError(), QStringLiteral("Unable to write to %1").arg(path));
    const QFileInfo after(path);
    // Kind and size are compared with the snapshot taken before, showing the file was not
    // replaced.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
}

QTEST_GUILESS_MAIN(TestQSettingsStore)
#include "tst_qsettingsstore.moc"
