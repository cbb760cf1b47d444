#include "platform/canberrasoundplayer.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Whether a library whose file name starts with `name` is mapped into this process.
bool mapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QByteArray(QByteArray("/") + name));
}

// A file named like a sound that no decoder can read: it fails while it loads, so nothing plays.
bool writeUnplayable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("RIFF, but nothing a decoder could read") > 0;
}

} // namespace

// Only files that cannot be played are used here, so no sound ever reaches a device.
class TestCanberraSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void missingFileBeepsAtOnce_data();
    void missingFileBeepsAtOnce();
    void unplayableFileBeeps();
    void withoutTheLibraryEverySoundBeeps();
    void theLibraryIsLetGoOfBetweenSounds();

private:
    QTemporaryDir m_folder;
};

void TestCanberraSoundPlayer::missingFileBeepsAtOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("empty name") << QString();
    QTest::newRow("no such file") << m_folder.filePath(QStringLiteral("missing.wav"));
    QTest::newRow("a folder") << m_folder.path();
}

void TestCanberraSoundPlayer::missingFileBeepsAtOnce()
{
    QFETCH(QString, file);

    int beeps = 0;
    CanberraSoundPlayer player([&beeps] { ++beeps; });
    player.play(file);
    QCOMPARE(beeps, 1);
}

void TestCanberraSoundPlayer::unplayableFileBeeps()
{
    const QString file = m_folder.filePath(QStringLiteral("broken.wav"));
    QVERIFY(writeUnplayable(file));

    int beeps = 0;
    QEventLoop loop;
    CanberraSoundPlayer player([&] {
        ++beeps;
        loop.quit();
    });

    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);

    // The second time checks that a file which failed before is looked at again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        player.play(file);
        // The file is found unplayable while it loads, after play() has returned.
        if (beeps < attempt) {
            giveUp.start(10000);
            loop.exec();
            giveUp.stop();
        }
        QCOMPARE(beeps, attempt);
    }
}

void TestCanberraSoundPlayer::withoutTheLibraryEverySoundBeeps()
{
    const QString file = m_folder.filePath(QStringLiteral("silent.wav"));
    QFile present(file);
    QVERIFY(present.open(QIODevice::WriteOnly));
    present.close();

    int beeps = 0;
    CanberraSoundPlayer player([&beeps] { ++beeps; }, QStringLiteral("libtarrowin-no-such-library.so.0"));
    player.play(file);
    player.play(file);
    QCOMPARE(beeps, 2);
}

void TestCanberraSoundPlayer::theLibraryIsLetGoOfBetweenSounds()
{
    // A clock chimes once an hour; between sounds it keeps none of the library.
    const QString file = m_folder.filePath(QStringLiteral("quiet.wav"));
    QVERIFY(writeUnplayable(file));
    QVERIFY(!mapped("libcanberra.so"));

    int beeps = 0;
    CanberraSoundPlayer player([&beeps] { ++beeps; });
    player.setReleaseDelay(std::chrono::milliseconds(50));
    for (int sound = 1; sound <= 2; ++sound) {
        player.play(file);
        QVERIFY(mapped("libcanberra.so"));
        QTRY_COMPARE_WITH_TIMEOUT(beeps, sound, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!mapped("libcanberra.so"), 10000);
    }
}

QTEST_MAIN(TestCanberraSoundPlayer)
#include "tst_canberrasoundplayer.moc"
