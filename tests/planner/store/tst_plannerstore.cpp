/*
 * Checks how PlannerStore opens a SQLite data file, reports what is wrong with it through a
 * Reporter callback, and lets TableCursor objects connect through it. init clears the file, its
 * -wal and -shm companions and the collected messages before every test, so a test starts without
 * a file unless it writes one itself with execute. The column and execute helpers use their own
 * named connections, apart from the store's. Reading back through them or with readAll shows
 * whether the store changed the file. Resting is checked both through isConnected and by looking
 * for SQLite code in the process's memory map.
 */
#include "planner/store/plannerstore.h"
#include "planner/store/storeerror.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "testsupport/testfiles.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Runs one statement on its own connection, as another tool reading the file would.
QStringList column(const QString &path, const QString &statement)
{
    QStringList values;
    {
        // Made inside a block so that db and query are destroyed before removeDatabase below; a
        // named connection still held by a handle stays in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        // Opened read-only, so the check neither creates a missing file nor takes a write lock;
        // when the open or the statement fails, the list stays empty.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement)) {
                while (query.next())
                    values.append(query.value(0).toString());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return values;
}

void execute(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(path);
        // QVERIFY here returns from this helper only, so a failed statement marks the test as
        // failed while the calling test goes on.
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
}

// Whether the SQLite driver or the library is in this process's memory.
bool sqliteIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    // Matches either the Qt driver plugin's file name or the SQLite library; an unreadable maps
    // file counts as not mapped.
    return text.contains("qsqlite") || text.contains("libsqlite3");
}

} // namespace

class PlannerStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // First of all: no connection of the test's own has yet loaded the driver through Qt's plugin list,
    // which keeps it for the rest of the process.
    void aStoreAtRestKeepsNoDatabaseCodeInMemory()
    {
        // Without the maps file there is no way to see what is loaded, so the test is skipped.
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("needs /proc/self/maps");
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        // Opening must have loaded the code, or the later check for its absence would prove
        // nothing.
        QVERIFY(sqliteIsMapped());
        store.rest();
        QVERIFY(!store.isConnected());
        QVERIFY(!sqliteIsMapped());
        // A cursor opened on a rested store makes the connection again by itself.
        TableCursor notes(store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(store.isConnected());
    }

    void aRestedStoreConnectsAgainAsItWas_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<bool>("writable");
        QTest::newRow("whole file") << QStringList() << true;
        // A file that failed the check is only read, after a rest too.
        QTest::newRow("file without a table") << QStringList {
            QStringLiteral("CREATE TABLE \"记事表\" (\"日期时间\",\"标题\",\"内容\")"),
        } << false;
    }
    void aRestedStoreConnectsAgainAsItWas()
    {
        QFETCH(QStringList, schema);
        QFETCH(bool, writable);
        // The second row prepares a file holding only the notes table, which the store then opens
        // only for reading.
        if (!schema.isEmpty())
            execute(m_path, schema);
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        store.rest();
        TableCursor notes(store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.append());
        QVERIFY(notes.setValue(QStringLiteral("标题"), QStringLiteral("after a rest")));
        QCOMPARE(notes.post(), writable);
        if (writable) {
            // Every post is on the disk when it returns, through a connection made again too.
            QSqlQuery synchronous(QStringLiteral("PRAGMA synchronous"), store.database());
            QVERIFY(synchronous.next());
            // 2 is SQLite's FULL synchronous setting, so the setting is applied again on each new
            // connection.
            QCOMPARE(synchronous.value(0).toInt(), 2);
        }
        // Read back on a separate connection: the title is there only if the post reached the
        // file.
        QCOMPARE(column(m_path, QStringLiteral("SELECT \"标题\" FROM \"记事表\"")),
            writable ? QStringList { QStringLiteral("after a rest") } : QStringList());
    }

    void aCursorKeepsTheConnectionUntilItGoes()
    {
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        {
            TableCursor notes(store, TableDefinition::notes());
            QVERIFY(notes.open());
            // Resting while a cursor is open does not cut the connection under it.
            store.rest();
            QVERIFY(store.isConnected());
        }
        // Once the cursor is destroyed, the deferred rest completes; QTRY keeps the event loop
        // running and allows three rest delays.
        QTRY_VERIFY_WITH_TIMEOUT(!store.isConnected(), 3 * PlannerStore::RestDelay);
    }

    void aFileGoneWhileTheStoreRestedIsNotMadeAgain()
    {
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        store.rest();
        // The file is removed while no connection holds it.
        QVERIFY(QFile::remove(m_path));
        TableCursor notes(store, TableDefinition::notes());
        QVERIFY(!notes.open());
        QVERIFY(!notes.lastError().isEmpty());
        // A reconnect that finds no file fails with an error instead of creating an empty database
        // in its place.
        QVERIFY(!QFile::exists(m_path));
    }

    void storeErrorsAreInChinese_data()
    {
        QTest::addColumn<QString>("nativeCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("busy") << "5" << QStringLiteral("数据文件正被其他程序使用，请稍后再试。");
        // The extended busy code gives the same text as plain busy.
        QTest::newRow("extended busy") << "517" << QStringLiteral("数据文件正被其他程序使用，请稍后再试。");
        QTest::newRow("read-only") << "8" << QStringLiteral("数据文件只能读取，无法写入。");
        QTest::newRow("disk full") << "13" << QStringLiteral("磁盘已满，无法写入数据文件。");
        QTest::newRow("corrupt") << "11" << QStringLiteral("数据文件已损坏。");
        // Codes without a text of their own are named in a general message; an empty code leaves
        // the number out.
        QTest::newRow("another code") << "1" << QStringLiteral("数据文件操作失败（错误代码 1）。");
        QTest::newRow("no code") << "" << QStringLiteral("数据文件操作失败。");
    }
    void storeErrorsAreInChinese()
    {
        QFETCH(QString, nativeCode);
        QFETCH(QString, shown);
        // Only the native code decides the text; the English driver and database messages are
        // never shown.
        const QSqlError error(QStringLiteral("database is locked"), QStringLiteral("Unable to fetch row"),
            QSqlError::StatementError, nativeCode);
        QCOMPARE(StoreError::text(error), shown);
    }

    void aLockedFileIsReportedInChinese()
    {
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        TableCursor notes(store, TableDefinition::notes());
        QVERIFY(notes.open());
        {
            QSqlDatabase other
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(m_path);
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // Another connection holds an exclusive lock, so the store's insert has to fail as
            // busy.
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(notes.append());
            QVERIFY(notes.setValue(QStringLiteral("标题"), QStringLiteral("t")));
            QVERIFY(!notes.post());
            QCOMPARE(notes.lastError(), QStringLiteral("数据文件正被其他程序使用，请稍后再试。"));
            // Released and closed before the block ends and removeDatabase runs, so no lock or
            // handle outlives the test.
            lock.exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Data.edb"));
        // A previous test may leave the WAL companions behind; removing all three keeps stale
        // state out of the next test.
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(m_path + suffix);
        m_messages.clear();
    }

    void missingFileIsCreatedWithTablesFieldsAndIndexes()
    {
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        QVERIFY(m_messages.isEmpty());
        for (const TableDefinition *table : TableDefinition::all()) {
            QVERIFY(store.isAvailable(*table));
            QStringList expected = table->fieldNames();
            expected.append(TableDefinition::KeyField);
            QCOMPARE(
                column(m_path, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table->name)),
                expected);
            // Every defined field gets an index of its own, which ordering relies on.
            for (const QString &field : table->fieldNames())
                QVERIFY2(store.hasIndex(*table, field), qPrintable(field));
        }
        QCOMPARE(
            column(m_path, QStringLiteral("PRAGMA journal_mode")), QStringList { QStringLiteral("wal") });
    }

    void anEmptyFileBecomesANewDatabase()
    {
        // A zero-byte file is treated like a missing one and gets the full schema without any
        // message.
        QVERIFY(writeAll(m_path, {}));
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(store.isAvailable(TableDefinition::ledger()));
    }

    void notADatabaseIsReportedOnceAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("日期,时间\n2026-12-13,10:00\n");
        QTest::newRow("zeros") << QByteArray(8192, '\0');
        // Starts with SQLite's header string, so the store must not accept the file on its first
        // bytes alone.
        QByteArray header("SQLite format 3");
        header.append('\0');
        header.append(QByteArray(4080, '\x7f'));
        QTest::newRow("broken header") << header;
    }

    void notADatabaseIsReportedOnceAndLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeAll(m_path, bytes));
        PlannerStore store;
        QVERIFY(!store.open(m_path, reporter()));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first(), PlannerStore::notDatabaseMessage(m_path));
        // The file keeps its bytes and gets no -wal companion, so nothing was written into it.
        QCOMPARE(readAll(m_path), bytes);
        QVERIFY(!QFile::exists(m_path + QStringLiteral("-wal")));
        for (const TableDefinition *table : TableDefinition::all())
            QVERIFY(!store.isAvailable(*table));
        TableCursor plans(store, TableDefinition::plans());
        // A cursor on a store whose open failed cannot open either.
        QVERIFY(!plans.open());
    }

    void aMissingTableIsReportedAndOnlyThatTableIsUnavailable_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no notes table") << QStringList {
            QStringLiteral("CREATE TABLE \"计划表\" "
                           "(\"日期\",\"时间\",\"类型\",\"执行方式\",\"名称\",\"说明\",\"状态\",\"文件\")"),
            QStringLiteral("CREATE TABLE \"理财表\" (\"日期时间\",\"收支类别\",\"金额\",\"备注\")"),
        } << QStringLiteral("记事表");
        // A table lacking one field of its definition counts as missing, just like an absent
        // table.
        QTest::newRow("plans table lacks a field") << QStringList {
            QStringLiteral(
                "CREATE TABLE \"计划表\" (\"日期\",\"时间\",\"类型\",\"名称\",\"说明\",\"状态\",\"文件\")"),
            QStringLiteral("CREATE TABLE \"记事表\" (\"日期时间\",\"标题\",\"内容\")"),
            QStringLiteral("CREATE TABLE \"理财表\" (\"日期时间\",\"收支类别\",\"金额\",\"备注\")"),
        } << QStringLiteral("计划表");
    }

    void aMissingTableIsReportedAndOnlyThatTableIsUnavailable()
    {
        QFETCH(QStringList, schema);
        QFETCH(QString, missing);
        execute(m_path, schema);
        const QStringList tablesBefore = column(m_path, QStringLiteral("SELECT sql FROM sqlite_master"));
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        QCOMPARE(m_messages, QStringList { PlannerStore::missingTableMessage(m_path, missing) });
        for (const TableDefinition *table : TableDefinition::all())
            QCOMPARE(store.isAvailable(*table), table->name != missing);
        // The store neither creates the missing table nor alters the existing ones.
        QCOMPARE(column(m_path, QStringLiteral("SELECT sql FROM sqlite_master")), tablesBefore);
    }

    void aFileWithoutAnyOfTheTablesIsNotUsed()
    {
        // A valid database holding none of the store's tables is refused outright rather than
        // extended.
        execute(m_path,
            { QStringLiteral("CREATE TABLE other (a)"), QStringLiteral("INSERT INTO other VALUES (1)") });
        const QByteArray before = readAll(m_path);
        PlannerStore store;
        QVERIFY(!store.open(m_path, reporter()));
        QCOMPARE(m_messages.size(), 1);
        // The one message names the missing tables.
        QVERIFY(m_messages.first().contains(QStringLiteral("计划表")));
        QVERIFY(m_messages.first().contains(QStringLiteral("理财表")));
        QCOMPARE(readAll(m_path), before);
    }

    void aReadOnlyFileIsReportedAndLeftAlone()
    {
        if (geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        PlannerStore first;
        QVERIFY(first.open(m_path, reporter()));
        // A first store creates a complete file and is closed before the permissions change.
        first.close();
        QFile::setPermissions(m_path, QFileDevice::ReadOwner);
        const QByteArray before = readAll(m_path);
        PlannerStore store;
        QVERIFY(!store.open(m_path, reporter()));
        // A file that cannot be written fails to open with its own message.
        QCOMPARE(m_messages, QStringList { PlannerStore::readOnlyMessage(m_path) });
        QCOMPARE(readAll(m_path), before);
        // Write permission is given back so that init and the temporary folder can remove the
        // file.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void aFolderThatCannotBeWrittenIsReported()
    {
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Data.edb");
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Checked after the permission change: a folder that is still writable means permissions
        // do not bind this user.
        const bool rootBypasses = QFileInfo(folder).isWritable();
        PlannerStore store;
        const bool opened = store.open(path, reporter());
        // Permissions are restored before any skip or check, since QSKIP and a failing QVERIFY
        // return at once and would leave a folder the temporary directory cannot clean.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (rootBypasses)
            QSKIP("file permissions do not bind the superuser");
        QVERIFY(!opened);
        QCOMPARE(m_messages.size(), 1);
        // The store creates no file in a folder it cannot write.
        QVERIFY(!QFile::exists(path));
    }

    void orderingNeedsAnIndexInTheFile()
    {
        // Only the plans table exists, so the open succeeds with the other tables unavailable; the
        // file's own indexes decide what may be ordered.
        execute(m_path,
            {
                QStringLiteral(
                    "CREATE TABLE \"计划表\" "
                    "(\"日期\",\"时间\",\"类型\",\"执行方式\",\"名称\",\"说明\",\"状态\",\"文件\")"),
                QStringLiteral("CREATE INDEX t ON \"计划表\" (\"时间\")"),
                QStringLiteral("CREATE INDEX two ON \"计划表\" (\"名称\", \"状态\")"),
            });
        PlannerStore store;
        QVERIFY(store.open(m_path, reporter()));
        TableCursor plans(store, TableDefinition::plans());
        QVERIFY(plans.open());
        QVERIFY(plans.setOrderBy(QStringLiteral("时间")));
        // An index that merely starts with the field, as the two-column one on name and status
        // does, is not enough.
        QVERIFY(!plans.setOrderBy(QStringLiteral("名称")));
        QVERIFY(!plans.lastError().isEmpty());
        // A refused order leaves the previous one in place.
        QCOMPARE(plans.orderBy(), QStringLiteral("时间"));
        // Text that is no field name is refused before it could become part of a statement.
        QVERIFY(!plans.setOrderBy(QStringLiteral("rowid; DROP TABLE x")));
    }

private:
    PlannerStore::Reporter reporter()
    {
        // Collects every message the store reports, for the tests to compare.
        return [this](const QString &message) { m_messages.append(message); };
    }

    // One temporary folder for all tests; init clears the data file in it before each one.
    QTemporaryDir m_dir;
    QString m_path;
    QStringList m_messages;
};

QTEST_GUILESS_MAIN(PlannerStoreTest)
#include "tst_plannerstore.moc"
