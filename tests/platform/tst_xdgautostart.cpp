/*
 * Tests the class that writes, rewrites and removes the desktop autostart entry under
 * XDG_CONFIG_HOME. Each test makes an XdgAutostart, writes an executable path, then reads the
 * entry straight from disk and checks its lines. readBack undoes both layers of escaping in the
 * Exec value, so each row proves that value turns back into the exact path. initTestCase ties the
 * entry's location to the environment's config folder, and cleanup deletes the whole autostart
 * folder so each test starts with no entry.
 */
#include "platform/xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// How a desktop environment reads the Exec value back into one argument: first the string escapes of the
// desktop file, then the quoting of the Exec key.
QString readBack(const QString &value)
{
    // First pass, the desktop file's string escapes: "\s" is a space, and any other escaped
    // character stands for itself. A lone backslash at the very end is kept, because the test
    // needs a following character.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            if (next == QLatin1Char('n'))
                unescaped += QLatin1Char('\n');
            else if (next == QLatin1Char('t'))
                unescaped += QLatin1Char('\t');
            else if (next == QLatin1Char('s'))
                unescaped += QLatin1Char(' ');
            else
                unescaped += next; // "\\\\" -> "\\"
        } else {
            unescaped += value[i];
        }
    }

    // Second pass, the Exec quoting. A value is taken as quoted only when it starts with a double
    // quote, and then its last character is dropped as the closing quote. Example, the "quote and
    // dollar" row: the stored "/opt/a\\"b\\$c/tarrowin" in quotes becomes /opt/a\"b\$c/tarrowin
    // after the first pass, then /opt/a"b$c/tarrowin here.
    QString argument;
    const bool quoted = unescaped.startsWith(QLatin1Char('"'));
    const qsizetype end = quoted ? unescaped.size() - 1 : unescaped.size();
    for (qsizetype i = quoted ? 1 : 0; i < end; ++i) {
        // Inside quotes a backslash passes the next character through; "%%" becomes "%" whether
        // quoted or not.
        if (quoted && unescaped[i] == QLatin1Char('\\') && i + 1 < end)
            ++i;
        else if (unescaped[i] == QLatin1Char('%') && i + 1 < end && unescaped[i + 1] == QLatin1Char('%'))
            ++i;
        argument += unescaped[i];
    }
    return argument;
}

} // namespace

class TestXdgAutostart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void writesTheEntry_data();
    void writesTheEntry();
    void removeDeletesTheEntry();
    void rewriteReplacesTheOldEntry();

private:
    QString m_autostartFolder;
};

void TestXdgAutostart::initTestCase()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY2(!configHome.isEmpty(), "run through run-isolated.sh");
    m_autostartFolder = configHome + QLatin1String("/autostart");
    QCOMPARE(XdgAutostart::entryPath(), m_autostartFolder + QLatin1String("/Tarrowin.desktop"));
}

void TestXdgAutostart::cleanup()
{
    // QTest calls this after each test function, and after each row of a data-driven one, so every
    // row starts with exists() false.
    QDir(m_autostartFolder).removeRecursively();
}

void TestXdgAutostart::writesTheEntry_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << QStringLiteral("/usr/bin/tarrowin") << QStringLiteral("/usr/bin/tarrowin");
    QTest::newRow("spaces") << QStringLiteral("/opt/My Clock/tarrowin")
                            << QStringLiteral("\"/opt/My Clock/tarrowin\"");
    QTest::newRow("quote and dollar")
        << QStringLiteral("/opt/a\"b$c/tarrowin") << QStringLiteral("\"/opt/a\\\\\"b\\\\$c/tarrowin\"");
    QTest::newRow("backtick and backslash")
        << QStringLiteral("/opt/x`y\\z/tarrowin") << QStringLiteral("\"/opt/x\\\\`y\\\\\\\\z/tarrowin\"");
    QTest::newRow("single quote") << QStringLiteral("/home/o'neil/tarrowin")
                                  << QStringLiteral("\"/home/o'neil/tarrowin\"");
    // The percent is doubled even though the path is not quoted.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/tarrowin") << QStringLiteral("/opt/100%%/tarrowin");
    QTest::newRow("non-ASCII") << QStringLiteral("/opt/时钟/tarrowin")
                               << QStringLiteral("/opt/时钟/tarrowin");
}

void TestXdgAutostart::writesTheEntry()
{
    QFETCH(QString, executable);
    QFETCH(QString, exec);

    XdgAutostart autostart;
    QVERIFY(!autostart.exists());
    QVERIFY(autostart.write(executable));
    QVERIFY(autostart.exists());

    QFile file(XdgAutostart::entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops blank lines and the empty piece after the last newline, so
    // lines.value(0) is the group header.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    QVERIFY(lines.contains(QStringLiteral("Name=Morvane")));
    const QStringList execLines = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
    QCOMPARE(execLines.size(), 1);
    // mid(5) drops "Exec=", leaving the value as written.
    const QString value = execLines.first().mid(5);
    QCOMPARE(value, exec);
    QCOMPARE(readBack(value), executable);
    // TryExec holds the path itself, with only the string escapes.
    const QStringList tryExecLines = lines.filter(QRegularExpression(QStringLiteral("^TryExec=")));
    QCOMPARE(tryExecLines.size(), 1);
    // TryExec only doubles backslashes. For example, /opt/x`y\z/tarrowin becomes
    // /opt/x`y\\z/tarrowin, and its quotes, dollars and percents stay as they are.
    QString tryExec = executable;
    tryExec.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    QCOMPARE(tryExecLines.first().mid(8), tryExec);

    // Written through a temporary file that is renamed into place: nothing else is left behind.
    QCOMPARE(QDir(m_autostartFolder).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("Tarrowin.desktop") });
}

void TestXdgAutostart::removeDeletesTheEntry()
{
    XdgAutostart autostart;
    QVERIFY(autostart.write(QStringLiteral("/usr/bin/tarrowin")));
    // remove succeeds on an existing entry and leaves no file at entryPath.
    QVERIFY(autostart.remove());
    QVERIFY(!autostart.exists());
    QVERIFY(!QFile::exists(XdgAutostart::entryPath()));
    // Nothing to remove is not a failure.
    QVERIFY(autostart.remove());
}

void TestXdgAutostart::rewriteReplacesTheOldEntry()
{
    XdgAutostart autostart;
    QVERIFY(autostart.write(QStringLiteral("/old/place/tarrowin")));
    QVERIFY(autostart.write(QStringLiteral("/new/place/tarrowin")));
    QFile file(XdgAutostart::entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The "\n" in the needle shows that the line ends right after the new path, with nothing of
    // the old one appended.
    QVERIFY(text.contains("Exec=/new/place/tarrowin\n"));
    QVERIFY(!text.contains("/old/place"));
}

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
