#pragma once

#include "planner/logic/ledgerarithmetic.h"
#include "planner/logic/plannerexport.h"

#include <QString>

class DayRange;
class PlannerStore;

/// Statements of the notes and the ledger over a range of days, run on the store's connection. Every
/// change is one transaction: it happens whole or not at all.
class PlannerQueries
{
public:
    explicit PlannerQueries(PlannerStore &store);

    /// The ledger's sums over the range.
    bool ledgerSums(const DayRange &range, LedgerSums *sums);
    /// The days of the earliest and the latest ledger entry; false on an empty table.
    bool ledgerDays(QDate *first, QDate *last);
    /// Replaces the entries of the range by the two carry-forward entries, dated on the range's first day at
    /// the time of day given. The key of the savings entry, the last one added, goes to `savingsKey`.
    bool collapseLedgerRange(
        const DayRange &range, const QTime &timeOfDay, LedgerRangeDeletionPlan *plan, qint64 *savingsKey);
    bool deleteNotes(const DayRange &range);

    QList<LedgerExportRow> ledgerRows(const DayRange &range);
    QList<NoteExportRow> noteRows();

    /// The store's message for the last statement that failed.
    QString lastError() const { return m_error; }

private:
    bool fail(const QString &error);

    PlannerStore &m_store;
    QString m_error;
};
