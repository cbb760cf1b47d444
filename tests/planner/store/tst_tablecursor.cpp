/*
 * Tests a cursor over one table of a store file by running it against real files. Before each
 * test, init makes a new temporary directory and opens a store on Data.edb in it, and cleanup
 * tears both down again. Each test opens TableCursor objects on a table definition, then moves,
 * appends, edits, posts, cancels and removes rows. It checks the record number, the end flag, the
 * row count and, through QSignalSpy, the signals each step emits. readBack opens a second SQLite
 * connection on the same path to show what the file itself holds. fillNotes adds rows one post at
 * a time.
 */
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Field names of the notes table, passed to value, setValue, find and setOrderBy below.
const QString Title = QStringLiteral("标题");
const QString When = QStringLiteral("日期时间");
const QString Content = QStringLiteral("内容");

// Reads one value on a connection of its own, as another program would see the file.
QVariant readBack(const QString &path, const QString &statement)
{
    // Stays invalid when the file will not open, the statement fails or it yields no row, so
    // callers comparing against text or a count see an empty string or zero.
    QVariant value;
    {
        // The inner block destroys this handle before removeDatabase runs. Qt wants every
        // QSqlDatabase copy of a connection gone before it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return value;
}

} // namespace

class TableCursorTest : public QObject
{
    Q_OBJECT

private slots:
    // A new directory and store for each test, so no rows carry over from one test to the next.
    // m_path is kept for readBack.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("Data.edb"));
        m_store = std::make_unique<PlannerStore>();
        QVERIFY(m_store->open(m_path, {}));
    }

    void cleanup()
    {
        // The store goes first so the file is closed before the temporary directory deletes it.
        m_store.reset();
        m_dir.reset();
    }

    // On an empty table, open already sets the end flag, with record number 0 and no afterScroll.
    // first and next still report success, while remove and edit refuse, and value returns an
    // empty string.
    void anEmptyTableIsAtItsEnd()
    {
        TableCursor notes(*m_store, TableDefinition::notes());
        QSignalSpy scrolled(&notes, &TableCursor::afterScroll);
        QVERIFY(notes.open());
        QVERIFY(notes.eof());
        QCOMPARE(notes.count(), 0);
        QCOMPARE(notes.recNo(), 0);
        QCOMPARE(scrolled.size(), 0);
        QVERIFY(notes.first());
        QVERIFY(notes.next());
        QVERIFY(notes.eof());
        QVERIFY(!notes.remove());
        QVERIFY(!notes.edit());
        QCOMPARE(notes.value(Title).toString(), QString());
    }

    // While a row is being added it has record number 0 in an empty table. Only the post gives it
    // number 1, and a later append on one stored row shows number 2, one past the count.
    void appendingToAnEmptyTableCountsZeroUntilPosted()
    {
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QSignalSpy scrolled(&notes, &TableCursor::afterScroll);
        QSignalSpy posted(&notes, &TableCursor::afterPost);
        QVERIFY(notes.append());
        QCOMPARE(notes.state(), TableCursor::State::Insert);
        QCOMPARE(notes.recNo(), 0);
        QCOMPARE(scrolled.size(), 1);
        QVERIFY(notes.setValue(Title, QStringLiteral("第一条")));
        QVERIFY(notes.post());
        QCOMPARE(posted.size(), 1);
        QCOMPARE(scrolled.size(), 1); // a post is not a move
        QCOMPARE(notes.state(), TableCursor::State::Browse);
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notes.recNo(), 1);
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("第一条"));
        QVERIFY(notes.append());
        QCOMPARE(notes.recNo(), 2);
    }

    // next on the last row still returns true. It sets the end flag without moving, so the record
    // number, the value and the scroll count stay as they were, and first clears the flag.
    void nextRunsPastTheLastRowAndStaysOnIt()
    {
        fillNotes({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(!notes.eof());
        QCOMPARE(notes.recNo(), 1);
        QVERIFY(notes.next());
        QVERIFY(notes.next());
        QCOMPARE(notes.recNo(), 3);
        QVERIFY(!notes.eof());
        QSignalSpy scrolled(&notes, &TableCursor::afterScroll);
        QVERIFY(notes.next());
        QVERIFY(notes.eof());
        QCOMPARE(notes.recNo(), 3);
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("c"));
        QCOMPARE(scrolled.size(), 0);
        QVERIFY(notes.first());
        QVERIFY(!notes.eof());
        QCOMPARE(notes.recNo(), 1);
    }

    // Rows a, b, c. Removing row 1 or 2 leaves the cursor at the same number on the row that
    // followed. Removing row 3 moves it back to the new last row, b at number 2.
    void deletingMovesToTheFollowingOrTheNewLastRow_data()
    {
        QTest::addColumn<int>("deleteAt");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<int>("recNoAfter");
        QTest::newRow("first") << 1 << QStringLiteral("b") << 1;
        QTest::newRow("middle") << 2 << QStringLiteral("c") << 2;
        QTest::newRow("last") << 3 << QStringLiteral("b") << 2;
    }

    void deletingMovesToTheFollowingOrTheNewLastRow()
    {
        QFETCH(int, deleteAt);
        QFETCH(QString, currentAfter);
        QFETCH(int, recNoAfter);
        fillNotes({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.goTo(deleteAt));
        // Running past the end first: a delete clears the flag again.
        if (deleteAt == 3)
            QVERIFY(notes.next() && notes.eof());
        // The spy starts after positioning, so it counts only the scroll that remove emits.
        QSignalSpy scrolled(&notes, &TableCursor::afterScroll);
        QVERIFY(notes.remove());
        QCOMPARE(scrolled.size(), 1);
        QCOMPARE(notes.count(), 2);
        QCOMPARE(notes.recNo(), recNoAfter);
        QCOMPARE(notes.value(Title).toString(), currentAfter);
        QVERIFY(!notes.eof());
        // A second connection sees two rows, so the remove has reached the file.
        QCOMPARE(readBack(m_path, QStringLiteral("SELECT count(*) FROM \"记事表\"")).toInt(), 2);
    }

    // With no row left to land on, the cursor reports the end and number 0.
    void deletingTheOnlyRowSetsTheEndFlag()
    {
        fillNotes({ QStringLiteral("a") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.remove());
        QVERIFY(notes.eof());
        QCOMPARE(notes.recNo(), 0);
        QCOMPARE(notes.count(), 0);
    }

    // Trace of a, x, b, x. First a, then next to x. Removing x moves to b, and next moves to the
    // last x. Removing that x falls back to the new last row, b, which is read a second time. Then
    // next on it sets the end flag.
    void aWalkThatDeletesVisitsTheNewLastRowOnce()
    {
        // Delete every row whose title is "x" without advancing, advance otherwise.
        fillNotes({ QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("x") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QStringList visited;
        QVERIFY(notes.first());
        while (!notes.eof()) {
            visited.append(notes.value(Title).toString());
            if (notes.value(Title).toString() == QStringLiteral("x"))
                QVERIFY(notes.remove());
            else
                QVERIFY(notes.next());
        }
        QCOMPARE(visited,
            (QStringList { QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("x"),
                QStringLiteral("b") }));
        QCOMPARE(notes.count(), 2);
    }

    // Targets 0 and 4 lie outside the three rows, and target 2 is the current row. None of these
    // moves or scrolls, and only row 3 gives one afterScroll.
    void goingToARowIgnoresNumbersOutOfRange_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("recNoAfter");
        QTest::addColumn<int>("scrolls");
        QTest::newRow("zero") << 0 << 2 << 0;
        QTest::newRow("past the end") << 4 << 2 << 0;
        QTest::newRow("current") << 2 << 2 << 0;
        QTest::newRow("another") << 3 << 3 << 1;
    }

    void goingToARowIgnoresNumbersOutOfRange()
    {
        QFETCH(int, target);
        QFETCH(int, recNoAfter);
        QFETCH(int, scrolls);
        fillNotes({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.goTo(2));
        QSignalSpy scrolled(&notes, &TableCursor::afterScroll);
        // The return value is not checked here, only the resulting position and scroll count.
        notes.goTo(target);
        QCOMPARE(notes.recNo(), recNoAfter);
        QCOMPARE(scrolled.size(), scrolls);
    }

    // Rows added as c, a, b. Sorting by title gives a, b, c, so the current b moves to number 2
    // and the end flag set just before is cleared. An empty order returns to the order of
    // addition, c, a, b, where a is number 2.
    void anOrderChangeKeepsTheCurrentRow()
    {
        fillNotes({ QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.goTo(3)); // "b", added last
        QVERIFY(notes.next() && notes.eof());
        QVERIFY(notes.setOrderBy(Title));
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("b"));
        QCOMPARE(notes.recNo(), 2);
        QVERIFY(!notes.eof());
        QVERIFY(notes.first());
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("a"));
        // valueAt reads a row by number without moving the cursor.
        QCOMPARE(notes.valueAt(3, Title).toString(), QStringLiteral("c"));
        QVERIFY(notes.setOrderBy(QString()));
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("a"));
        QCOMPARE(notes.recNo(), 2);
    }

    // Each row adds titles in the first list and expects the second. In pinyin wei sorts before yi
    // and yin before zhi. An empty title sorts ahead of a and b.
    void chineseTextSortsInPinyinOrder_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("sorted");
        // A plan not yet run today comes before one that has run.
        QTest::newRow("plan states") << QStringList { QStringLiteral("已执行"), QStringLiteral("未执行") }
                                     << QStringList { QStringLiteral("未执行"), QStringLiteral("已执行") };
        QTest::newRow("ledger items")
            << QStringList { QStringLiteral("职业收支"), QStringLiteral("银行储蓄") }
            << QStringList { QStringLiteral("银行储蓄"), QStringLiteral("职业收支") };
        QTest::newRow("empty first, equal ones as added") << QStringList { QStringLiteral("b"), QString(),
            QStringLiteral("a") } << QStringList { QString(), QStringLiteral("a"), QStringLiteral("b") };
    }
    void chineseTextSortsInPinyinOrder()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, sorted);
        fillNotes(added);
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.setOrderBy(Title));
        QStringList shown;
        for (int recNo = 1; recNo <= notes.count(); ++recNo)
            shown << notes.valueAt(recNo, Title).toString();
        QCOMPARE(shown, sorted);
        // find follows the current sort, so the last title sorted lands on the last number.
        QVERIFY(notes.find(Title, sorted.back()));
        QCOMPARE(notes.recNo(), int(sorted.size()));
    }

    // Sorted, the titles read a, b, b. find goes to the first b at number 2 and clears the end
    // flag. A missing value or an unknown field leaves the cursor where it was.
    void findMovesToTheFirstMatchInOrderOrStays()
    {
        fillNotes({ QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.setOrderBy(Title));
        QVERIFY(notes.next() && notes.next() && notes.next() && notes.eof());
        QVERIFY(notes.find(Title, QStringLiteral("b")));
        QCOMPARE(notes.recNo(), 2);
        QVERIFY(!notes.eof());
        QVERIFY(notes.goTo(1));
        QVERIFY(!notes.find(Title, QStringLiteral("z")));
        QCOMPARE(notes.recNo(), 1);
        QVERIFY(!notes.find(QStringLiteral("no such field"), QStringLiteral("a")));
    }

    // The scroll spy ends at two: one scroll for the append and one for cancel returning to row 2.
    // A pending row is visible through valueAt at count + 1 until cancelled.
    void cancellingAnAddedRowReturnsToThePreviousRow()
    {
        fillNotes({ QStringLiteral("a"), QStringLiteral("b") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.goTo(2));
        QSignalSpy scrolled(&notes, &TableCursor::afterScroll);
        QSignalSpy cancelled(&notes, &TableCursor::afterCancel);
        QSignalSpy written(&notes, &TableCursor::fieldChanged);
        QVERIFY(notes.append());
        QCOMPARE(notes.recNo(), 3);
        QVERIFY(notes.setValue(Title, QStringLiteral("c")));
        QCOMPARE(written.size(), 1);
        // Views see the row being added after the stored ones.
        QCOMPARE(notes.valueAt(3, Title).toString(), QStringLiteral("c"));
        notes.cancel();
        QVERIFY(!notes.valueAt(3, Title).isValid());
        QCOMPARE(notes.count(), 2);
        QCOMPARE(notes.recNo(), 2);
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("b"));
        QCOMPARE(scrolled.size(), 2);
        QCOMPARE(cancelled.size(), 1);
    }

    void cancellingAnEditRestoresTheStoredValues()
    {
        fillNotes({ QStringLiteral("a") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.edit());
        QVERIFY(notes.setValue(Title, QStringLiteral("changed")));
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("changed"));
        notes.cancel();
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("a"));
        // After cancel the cursor is browsing again, and setValue refuses to write outside edit or
        // insert.
        QVERIFY(!notes.setValue(Title, QStringLiteral("browse")));
    }

    // Moving away from an edit posts it if a value was set, emitting afterPost. If nothing was set
    // it is dropped without a post.
    void movingConcludesAPendingRow_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("stored");
        QTest::newRow("changed: posted") << true << QStringLiteral("changed");
        QTest::newRow("unchanged: cancelled") << false << QStringLiteral("a");
    }

    void movingConcludesAPendingRow()
    {
        QFETCH(bool, change);
        QFETCH(QString, stored);
        fillNotes({ QStringLiteral("a"), QStringLiteral("b") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QSignalSpy posted(&notes, &TableCursor::afterPost);
        QVERIFY(notes.edit());
        if (change)
            QVERIFY(notes.setValue(Title, QStringLiteral("changed")));
        QVERIFY(notes.next());
        QCOMPARE(notes.state(), TableCursor::State::Browse);
        QCOMPARE(posted.size(), change ? 1 : 0);
        QCOMPARE(notes.valueAt(1, Title).toString(), stored);
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("b"));
    }

    // Another cursor posts a new title while this one edits the content. This cursor stays in edit
    // state, and its post keeps the other title, so only the field set here is written.
    void aPostWritesOnlyTheFieldsItChanged()
    {
        fillNotes({ QStringLiteral("a") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.edit());
        QVERIFY(notes.setValue(Content, QStringLiteral("my edit")));
        // Another writer changes the title meanwhile.
        TableCursor other(*m_store, TableDefinition::notes());
        QVERIFY(other.open());
        QVERIFY(other.edit() && other.setValue(Title, QStringLiteral("theirs")) && other.post());
        QCOMPARE(notes.state(), TableCursor::State::Edit);
        QCOMPARE(notes.value(Content).toString(), QStringLiteral("my edit"));
        QVERIFY(notes.post());
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("theirs"));
        QCOMPARE(notes.value(Content).toString(), QStringLiteral("my edit"));
    }

    // The second cursor opens on row 1, a, and removes it. The first cursor gets one rowsChanged,
    // keeps its key and slides from number 2 to number 1. findKey fails for a key not in the
    // table.
    void aChangeBehindTheCursorIsSeenAndKeepsTheCurrentRow()
    {
        fillNotes({ QStringLiteral("a"), QStringLiteral("b") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(notes.goTo(2));
        const qint64 key = notes.key();
        TableCursor other(*m_store, TableDefinition::notes());
        QVERIFY(other.open());
        QSignalSpy changed(&notes, &TableCursor::rowsChanged);
        QVERIFY(other.remove()); // "a"
        QCOMPARE(changed.size(), 1);
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notes.key(), key);
        QCOMPARE(notes.recNo(), 1);
        QVERIFY(notes.findKey(key));
        QVERIFY(!notes.findKey(key + 1000));
    }

    // table indexes TableDefinition::all(). The columns give the value written, the value read
    // back through the cursor, the text in the file and the SQLite typeof of it. A date-time
    // written to a date field keeps only its date, and an invalid date is stored as NULL.
    void valuesAreStoredInForms_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QString>("storedType");
        QTest::newRow("date") << 0 << QStringLiteral("日期") << QVariant(QDate(2026, 1, 5))
                              << QVariant(QDate(2026, 1, 5)) << QStringLiteral("2026-01-05")
                              << QStringLiteral("text");
        QTest::newRow("date of a date-time")
            << 0 << QStringLiteral("日期") << QVariant(QDateTime(QDate(2026, 1, 5), QTime(9, 1)))
            << QVariant(QDate(2026, 1, 5)) << QStringLiteral("2026-01-05") << QStringLiteral("text");
        QTest::newRow("time") << 0 << QStringLiteral("时间") << QVariant(QTime(7, 8, 9, 45))
                              << QVariant(QTime(7, 8, 9, 45)) << QStringLiteral("07:08:09.045")
                              << QStringLiteral("text");
        QTest::newRow("date-time") << 1 << QStringLiteral("日期时间")
                                   << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)))
                                   << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)))
                                   << QStringLiteral("2026-12-31 23:59:59.999") << QStringLiteral("text");
        QTest::newRow("text") << 1 << QStringLiteral("标题") << QVariant(QStringLiteral("买菜 ✓"))
                              << QVariant(QStringLiteral("买菜 ✓")) << QStringLiteral("买菜 ✓")
                              << QStringLiteral("text");
        QTest::newRow("amount") << 2 << QStringLiteral("金额") << QVariant(-1500.5) << QVariant(-1500.5)
                                << QStringLiteral("-1500.5") << QStringLiteral("real");
        QTest::newRow("empty date") << 0 << QStringLiteral("日期") << QVariant(QDate()) << QVariant(QDate())
                                    << QString() << QStringLiteral("null");
    }

    void valuesAreStoredInForms()
    {
        QFETCH(int, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        QFETCH(QString, storedText);
        QFETCH(QString, storedType);
        const TableDefinition &definition = *TableDefinition::all().at(table);
        TableCursor cursor(*m_store, definition);
        QVERIFY(cursor.open());
        QVERIFY(cursor.append());
        QVERIFY(cursor.setValue(field, value));
        QVERIFY(cursor.post());
        QCOMPARE(cursor.value(field), readBack);
        // With an empty function name the statement reads the raw column. With typeof it reads
        // SQLite's storage class.
        const QString select = QStringLiteral("SELECT %1(\"%2\") FROM \"%3\"");
        // Qualified with :: because the fetched column variable named readBack hides the free
        // function.
        QCOMPARE(::readBack(m_path, select.arg(QStringLiteral(""), field, definition.name)).toString(),
            storedText);
        QCOMPARE(::readBack(m_path, select.arg(QStringLiteral("typeof"), field, definition.name)).toString(),
            storedType);
    }

    // The second connection reads the row right after post, which it could not do if the write
    // were still inside an open transaction.
    void aPostedRowIsInTheFileWhenPostReturns()
    {
        TableCursor ledger(*m_store, TableDefinition::ledger());
        QVERIFY(ledger.open());
        QVERIFY(ledger.append());
        QVERIFY(ledger.setValue(QStringLiteral("备注"), QStringLiteral("工资")));
        QVERIFY(ledger.post());
        // Another connection sees it at once: it is committed, not held in a transaction.
        QCOMPARE(readBack(m_path, QStringLiteral("SELECT \"备注\" FROM \"理财表\"")).toString(),
            QStringLiteral("工资"));
    }

    void unknownFieldsAreRefused()
    {
        fillNotes({ QStringLiteral("a") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QVERIFY(!notes.value(QStringLiteral("金额")).isValid());
        QVERIFY(notes.edit());
        // A name that matches no field is refused before any statement is built, whatever
        // characters it holds.
        QVERIFY(!notes.setValue(QStringLiteral("\"; DROP TABLE \"记事表"), 1));
        // 金额 belongs to another table, so ordering by it is refused here.
        QVERIFY(!notes.setOrderBy(QStringLiteral("金额")));
    }

    // close throws away the unposted title without emitting afterPost or afterCancel. Reopening
    // shows the stored a.
    void closingDropsAPendingRowWithoutEvents()
    {
        fillNotes({ QStringLiteral("a") });
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        QSignalSpy posted(&notes, &TableCursor::afterPost);
        QSignalSpy cancelled(&notes, &TableCursor::afterCancel);
        QVERIFY(notes.edit() && notes.setValue(Title, QStringLiteral("lost")));
        notes.close();
        QVERIFY(!notes.isOpen());
        QCOMPARE(posted.size() + cancelled.size(), 0);
        QVERIFY(notes.open());
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("a"));
    }

    // Row i is dated i minutes before the base, so the date order runs from row 299 to row 0. The
    // walk stops at the end flag on the last row, 0000. Titles are padded to four digits.
    void manyRowsAreReadAPageAtATime()
    {
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        for (int i = 0; i < 300; ++i) {
            QVERIFY(notes.append());
            QVERIFY(notes.setValue(Title, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))));
            QVERIFY(notes.setValue(When, QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(-i * 60)));
            QVERIFY(notes.post());
        }
        QVERIFY(notes.setOrderBy(When));
        int visited = 0;
        QString previous;
        for (notes.first(); !notes.eof(); notes.next()) {
            const QString when = notes.value(When).toDateTime().toString(Qt::ISODateWithMs);
            // Date-times in the same ISO format compare as text in time order.
            QVERIFY(previous.isEmpty() || previous <= when);
            previous = when;
            ++visited;
        }
        QCOMPARE(visited, 300);
        QCOMPARE(notes.value(Title).toString(), QStringLiteral("0000"));
    }

    // More rows than the cursor reads keys for when it opens: every move reaches the rows beyond them.
    void aLongTableReachesItsLastRowsFromEveryMove()
    {
        // Worked: date order gives number r the row added as 1500 - r. So number 1200 is row 300,
        // and the walk expects row 1498 at its second step.
        const int rows = 1500;
        // Added latest first: row i is dated 1500 - i minutes after the base, so the date order runs from
        // the last row added to the first.
        const QDateTime base(QDate(2000, 1, 1), QTime(0, 0));
        // Written straight through the store's own connection in one transaction, bypassing the
        // cursor. The date-time text uses the form the cursor itself stores.
        QSqlDatabase db = m_store->database();
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        QVERIFY(
            insert.prepare(QStringLiteral("INSERT INTO \"记事表\" (\"日期时间\", \"标题\") VALUES (?, ?)")));
        for (int i = 0; i < rows; ++i) {
            insert.addBindValue(
                base.addSecs(60 * (rows - i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            insert.addBindValue(QStringLiteral("第%1条").arg(i));
            QVERIFY(insert.exec());
        }
        QVERIFY(db.commit());
        // The order is set before open, so each cursor opens already sorted by date.
        const auto opened = [](TableCursor &cursor) { return cursor.setOrderBy(When) && cursor.open(); };

        TableCursor walked(*m_store, TableDefinition::notes());
        QVERIFY(opened(walked));
        QCOMPARE(walked.count(), rows);
        QCOMPARE(walked.value(Title).toString(), QStringLiteral("第1499条"));
        QCOMPARE(walked.valueAt(1200, Title).toString(), QStringLiteral("第300条"));
        int visited = 1;
        while (walked.next() && !walked.eof())
            QCOMPARE(walked.value(Title).toString(), QStringLiteral("第%1条").arg(rows - ++visited));
        QCOMPARE(visited, rows);
        QCOMPARE(walked.recNo(), rows);

        TableCursor last(*m_store, TableDefinition::notes());
        QVERIFY(opened(last));
        QVERIFY(last.goTo(rows));
        QCOMPARE(last.value(Title).toString(), QStringLiteral("第0条"));

        TableCursor found(*m_store, TableDefinition::notes());
        QVERIFY(opened(found));
        // Row 100 sits at number 1500 - 100 = 1400. A fresh cursor finds the same number from its
        // key.
        QVERIFY(found.find(Title, QStringLiteral("第100条")));
        QCOMPARE(found.recNo(), 1400);
        const qint64 key = found.key();
        TableCursor byKey(*m_store, TableDefinition::notes());
        QVERIFY(opened(byKey));
        QVERIFY(byKey.findKey(key));
        QCOMPARE(byKey.recNo(), 1400);

        // Deleting the first row elsewhere leaves each cursor on its row, one place up.
        TableCursor head(*m_store, TableDefinition::notes());
        // head opens on number 1, row 1499, and removes it. Every later row moves up one, so
        // found's row 100 becomes number 1399.
        QVERIFY(opened(head));
        QVERIFY(head.remove());
        QCOMPARE(found.count(), rows - 1);
        QCOMPARE(found.recNo(), 1399);
        QCOMPARE(found.value(Title).toString(), QStringLiteral("第100条"));
        // Removing row 100 brings the following row 99 into number 1399.
        QVERIFY(found.remove());
        QCOMPARE(found.recNo(), 1399);
        QCOMPARE(found.value(Title).toString(), QStringLiteral("第99条"));

        // A new row dated among the last ones takes its place in the order when posted.
        TableCursor added(*m_store, TableDefinition::notes());
        QVERIFY(opened(added));
        QCOMPARE(added.count(), rows - 2);
        QVERIFY(added.append());
        // Dated 30 seconds after the removed row 100 and before row 99. With rows 1499 and 100
        // gone, 1398 rows come earlier, so it lands at number 1399.
        QVERIFY(added.setValue(When, base.addSecs(60 * 1400 + 30)));
        QVERIFY(added.setValue(Title, QStringLiteral("新的")));
        QVERIFY(added.post());
        QCOMPARE(added.count(), rows - 1);
        QCOMPARE(added.recNo(), 1399);
        QCOMPARE(added.value(Title).toString(), QStringLiteral("新的"));
        // In the order of addition it is the last row.
        QVERIFY(added.setOrderBy(QString()));
        // In order of addition it comes after the 1498 stored rows, which makes it number 1499.
        QCOMPARE(added.recNo(), rows - 1);
        QCOMPARE(added.value(Title).toString(), QStringLiteral("新的"));
    }

private:
    // Appends and posts each title in list order, so the order of addition matches the list. A
    // failing QVERIFY here returns from this helper only and marks the test failed.
    void fillNotes(const QStringList &titles)
    {
        TableCursor notes(*m_store, TableDefinition::notes());
        QVERIFY(notes.open());
        for (const QString &title : titles) {
            QVERIFY(notes.append());
            QVERIFY(notes.setValue(Title, title));
            QVERIFY(notes.post());
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<PlannerStore> m_store;
};

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TableCursorTest)
#include "tst_tablecursor.moc"
