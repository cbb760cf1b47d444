/*
 * Table-driven tests of amount formatting and parsing, ledger totals by category, range-deletion
 * carry-forward, and day-range bounds. Amounts enter as doubles, AmountFormat::centsOf turns them
 * into qint64 cents, and they are shown either as editor text (negatives in parentheses) or as
 * total text (leading minus). Values past eight integer digits are shown in exponent form.
 * LedgerSums collects entries by category and derives LedgerTotals, whose texts and deletion plan
 * are compared with hand-computed strings. DayRange is checked both through contains() and through
 * string keys that bracket stored time text.
 */
#include "planner/logic/amountformat.h"
#include "planner/logic/dayrange.h"
#include "planner/logic/ledgerarithmetic.h"

#include <QTest>

namespace {

// One ledger row of table data, with its amount in currency units rather than cents.
struct Entry
{
    QString category;
    double amount;
};

// Feeds each entry to LedgerSums::add in list order; an empty list gives untouched default sums.
LedgerSums sumsOf(const QList<Entry> &entries)
{
    LedgerSums sums;
    for (const Entry &e : entries)
        sums.add(e.category, e.amount);
    return sums;
}

} // namespace

// Lets QTest hold QList<Entry> as a data column and read it back with QFETCH.
Q_DECLARE_METATYPE(QList<Entry>)

class TstLedgerArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void editorText_data();
    void editorText();
    void readEditorText_data();
    void readEditorText();
    void totalText_data();
    void totalText();
    void totals_data();
    void totals();
    void hundredThousandCentsMakeExactlyOneThousand();
    void hugeAmountsSaturateInsteadOfOverflowing();
    void rangeDeletionCarriesForward_data();
    void rangeDeletionCarriesForward();
    void dayRangeBounds_data();
    void dayRangeBounds();
    void dayRangeKeysSortAroundStoredTimes();
};

void TstLedgerArithmetic::editorText_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("thousands") << 1234.5 << QStringLiteral("1,234.50");
    QTest::newRow("negative in parentheses") << -1234.5 << QStringLiteral("(1,234.50)");
    QTest::newRow("millions") << 1000000.0 << QStringLiteral("1,000,000.00");
    QTest::newRow("a cent") << 0.01 << QStringLiteral("0.01");
    QTest::newRow("a negative cent") << -0.01 << QStringLiteral("(0.01)");
    // 2.675 has no exact double form and is stored slightly below it, yet the expected text is
    // 2.68.
    QTest::newRow("rounded to cents") << 2.675 << QStringLiteral("2.68");
    QTest::newRow("a tenth of a cent is nothing") << 0.001 << QStringLiteral("0.00");
    QTest::newRow("not a number") << qQNaN() << QStringLiteral("0.00");
    QTest::newRow("eight digits whole") << 99999999.99 << QStringLiteral("99,999,999.99");
    // Nine integer digits switch to exponent form with eight significant digits: 123456789 shows
    // as 1.2345679E+08.
    QTest::newRow("nine digits in exponent form") << 123456789.0 << QStringLiteral("1.2345679E+08");
    QTest::newRow("stored by another program") << 12345678901.23 << QStringLiteral("1.2345679E+10");
    QTest::newRow("negative in exponent form") << -12345678901.23 << QStringLiteral("(1.2345679E+10)");
    // centsOf clamps 1e300 to MaxCents first, so the text shown is that of the bound.
    QTest::newRow("beyond the largest kept") << 1e300 << QStringLiteral("9.0000000E+13");
}

void TstLedgerArithmetic::editorText()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(AmountFormat::editorText(AmountFormat::centsOf(amount)), expected);
}

