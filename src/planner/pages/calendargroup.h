#pragma once

#include <QDate>
#include <QWidget>

class MonthCalendar;

/// Twelve consecutive months in four columns and three rows, from a start year and month. The top-left
/// calendar has the arrows back by a year and by a month, the top-right one those ahead by a month and by
/// a year; one click moves the whole view.
class CalendarGroup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 4;
    static constexpr int Rows = 3;

    explicit CalendarGroup(QWidget *parent = nullptr);

    /// January to December of today's year, with today marked.
    void reset(const QDate &today);
    void setStart(int year, int month);
    int startYear() const { return m_startYear; }
    int startMonth() const { return m_startMonth; }
    /// The calendar at a position, 0 to 11, left to right and then down.
    MonthCalendar *calendar(int index) const { return m_calendars.at(index); }
    QDate selectedDate() const { return m_selected; }
    /// Marks the day clicked.
    void select(const QDate &date);

private:
    void moveBy(int months);

    QList<MonthCalendar *> m_calendars;
    int m_startYear = 2000;
    int m_startMonth = 1;
    QDate m_selected;
};
