/*
 * Accumulates ledger entries of a range into per-category sums, then derives the range totals, the
 * carry-forward plan of a range deletion and the two total lines from them. Callers add each entry
 * first and then call totals() or deletionPlan(). All arithmetic stays in whole cents and
 * saturates instead of wrapping.
 */
#include "planner/logic/ledgerarithmetic.h"

#include "planner/logic/amountformat.h"

#include <limits>

const QStringList &LedgerSums::categories()
{
    static const QStringList list { QStringLiteral("职业收支"), QStringLiteral("生活收支"),
        QStringLiteral("投资收支"), QStringLiteral("银行储蓄"), QStringLiteral("其它收支") };
    return list;
}

int LedgerSums::categoryIndex(const QString &category)
{
    return int(categories().indexOf(category));
}

void LedgerSums::add(int category, qint64 cents)
{
    if (category < 0 || category >= CategoryCount)
        return;
    // A zero amount lands in the negative sum, where it adds nothing.
    qint64 &sum = cents > 0 ? m_positive[std::size_t(category)] : m_negative[std::size_t(category)];
    sum = AmountFormat::saturatingAdd(sum, cents);
}

void LedgerSums::add(const QString &category, double amount)
{
    add(categoryIndex(category), AmountFormat::centsOf(amount));
}

LedgerTotals LedgerSums::totals() const
{
    using A = AmountFormat;
    LedgerTotals t;
    for (int c = 0; c < CategoryCount; ++c) {
        if (c == SavingsCategory)
            continue;
        t.income = A::saturatingAdd(t.income, m_positive[std::size_t(c)]);
        t.expense = A::saturatingAdd(t.expense, m_negative[std::size_t(c)]);
    }
    // Savings is kept apart from income and expense; its surplus is its deposits and withdrawals
    // combined.
    t.savings = A::saturatingAdd(m_positive[SavingsCategory], m_negative[SavingsCategory]);
    // Example: income 500000, expense -150050 and savings 200000 cents give cash 349950 - 200000 =
    // 149950. Negating the minimum would overflow, so that case maps to the maximum.
    t.cash = A::saturatingAdd(A::saturatingAdd(t.income, t.expense),
        t.savings == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -t.savings);
    return t;
}

LedgerRangeDeletionPlan LedgerSums::deletionPlan(const QDate &firstDay, const QTime &timeOfDay) const
{
    LedgerRangeDeletionPlan plan;
    plan.totals = totals();
    const QDateTime when(firstDay, timeOfDay);
    // Adding savings back restores income plus expense, 349950 cents in the example above, booked
    // under the category at index 0.
    plan.cash = { when, categories().at(CashCategory),
        AmountFormat::saturatingAdd(plan.totals.cash, plan.totals.savings) };
    plan.savings = { when, categories().at(SavingsCategory), plan.totals.savings };
    return plan;
}

QString LedgerSums::useText(const LedgerTotals &totals)
{
    return QStringLiteral("该阶段  收入: ") + AmountFormat::totalText(totals.income)
        + QStringLiteral("元, 支出: ") + AmountFormat::totalText(totals.expense) + QStringLiteral("元");
}

QString LedgerSums::countText(const LedgerTotals &totals)
{
    return QStringLiteral("该阶段  现金盈余: ") + AmountFormat::totalText(totals.cash)
        + QStringLiteral("元, 储蓄盈余: ") + AmountFormat::totalText(totals.savings) + QStringLiteral("元");
}

QString LedgerSums::designedUseText()
{
    return QStringLiteral("该阶段  收入: , 支出: ");
}

QString LedgerSums::designedCountText()
{
    return QStringLiteral("该阶段  现金: , 存款: ");
}