// Expected parsing rules: spaces and letters are ignored, and a minus or parentheses anywhere make
// the value negative. Only the first point counts, rounding happens at the third decimal, and
// full-width digits and signs are read but other scripts' digits are not. Exponent form is read,
// and results are clamped to MaxCents.
void TstLedgerArithmetic::readEditorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("shown positive") << QStringLiteral("1,234.50") << qint64(123450);
    QTest::newRow("shown negative") << QStringLiteral("(1,234.50)") << qint64(-123450);
    QTest::newRow("typed minus") << QStringLiteral("-12") << qint64(-1200);
    QTest::newRow("minus anywhere") << QStringLiteral("12-") << qint64(-1200);
    QTest::newRow("one decimal") << QStringLiteral("3.5") << qint64(350);
    QTest::newRow("third decimal rounds up") << QStringLiteral("12.345") << qint64(1235);
    QTest::newRow("third decimal rounds down") << QStringLiteral("12.344") << qint64(1234);
    QTest::newRow("letters only") << QStringLiteral("abc") << qint64(0);
    QTest::newRow("zero shown") << QStringLiteral("0.00") << qint64(0);
    // Later points are dropped, so 1.2.3 reads as 1.23, that is, 123 cents.
    QTest::newRow("later points dropped") << QStringLiteral("1.2.3") << qint64(123);
    QTest::newRow("spaces and signs") << QStringLiteral(" ( 7 ) ") << qint64(-700);
    QTest::newRow("full-width digits") << QStringLiteral("１２３") << qint64(12300);
    QTest::newRow("full-width point and minus") << QStringLiteral("－１２．５") << qint64(-1250);
    QTest::newRow("full-width and ASCII mixed") << QStringLiteral("1２.3４") << qint64(1234);
    QTest::newRow("other digits are no digits") << QStringLiteral("١٢٣") << qint64(0);
    // 1.2345679E+10 is 12,345,679,000 units, which is 1,234,567,900,000 cents.
    QTest::newRow("exponent form as shown") << QStringLiteral("1.2345679E+10") << qint64(1234567900000);
    QTest::newRow("negative exponent form as shown")
        << QStringLiteral("(1.2345679E+10)") << qint64(-1234567900000);
    // The minus after E belongs to the exponent, so 5e-1 reads as 0.5, that is, 50 positive cents.
    QTest::newRow("negative exponent is no negative amount") << QStringLiteral("5e-1") << qint64(50);
    QTest::newRow("exponent typed full-width") << QStringLiteral("１．５E＋３") << qint64(150000);
    QTest::newRow("huge exponent stays at the bound") << QStringLiteral("1E+9999") << AmountFormat::MaxCents;
    QTest::newRow("too many digits stays at the bound")
        << QStringLiteral("99999999999999999999999") << AmountFormat::MaxCents;
}

void TstLedgerArithmetic::readEditorText()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QCOMPARE(AmountFormat::readEditorText(text), cents);
}

// Unlike editor text, total text puts a minus sign in front. The input is already cents:
// 123456789012 cents is 1,234,567,890.12, which has ten integer digits and so is shown as
// 1.2345679E+09.
void TstLedgerArithmetic::totalText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1234.5") << qint64(123450) << QStringLiteral("1,234.50");
    QTest::newRow("-300") << qint64(-30000) << QStringLiteral("-300.00");
    QTest::newRow("0") << qint64(0) << QStringLiteral("0.00");
    QTest::newRow("cents only") << qint64(99) << QStringLiteral("0.99");
    QTest::newRow("negative cents") << qint64(-5) << QStringLiteral("-0.05");
    QTest::newRow("eight digits exact") << qint64(9999999999) << QStringLiteral("99,999,999.99");
    QTest::newRow("beyond eight digits in exponent form")
        << qint64(123456789012) << QStringLiteral("1.2345679E+09");
    QTest::newRow("negative beyond eight digits")
        << qint64(-1234567890123) << QStringLiteral("-1.2345679E+10");
}

void TstLedgerArithmetic::totalText()
{
    QFETCH(qint64, cents);
    QFETCH(QString, expected);
    QCOMPARE(AmountFormat::totalText(cents), expected);
}

