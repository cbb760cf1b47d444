#include "platform/programfolder.h"

#include <QTest>

class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void chimeFileNamesTheHourWithoutLeadingZero_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("file");
        QTest::newRow("midnight") << 0 << QStringLiteral("/opt/clock/res/wav/0.wav");
        QTest::newRow("one in the afternoon") << 13 << QStringLiteral("/opt/clock/res/wav/13.wav");
    }
    void chimeFileNamesTheHourWithoutLeadingZero()
    {
        QFETCH(int, hour);
        QFETCH(QString, file);
        QCOMPARE(ProgramFolder(QStringLiteral("/opt/clock/")).chimeFile(hour), file);
        QCOMPARE(ProgramFolder(QStringLiteral("/opt/clock")).chimeFile(hour), file);
    }

    void skinFolderAndDatabaseLiveInTheFolder()
    {
        const ProgramFolder folder(QStringLiteral("/opt/clock"));
        QCOMPARE(folder.skinFolder(), QStringLiteral("/opt/clock/csk"));
        QCOMPARE(folder.databaseFile(), QStringLiteral("/opt/clock/Data.edb"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
