#include "platform/canberrasoundplayer.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Only files that cannot be played are used here, so no sound ever reaches a device.
class TestCanberraSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void missingFileBeepsAtOnce_data();
    void missingFileBeepsAtOnce();
    void unplayableFileBeeps();
    void withoutTheLibraryEverySoundBeeps();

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
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("RIFF, but nothing a decoder could read");
    broken.close();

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

QTEST_MAIN(TestCanberraSoundPlayer)
#include "tst_canberrasoundplayer.moc"