// useText shows income and expense, and countText shows cash and savings surplus. In the worked
// example, expense is -1200.50 - 300 = -1500.50, and cash is 5000 - 1500.50 - 2000 = 1499.50,
// because the 2000 deposited to savings leaves cash.
void TstLedgerArithmetic::totals_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("useText");
    QTest::addColumn<QString>("countText");

    const auto e = [](const char *category, double amount) {
        return Entry { QString::fromUtf8(category), amount };
    };
    QTest::newRow("the worked example")
        << QList<Entry> { e("职业收支", 5000), e("生活收支", -1200.50), e("投资收支", -300),
               e("银行储蓄", 2000) }
        << QStringLiteral("该阶段  收入: 5,000.00元, 支出: -1,500.50元")
        << QStringLiteral("该阶段  现金盈余: 1,499.50元, 储蓄盈余: 2,000.00元");
    QTest::newRow("no entries") << QList<Entry> {} << QStringLiteral("该阶段  收入: 0.00元, 支出: 0.00元")
                                << QStringLiteral("该阶段  现金盈余: 0.00元, 储蓄盈余: 0.00元");
    QTest::newRow("an entry of zero changes nothing")
        << QList<Entry> { e("生活收支", 0), e("其它收支", 10) }
        << QStringLiteral("该阶段  收入: 10.00元, 支出: 0.00元")
        << QStringLiteral("该阶段  现金盈余: 10.00元, 储蓄盈余: 0.00元");
    // Unknown and empty categories add to no total, so only the 1 from 职业收支 is counted.
    QTest::newRow("unknown category counts nowhere")
        << QList<Entry> { e("杂项", 999), e("", -5), e("职业收支", 1) }
        << QStringLiteral("该阶段  收入: 1.00元, 支出: 0.00元")
        << QStringLiteral("该阶段  现金盈余: 1.00元, 储蓄盈余: 0.00元");
    QTest::newRow("withdrawn savings add to cash")
        << QList<Entry> { e("职业收支", 1000), e("银行储蓄", -500) }
        << QStringLiteral("该阶段  收入: 1,000.00元, 支出: 0.00元")
        << QStringLiteral("该阶段  现金盈余: 1,500.00元, 储蓄盈余: -500.00元");
    // Each 1.004 rounds to 1.00 before it is added, giving 3.00. Summing first would give 3.012,
    // which rounds to 3.01.
    QTest::newRow("each amount is rounded to cents first")
        << QList<Entry> { e("生活收支", 1.004), e("生活收支", 1.004), e("生活收支", 1.004) }
        << QStringLiteral("该阶段  收入: 3.00元, 支出: 0.00元")
        << QStringLiteral("该阶段  现金盈余: 3.00元, 储蓄盈余: 0.00元");
    // 16777216 is 2^24, where a float can no longer hold a 0.01 step, so these sums rely on
    // integer cents.
    QTest::newRow("tenths of cents that single precision would lose")
        << QList<Entry> { e("职业收支", 16777216), e("职业收支", 0.01), e("职业收支", 0.01) }
        << QStringLiteral("该阶段  收入: 16,777,216.02元, 支出: 0.00元")
        << QStringLiteral("该阶段  现金盈余: 16,777,216.02元, 储蓄盈余: 0.00元");
}

void TstLedgerArithmetic::totals()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QString, useText);
    QFETCH(QString, countText);
    const LedgerTotals t = sumsOf(entries).totals();
    QCOMPARE(LedgerSums::useText(t), useText);
    QCOMPARE(LedgerSums::countText(t), countText);
}

// Adding the double 0.01 a hundred thousand times drifts away from 1000, but rounding each amount
// to one cent first gives exactly 100000 cents.
void TstLedgerArithmetic::hundredThousandCentsMakeExactlyOneThousand()
{
    LedgerSums sums;
    for (int i = 0; i < 100000; ++i)
        sums.add(QStringLiteral("生活收支"), 0.01);
    QCOMPARE(sums.totals().income, qint64(100000));
    QCOMPARE(AmountFormat::totalText(sums.totals().income), QStringLiteral("1,000.00"));
}

// Twenty additions of a quarter of the qint64 maximum would exceed it five times over. The
// expected income is the maximum itself, so the sum saturates. centsOf clamps to the separate
// bound of plus or minus MaxCents.
void TstLedgerArithmetic::hugeAmountsSaturateInsteadOfOverflowing()
{
    LedgerSums sums;
    for (int i = 0; i < 20; ++i)
        sums.add(0, std::numeric_limits<qint64>::max() / 4);
    QCOMPARE(sums.totals().income, std::numeric_limits<qint64>::max());
    QCOMPARE(AmountFormat::centsOf(1e300), AmountFormat::MaxCents);
    QCOMPARE(AmountFormat::centsOf(-1e300), -AmountFormat::MaxCents);
}

// deletionPlan collapses a range into a 职业收支 entry and a 银行储蓄 entry, both dated at the first day
// and the given time. In the worked example, the cash entry is 5000 - 1200.50 - 300 = 3499.50 and
// the savings entry is 2000.
void TstLedgerArithmetic::rangeDeletionCarriesForward_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("savings");
    const auto e = [](const char *category, double amount) {
        return Entry { QString::fromUtf8(category), amount };
    };
    QTest::newRow("the worked example") << QList<Entry> { e("职业收支", 5000), e("生活收支", -1200.50),
        e("投资收支", -300), e("银行储蓄", 2000) }
                                        << QStringLiteral("3,499.50") << QStringLiteral("2,000.00");
    QTest::newRow("an empty range still adds two entries of 0")
        << QList<Entry> {} << QStringLiteral("0.00") << QStringLiteral("0.00");
    QTest::newRow("a range that spent more than it earned")
        << QList<Entry> { e("职业收支", 100), e("生活收支", -250.25) } << QStringLiteral("-150.25")
        << QStringLiteral("0.00");
    // The "?" entry counts nowhere, so the cash entry is 0.00 and only the 7 carries over in
    // savings.
    QTest::newRow("entries without a category are deleted and count nowhere")
        << QList<Entry> { e("?", 100), e("银行储蓄", 7) } << QStringLiteral("0.00") << QStringLiteral("7.00");
}

