/*
 * Runs the notes' and the ledger's statements over ranges of days directly on the store's
 * connection, beside the table cursors. Each query method first clears the last error, builds its
 * SQL from the table definitions with quoted names, and on failure keeps the store's message
 * through fail, so a caller that gets false or an empty list reads the reason from lastError. A
 * range of days becomes two keys bound to the placeholders of rangeCondition. collapseLedgerRange
 * runs ledgerSums inside its own transaction, so the carry-forward entries it plans are built from
 * the same rows it then deletes.
 */
#include "planner/pages/plannerqueries.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/dayrange.h"
#include "planner/store/plannerstore.h"
#include "planner/store/storeerror.h"
#include "planner/store/tabledefinition.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The stored names of the fields the statements use; fieldOf also finds each field's definition by
// them.
const QString TimeField = QStringLiteral("日期时间");
const QString CategoryField = QStringLiteral("收支类别");
const QString AmountField = QStringLiteral("金额");
const QString RemarkField = QStringLiteral("备注");
const QString TitleField = QStringLiteral("标题");
const QString ContentField = QStringLiteral("内容");

// The name must be one of the table's fields: the index from fieldIndex goes to at() as it comes.
const FieldDefinition &fieldOf(const TableDefinition &table, const QString &name)
{
    return table.fields.at(table.fieldIndex(name));
}

// " WHERE 日期时间 >= ? AND 日期时间 < ?": the stored date-times sort as text, so a range of whole days
// is a range of keys and the index on the field serves it.
QString rangeCondition()
{
    return QStringLiteral(" WHERE ") + quotedName(TimeField) + QStringLiteral(" >= ? AND ")
        + quotedName(TimeField) + QStringLiteral(" < ?");
}

void bindRange(QSqlQuery &query, const DayRange &range)
{
    // The lower key is bound first and the upper second, in the order of the two placeholders; the
    // range takes in the lower key and leaves out the upper one.
    query.addBindValue(range.lowerKey());
    query.addBindValue(range.upperKey());
}

} // namespace

PlannerQueries::PlannerQueries(PlannerStore &store)
    : m_store(store)
{ }

// Keeps the message and returns false, so each failing step can end with a plain return of
// fail(...).
bool PlannerQueries::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool PlannerQueries::ledgerSums(const DayRange &range, LedgerSums *sums)
{
    m_error.clear();
    const TableDefinition &ledger = TableDefinition::ledger();
    // Each amount is rounded to whole cents (halves away from zero) before anything is added, so the sums
    // are exact. The file adds them up by category and sign: only a handful of rows come back however long
    // the range. A sum beyond 64 bits fails with the file's error instead of coming out wrong. An amount
    // beyond the largest kept counts as that largest, as the grid and the editor show it.
    const QString amount = quotedName(AmountField);
    // Worked example: an amount of 0.125 gives 12.5, rounded to 13 cents; an amount whose cents
    // exceed MaxCents gives MaxCents, and one below its negative gives -MaxCents.
    const QString largest = QString::number(AmountFormat::MaxCents);
    const QString cents = QStringLiteral("MAX(-%1, MIN(%1, CAST(ROUND(").arg(largest) + amount
        + QStringLiteral(" * 100) AS INTEGER)))");
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    // A CASE without ELSE gives NULL for the rows of the other sign and SUM skips NULL, so the
    // second column holds a category's positive cents and the third its zero or negative ones; a
    // category with only incomes gets NULL in the third. GROUP BY 1 groups on the category, the
    // first column selected.
    if (!query.prepare(QStringLiteral("SELECT ") + quotedName(CategoryField)
            + QStringLiteral(", SUM(CASE WHEN ") + amount + QStringLiteral(" > 0 THEN ") + cents
            + QStringLiteral(" END), SUM(CASE WHEN ") + amount + QStringLiteral(" <= 0 THEN ") + cents
            + QStringLiteral(" END) FROM ") + quotedName(ledger.name) + rangeCondition()
            + QStringLiteral(" GROUP BY 1")))
        return fail(StoreError::text(query.lastError()));
    bindRange(query, range);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    while (query.next()) {
        const int category = LedgerSums::categoryIndex(query.value(0).toString());
        // A NULL sum reads as 0 through toLongLong.
        sums->add(category, query.value(1).toLongLong());
        sums->add(category, query.value(2).toLongLong());
    }
    // next() returns false both at the end of the rows and when a step fails; only lastError tells
    // the two apart.
    if (query.lastError().isValid())
        return fail(StoreError::text(query.lastError()));
    return true;
}

bool PlannerQueries::ledgerDays(QDate *first, QDate *last)
{
    m_error.clear();
    const TableDefinition &ledger = TableDefinition::ledger();
    QSqlQuery query(m_store.database());
    // Each of MIN and MAX on its own reads one end of the field's index; together they would read the table.
    const QString from = QStringLiteral(") FROM ") + quotedName(ledger.name) + QStringLiteral(")");
    // One row always comes back; on an empty table both subqueries give NULL.
    if (!query.exec(QStringLiteral("SELECT (SELECT MIN(") + quotedName(TimeField) + from
            + QStringLiteral(", (SELECT MAX(") + quotedName(TimeField) + from))
        return fail(StoreError::text(query.lastError()));
    // False on an empty table comes with no error set, so a caller can tell it from a failure by
    // an empty lastError.
    if (!query.next() || query.value(0).isNull())
        return false;
    // The stored values go back through the field's definition to a date-time; only the day is
    // kept.
    const FieldDefinition &time = fieldOf(ledger, TimeField);
    *first = time.fromStored(query.value(0)).toDateTime().date();
    *last = time.fromStored(query.value(1)).toDateTime().date();
    return true;
}

