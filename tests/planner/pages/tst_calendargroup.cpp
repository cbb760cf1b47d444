/*
 * Tests MonthLayout's grid of days and week numbers, and its month arithmetic through
 * MonthLayout::shifted. It also tests the CalendarGroup widget of twelve month calendars: its four
 * arrow buttons, reset, geometry, shared selection and captions. Browsing is driven by clicking
 * the arrows, found by object name, and each calendar's year and month are then checked against
 * shifted from the first calendar. The default locale is set to Chinese before any test, so month
 * names in captions do not depend on the machine.
 */
#include "planner/logic/monthlayout.h"
#include "planner/pages/calendargroup.h"
#include "planner/pages/monthcalendar.h"

#include <QTest>
#include <QToolButton>

class TstCalendarGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void shifted_data();
    void shifted();
    void browsing_data();
    void browsing();
    void resetShowsTheCurrentYearAgain();
    void arrowsAndHints();
    void twelveCalendarsInFourColumnsAndThreeRows();
    void oneDaySelectedAcrossTheGroup();
    void captionIsMonthAndYear();
};

void TstCalendarGroup::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void TstCalendarGroup::layout_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("lastCell");
    QTest::addColumn<int>("firstWeek");
    QTest::addColumn<int>("rows");

    // 2004-02-01 is a Sunday: the first day sits in the last column.
    QTest::newRow("February 2004") << 2004 << 2 << 6 << 34 << 5 << 5;
    // 2010-02-01 is a Monday and 2010 no leap year: exactly four full weeks.
    QTest::newRow("February 2010") << 2010 << 2 << 0 << 27 << 5 << 4;
    // 2005-01-01 is a Saturday of ISO week 53 of 2004.
    QTest::newRow("January 2005") << 2005 << 1 << 5 << 35 << 53 << 6;
    // Here the first day is in cell 1, the Tuesday column, and 31 days end at cell 1 + 31 - 1 =
    // 31, so rows 0 to 4 are used.
    QTest::newRow("December 2026") << 2026 << 12 << 1 << 31 << 49 << 5;
}

void TstCalendarGroup::layout()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstCell);
    QFETCH(int, lastCell);
    QFETCH(int, firstWeek);
    QFETCH(int, rows);
    const MonthLayout m(year, month);
    const int days = QDate(year, month, 1).daysInMonth();
    // Cells are numbered row by row from 0, with Monday in column 0. The last cell is therefore
    // firstCell plus the month's days minus one, for example 6 + 29 - 1 = 34 for February 2004.
    QCOMPARE(m.cellOf(QDate(year, month, 1)), firstCell);
    QCOMPARE(m.cellOf(QDate(year, month, days)), lastCell);
    QCOMPARE(m.weekNumber(0), firstWeek);
    int used = 0;
    for (int row = 0; row < MonthLayout::Rows; ++row) {
        // A row holding no day of the month reports week number 0, so counting nonzero week
        // numbers gives the number of rows in use.
        used += m.weekNumber(row) ? 1 : 0;
        for (int column = 0; column < MonthLayout::Columns; ++column) {
            const int cell = row * MonthLayout::Columns + column;
            // Days of the neighbouring months are left empty.
            QCOMPARE(m.day(row, column), cell >= firstCell && cell <= lastCell ? cell - firstCell + 1 : 0);
        }
    }
    QCOMPARE(used, rows);
    // The day before the 1st lies in the previous month and has no cell.
    QCOMPARE(m.cellOf(QDate(year, month, 1).addDays(-1)), -1);
}

void TstCalendarGroup::shifted_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("toYear");
    QTest::addColumn<int>("toMonth");
    QTest::newRow("next month") << 2004 << 1 << 1 << 2004 << 2;
    QTest::newRow("December to January") << 2004 << 12 << 1 << 2005 << 1;
    QTest::newRow("January back to December") << 2004 << 1 << -1 << 2003 << 12;
    QTest::newRow("previous year") << 2004 << 2 << -12 << 2003 << 2;
    // Shifting carries months across year ends: February 2004 plus 11 months is January 2005, and
    // January minus one month is December of the year before.
    QTest::newRow("eleventh after February") << 2004 << 2 << 11 << 2005 << 1;
}

void TstCalendarGroup::shifted()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, delta);
    QFETCH(int, toYear);
    QFETCH(int, toMonth);
    QCOMPARE(MonthLayout::shifted(year, month, delta), std::make_pair(toYear, toMonth));
}

void TstCalendarGroup::browsing_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<int>("firstMonth");
    QTest::addColumn<int>("lastYear");
    QTest::addColumn<int>("lastMonth");
    const QString next = QStringLiteral("CalendarNextMonthButton");
    const QString prevYear = QStringLiteral("CalendarPrevYearButton");
    QTest::newRow("January to December 2004") << QStringList {} << 2004 << 1 << 2004 << 12;
    QTest::newRow("next month") << QStringList { next } << 2004 << 2 << 2005 << 1;
    QTest::newRow("next month, then previous year")
        << QStringList { next, prevYear } << 2003 << 2 << 2004 << 1;
    QTest::newRow("previous month") << QStringList { QStringLiteral("CalendarPrevMonthButton") } << 2003 << 12
                                    << 2004 << 11;
    QTest::newRow("next year") << QStringList { QStringLiteral("CalendarNextYearButton") } << 2005 << 1
                               << 2005 << 12;
}

