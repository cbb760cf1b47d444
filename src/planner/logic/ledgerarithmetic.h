#pragma once

#include "planner/logic/dayrange.h"

#include <QDateTime>
#include <QStringList>
#include <array>

/// The four totals of a range, in cents: income, expense (zero or negative), savings surplus and cash
/// surplus.
struct LedgerTotals
{
    qint64 income = 0;
    qint64 expense = 0;
    qint64 savings = 0;
    qint64 cash = 0;
};

/// One entry the range deletion adds in place of the deleted ones.
struct LedgerCarryForward
{
    QDateTime when;
    QString category;
    qint64 cents = 0;
};

/// What a range deletion leaves: the totals of the deleted entries and the two entries that carry their
/// cash surplus and savings surplus forward to the first day of the range.
struct LedgerRangeDeletionPlan
{
    LedgerTotals totals;
    LedgerCarryForward cash;
    LedgerCarryForward savings;
};

/// The ledger's sums by category: for each of the five categories the amounts above zero and the amounts
/// of zero or below, in whole cents.
class LedgerSums
{
public:
    static constexpr int CategoryCount = 5;
    static constexpr int CashCategory = 0;
    static constexpr int SavingsCategory = 3;

    /// "职业收支", "生活收支", "投资收支", "银行储蓄", "其它收支".
    static const QStringList &categories();
    /// The position of a category text in the list, -1 for any other text.
    static int categoryIndex(const QString &category);

    /// An entry of the range; one without a category index adds nothing.
    void add(int category, qint64 cents);
    void add(const QString &category, double amount);

    LedgerTotals totals() const;

    /// Range deletion: the carry-forward entries are dated on the first day of the range at the time of day
    /// given.
    LedgerRangeDeletionPlan deletionPlan(const QDate &firstDay, const QTime &timeOfDay) const;

    /// "该阶段  收入: 5,000.00元, 支出: -1,500.50元"
    static QString useText(const LedgerTotals &totals);
    /// "该阶段  现金盈余: 1,499.50元, 储蓄盈余: 2,000.00元"
    static QString countText(const LedgerTotals &totals);
    /// The total lines before the first range totals.
    static QString designedUseText();
    static QString designedCountText();

private:
    std::array<qint64, CategoryCount> m_positive {};
    std::array<qint64, CategoryCount> m_negative {};
};
