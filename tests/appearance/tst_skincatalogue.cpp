/*
 * Tests the catalogue of skin names the menu shows. build() turns an enumerated list of names into
 * the displayed list, addOnTop() and remove() edit it, and captions() numbers the entries for
 * keyboard access. The changed signal fires once per real change. The static enumerateSkinFiles()
 * and enumerateSkinFolders() read names from disk, and their output goes straight to build(). The
 * expectations fit one model: names are added on top one by one in enumeration order, a match that
 * differs only in case is moved rather than duplicated, the list is trimmed from the bottom, and
 * build() leaves out Default.
 */
#include "appearance/skincatalogue.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes prefix0 to prefix(count-1); with "s" and 3 that is s0, s1, s2.
QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

// Creates or truncates the file and writes one short line. Gives true only if the file opened and
// at least one byte was written. Enumeration looks at file names, not contents.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("[尺寸]\r\n") > 0;
}

} // namespace

class TestSkinCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void buildListsInReverseEnumerationOrderWithoutDefault_data();
    void buildListsInReverseEnumerationOrderWithoutDefault();
    void choosingAnEntryMovesItFirst();
    void buildKeepsTheLastHundredEnumerated_data();
    void buildKeepsTheLastHundredEnumerated();
    void addOnTopMovesAnExistingNameWithoutRegardToCase();
    void addOnTopTrimsToMaxItems();
    void removeIgnoresCaseAndUnknownNames();
    void captionAccelerators_data();
    void captionAccelerators();
    void ampersandShowsAsItself_data();
    void ampersandShowsAsItself();
    void changedIsSignalledOncePerChange();
    void enumerateSkinFilesTakesOnlySkinFiles();
    void enumerateMissingFolderIsEmpty();
    void usersSkinsEndAboveTheShippedOnes();
};

void TestSkinCatalogue::buildListsInReverseEnumerationOrderWithoutDefault_data()
{
    QTest::addColumn<QStringList>("enumerated");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("captions");

    // build() reverses the enumeration, so the last name enumerated comes first, and captions are
    // numbered from 1.
    QTest::newRow("a, b, Default") << QStringList { QStringLiteral("a"), QStringLiteral("b"),
        QStringLiteral("Default") } << QStringList { QStringLiteral("b"), QStringLiteral("a") }
                                   << QStringList { QStringLiteral("&1 b"), QStringLiteral("&2 a") };
    QTest::newRow("DEFAULT in other case")
        << QStringList { QStringLiteral("DEFAULT"), QStringLiteral("x"), QStringLiteral("y") }
        << QStringList { QStringLiteral("y"), QStringLiteral("x") }
        << QStringList { QStringLiteral("&1 y"), QStringLiteral("&2 x") };
    QTest::newRow("only Default") << QStringList { QStringLiteral("default") } << QStringList {}
                                  << QStringList {};
    QTest::newRow("empty folder") << QStringList {} << QStringList {} << QStringList {};
    // BLUE and Blue match without regard to case. The later spelling, BLUE, is the one kept, and
    // it is first because it was enumerated last.
    QTest::newRow("case duplicates keep one, last spelling")
        << QStringList { QStringLiteral("Blue"), QStringLiteral("red"), QStringLiteral("BLUE") }
        << QStringList { QStringLiteral("BLUE"), QStringLiteral("red") }
        << QStringList { QStringLiteral("&1 BLUE"), QStringLiteral("&2 red") };
}

void TestSkinCatalogue::buildListsInReverseEnumerationOrderWithoutDefault()
{
    QFETCH(QStringList, enumerated);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, captions);

    // The entry added before build() is gone afterwards, because build() replaces the whole list
    // instead of merging into it.
    SkinCatalogue catalogue;
    catalogue.addOnTop(QStringLiteral("left over from before"));
    catalogue.build(enumerated);
    QCOMPARE(catalogue.names(), expected);
    QCOMPARE(catalogue.captions(), captions);
}

