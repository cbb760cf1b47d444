#pragma once

#include <QDate>
#include <array>

/// The days of one month laid out in weeks that start on Monday: six rows of seven cells, a cell holding
/// its day of the month or 0 for a day of a neighbouring month, and each row's ISO week number.
class MonthLayout
{
public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 7;

    MonthLayout(int year, int month);

    int year() const { return m_year; }
    int month() const { return m_month; }
    /// The day of the month in a cell, 0 when the cell belongs to another month.
    int day(int row, int column) const { return m_days[std::size_t(row * Columns + column)]; }
    QDate date(int row, int column) const;
    /// The ISO week number of the row; 0 for a row without a day of the month.
    int weekNumber(int row) const { return m_weeks[std::size_t(row)]; }
    /// The cell of a day of the month, as row * 7 + column; -1 when the date is of another month.
    int cellOf(const QDate &date) const;

    /// The month delta months after (or before) the given one, as {year, month}.
    static std::pair<int, int> shifted(int year, int month, int delta);

private:
    int m_year;
    int m_month;
    std::array<int, Rows * Columns> m_days {};
    std::array<int, Rows> m_weeks {};
    int m_firstCell = 0;
};
