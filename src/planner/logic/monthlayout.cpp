/*
 * Fills the cell table once, in the constructor. For an invalid year and month, every cell, every
 * week number and the first-cell offset stay 0.
 */
#include "planner/logic/monthlayout.h"

MonthLayout::MonthLayout(int year, int month)
    : m_year(year)
    , m_month(month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    m_firstCell = first.dayOfWeek() - 1; // Monday is column 0
    const int days = first.daysInMonth();
    for (int d = 1; d <= days; ++d)
        m_days[std::size_t(m_firstCell + d - 1)] = d;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (const int d = day(row, column)) {
                m_weeks[std::size_t(row)] = QDate(year, month, d).weekNumber();
                break;
            }
        }
    }
}

QDate MonthLayout::date(int row, int column) const
{
    const int d = day(row, column);
    return d ? QDate(m_year, m_month, d) : QDate();
}

int MonthLayout::cellOf(const QDate &date) const
{
    if (date.year() != m_year || date.month() != m_month)
        return -1;
    return m_firstCell + date.day() - 1;
}

std::pair<int, int> MonthLayout::shifted(int year, int month, int delta)
{
    const int index = year * 12 + (month - 1) + delta;
    // Rounds the year down for negative indexes: year 0, month 1, delta -1 gives index -1, year
    // (-1 - 11) / 12 = -1 and month -1 + 12 + 1 = 12.
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    return { y, index - y * 12 + 1 };
}
