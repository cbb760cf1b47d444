/*
 * Checks how DesktopFileOpener sorts a name into opening a URL, starting a program or doing
 * nothing, and that open() carries out that choice. initTestCase writes a document and a shell
 * script that records its argument count in a marker file. It also routes the file, https and
 * mailto schemes to UrlRecorder, so no real application opens anything. decide is checked from a
 * data table with no side effects, and the later tests call open() and then look at the recorder
 * or the marker.
 */
#include "platform/desktopfileopener.h"
#include "testsupport/testfiles.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Registered so Action can be a QTest data column.
Q_DECLARE_METATYPE(DesktopFileOpener::Action)

// Stands in for the desktop's opener: QDesktopServices hands URLs of a scheme to a handler of the
// program's own, so no real application opens anything.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    // Called by name through the URL handler registration, which is why it is a slot.
    void openUrl(const QUrl &url) { m_urls.append(url); }

public:
    QList<QUrl> m_urls;
};

class DesktopFileOpenerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_document = m_dir.filePath(QStringLiteral("计划 notes.txt"));
        QVERIFY(writeAll(m_document, "text"));
        m_marker = m_dir.filePath(QStringLiteral("marker"));
        m_program = m_dir.filePath(QStringLiteral("write marker"));
        // The script writes $#, the number of arguments it got, so a marker starting with 0 proves
        // it ran with none; the marker path is quoted because the folder path may hold spaces.
        QVERIFY(writeAll(m_program, "#!/bin/sh\necho \"$#\" > '" + m_marker.toUtf8() + "'\n"));
        // Execute permission for the owner is enough for the test's own user to start it.
        QVERIFY(QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Set before any test calls open and removed again in cleanupTestCase.
        for (const char *scheme : { "file", "https", "mailto" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "openUrl");
    }

    void cleanupTestCase()
    {
        for (const char *scheme : { "file", "https", "mailto" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void decide_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DesktopFileOpener::Action>("action");
        QTest::addColumn<QString>("target");
        using A = DesktopFileOpener::Action;
        QTest::newRow("an existing document")
            << m_document << A::OpenUrl << QUrl::fromLocalFile(m_document).toString();
        // A folder is opened as a URL, the same as a document.
        QTest::newRow("a folder") << m_dir.path() << A::OpenUrl
                                  << QUrl::fromLocalFile(m_dir.path()).toString();
        QTest::newRow("an address") << QStringLiteral("https://example.org/a?b=c") << A::OpenUrl
                                    << QStringLiteral("https://example.org/a?b=c");
        QTest::newRow("a mail address") << QStringLiteral("mailto:someone@example.org") << A::OpenUrl
                                        << QStringLiteral("mailto:someone@example.org");
        QTest::newRow("a program by absolute path") << m_program << A::Start << m_program;
        // A bare name is looked up on PATH, so the expected target is the full path findExecutable
        // gives.
        QTest::newRow("a program on PATH")
            << QStringLiteral("true") << A::Start << QStandardPaths::findExecutable(QStringLiteral("true"));
        // Spaces are not split into arguments, so the whole text counts as one program name, and
        // no program has that name.
        QTest::newRow("a program with arguments is one name")
            << QStringLiteral("true --help") << A::Nothing << QString();
        QTest::newRow("shell syntax is one name")
            << QStringLiteral("true; rm -rf x") << A::Nothing << QString();
        QTest::newRow("a relative path to a program")
            << QStringLiteral("bin/true") << A::Nothing << QString();
        QTest::newRow("a missing file")
            << m_dir.filePath(QStringLiteral("gone.txt")) << A::Nothing << QString();
        QTest::newRow("a drive-letter path") << QStringLiteral("C:\\notes.txt") << A::Nothing << QString();
        QTest::newRow("empty") << QString() << A::Nothing << QString();
        // Text of only blanks gives the same result as empty text.
        QTest::newRow("blanks") << QStringLiteral("   ") << A::Nothing << QString();
    }

    void decide()
    {
        QFETCH(QString, name);
        QFETCH(DesktopFileOpener::Action, action);
        QFETCH(QString, target);
        const DesktopFileOpener::Decision decision = DesktopFileOpener::decide(name);
        QCOMPARE(decision.action, action);
        // url and program are compared only for the action that uses them.
        if (action == DesktopFileOpener::Action::OpenUrl)
            QCOMPARE(decision.url.toString(), target);
        if (action == DesktopFileOpener::Action::Start)
            QCOMPARE(decision.program, target);
    }

    void aDocumentGoesToTheDesktopsOpener()
    {
        DesktopFileOpener opener;
        m_recorder.m_urls.clear();
        QVERIFY(opener.open(m_document));
        // Exactly one URL, the local-file form of the path, must reach the handler.
        QCOMPARE(m_recorder.m_urls, QList<QUrl> { QUrl::fromLocalFile(m_document) });
    }

    void aProgramIsStartedWithoutArguments()
    {
        DesktopFileOpener opener;
        QVERIFY(opener.open(m_program));
        // The script runs as a process of its own, so the marker is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(m_marker).startsWith('0'), 10000);
    }

    void nothingHappensForANameThatIsNothing()
    {
        DesktopFileOpener opener;
        m_recorder.m_urls.clear();
        // open reports false, and nothing reaches the recorder.
        QVERIFY(!opener.open(QStringLiteral("no such program anywhere")));
        QVERIFY(m_recorder.m_urls.isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_document;
    QString m_marker;
    QString m_program;
    UrlRecorder m_recorder;
};

QTEST_MAIN(DesktopFileOpenerTest)
#include "tst_desktopfileopener.moc"