void TstLedgerArithmetic::rangeDeletionCarriesForward()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QString, cash);
    QFETCH(QString, savings);
    const QDate first(2004, 3, 1);
    const QTime now(15, 4, 5, 6);
    const LedgerRangeDeletionPlan plan = sumsOf(entries).deletionPlan(first, now);
    QCOMPARE(plan.cash.category, QStringLiteral("职业收支"));
    QCOMPARE(plan.savings.category, QStringLiteral("银行储蓄"));
    QCOMPARE(plan.cash.when, QDateTime(first, now));
    QCOMPARE(plan.savings.when, QDateTime(first, now));
    QCOMPARE(AmountFormat::totalText(plan.cash.cents), cash);
    QCOMPARE(AmountFormat::totalText(plan.savings.cents), savings);

    // Totals over the collapsed range keep the cash and savings surplus of the entries they replace.
    LedgerSums after;
    after.add(LedgerSums::CashCategory, plan.cash.cents);
    after.add(LedgerSums::SavingsCategory, plan.savings.cents);
    QCOMPARE(after.totals().cash, plan.totals.cash);
    QCOMPARE(after.totals().savings, plan.totals.savings);
}

// Begin and end are inclusive whole days. An unset start leaves the range open below, while an
// unset end, both unset, or a start after the end select nothing.
void TstLedgerArithmetic::dayRangeBounds_data()
{
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("inside");

    const QDate day(2004, 6, 15);
    const QDate unset = DayRange::unsetDay();
    QTest::newRow("same day, first moment") << day << day << QDateTime(day, QTime(0, 0)) << true;
    QTest::newRow("same day, last second") << day << day << QDateTime(day, QTime(23, 59, 59, 999)) << true;
    QTest::newRow("same day, the day after") << day << day << QDateTime(day.addDays(1), QTime(0, 0)) << false;
    QTest::newRow("same day, the day before")
        << day << day << QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)) << false;
    QTest::newRow("unset start takes all before the end")
        << unset << day << QDateTime(QDate(1950, 1, 1), QTime(8, 0)) << true;
    QTest::newRow("unset end takes nothing")
        << QDate(1900, 1, 1) << unset << QDateTime(day, QTime(8, 0)) << false;
    QTest::newRow("both unset take nothing") << unset << unset << QDateTime(day, QTime(8, 0)) << false;
    QTest::newRow("start after end takes nothing")
        << day << day.addDays(-1) << QDateTime(day, QTime(8, 0)) << false;
}

void TstLedgerArithmetic::dayRangeBounds()
{
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(QDateTime, time);
    QFETCH(bool, inside);
    const DayRange range(begin, end);
    QCOMPARE(range.contains(time), inside);
    // The stored text of the time falls between the keys exactly when the day is in the range.
    const QString stored = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QCOMPARE(stored >= range.lowerKey() && stored < range.upperKey(), inside);
}

// A range is set only when both ends are set. The upper key is the day after the end, so the 2004
// year spans 2004-01-01 up to, but excluding, 2005-01-01.
void TstLedgerArithmetic::dayRangeKeysSortAroundStoredTimes()
{
    QVERIFY(!DayRange().isSet());
    QVERIFY(!DayRange(QDate(2004, 1, 1), DayRange::unsetDay()).isSet());
    QVERIFY(DayRange(QDate(2004, 1, 1), QDate(2004, 1, 1)).isSet());
    const DayRange year(QDate(2004, 1, 1), QDate(2004, 12, 31));
    QCOMPARE(year.lowerKey(), QStringLiteral("2004-01-01"));
    QCOMPARE(year.upperKey(), QStringLiteral("2005-01-01"));
}

QTEST_GUILESS_MAIN(TstLedgerArithmetic)
#include "tst_ledgerarithmetic.moc"
