/*
 * Checks the CSV export by writing with CsvWriter and PlannerExport and reading the bytes back
 * with a small local parser, so each expectation is stated as the fields a spreadsheet would show
 * rather than as raw bytes. The parser is given the bytes after the three-byte UTF-8 byte order
 * mark that each export starts with. The tests cover per-field quoting, the ledger and notes
 * layouts, and saving, which must overwrite an existing file and fail when the folder is absent.
 */
#include "planner/logic/csvwriter.h"
#include "planner/logic/plannerexport.h"

#include "testsupport/stringlists.h"
#include "testsupport/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads RFC 4180 text back into rows, the way a spreadsheet program does.
QList<QStringList> readCsv(const QByteArray &bytes)
{
    // Quoted fields may hold commas, CR and LF, and a doubled quote inside quotes yields one
    // quote, so "say ""hi""" reads as say "hi". Outside quotes only CR followed by LF ends a row,
    // and a lone CR or LF stays in the field. Characters after the last CRLF are never returned,
    // so every expected row must be CRLF-terminated.
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(bytes);
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

} // namespace

class TstPlannerExport : public QObject
{
    Q_OBJECT

private slots:
    void fieldQuoting_data();
    void fieldQuoting();
    void ledgerReadsBack();
    void notesReadBack();
    void saveReplacesTheWholeFile();
};

void TstPlannerExport::fieldQuoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    // Only a comma, a double quote, LF or CR causes quoting. Non-ASCII text is written as plain
    // UTF-8, and an empty string gives no bytes at all rather than an empty pair of quotes.
    QTest::newRow("plain") << QStringLiteral("午饭") << QByteArray("午饭");
    QTest::newRow("comma") << QStringLiteral("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TstPlannerExport::fieldQuoting()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(CsvWriter::field(text), field);
}

void TstPlannerExport::ledgerReadsBack()
{
    const QString remark = QStringLiteral("房租, 含\"物业\"费\n第二行");
    const QList<LedgerExportRow> rows {
        { QDateTime(QDate(2004, 1, 5), QTime(9, 30)), QStringLiteral("职业收支"), 5000,
            QStringLiteral("工资") },
        { QDateTime(QDate(2004, 1, 6), QTime(12, 0, 1)), QStringLiteral("生活收支"), -1200.5, remark },
        { QDateTime(QDate(2004, 1, 7), QTime(8, 0)), QStringLiteral("生活收支"), -1, QStringLiteral("=1+1") },
    };
    // The totals are in hundredths: 500000 is written 5000.00 and -120150 is written -1201.50,
    // which matches the rows' -1200.5 and -1. The printed order differs from this initializer: the
    // last value, 379850, appears as 现金盈余 3798.50, and the zero appears as 储蓄盈余.
    const LedgerTotals totals { 500000, -120150, 0, 379850 };
    const QByteArray bytes
        = PlannerExport::ledger(rows, DayRange(QDate(2004, 1, 1), QDate(2004, 1, 31)), totals);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));

    const QList<QStringList> read = readCsv(bytes.mid(3));
    // The rows are the header, three entries, one row at index 4 that is not compared, and then
    // six summary rows: start, end, income, expense and the two surpluses.
    QCOMPARE(read.size(), 1 + 3 + 1 + 6);
    QCOMPARE(read.at(0), (strings({ "日期时间", "收支类别", "金额", "备注" })));
    QCOMPARE(read.at(1), (strings({ "2004-01-05 09:30:00", "职业收支", "5000.00", "工资" })));
    QCOMPARE(read.at(2), (strings({ "2004-01-06 12:00:01", "生活收支", "-1200.50" }) << remark));
    // A typed text never turns into a formula in a spreadsheet.
    QCOMPARE(read.at(3).at(3), QStringLiteral("'=1+1"));
    QCOMPARE(read.at(5), (strings({ "起始日期", "2004-01-01" })));
    QCOMPARE(read.at(6), (strings({ "结束日期", "2004-01-31" })));
    QCOMPARE(read.at(7), (strings({ "收入", "5000.00" })));
    QCOMPARE(read.at(8), (strings({ "支出", "-1201.50" })));
    QCOMPARE(read.at(9), (strings({ "现金盈余", "3798.50" })));
    QCOMPARE(read.at(10), (strings({ "储蓄盈余", "0.00" })));
}

void TstPlannerExport::notesReadBack()
{
    const QString content = QStringLiteral("买: 牛奶, 面包\n说\"早点回家\"");
    const QByteArray bytes = PlannerExport::notes(
        { { QDateTime(QDate(2026, 12, 13), QTime(10, 0)), QStringLiteral("购物"), content } });
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> read = readCsv(bytes.mid(3));
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0), (strings({ "日期时间", "标题", "内容" })));
    QCOMPARE(read.at(1), (strings({ "2026-12-13 10:00:00", "购物" }) << content));
}

void TstPlannerExport::saveReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("账目.csv"));
    // The old file is longer than the new content, so any leftover x bytes would show up in the
    // comparison below.
    QVERIFY(writeAll(path, QByteArray(10000, 'x')));
    CsvWriter csv;
    csv.addRow({ QStringLiteral("a"), QStringLiteral("b") });
    QVERIFY(CsvWriter::save(csv.bytes(), path));
    QCOMPARE(readAll(path),
        QByteArray("\xEF\xBB\xBF"
                   "a,b\r\n"));
    // Saving into a folder that does not exist returns false.
    QVERIFY(!CsvWriter::save(csv.bytes(), dir.filePath(QStringLiteral("missing/folder/x.csv"))));
}

QTEST_GUILESS_MAIN(TstPlannerExport)
#include "tst_plannerexport.moc"