bool PlannerQueries::collapseLedgerRange(
    const DayRange &range, const QTime &timeOfDay, LedgerRangeDeletionPlan *plan, qint64 *savingsKey)
{
    m_error.clear();
    const TableDefinition &ledger = TableDefinition::ledger();
    QSqlDatabase db = m_store.database();
    // The sums, the delete and the two inserts share one transaction, so the range is never left
    // with its rows gone and no carry-forward entries, or with both.
    if (!db.transaction())
        return fail(StoreError::text(db.lastError()));
    // Every failure after the transaction began goes through here, so none of them leaves the
    // transaction open.
    const auto rollBack = [&](const QString &error) {
        db.rollback();
        return fail(error);
    };

    LedgerSums sums;
    // These sums are read inside the open transaction, from the same rows the delete below
    // removes.
    if (!ledgerSums(range, &sums))
        return rollBack(m_error);
    *plan = sums.deletionPlan(range.begin(), timeOfDay);

    QSqlQuery remove(db);
    if (!remove.prepare(QStringLiteral("DELETE FROM ") + quotedName(ledger.name) + rangeCondition()))
        return rollBack(StoreError::text(remove.lastError()));
    bindRange(remove, range);
    if (!remove.exec())
        return rollBack(StoreError::text(remove.lastError()));

    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + quotedName(ledger.name) + QStringLiteral(" (")
            + quotedName(TimeField) + QStringLiteral(", ") + quotedName(CategoryField) + QStringLiteral(", ")
            + quotedName(AmountField) + QStringLiteral(") VALUES (?, ?, ?)")))
        return rollBack(StoreError::text(insert.lastError()));
    // The cash entry goes in before the savings one, so lastInsertId after the loop is the key of
    // the savings entry.
    for (const LedgerCarryForward *entry : { &plan->cash, &plan->savings }) {
        insert.addBindValue(fieldOf(ledger, TimeField).toStored(entry->when));
        insert.addBindValue(fieldOf(ledger, CategoryField).toStored(entry->category));
        // The cents go back to the stored amount as a real number: 1250 cents is stored as 12.5.
        insert.addBindValue(fieldOf(ledger, AmountField).toStored(double(entry->cents) / 100.0));
        if (!insert.exec())
            return rollBack(StoreError::text(insert.lastError()));
    }
    *savingsKey = insert.lastInsertId().toLongLong();
    // A failed commit is rolled back as well, and the method reports the commit's error.
    if (!db.commit())
        return rollBack(StoreError::text(db.lastError()));
    return true;
}

bool PlannerQueries::deleteNotes(const DayRange &range)
{
    // One DELETE over the same range condition, since the notes are dated on a field of the same
    // name as the ledger's.
    m_error.clear();
    QSqlQuery remove(m_store.database());
    if (!remove.prepare(
            QStringLiteral("DELETE FROM ") + quotedName(TableDefinition::notes().name) + rangeCondition()))
        return fail(StoreError::text(remove.lastError()));
    bindRange(remove, range);
    if (!remove.exec())
        return fail(StoreError::text(remove.lastError()));
    return true;
}

// On failure the list comes back empty, as both checked failures happen before any row is read,
// and the reason is in lastError.
QList<LedgerExportRow> PlannerQueries::ledgerRows(const DayRange &range)
{
    m_error.clear();
    const TableDefinition &ledger = TableDefinition::ledger();
    QList<LedgerExportRow> rows;
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ") + quotedName(TimeField) + QStringLiteral(", ")
            + quotedName(CategoryField) + QStringLiteral(", ") + quotedName(AmountField)
            + QStringLiteral(", ") + quotedName(RemarkField) + QStringLiteral(" FROM ")
            + quotedName(ledger.name) + rangeCondition() + QStringLiteral(" ORDER BY ")
            + quotedName(TimeField))) {
        fail(StoreError::text(query.lastError()));
        return rows;
    }
    bindRange(query, range);
    if (!query.exec()) {
        fail(StoreError::text(query.lastError()));
        return rows;
    }
    while (query.next()) {
        // Time and amount go through their field definitions; category and remark are read as
        // plain text.
        rows.append({ fieldOf(ledger, TimeField).fromStored(query.value(0)).toDateTime(),
            query.value(1).toString(), fieldOf(ledger, AmountField).fromStored(query.value(2)).toDouble(),
            query.value(3).toString() });
    }
    return rows;
}

// Every note, with no range, in order of its date-time.
QList<NoteExportRow> PlannerQueries::noteRows()
{
    m_error.clear();
    const TableDefinition &notes = TableDefinition::notes();
    QList<NoteExportRow> rows;
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ") + quotedName(TimeField) + QStringLiteral(", ")
            + quotedName(TitleField) + QStringLiteral(", ") + quotedName(ContentField)
            + QStringLiteral(" FROM ") + quotedName(notes.name) + QStringLiteral(" ORDER BY ")
            + quotedName(TimeField))) {
        fail(StoreError::text(query.lastError()));
        return rows;
    }
    while (query.next()) {
        rows.append({ fieldOf(notes, TimeField).fromStored(query.value(0)).toDateTime(),
            query.value(1).toString(), query.value(2).toString() });
    }
    return rows;
}