void TstCalendarGroup::browsing()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, firstYear);
    QFETCH(int, firstMonth);
    QFETCH(int, lastYear);
    QFETCH(int, lastMonth);
    CalendarGroup group;
    // reset starts the group at January of the given date's year, not at its month. June 2004
    // therefore gives January to December 2004 before any clicks.
    group.reset(QDate(2004, 6, 15));
    for (const QString &name : clicks) {
        auto *arrow = group.findChild<QToolButton *>(name);
        QVERIFY2(arrow, qPrintable(name));
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QCOMPARE(group.calendar(0)->year(), firstYear);
    QCOMPARE(group.calendar(0)->month(), firstMonth);
    QCOMPARE(group.calendar(11)->year(), lastYear);
    QCOMPARE(group.calendar(11)->month(), lastMonth);
    for (int i = 1; i < 12; ++i) {
        // Every calendar i must show the month i steps after calendar 0. For example, after one
        // next-month click calendar 11 shows January 2005.
        const auto expected = MonthLayout::shifted(firstYear, firstMonth, i);
        QCOMPARE(std::make_pair(group.calendar(i)->year(), group.calendar(i)->month()), expected);
    }
}

void TstCalendarGroup::resetShowsTheCurrentYearAgain()
{
    CalendarGroup group;
    group.reset(QDate(2026, 12, 13));
    QTest::mouseClick(
        group.findChild<QToolButton *>(QStringLiteral("CalendarNextYearButton")), Qt::LeftButton);
    QTest::mouseClick(
        group.findChild<QToolButton *>(QStringLiteral("CalendarNextMonthButton")), Qt::LeftButton);
    QCOMPARE(group.startYear(), 2027);
    QCOMPARE(group.startMonth(), 2);
    // The year turned while the window stayed open.
    group.reset(QDate(2027, 1, 1));
    QCOMPARE(group.startYear(), 2027);
    QCOMPARE(group.startMonth(), 1);
    QCOMPARE(group.calendar(11)->month(), 12);
}

void TstCalendarGroup::arrowsAndHints()
{
    CalendarGroup group;
    const auto hint = [&](const char *name) {
        auto *arrow = group.findChild<QToolButton *>(QLatin1String(name));
        return arrow ? arrow->toolTip() : QString();
    };
    QCOMPARE(hint("CalendarPrevYearButton"), QStringLiteral("上一年"));
    QCOMPARE(hint("CalendarPrevMonthButton"), QStringLiteral("上一月"));
    QCOMPARE(hint("CalendarNextMonthButton"), QStringLiteral("下一月"));
    QCOMPARE(hint("CalendarNextYearButton"), QStringLiteral("下一年"));
    // The back arrows sit on the top-left calendar, the forward ones on the top-right one.
    QCOMPARE(group.findChild<QToolButton *>(QStringLiteral("CalendarPrevYearButton"))->parent(),
        group.calendar(0));
    QCOMPARE(group.findChild<QToolButton *>(QStringLiteral("CalendarNextYearButton"))->parent(),
        group.calendar(3));
    QCOMPARE(group.findChildren<QToolButton *>().size(), 4);
}

void TstCalendarGroup::twelveCalendarsInFourColumnsAndThreeRows()
{
    CalendarGroup group;
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    // Each calendar is 154 by 154 pixels, so four columns give 616 and three rows give 462.
    // Calendar 6, for instance, sits at column 2, row 1, which is (308, 154).
    QCOMPARE(group.size(), QSize(616, 462));
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(group.calendar(i)->geometry(), QRect((i % 4) * 154, (i / 4) * 154, 154, 154));
    }
}

void TstCalendarGroup::oneDaySelectedAcrossTheGroup()
{
    CalendarGroup group;
    group.reset(QDate(2004, 6, 15));
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    const QDate march(2004, 3, 10);
    // cellRect gives a day's cell inside one calendar, and clicking its centre selects that day.
    // Selecting July afterwards must move the selection on all twelve calendars, including the one
    // where March was picked.
    QTest::mouseClick(group.calendar(2), Qt::LeftButton, {}, group.calendar(2)->cellRect(march).center());
    QCOMPARE(group.selectedDate(), march);
    const QDate july(2004, 7, 4);
    QTest::mouseClick(group.calendar(6), Qt::LeftButton, {}, group.calendar(6)->cellRect(july).center());
    QCOMPARE(group.selectedDate(), july);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(group.calendar(i)->selectedDate(), july);
}

void TstCalendarGroup::captionIsMonthAndYear()
{
    CalendarGroup group;
    group.reset(QDate(2004, 6, 15));
    QCOMPARE(
        group.calendar(0)->caption(), QLocale().monthName(1, QLocale::ShortFormat) + QStringLiteral(" 2004"));
    QCOMPARE(group.calendar(11)->caption(),
        QLocale().monthName(12, QLocale::ShortFormat) + QStringLiteral(" 2004"));
}

QTEST_MAIN(TstCalendarGroup)
#include "tst_calendargroup.moc"
