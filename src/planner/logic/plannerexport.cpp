/*
 * Turns ledger and note rows into complete CSV documents. Each document has a header row and one
 * line per entry. The ledger document also gets a block of range and total lines after a blank
 * line.
 */
#include "planner/logic/plannerexport.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/csvwriter.h"

QString PlannerExport::timeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QByteArray PlannerExport::ledger(
    const QList<LedgerExportRow> &rows, const DayRange &range, const LedgerTotals &totals)
{
    using A = AmountFormat;
    CsvWriter csv;
    csv.addRow({ QStringLiteral("日期时间"), QStringLiteral("收支类别"), QStringLiteral("金额"),
        QStringLiteral("备注") });
    for (const LedgerExportRow &row : rows) {
        // Only the category and remark columns are guarded. Each amount is rounded to cents before
        // it is written, so the file shows the same value as the editor.
        csv.addTextRow(
            { timeText(row.when), row.category, A::plainText(A::centsOf(row.amount)), row.remark }, { 1, 3 });
    }
    // An empty field list writes just CR LF, the blank line that separates the entries from the
    // summary.
    csv.addRow({});
    const QString day = QStringLiteral("yyyy-MM-dd");
    csv.addRow({ QStringLiteral("起始日期"), range.begin().toString(day) });
    csv.addRow({ QStringLiteral("结束日期"), range.end().toString(day) });
    csv.addRow({ QStringLiteral("收入"), A::plainText(totals.income) });
    csv.addRow({ QStringLiteral("支出"), A::plainText(totals.expense) });
    csv.addRow({ QStringLiteral("现金盈余"), A::plainText(totals.cash) });
    csv.addRow({ QStringLiteral("储蓄盈余"), A::plainText(totals.savings) });
    return csv.bytes();
}

QByteArray PlannerExport::notes(const QList<NoteExportRow> &rows)
{
    CsvWriter csv;
    csv.addRow({ QStringLiteral("日期时间"), QStringLiteral("标题"), QStringLiteral("内容") });
    for (const NoteExportRow &row : rows)
        csv.addTextRow({ timeText(row.when), row.title, row.content }, { 1, 2 });
    return csv.bytes();
}
