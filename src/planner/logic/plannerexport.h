#pragma once

#include "planner/logic/dayrange.h"
#include "planner/logic/ledgerarithmetic.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

/// A ledger entry as the export writes it.
struct LedgerExportRow
{
    QDateTime when;
    QString category;
    double amount = 0;
    QString remark;
};

struct NoteExportRow
{
    QDateTime when;
    QString title;
    QString content;
};

/// The ledger's entries of a range with the range's totals, and the notes, as CSV documents.
class PlannerExport
{
public:
    static QByteArray ledger(
        const QList<LedgerExportRow> &rows, const DayRange &range, const LedgerTotals &totals);
    static QByteArray notes(const QList<NoteExportRow> &rows);
    /// How a date-time is written into the export.
    static QString timeText(const QDateTime &when);
};