void TestSkinCatalogue::choosingAnEntryMovesItFirst()
{
    SkinCatalogue catalogue;
    catalogue.build({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Default") });
    // Choosing an existing entry moves it to the top and renumbers the captions, without adding a
    // duplicate.
    catalogue.addOnTop(QStringLiteral("a"));
    QCOMPARE(catalogue.names(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    QCOMPARE(catalogue.captions(), (QStringList { QStringLiteral("&1 a"), QStringLiteral("&2 b") }));
}

void TestSkinCatalogue::buildKeepsTheLastHundredEnumerated_data()
{
    QTest::addColumn<int>("defaultPosition"); // index in the enumeration, -1 for none
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<QString>("expectedFirst");
    QTest::addColumn<QString>("expectedLast");

    // 101 skins s0..s100 plus Default; the first enumerated skins fall off the end of the list.
    QTest::newRow("Default enumerated first") << 0 << 100 << QStringLiteral("s100") << QStringLiteral("s1");
    QTest::newRow("Default second, still dropped")
        << 1 << 100 << QStringLiteral("s100") << QStringLiteral("s1");
    // Trace with Default at index 50: the 102 names are s0..s49, Default, s50..s100. The last
    // hundred are s2..s49, Default and s50..s100. Dropping Default leaves 99, with s2 at the
    // bottom. With Default at 0 or 1 it lies outside the last hundred, so s1..s100 stay, 100
    // names.
    QTest::newRow("Default among the last hundred")
        << 50 << 99 << QStringLiteral("s100") << QStringLiteral("s2");
    QTest::newRow("Default enumerated last") << 101 << 99 << QStringLiteral("s100") << QStringLiteral("s2");
    QTest::newRow("no Default") << -1 << 100 << QStringLiteral("s100") << QStringLiteral("s1");
}

void TestSkinCatalogue::buildKeepsTheLastHundredEnumerated()
{
    QFETCH(int, defaultPosition);
    QFETCH(int, expectedCount);
    QFETCH(QString, expectedFirst);
    QFETCH(QString, expectedLast);

    QStringList enumerated = numbered(QStringLiteral("s"), 101);
    if (defaultPosition >= 0)
        enumerated.insert(defaultPosition, QStringLiteral("Default"));

    SkinCatalogue catalogue;
    catalogue.build(enumerated);
    const QStringList names = catalogue.names();
    QCOMPARE(names.size(), expectedCount);
    QCOMPARE(names.first(), expectedFirst);
    QCOMPARE(names.last(), expectedLast);
    QVERIFY(!names.contains(QStringLiteral("Default")));
    // s0 is the first of the 101 numbered names, so it falls outside the last hundred in every
    // row.
    QVERIFY(!names.contains(QStringLiteral("s0")));
    // Every kept name is in reverse enumeration order.
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(
            enumerated.indexOf(names.at(i - 1)) > enumerated.indexOf(names.at(i)), qPrintable(names.at(i)));
}

void TestSkinCatalogue::addOnTopMovesAnExistingNameWithoutRegardToCase()
{
    SkinCatalogue catalogue;
    catalogue.build({ QStringLiteral("Night"), QStringLiteral("Paper"), QStringLiteral("Ocean") });
    QCOMPARE(catalogue.names(),
        (QStringList { QStringLiteral("Ocean"), QStringLiteral("Paper"), QStringLiteral("Night") }));

    // NIGHT matches Night without regard to case. It moves to the top and takes the new spelling,
    // and the count stays 3.
    catalogue.addOnTop(QStringLiteral("NIGHT"));
    QCOMPARE(catalogue.names(),
        (QStringList { QStringLiteral("NIGHT"), QStringLiteral("Ocean"), QStringLiteral("Paper") }));

    catalogue.addOnTop(QStringLiteral("Fresh"));
    QCOMPARE(catalogue.count(), 4);
    QCOMPARE(catalogue.names().first(), QStringLiteral("Fresh"));

    // The editor saving under "Default" puts it in until the next build.
    catalogue.addOnTop(QStringLiteral("Default"));
    QCOMPARE(catalogue.names().first(), QStringLiteral("Default"));
    QCOMPARE(catalogue.count(), 5);
}

void TestSkinCatalogue::addOnTopTrimsToMaxItems()
{
    SkinCatalogue catalogue;
    // build() reverses the list, so n0, enumerated first, ends up last.
    catalogue.build(numbered(QStringLiteral("n"), SkinCatalogue::MaxItems));
    QCOMPARE(catalogue.count(), SkinCatalogue::MaxItems);
    QCOMPARE(catalogue.names().last(), QStringLiteral("n0"));

    catalogue.addOnTop(QStringLiteral("N0")); // moving the last one in does not drop anything
    QCOMPARE(catalogue.count(), SkinCatalogue::MaxItems);
    QCOMPARE(catalogue.names().first(), QStringLiteral("N0"));
    QCOMPARE(catalogue.names().last(), QStringLiteral("n1"));

    // A new name added to a full list pushes out the bottom entry, n1, which leaves n2 last.
    catalogue.addOnTop(QStringLiteral("new"));
    QCOMPARE(catalogue.count(), SkinCatalogue::MaxItems);
    QCOMPARE(catalogue.names().first(), QStringLiteral("new"));
    QCOMPARE(catalogue.names().last(), QStringLiteral("n2"));
}

void TestSkinCatalogue::removeIgnoresCaseAndUnknownNames()
{
    SkinCatalogue catalogue;
    catalogue.build({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QSignalSpy changed(&catalogue, &SkinCatalogue::changed);

    // "B" removes b without regard to case, and the captions renumber so that c and a become &1
    // and &2.
    catalogue.remove(QStringLiteral("B"));
    QCOMPARE(catalogue.names(), (QStringList { QStringLiteral("c"), QStringLiteral("a") }));
    QCOMPARE(catalogue.captions(), (QStringList { QStringLiteral("&1 c"), QStringLiteral("&2 a") }));
    QCOMPARE(changed.count(), 1);

    // An unknown name changes nothing and emits no changed signal.
    catalogue.remove(QStringLiteral("zzz"));
    QCOMPARE(catalogue.count(), 2);
    QCOMPARE(changed.count(), 1);
}

void TestSkinCatalogue::captionAccelerators_data()
{
    QTest::addColumn<int>("position"); // 1-based, as the user counts
    QTest::addColumn<QString>("caption");

    // Reversing n0..n40 puts n(41 - position) at each position. Positions 1 to 9 get &1..&9 and
    // positions 10 to 35 get &A..&Z (10 + 25 = 35 for Z). From 36 on there is no accelerator and
    // no number prefix.
    QTest::newRow("1st") << 1 << QStringLiteral("&1 n40");
    QTest::newRow("9th") << 9 << QStringLiteral("&9 n32");
    QTest::newRow("10th") << 10 << QStringLiteral("&A n31");
    QTest::newRow("11th") << 11 << QStringLiteral("&B n30");
    QTest::newRow("35th") << 35 << QStringLiteral("&Z n6");
    QTest::newRow("36th, none") << 36 << QStringLiteral("n5");
    QTest::newRow("41st, none") << 41 << QStringLiteral("n0");
}

void TestSkinCatalogue::captionAccelerators()
{
    QFETCH(int, position);
    QFETCH(QString, caption);

    SkinCatalogue catalogue;
    catalogue.build(numbered(QStringLiteral("n"), 41));
    const QStringList captions = catalogue.captions();
    QCOMPARE(captions.size(), 41);
    QCOMPARE(captions.at(position - 1), caption);
}

void TestSkinCatalogue::ampersandShowsAsItself_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // A literal & in a name is doubled so the menu shows it rather than taking it as an
    // accelerator mark. This holds with and without the numbered prefix.
    QTest::newRow("with accelerator")
        << 1 << QStringLiteral("Salt & Pepper") << QStringLiteral("&1 Salt && Pepper");
    QTest::newRow("leading") << 2 << QStringLiteral("&x") << QStringLiteral("&2 &&x");
    QTest::newRow("without accelerator") << 36 << QStringLiteral("R&B") << QStringLiteral("R&&B");
}

void TestSkinCatalogue::ampersandShowsAsItself()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);

    SkinCatalogue catalogue;
    QStringList enumerated = numbered(QStringLiteral("n"), 40);
    // Inserting at index 40 - (position - 1) puts the name at that position once build() reverses
    // the list. Position 1 goes to index 40, the end, and comes out first. Position 36 goes to
    // index 5 of 41 names and comes out 41 - 5 = 36th.
    enumerated.insert(40 - (position - 1), name);
    catalogue.build(enumerated);
    QCOMPARE(catalogue.names().at(position - 1), name);
    QCOMPARE(catalogue.captions().at(position - 1), caption);
}

void TestSkinCatalogue::changedIsSignalledOncePerChange()
{
    SkinCatalogue catalogue;
    QSignalSpy changed(&catalogue, &SkinCatalogue::changed);

    // build() emits once, however many names it takes in.
    catalogue.build({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Default") });
    QCOMPARE(changed.count(), 1);
    catalogue.addOnTop(QStringLiteral("a"));
    QCOMPARE(changed.count(), 2);
    catalogue.addOnTop(QStringLiteral("a")); // already first: nothing changes
    QCOMPARE(changed.count(), 2);
    // remove() of a name that is present emits once more.
    catalogue.remove(QStringLiteral("a"));
    QCOMPARE(changed.count(), 3);
}

void TestSkinCatalogue::enumerateSkinFilesTakesOnlySkinFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    // The folder gets skin files in two scripts and both cases of extension, a hidden skin,
    // Default, files with other extensions, a directory named like a skin, a link to that
    // directory, a link to a skin file and a dangling link.
    QVERIFY(touch(folder.filePath(QStringLiteral("Night.csk"))));
    QVERIFY(touch(folder.filePath(QStringLiteral("晨光.csk"))));
    QVERIFY(touch(folder.filePath(QStringLiteral("Loud.CSK"))));
    QVERIFY(touch(folder.filePath(QStringLiteral(".hidden.csk"))));
    QVERIFY(touch(folder.filePath(QStringLiteral("Default.csk"))));
    QVERIFY(touch(folder.filePath(QStringLiteral("notes.txt"))));
    QVERIFY(touch(folder.filePath(QStringLiteral("archive.csk.bak"))));
    QVERIFY(folder.mkdir(QStringLiteral("x.csk")));
    QVERIFY(QFile::link(
        folder.filePath(QStringLiteral("x.csk")), folder.filePath(QStringLiteral("dirlink.csk"))));
    QVERIFY(QFile::link(
        folder.filePath(QStringLiteral("Night.csk")), folder.filePath(QStringLiteral("Alias.csk"))));
    QVERIFY(QFile::link(
        folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("dangling.csk"))));

    QStringList names = SkinCatalogue::enumerateSkinFiles(dir.path());
    // The listing's own order is kept; compare as sets, then check the order against the raw listing.
    QStringList sorted = names;
    sorted.sort();
    // Kept are .csk files in any case, the hidden one, the link to a file and Default. Dropped are
    // the other extensions, the directory, the directory link and the dangling link. Only the
    // four-character extension is cut, so .hidden.csk gives .hidden.
    QStringList expected { QStringLiteral(".hidden"), QStringLiteral("Alias"), QStringLiteral("Default"),
        QStringLiteral("Loud"), QStringLiteral("Night"), QStringLiteral("晨光") };
    expected.sort();
    QCOMPARE(sorted, expected);

    QStringList listing;
    // QDir::Files with QDir::Hidden lists files and links to files, hidden ones included, but not
    // directories or broken links. Unsorted keeps the file system's order so that the
    // enumeration's order can be checked against it.
    const QStringList raw = folder.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &fileName : raw) {
        if (fileName.endsWith(QLatin1String(".csk"), Qt::CaseInsensitive))
            listing.append(fileName.chopped(4));
    }
    QCOMPARE(names, listing);

    SkinCatalogue catalogue;
    // Six enumerated names minus Default leave 5.
    catalogue.build(names);
    QCOMPARE(catalogue.count(), 5);
    QVERIFY(!catalogue.names().contains(QStringLiteral("Default")));
}

void TestSkinCatalogue::enumerateMissingFolderIsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder that does not exist and an empty path both give an empty list rather than a
    // failure.
    QVERIFY(SkinCatalogue::enumerateSkinFiles(dir.filePath(QStringLiteral("csk"))).isEmpty());
    QVERIFY(SkinCatalogue::enumerateSkinFiles(QString()).isEmpty());
}

void TestSkinCatalogue::usersSkinsEndAboveTheShippedOnes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("shipped")) && root.mkpath(QStringLiteral("user")));
    QVERIFY(touch(root.filePath(QStringLiteral("shipped/Amber.csk"))));
    QVERIFY(touch(root.filePath(QStringLiteral("shipped/Ocean.csk"))));
    QVERIFY(touch(root.filePath(QStringLiteral("user/Mine.csk"))));
    QVERIFY(touch(root.filePath(QStringLiteral("user/amber.csk"))));
    QVERIFY(touch(root.filePath(QStringLiteral("user/Default.csk"))));

    SkinCatalogue catalogue;
    // Folders are enumerated in the order given, and the missing one adds nothing. Because build()
    // reverses, names from the last folder, user, come out on top.
    catalogue.build(SkinCatalogue::enumerateSkinFolders({ root.filePath(QStringLiteral("shipped")),
        root.filePath(QStringLiteral("missing")), root.filePath(QStringLiteral("user")) }));
    // A user's skin named like a shipped one is listed once, among the user's, above the shipped ones.
    const QStringList names = catalogue.names();
    QCOMPARE(names.size(), 3);
    // Within one folder the order is the listing's, so the two user names are compared as a set.
    // User amber and shipped Amber match without regard to case; the later user spelling is kept
    // and the shipped one disappears. User Default is dropped, which leaves 3 names.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cbegin() + 2),
        QSet<QString>({ QStringLiteral("Mine"), QStringLiteral("amber") }));
    QCOMPARE(names.last(), QStringLiteral("Ocean"));
}

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSkinCatalogue)
#include "tst_skincatalogue.moc"
