/*
 * Lays out twelve month calendars in a grid with no spacing. Every calendar asks the whole group
 * to move and reports clicked days to it. setStart gives calendar i the month i after the start,
 * so any move, from an arrow or from reset, goes through it. The group keeps the selected date and
 * passes it to every calendar.
 */
#include "planner/pages/calendargroup.h"

#include "planner/pages/monthcalendar.h"

#include <QGridLayout>

CalendarGroup::CalendarGroup(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarGroup"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int i = 0; i < Rows * Columns; ++i) {
        auto *month = new MonthCalendar(this);
        // The index fills left to right and then down: i = 5 goes to row 1, column 1.
        grid->addWidget(month, i / Columns, i % Columns);
        connect(month, &MonthCalendar::moveRequested, this, &CalendarGroup::moveBy);
        connect(month, &MonthCalendar::dayClicked, this, &CalendarGroup::select);
        m_calendars.append(month);
    }
    m_calendars.first()->addArrow(
        QStringLiteral("CalendarPrevYearButton"), QStringLiteral("«"), QStringLiteral("上一年"), -12, true);
    m_calendars.first()->addArrow(
        QStringLiteral("CalendarPrevMonthButton"), QStringLiteral("‹"), QStringLiteral("上一月"), -1, true);
    m_calendars.at(Columns - 1)
        ->addArrow(QStringLiteral("CalendarNextYearButton"), QStringLiteral("»"), QStringLiteral("下一年"),
            12, false);
    m_calendars.at(Columns - 1)
        ->addArrow(QStringLiteral("CalendarNextMonthButton"), QStringLiteral("›"), QStringLiteral("下一月"),
            1, false);
    setFixedSize(Columns * MonthCalendar::Side, Rows * MonthCalendar::Side);
    // Shows months from the default start, January 2000, until reset() or setStart() moves it.
    setStart(m_startYear, m_startMonth);
}

void CalendarGroup::reset(const QDate &today)
{
    for (MonthCalendar *month : std::as_const(m_calendars))
        month->setToday(today);
    setStart(today.year(), 1);
}

void CalendarGroup::setStart(int year, int month)
{
    m_startYear = year;
    m_startMonth = month;
    for (int i = 0; i < m_calendars.size(); ++i) {
        const auto [y, m] = MonthLayout::shifted(year, month, i);
        m_calendars.at(i)->setMonth(y, m);
    }
}

void CalendarGroup::moveBy(int months)
{
    // Shifts only the start, so every calendar moves by the same number of months.
    const auto [y, m] = MonthLayout::shifted(m_startYear, m_startMonth, months);
    setStart(y, m);
}

void CalendarGroup::select(const QDate &date)
{
    m_selected = date;
    // Every calendar gets the date, so the day is marked wherever it appears.
    for (MonthCalendar *month : std::as_const(m_calendars))
        month->setSelectedDate(date);
}
