/*
 * Tests ProgramFolder, which turns a program folder into the paths of chimes, skins and the
 * database, in one of two layouts. In the Portable layout everything lies in the one folder. In
 * the Installed layout shipped data is read from a shared folder and the user's data is written to
 * a user folder. The installed factory builds the second layout; forExecutableFolder chooses
 * between the two by a marker file beside the executable. Tests that depend on the disk build
 * trees in temporary folders, because skin lookup and the writable-copy mapping look at existing
 * files and links when they are called.
 */
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates an empty file, making any missing parent folders first; a failed open marks the test
// failed and returns from this helper, not from the calling test.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

} // namespace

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
        // A trailing slash makes no difference, and the hour is written in plain decimal: 0 gives
        // 0.wav and 13 gives 13.wav.
        QCOMPARE(ProgramFolder(QStringLiteral("/opt/clock/")).chimeFile(hour), file);
        QCOMPARE(ProgramFolder(QStringLiteral("/opt/clock")).chimeFile(hour), file);
    }

    void portableCopyKeepsEverythingInItsFolder()
    {
        const ProgramFolder folder(QStringLiteral("/opt/clock"));
        // A folder passed straight to the constructor is Portable: skins and the database lie in
        // it, and a skin file there is already writable, so writableSkinFile returns it unchanged.
        QCOMPARE(folder.layout(), ProgramFolder::Layout::Portable);
        QCOMPARE(folder.skinFolder(), QStringLiteral("/opt/clock/csk"));
        QCOMPARE(folder.skinFolders(), QStringList { QStringLiteral("/opt/clock/csk") });
        QCOMPARE(folder.skinFile(QStringLiteral("Amber")), QStringLiteral("/opt/clock/csk/Amber.csk"));
        QCOMPARE(folder.databaseFile(), QStringLiteral("/opt/clock/Data.edb"));
        QCOMPARE(folder.writableSkinFile(QStringLiteral("/opt/clock/csk/Amber.csk")),
            QStringLiteral("/opt/clock/csk/Amber.csk"));
    }

    void installedProgramReadsSharedDataAndWritesTheUsers()
    {
        const ProgramFolder folder = ProgramFolder::installed(
            QStringLiteral("/usr/bin/../share/tarrowin"), QStringLiteral("/home/u/.local/share/tarrowin"));
        QCOMPARE(folder.layout(), ProgramFolder::Layout::Installed);
        // The shared path is cleaned, so /usr/bin/../share/tarrowin becomes /usr/share/tarrowin;
        // chimes are read from it, skinFolder and the database point at the user folder, and
        // skinFolders lists the shared folder before the user's.
        QCOMPARE(folder.path(), QStringLiteral("/usr/share/tarrowin"));
        QCOMPARE(folder.chimeFile(7), QStringLiteral("/usr/share/tarrowin/res/wav/7.wav"));
        QCOMPARE(folder.skinFolder(), QStringLiteral("/home/u/.local/share/tarrowin/csk"));
        QCOMPARE(folder.skinFolders(),
            QStringList({ QStringLiteral("/usr/share/tarrowin/csk"),
                QStringLiteral("/home/u/.local/share/tarrowin/csk") }));
        QCOMPARE(folder.databaseFile(), QStringLiteral("/home/u/.local/share/tarrowin/Data.edb"));
    }

    // The marker decides, whatever the folder's permissions: root may write anywhere, and a portable copy
    // on a read-only medium is still one.
    void markerBesideTheExecutableMakesACopyPortable_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<ProgramFolder::Layout>("layout");
        QTest::newRow("marked") << true << false << ProgramFolder::Layout::Portable;
        QTest::newRow("marked, read-only") << true << true << ProgramFolder::Layout::Portable;
        QTest::newRow("unmarked") << false << false << ProgramFolder::Layout::Installed;
        QTest::newRow("unmarked, read-only") << false << true << ProgramFolder::Layout::Installed;
    }
    void markerBesideTheExecutableMakesACopyPortable()
    {
        QFETCH(bool, marked);
        QFETCH(bool, readOnly);
        QFETCH(ProgramFolder::Layout, layout);
        // An installed copy's share path follows from the executable folder's parent: bin under
        // the prefix gives prefix/share/tarrowin.
        QTemporaryDir prefix;
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        if (marked)
            touch(QDir(bin).filePath(ProgramFolder::portableMarkerName()));
        // Permissions are dropped only after the marker is written, so the read-only cases still
        // carry it.
        if (readOnly)
            QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
        const QString user = prefix.filePath(QStringLiteral("home/tarrowin"));
        const ProgramFolder folder = ProgramFolder::forExecutableFolder(bin, user);
        // Write access comes back before any comparison, because a failed QCOMPARE returns at once
        // and the temporary folder could not then be cleared.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(folder.layout(), layout);
        if (layout == ProgramFolder::Layout::Portable) {
            QCOMPARE(folder.databaseFile(), QDir(bin).filePath(QStringLiteral("Data.edb")));
        } else {
            QCOMPARE(folder.path(), prefix.filePath(QStringLiteral("share/tarrowin")));
            QCOMPARE(folder.databaseFile(), QDir(user).filePath(QStringLiteral("Data.edb")));
        }
        // Whichever layout was chosen, reason() names the marker file.
        QVERIFY(folder.reason().contains(ProgramFolder::portableMarkerName()));
    }

    void usersSkinWinsOverTheShippedOne_data()
    {
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("users");
        QTest::addColumn<QString>("found");
        // The user's copy wins whenever it exists; with neither present the user's path is still
        // returned, the place where a new skin would be written.
        QTest::newRow("both") << true << true << QStringLiteral("user/csk/Amber.csk");
        QTest::newRow("shipped only") << true << false << QStringLiteral("share/csk/Amber.csk");
        QTest::newRow("user's only") << false << true << QStringLiteral("user/csk/Amber.csk");
        QTest::newRow("neither: the user's to write")
            << false << false << QStringLiteral("user/csk/Amber.csk");
    }
    void usersSkinWinsOverTheShippedOne()
    {
        QFETCH(bool, shipped);
        QFETCH(bool, users);
        QFETCH(QString, found);
        QTemporaryDir root;
        const ProgramFolder folder = ProgramFolder::installed(
            root.filePath(QStringLiteral("share")), root.filePath(QStringLiteral("user")));
        // The files appear only after the ProgramFolder is built, so skinFile checks the disk on
        // each call, not at construction.
        if (shipped)
            touch(root.filePath(QStringLiteral("share/csk/Amber.csk")));
        if (users)
            touch(root.filePath(QStringLiteral("user/csk/Amber.csk")));
        QCOMPARE(folder.skinFile(QStringLiteral("Amber")), root.filePath(found));
    }

    void savingIntoTheShippedSkinsWritesTheUsersCopy()
    {
        QTemporaryDir root;
        touch(root.filePath(QStringLiteral("share/csk/Amber.csk")));
        // skins is a link to the shipped csk folder. A shipped skin reached directly, through ..
        // or through the link maps to the same name in user/csk, while a file outside the shipped
        // folder comes back unchanged.
        QVERIFY(
            QFile::link(root.filePath(QStringLiteral("share/csk")), root.filePath(QStringLiteral("skins"))));
        const ProgramFolder folder = ProgramFolder::installed(
            root.filePath(QStringLiteral("share")), root.filePath(QStringLiteral("user")));
        const QString usersCopy = root.filePath(QStringLiteral("user/csk/Amber.csk"));
        QCOMPARE(folder.writableSkinFile(root.filePath(QStringLiteral("share/csk/Amber.csk"))), usersCopy);
        QCOMPARE(
            folder.writableSkinFile(root.filePath(QStringLiteral("share/csk/../csk/Amber.csk"))), usersCopy);
        QCOMPARE(folder.writableSkinFile(root.filePath(QStringLiteral("skins/Amber.csk"))), usersCopy);
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere/Amber.csk"));
        QCOMPARE(folder.writableSkinFile(elsewhere), elsewhere);
    }

    void userFolderIsMadeOnFirstStart()
    {
        QTemporaryDir root;
        const QString user = root.filePath(QStringLiteral("data/tarrowin"));
        const ProgramFolder folder = ProgramFolder::installed(root.filePath(QStringLiteral("share")), user);
        // Building the ProgramFolder creates nothing on disk; makeUserFolder makes the user folder
        // with its csk folder inside.
        QVERIFY(!QFileInfo::exists(user));
        QVERIFY(folder.makeUserFolder());
        QVERIFY(QFileInfo(folder.skinFolder()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
