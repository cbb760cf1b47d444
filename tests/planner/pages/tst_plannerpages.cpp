/*
 * Drives the four planner tabs through a shared fixture and checks what each page's buttons,
 * editors, grid, record counter and total labels show against the rows its table cursor holds.
 * Each test builds a fresh PlannerPagesFixture, switches tabs to open a page's table, then clicks
 * named widgets, types into editors or moves a cursor directly, and compares texts, enabled
 * states, row counts and field values. Tabs are addressed by index: 0 the calendar, 1 plans, 2
 * notes, 3 the ledger. Messages the pages raise are read back from f.messages, so a refusal is
 * checked by comparing that list. Unless a test sets f.time, new rows take 2026-12-13
 * 10:30:15.250, as the append tests expect.
 */
#include "plannerpagesfixture.h"

#include "planner/logic/dayrange.h"
#include "planner/pages/calendargroup.h"
#include "planner/pages/cursortablemodel.h"
#include "planner/pages/fieldbinding.h"
#include "testsupport/testfiles.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QTableView>

namespace {

// The refusal a ledger post raises when the amount is zero; it is compared exactly, so it must
// match the page's text character for character.
const QString NoMoney = QStringLiteral("一分钱也没有？不好办呀！^_^");

// Builds a whole-hour timestamp, 9:00 unless an hour is given, so at(2004, 3, 31, 23) is
// 2004-03-31 23:00:00; the range tests rely on these hours to place entries just inside or just
// outside a day.
QDateTime at(int year, int month, int day, int hour = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// Maps a tab index to the cursor its page edits: 2 the notes, 3 the ledger, and any other index, 1
// included, the plan table the fixture owns, so data-driven tests can treat all three pages alike.
TableCursor *tableOfPage(const PlannerPagesFixture &f, int page)
{
    switch (page) {
    case 2:
        return f.pages->noteTable();
    case 3:
        return f.pages->moneyTable();
    default:
        return f.planTable.get();
    }
}

} // namespace

// Each private slot is one test case that QTest runs in declaration order; a slot ending in _data
// supplies the rows of the case with the same name without that suffix.
class TstPlannerPages : public QObject
{
    Q_OBJECT

private slots:
    void creationShowsTheCalendarOfThisYear();
    void enteringAPageOpensItsTableInBrowseMode();
    void ledgerAddRefusesNothingThenPosts();
    void ledgerTotalsAndRangeDeletionOfTheWorkedExample();
    void ledgerRangeDeletionNeedsBothBounds();
    void ledgerTotalsWithAnUnsetBoundTakeTheWholeTable();
    void ledgerDeleteAtTheEndOfTableDoesNothing();
    void ledgerExportReadsBack();
    void notesChecksAndRangeDeletionByWholeDays();
    void modifyOnAnEmptyTableStartsABlankRow();
    void planAddChecksFileAndRearms();
    void planTypeChangeEmptiesTheFile();
    void movingOffARowUnderEditRunsItsChecks();
    void titleClickSortsByThatField();
    void leavingAPageDropsTheUnpostedRow();
    void calendarPageKeepsTheRowUnderEdit();
    void counterFollowsDeletions();
    void counterFollowsTheTotalsWalk();
    void amountColumnShowsTheLargestAmountWhole();
    void largeAmountsAgreeInGridEditorAndTotals();
    void counterFollowsRowsAddedBehindTheCursor();
    void editorsReadFullWidthInput_data();
    void editorsReadFullWidthInput();
    void unsetDatePickersOpenOnThisMonth_data();
    void unsetDatePickersOpenOnThisMonth();
    void editorsShowNothingWithoutARow_data();
    void editorsShowNothingWithoutARow();
    void theGridShowsARowBeingAdded_data();
    void theGridShowsARowBeingAdded();
    void theGridFollowsTheFieldsAsTheyAreTyped();
};

void TstPlannerPages::creationShowsTheCalendarOfThisYear()
{
    PlannerPagesFixture f;
    QCOMPARE(f.tabs.count(), 4);
    QCOMPARE(f.tabs.tabText(0), QStringLiteral("日历"));
    QCOMPARE(f.tabs.tabText(1), QStringLiteral("计划"));
    QCOMPARE(f.tabs.tabText(2), QStringLiteral("记事"));
    QCOMPARE(f.tabs.tabText(3), QStringLiteral("理财"));
    QCOMPARE(f.tabs.currentIndex(), 0);
    // The calendar starts on January of the current year, 2026, not on the current month.
    QCOMPARE(f.pages->calendar()->startYear(), 2026);
    QCOMPARE(f.pages->calendar()->startMonth(), 1);
    // The counter follows the rows the grid shows from the first reading on, an empty table too.
    QCOMPARE(f.text("NoteRecordLabel"), QStringLiteral("记录总数: 0条，当前记录: 第0条"));
    // The total labels carry empty values until totals are first computed.
    QCOMPARE(f.text("MoneyUseLabel"), QStringLiteral("该阶段  收入: , 支出: "));
    QCOMPARE(f.text("MoneyCouLabel"), QStringLiteral("该阶段  现金: , 存款: "));

    // Browsing away and coming back shows this year again.
    f.pages->calendar()->setStart(2030, 5);
    // Leaving for a data page and returning to tab 0 resets the start that setStart moved.
    f.tabs.setCurrentIndex(3);
    f.tabs.setCurrentIndex(0);
    QCOMPARE(f.pages->calendar()->startYear(), 2026);
    QCOMPARE(f.pages->calendar()->startMonth(), 1);
}

void TstPlannerPages::enteringAPageOpensItsTableInBrowseMode()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(2);
    // Entering a tab opens only that page's cursor; the ledger stays closed until its own tab is
    // entered, and entering another tab closes the previous page's cursor.
    QVERIFY(f.pages->noteTable()->isOpen());
    QVERIFY(!f.pages->moneyTable()->isOpen());
    QCOMPARE(f.pages->noteTable()->orderBy(), QStringLiteral("日期时间"));
    // Browse mode: adding is allowed, posting is not, and the field editors are disabled while the
    // range pickers stay usable.
    QVERIFY(f.enabled("NoteAppendButton"));
    QVERIFY(!f.enabled("NotePostButton"));
    QVERIFY(!f.enabled("NoteTitleEdit"));
    QVERIFY(f.enabled("NoteBeginDateEdit"));

    f.tabs.setCurrentIndex(3);
    QVERIFY(!f.pages->noteTable()->isOpen());
    QVERIFY(f.pages->moneyTable()->isOpen());
    f.tabs.setCurrentIndex(1);
    QVERIFY(!f.pages->moneyTable()->isOpen());
    QVERIFY(f.planTable->isOpen());
    // Plans are browsed in 状态 order, while notes and the ledger use 日期时间.
    QCOMPARE(f.planTable->orderBy(), QStringLiteral("状态"));
    QVERIFY(!f.enabled("PlanStatusEdit"));
    QVERIFY(!f.enabled("PlanFileEdit"));
}

void TstPlannerPages::ledgerAddRefusesNothingThenPosts()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    f.click("MoneyAppendButton");
    // Adding the first row of an empty table counts it as row 0.
    QCOMPARE(f.text("MoneyRecordLabel"), QStringLiteral("记录总数: 0条，当前记录: 第0条"));
    // The new row is pending, so Append stays disabled until it is posted or cancelled.
    QVERIFY(!f.enabled("MoneyAppendButton"));
    QVERIFY(f.enabled("MoneyMoneyEdit"));
    QCOMPARE(f.find<QLineEdit>("MoneyMoneyEdit")->text(), QStringLiteral("0.00"));
    QCOMPARE(f.find<QComboBox>("MoneyTypeCombo")->currentText(), QStringLiteral("职业收支"));
    // Defaults come from the fixture clock; the date editor shows the 年月日 form, and the time
    // editor shows seconds but not the milliseconds stored below.
    QCOMPARE(f.find<QDateEdit>("MoneyDateEdit")->date(), QDate(2026, 12, 13));
    QCOMPARE(f.find<QTimeEdit>("MoneyTimeEdit")->text(), QStringLiteral("10:30:15"));
    QCOMPARE(f.find<QDateEdit>("MoneyDateEdit")->text(), QStringLiteral("2026年12月13日"));

    // A zero amount is refused with NoMoney; the row stays pending and Post stays enabled so the
    // amount can be corrected.
    f.click("MoneyPostButton");
    QCOMPARE(f.messages.m_messages, QStringList { NoMoney });
    QVERIFY(f.pages->moneyPage()->isPending());
    QVERIFY(f.enabled("MoneyPostButton"));

    // Negative amounts display in accounting style: -1234.5 becomes (1,234.50), with thousands
    // separators and two decimals.
    f.typeInto("MoneyMoneyEdit", QStringLiteral("-1234.5"));
    QCOMPARE(f.find<QLineEdit>("MoneyMoneyEdit")->text(), QStringLiteral("(1,234.50)"));
    f.click("MoneyPostButton");
    // Still one message: the second post succeeded without raising any.
    QCOMPARE(f.messages.m_messages.size(), 1);
    QVERIFY(!f.pages->moneyPage()->isPending());
    QVERIFY(f.enabled("MoneyAppendButton"));
    QCOMPARE(f.pages->moneyTable()->count(), 1);
    QCOMPARE(f.pages->moneyTable()->value(QStringLiteral("金额")).toDouble(), -1234.5);
    // The stored timestamp keeps the 250 ms of the default, which the editor never showed.
    QCOMPARE(f.pages->moneyTable()->value(QStringLiteral("日期时间")).toDateTime(),
        QDateTime(QDate(2026, 12, 13), QTime(10, 30, 15, 250)));
    // The rows are read again after a post, and the count follows them.
    QCOMPARE(f.text("MoneyRecordLabel"), QStringLiteral("记录总数: 1条，当前记录: 第1条"));
}

void TstPlannerPages::ledgerTotalsAndRangeDeletionOfTheWorkedExample()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    // Six entries straddle March 2004: the first and last fall a day outside it, and the savings
    // entry sits at 23:00 on the last day, inside it.
    f.addEntry(at(2003, 12, 31), QStringLiteral("职业收支"), QStringLiteral("77"));
    f.addEntry(at(2004, 3, 1), QStringLiteral("职业收支"), QStringLiteral("5000"));
    f.addEntry(at(2004, 3, 9), QStringLiteral("生活收支"), QStringLiteral("-1200.50"));
    f.addEntry(at(2004, 3, 20), QStringLiteral("投资收支"), QStringLiteral("-300"));
    f.addEntry(at(2004, 3, 31, 23), QStringLiteral("银行储蓄"), QStringLiteral("2000"));
    f.addEntry(at(2004, 4, 1, 0), QStringLiteral("其它收支"), QStringLiteral("5"));
    QCOMPARE(f.messages.m_messages, QStringList {});
    QCOMPARE(f.pages->moneyTable()->count(), 6);

    f.setDate("MoneyBeginDateEdit", QDate(2004, 3, 1));
    f.setDate("MoneyEndDateEdit", QDate(2004, 3, 31));
    // Totals over 2004-03-01..2004-03-31 take the four March entries: income 5000, spending
    // -1200.50 + -300 = -1500.50; the cash surplus also subtracts the 2000 deposit, 5000 - 1500.50
    // - 2000 = 1499.50, and the 银行储蓄 entry alone is the savings surplus.
    f.click("FastCouMoneyButton");
    QCOMPARE(f.text("MoneyUseLabel"), QStringLiteral("该阶段  收入: 5,000.00元, 支出: -1,500.50元"));
    QCOMPARE(f.text("MoneyCouLabel"), QStringLiteral("该阶段  现金盈余: 1,499.50元, 储蓄盈余: 2,000.00元"));
    // Computing totals walks the cursor past the last row.
    QVERIFY(f.pages->moneyTable()->eof());

    // The replacement entries take this time of day on the range's first date, giving 2004-03-01
    // 18:05:06 below.
    f.time.set(QDateTime(QDate(2026, 12, 13), QTime(18, 5, 6)));
    // Range deletion collapses the four March entries into two: one 职业收支 entry for the net 5000 -
    // 1500.50 = 3499.50 and one 银行储蓄 entry for 2000, so 6 - 4 + 2 = 4 rows remain.
    f.click("FastDelMoneyButton");
    TableCursor *money = f.pages->moneyTable();
    QCOMPARE(money->count(), 4);
    // The savings entry, added last, is current.
    QCOMPARE(money->value(QStringLiteral("收支类别")).toString(), QStringLiteral("银行储蓄"));
    QCOMPARE(money->value(QStringLiteral("金额")).toDouble(), 2000.0);
    QCOMPARE(
        money->value(QStringLiteral("日期时间")).toDateTime(), QDateTime(QDate(2004, 3, 1), QTime(18, 5, 6)));
    // Rows are gathered regardless of order, then checked by their displayed category and amount.
    QStringList rows;
    for (int r = 1; r <= money->count(); ++r) {
        rows << CursorTableModel::displayText(money->valueAt(r, QStringLiteral("收支类别")))
                + QLatin1Char(' ') + CursorTableModel::displayText(money->valueAt(r, QStringLiteral("金额")));
    }
    QCOMPARE(rows.size(), 4);
    QVERIFY(rows.contains(QStringLiteral("职业收支 3,499.50")));
    QVERIFY(rows.contains(QStringLiteral("银行储蓄 2,000.00")));
    QVERIFY(rows.contains(QStringLiteral("职业收支 77.00")));
    QVERIFY(rows.contains(QStringLiteral("其它收支 5.00")));
    // The total lines keep their texts until the next totals, which find the same surplus.
    QCOMPARE(f.text("MoneyCouLabel"), QStringLiteral("该阶段  现金盈余: 1,499.50元, 储蓄盈余: 2,000.00元"));
    // Recomputed over the collapsed range: income is the 3499.50 net, nothing is spent, and the
    // cash surplus is again 3499.50 - 2000 = 1499.50.
    f.click("FastCouMoneyButton");
    QCOMPARE(f.text("MoneyUseLabel"), QStringLiteral("该阶段  收入: 3,499.50元, 支出: 0.00元"));
    QCOMPARE(f.text("MoneyCouLabel"), QStringLiteral("该阶段  现金盈余: 1,499.50元, 储蓄盈余: 2,000.00元"));

    // An empty range still collapses into two entries of 0.
    f.setDate("MoneyBeginDateEdit", QDate(2010, 1, 1));
    f.setDate("MoneyEndDateEdit", QDate(2010, 1, 1));
    f.click("FastDelMoneyButton");
    // No entry lies on 2010-01-01, so nothing is removed, yet two zero entries are still added: 4
    // + 2 = 6.
    QCOMPARE(money->count(), 6);
    QCOMPARE(money->value(QStringLiteral("金额")).toDouble(), 0.0);
}

void TstPlannerPages::ledgerRangeDeletionNeedsBothBounds()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    f.addEntry(at(2004, 3, 1), QStringLiteral("职业收支"), QStringLiteral("10"));
    f.setDate("MoneyBeginDateEdit", QDate(2004, 1, 1));
    // Only the start bound is set, so deletion is refused with a message and the row is kept.
    f.click("FastDelMoneyButton");
    QCOMPARE(
        f.messages.m_messages, QStringList { QStringLiteral("您还没告诉我要删除哪个日期范围的数据呢！") });
    QCOMPARE(f.pages->moneyTable()->count(), 1);
}

void TstPlannerPages::ledgerTotalsWithAnUnsetBoundTakeTheWholeTable()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    // On an empty table the totals are zeros rather than blanks.
    f.click("FastCouMoneyButton");
    QCOMPARE(f.text("MoneyUseLabel"), QStringLiteral("该阶段  收入: 0.00元, 支出: 0.00元"));

    f.addEntry(at(2004, 5, 2), QStringLiteral("生活收支"), QStringLiteral("-3"));
    f.addEntry(at(2001, 2, 3), QStringLiteral("职业收支"), QStringLiteral("10"));
    f.addEntry(at(2009, 8, 7, 23), QStringLiteral("生活收支"), QStringLiteral("1"));
    // An amount order is set to show that computing totals restores the 日期时间 order.
    f.pages->moneyTable()->setOrderBy(QStringLiteral("金额"));
    f.setDate("MoneyEndDateEdit", QDate(2004, 1, 1)); // only one bound set: both are replaced
    // With a bound unset, both pickers are replaced by the first and last entry dates, 2001-02-03
    // and 2009-08-07, so all three entries count: income 10 + 1 = 11, spending -3.
    f.click("FastCouMoneyButton");
    QCOMPARE(f.find<QDateEdit>("MoneyBeginDateEdit")->date(), QDate(2001, 2, 3));
    QCOMPARE(f.find<QDateEdit>("MoneyEndDateEdit")->date(), QDate(2009, 8, 7));
    QCOMPARE(f.pages->moneyTable()->orderBy(), QStringLiteral("日期时间"));
    QCOMPARE(f.text("MoneyUseLabel"), QStringLiteral("该阶段  收入: 11.00元, 支出: -3.00元"));
}

void TstPlannerPages::ledgerDeleteAtTheEndOfTableDoesNothing()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    f.click("MoneyDeleteButton"); // empty table
    f.addEntry(at(2004, 5, 2), QStringLiteral("生活收支"), QStringLiteral("-3"));
    // Totals leave the cursor past the last row, where Delete removes nothing, as the count of 1
    // shows.
    f.click("FastCouMoneyButton");
    f.click("MoneyDeleteButton");
    QCOMPARE(f.pages->moneyTable()->count(), 1);
    // Back on a real row, Delete removes it.
    f.pages->moneyTable()->first();
    f.click("MoneyDeleteButton");
    QCOMPARE(f.pages->moneyTable()->count(), 0);
}

void TstPlannerPages::ledgerExportReadsBack()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    f.addEntry(at(2004, 3, 1), QStringLiteral("职业收支"), QStringLiteral("5000"));
    f.click("MoneyModifyButton");
    // The memo holds a comma, double quotes and a newline, each of which the CSV output has to
    // quote.
    f.typeMemo("MoneyMemoMemo", QStringLiteral("工资, \"三月\"\n奖金"));
    f.click("MoneyPostButton");
    f.addEntry(at(2005, 3, 1), QStringLiteral("生活收支"), QStringLiteral("-1"));
    // Only 2004 is exported; the 2005 entry falls outside the range and must be absent.
    f.setDate("MoneyBeginDateEdit", QDate(2004, 1, 1));
    f.setDate("MoneyEndDateEdit", QDate(2004, 12, 31));
    const QString saved = f.dir.filePath(QStringLiteral("账.csv"));
    // The save dialog's answer is preset so the export writes to a file in f.dir.
    f.messages.chooseSaveFile(saved);
    f.click("MoneyExportButton");
    const QByteArray bytes = readAll(saved);
    // The file starts with the UTF-8 byte order mark, which the text check then skips.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // A header row comes first, then CRLF-ended records with seconds-precision times and
    // two-decimal amounts; the memo is wrapped in quotes, its inner quotes doubled and its newline
    // kept inside the field.
    QVERIFY(text.startsWith(
        QStringLiteral("日期时间,收支类别,金额,备注\r\n"
                       "2004-03-01 09:00:00,职业收支,5000.00,\"工资, \"\"三月\"\"\n奖金\"\r\n")));
    // A summary row with the period's income follows the records.
    QVERIFY(text.contains(QStringLiteral("\r\n收入,5000.00\r\n")));
    QVERIFY(!text.contains(QStringLiteral("2005-03-01")));
    QCOMPARE(f.messages.m_messages, QStringList {});
}

void TstPlannerPages::notesChecksAndRangeDeletionByWholeDays()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(2);
    f.click("NoteAppendButton");
    // Append fills in the title but leaves the memo empty.
    QCOMPARE(f.find<QLineEdit>("NoteTitleEdit")->text(), QStringLiteral("新建记事"));
    f.typeMemo("NoteNoteMemo", QStringLiteral("内容"));
    // The default title 新建记事 is refused as if missing, as is the empty title on the next post.
    f.click("NotePostButton");
    f.typeInto("NoteTitleEdit", QString());
    f.click("NotePostButton");
    f.typeInto("NoteTitleEdit", QStringLiteral("购物"));
    f.typeMemo("NoteNoteMemo", QString());
    // With a real title, the empty memo is refused next.
    f.click("NotePostButton");
    QCOMPARE(f.messages.m_messages,
        (QStringList { QStringLiteral("没有标题？不好办哦！"), QStringLiteral("没有标题？不好办哦！"),
            QStringLiteral("你什么事儿也不记录吗？") }));
    // Cancel discards the row; none of the three refused posts stored anything.
    f.click("NoteCancelButton");
    QCOMPARE(f.pages->noteTable()->count(), 0);
    QVERIFY(f.enabled("NoteAppendButton"));

    // Four notes around 2004-06-15: one a second before it, two at its first and last second, and
    // one at the next midnight.
    f.addNote(QDateTime(QDate(2004, 6, 14), QTime(23, 59, 59)), QStringLiteral("a"), QStringLiteral("x"));
    f.addNote(QDateTime(QDate(2004, 6, 15), QTime(0, 0)), QStringLiteral("b"), QStringLiteral("x"));
    f.addNote(QDateTime(QDate(2004, 6, 15), QTime(23, 59, 59)), QStringLiteral("c"), QStringLiteral("x"));
    f.addNote(QDateTime(QDate(2004, 6, 16), QTime(0, 0)), QStringLiteral("d"), QStringLiteral("x"));
    QCOMPARE(f.pages->noteTable()->count(), 4);

    // Both bounds unset: nothing.
    f.click("FastDelNoteButton");
    QCOMPARE(f.pages->noteTable()->count(), 4);
    // A one-day range covers the whole day: b at 00:00 and c at 23:59:59 go, while a and d stay.
    f.setDate("NoteBeginDateEdit", QDate(2004, 6, 15));
    f.setDate("NoteEndDateEdit", QDate(2004, 6, 15));
    f.click("FastDelNoteButton");
    TableCursor *notes = f.pages->noteTable();
    QCOMPARE(notes->count(), 2);
    QCOMPARE(notes->valueAt(1, QStringLiteral("标题")).toString(), QStringLiteral("a"));
    QCOMPARE(notes->valueAt(2, QStringLiteral("标题")).toString(), QStringLiteral("d"));
    // After deletion the cursor sits at the end, and the counter reads the last row, 2 of 2.
    QVERIFY(notes->eof());
    QCOMPARE(f.text("NoteRecordLabel"), QStringLiteral("记录总数: 2条，当前记录: 第2条"));
    // Only the start unset: every note up to the end day.
    f.setDate("NoteBeginDateEdit", QDate(1899, 12, 30));
    f.click("FastDelNoteButton");
    // Only d, at midnight after the end day, survives.
    QCOMPARE(notes->count(), 1);
    QCOMPARE(notes->valueAt(1, QStringLiteral("标题")).toString(), QStringLiteral("d"));
}

void TstPlannerPages::modifyOnAnEmptyTableStartsABlankRow()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(2);
    // Modify with no row to modify starts a new row instead, with the fields empty rather than
    // filled with defaults as Append fills them.
    f.click("NoteModifyButton");
    QVERIFY(f.pages->notePage()->isPending());
    QCOMPARE(f.find<QLineEdit>("NoteTitleEdit")->text(), QString());
    QCOMPARE(f.find<QDateEdit>("NoteDateEdit")->text().trimmed(), QString());
    // The new row has no time yet; its editor shows midnight, which takes typing, rather than nothing.
    QCOMPARE(f.find<QTimeEdit>("NoteTimeEdit")->text(), QStringLiteral("00:00:00"));
}

void TstPlannerPages::planAddChecksFileAndRearms()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(1);
    // Append fills in the name 新建任务, the 任务提醒 type, the 执行一次 loop, the status 未执行, and the clock's
    // time with its 250 ms.
    f.click("PlanAppendButton");
    QCOMPARE(f.find<QLineEdit>("PlanNameEdit")->text(), QStringLiteral("新建任务"));
    QCOMPARE(f.find<QComboBox>("PlanTypeCombo")->currentText(), QStringLiteral("任务提醒"));
    QCOMPARE(f.find<QComboBox>("PlanLoopCombo")->currentText(), QStringLiteral("执行一次"));
    QCOMPARE(f.find<QLineEdit>("PlanStatusEdit")->text(), QStringLiteral("未执行"));
    QCOMPARE(f.find<QTimeEdit>("PlanTimeEdit")->time().msec(), 250);
    // The default type leaves the file editor disabled.
    QVERIFY(!f.enabled("PlanFileEdit"));
    // The default name counts as missing, as the default note title does.
    f.click("PlanPostButton");
    QCOMPARE(f.messages.m_messages, QStringList { QStringLiteral("没有名称？不好办哦！") });

    f.typeInto("PlanNameEdit", QStringLiteral("备份"));
    auto *type = f.find<QComboBox>("PlanTypeCombo");
    type->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which QComboBox emits only for user choices,
    // so the test emits it to run the page's type handler.
    emit type->activated(2);
    QVERIFY(f.enabled("PlanFileEdit"));
    // With the file editor enabled and empty, the post is refused and nothing is re-armed.
    f.click("PlanPostButton");
    QCOMPARE(
        f.messages.m_messages.last(), QStringLiteral("不打开任何文件或命令的话，这条任务可没有意义啊！"));
    // f.armings counts re-armings by the plan page; a refused post must leave it at 0.
    QCOMPARE(f.armings, 0);

    // The open-file dialog's answer is preset; the file editor's action fills the editor from it.
    f.messages.chooseOpenFile(QStringLiteral("/usr/bin/true"));
    f.find<QAction>("PlanFileEditButton")->trigger();
    QCOMPARE(f.find<QLineEdit>("PlanFileEdit")->text(), QStringLiteral("/usr/bin/true"));
    f.click("PlanPostButton");
    QCOMPARE(f.messages.m_messages.size(), 2);
    // The successful post adds no message and re-arms once.
    QCOMPARE(f.armings, 1);
    QCOMPARE(f.planTable->count(), 1);
    QCOMPARE(f.planTable->value(QStringLiteral("文件")).toString(), QStringLiteral("/usr/bin/true"));
    QCOMPARE(f.planTable->value(QStringLiteral("时间")).toTime(), QTime(10, 30, 15, 250));

    // Deleting a plan re-arms as well, bringing the count to 2.
    f.click("PlanDeleteButton");
    QCOMPARE(f.planTable->count(), 0);
    QCOMPARE(f.armings, 2);
    // Abandoning an added plan stores nothing and does not re-arm.
    f.click("PlanAppendButton");
    f.click("PlanCancelButton");
    QCOMPARE(f.armings, 2);
    QCOMPARE(f.planTable->count(), 0);
}

void TstPlannerPages::planTypeChangeEmptiesTheFile()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(1);
    f.click("PlanAppendButton");
    f.typeInto("PlanNameEdit", QStringLiteral("备份"));
    auto *type = f.find<QComboBox>("PlanTypeCombo");
    type->setCurrentIndex(2);
    emit type->activated(2);
    f.typeInto("PlanFileEdit", QStringLiteral("notes.txt"));
    f.click("PlanPostButton");
    QCOMPARE(f.planTable->value(QStringLiteral("文件")).toString(), QStringLiteral("notes.txt"));

    f.click("PlanModifyButton");
    QVERIFY(f.enabled("PlanFileEdit"));
    // Switching to type 0 disables the file editor and clears it; switching back to 2 re-enables
    // it but does not restore notes.txt.
    type->setCurrentIndex(0);
    emit type->activated(0);
    QVERIFY(!f.enabled("PlanFileEdit"));
    QCOMPARE(f.find<QLineEdit>("PlanFileEdit")->text(), QString());
    type->setCurrentIndex(2);
    emit type->activated(2);
    QVERIFY(f.enabled("PlanFileEdit"));
    QCOMPARE(f.find<QLineEdit>("PlanFileEdit")->text(), QString());
    // Type 1 is posted with the emptied file, which replaces notes.txt in the stored row.
    type->setCurrentIndex(1);
    emit type->activated(1);
    f.click("PlanPostButton");
    QCOMPARE(f.planTable->value(QStringLiteral("文件")).toString(), QString());
    QCOMPARE(f.planTable->value(QStringLiteral("类型")).toString(), QStringLiteral("关闭机器"));
}

void TstPlannerPages::movingOffARowUnderEditRunsItsChecks()
{
    PlannerPagesFixture f;
    // showLedgerWith is expected to report success once the ledger shows one entry per listed
    // amount.
    QVERIFY(f.showLedgerWith({ QStringLiteral("1"), QStringLiteral("2") }));
    TableCursor *money = f.pages->moneyTable();
    money->first();
    f.click("MoneyModifyButton");
    // The amount is set to 0 so that the post run by moving off the row fails.
    f.typeInto("MoneyMoneyEdit", QStringLiteral("0"));

    QTableView *grid = f.find<QTableView>("MoneyGrid");
    const QRect second = grid->visualRect(f.pages->moneyPage()->model()->index(1, 0));
    // Moving first tries to post row 1; the refusal cancels the move, so the cursor and grid stay
    // on the first row and the row stays pending.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(f.messages.m_messages, QStringList { NoMoney });
    QCOMPARE(money->recNo(), 1);
    QVERIFY(f.pages->moneyPage()->isPending());
    QCOMPARE(grid->currentIndex().row(), 0);

    // A title click is a move too.
    PlannerPagesFixture::clickTitle(grid, 2);
    // The title click's post is refused the same way, and the sort order is left unchanged.
    QCOMPARE(f.messages.m_messages.size(), 2);
    QCOMPARE(money->orderBy(), QStringLiteral("日期时间"));

    f.typeInto("MoneyMoneyEdit", QStringLiteral("7"));
    // With a valid amount the post succeeds and the move then lands on row 2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(f.messages.m_messages.size(), 2);
    QCOMPARE(money->recNo(), 2);
    QVERIFY(!f.pages->moneyPage()->isPending());
    QCOMPARE(money->valueAt(1, QStringLiteral("金额")).toDouble(), 7.0);
}

void TstPlannerPages::titleClickSortsByThatField()
{
    PlannerPagesFixture f;
    QVERIFY(f.showLedgerWith({ QStringLiteral("9"), QStringLiteral("-2") }));
    QTableView *grid = f.find<QTableView>("MoneyGrid");
    QCOMPARE(grid->model()->columnCount(), 4);
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("金额"));
    // Clicking the 金额 title sorts by amount ascending, so -2 comes first, shown as (2.00).
    PlannerPagesFixture::clickTitle(grid, 2);
    QCOMPARE(f.pages->moneyTable()->orderBy(), QStringLiteral("金额"));
    QCOMPARE(grid->model()->data(grid->model()->index(0, 2)).toString(), QStringLiteral("(2.00)"));
    // Entering the page again restores the date order.
    f.tabs.setCurrentIndex(2);
    f.tabs.setCurrentIndex(3);
    QCOMPARE(f.pages->moneyTable()->orderBy(), QStringLiteral("日期时间"));
}

void TstPlannerPages::leavingAPageDropsTheUnpostedRow()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(2);
    f.click("NoteAppendButton");
    f.typeInto("NoteTitleEdit", QStringLiteral("draft"));
    // Switching to another data page discards the pending note without a message; coming back
    // shows the table as it was.
    f.tabs.setCurrentIndex(3);
    f.tabs.setCurrentIndex(2);
    QCOMPARE(f.pages->noteTable()->count(), 0);
    QVERIFY(!f.pages->notePage()->isPending());
    QVERIFY(f.enabled("NoteAppendButton"));
    QCOMPARE(f.messages.m_messages, QStringList {});
}

void TstPlannerPages::calendarPageKeepsTheRowUnderEdit()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    f.click("MoneyAppendButton");
    f.typeInto("MoneyMoneyEdit", QStringLiteral("3"));
    // Unlike another data page, the calendar tab leaves the pending row in place.
    f.tabs.setCurrentIndex(0);
    f.tabs.setCurrentIndex(3);
    QVERIFY(f.pages->moneyPage()->isPending());
    QVERIFY(f.enabled("MoneyPostButton"));
    // The typed 3 comes back formatted as 3.00.
    QCOMPARE(f.find<QLineEdit>("MoneyMoneyEdit")->text(), QStringLiteral("3.00"));
    f.click("MoneyPostButton");
    QCOMPARE(f.pages->moneyTable()->count(), 1);
}

void TstPlannerPages::counterFollowsDeletions()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(2);
    for (int i = 1; i <= 3; ++i)
        f.addNote(at(2004, 1, i), QStringLiteral("n%1").arg(i), QStringLiteral("x"));
    // goTo is 1-based, matching 第2条 in the label.
    f.pages->noteTable()->goTo(2);
    QCOMPARE(f.text("NoteRecordLabel"), QStringLiteral("记录总数: 3条，当前记录: 第2条"));
    // After deleting the second of three rows, the counter still shows position 2, now out of 2.
    f.click("NoteDeleteButton");
    QCOMPARE(f.text("NoteRecordLabel"), QStringLiteral("记录总数: 2条，当前记录: 第2条"));
    // A pending row shows as 新记录 in place of a position, and the total does not count it.
    f.click("NoteAppendButton");
    QCOMPARE(f.text("NoteRecordLabel"), QStringLiteral("记录总数: 2条，当前记录: 新记录"));
    // Cancel returns to the position held before the append.
    f.click("NoteCancelButton");
    QCOMPARE(f.text("NoteRecordLabel"), QStringLiteral("记录总数: 2条，当前记录: 第2条"));
}

void TstPlannerPages::counterFollowsTheTotalsWalk()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    f.addEntry(at(2004, 3, 1), QStringLiteral("职业收支"), QStringLiteral("5000"));
    f.addEntry(at(2004, 3, 2), QStringLiteral("生活收支"), QStringLiteral("-12"));
    // The entry added last is the last row and current: the walk to the end leaves it there.
    QCOMPARE(f.pages->moneyTable()->recNo(), 2);
    // Although totals walk to the end, the counter reads the last row, 2 of 2, rather than a
    // position past it.
    f.click("FastCouMoneyButton");
    QCOMPARE(f.text("MoneyRecordLabel"), QStringLiteral("记录总数: 2条，当前记录: 第2条"));
}

void TstPlannerPages::amountColumnShowsTheLargestAmountWhole()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    QTableView *grid = f.find<QTableView>("MoneyGrid");
    // The grid's columns follow the ledger definition, so the field index is also the column
    // index.
    const int column = TableDefinition::ledger().fieldIndex(QStringLiteral("金额"));
    // For each large negative amount, up to -1e300, the column must be wider than the formatted
    // text plus 8 pixels.
    for (const double amount : { -99'999'999.99, -90'000'000'000'000.0, -1e300 }) {
        const QString shown = CursorTableModel::displayText(amount);
        QVERIFY2(
            grid->columnWidth(column) > grid->fontMetrics().horizontalAdvance(shown) + 8, qPrintable(shown));
    }
}

void TstPlannerPages::largeAmountsAgreeInGridEditorAndTotals()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(3);
    // Written by another program: more digits than the editor's own entries have.
    TableCursor *table = f.pages->moneyTable();
    // The row is written straight through the cursor, without the page's editor, and the binding
    // then reloads the editors from the current row.
    QVERIFY(table->append());
    QVERIFY(table->setValue(QStringLiteral("日期时间"), QDateTime(QDate(2004, 1, 1), QTime(9, 0))));
    QVERIFY(table->setValue(QStringLiteral("收支类别"), QStringLiteral("职业收支")));
    QVERIFY(table->setValue(QStringLiteral("金额"), 12'345'678'901.23));
    QVERIFY(table->post());
    f.pages->moneyPage()->binding()->load();

    // Past the display's digit limit, the amount shows in scientific notation with eight
    // significant digits: 12,345,678,901.23 rounds to 1.2345679E+10.
    const QString shown = QStringLiteral("1.2345679E+10");
    QTableView *grid = f.find<QTableView>("MoneyGrid");
    const int column = TableDefinition::ledger().fieldIndex(QStringLiteral("金额"));
    QCOMPARE(grid->model()->index(0, column).data().toString(), shown);
    QCOMPARE(f.find<QLineEdit>("MoneyMoneyEdit")->text(), shown);

    // Modified and posted without touching the amount: every cent is kept, not the eight digits shown.
    f.click("MoneyModifyButton");
    f.click("MoneyPostButton");
    QCOMPARE(table->value(QStringLiteral("金额")).toDouble(), 12'345'678'901.23);

    // Totals use the same format for the income.
    f.click("FastCouMoneyButton");
    QCOMPARE(f.text("MoneyUseLabel"), QStringLiteral("该阶段  收入: 1.2345679E+10元, 支出: 0.00元"));
}

void TstPlannerPages::counterFollowsRowsAddedBehindTheCursor()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(0);
    QCOMPARE(f.planTable->count(), 0);
    // A snooze adds its plan through a cursor of its own; the page's cursor reads the rows again.
    TableCursor other(f.store, TableDefinition::plans());
    QVERIFY(other.open());
    QVERIFY(other.append());
    QVERIFY(other.setValue(QStringLiteral("日期"), QDate(2026, 12, 13)));
    QVERIFY(other.setValue(QStringLiteral("时间"), QTime(11, 0)));
    QVERIFY(other.setValue(QStringLiteral("名称"), QStringLiteral("稍后提醒")));
    QVERIFY(other.post());
    // After refresh the page's grid shows the new row; only the total part of the label is
    // compared, and the full text is printed on failure.
    f.planTable->refresh();
    QTableView *grid = f.find<QTableView>("PlanGrid");
    QCOMPARE(grid->model()->rowCount(), 1);
    QVERIFY2(f.text("PlanRecordLabel").startsWith(QStringLiteral("记录总数: 1条")),
        qPrintable(f.text("PlanRecordLabel")));
}

void TstPlannerPages::editorsReadFullWidthInput_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Full-width digits, minus sign and the Chinese full stop are read as their ASCII forms, then
    // formatted as each editor formats typed input.
    QTest::newRow("amount") << 3 << "MoneyMoneyEdit" << QStringLiteral("１２３４．５") << "1,234.50";
    QTest::newRow("negative amount") << 3 << "MoneyMoneyEdit" << QStringLiteral("－８") << "(8.00)";
    QTest::newRow("amount with the Chinese full stop")
        << 3 << "MoneyMoneyEdit" << QStringLiteral("３。２５") << "3.25";
    QTest::newRow("ledger time") << 3 << "MoneyTimeEdit" << QStringLiteral("０８:３０:１５") << "08:30:15";
    QTest::newRow("ledger date") << 3 << "MoneyDateEdit" << QStringLiteral("２００４年０２月２９日")
                                 << QStringLiteral("2004年02月29日");
    // Half-width and full-width digits are mixed in one entry.
    QTest::newRow("note time half full-width")
        << 2 << "NoteTimeEdit" << QStringLiteral("2３:0５:５９") << "23:05:59";
    QTest::newRow("note date") << 2 << "NoteDateEdit" << QStringLiteral("２０２６年１２月０１日")
                               << QStringLiteral("2026年12月01日");
}

void TstPlannerPages::editorsReadFullWidthInput()
{
    QFETCH(int, page);
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(page);
    // A new row makes the editors writable, since browse mode disables them.
    f.click(page == 3 ? "MoneyAppendButton" : "NoteAppendButton");
    auto *control = f.find<QWidget>(editor.toLatin1().constData());
    QVERIFY(control);
    // What an input method commits goes into the editor's line as typed text does.
    auto *line = qobject_cast<QLineEdit *>(control);
    if (!line)
        line = control->findChild<QLineEdit *>();
    QVERIFY(line);
    // The commit replaces the selected text, and Return makes the editor parse and reformat it.
    line->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(line, &commit);
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(line->text(), shown);
}

void TstPlannerPages::unsetDatePickersOpenOnThisMonth_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("page");
    QTest::newRow("ledger range start") << QStringLiteral("MoneyBeginDateEdit") << 3;
    QTest::newRow("ledger range end") << QStringLiteral("MoneyEndDateEdit") << 3;
    QTest::newRow("note range start") << QStringLiteral("NoteBeginDateEdit") << 2;
    QTest::newRow("note range end") << QStringLiteral("NoteEndDateEdit") << 2;
}

void TstPlannerPages::unsetDatePickersOpenOnThisMonth()
{
    QFETCH(QString, picker);
    QFETCH(int, page);
    PlannerPagesFixture f;
    // The clock is set before the page opens, so the popup's month comes from it.
    f.time.set(QDateTime(QDate(2026, 5, 20), QTime(9, 0)));
    f.tabs.setCurrentIndex(page);
    f.tabs.show();
    auto *edit = f.find<QDateEdit>(picker.toLatin1().constData());
    QVERIFY(edit);
    // Range pickers start at DayRange::unsetDay, the value that stands for no bound.
    QCOMPARE(edit->date(), DayRange::unsetDay());
    // A click near the right edge lands on the drop-down button and opens the popup calendar.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    QCalendarWidget *calendar = edit->calendarWidget();
    // QTRY_VERIFY waits, because the popup appears through the event loop.
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), 2026);
    QCOMPARE(calendar->monthShown(), 5);
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    // Today is the day marked; the bound stays unset until a day is chosen.
    QCOMPARE(calendar->selectedDate(), QDate(2026, 5, 20));
    // The popup is closed without choosing a day.
    calendar->window()->hide();
    QCOMPARE(edit->date(), DayRange::unsetDay());
}

void TstPlannerPages::editorsShowNothingWithoutARow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("editor");
    QTest::newRow("plan date") << 1 << QStringLiteral("Plan") << QStringLiteral("PlanDateEdit");
    QTest::newRow("plan time") << 1 << QStringLiteral("Plan") << QStringLiteral("PlanTimeEdit");
    QTest::newRow("note date") << 2 << QStringLiteral("Note") << QStringLiteral("NoteDateEdit");
    QTest::newRow("note time") << 2 << QStringLiteral("Note") << QStringLiteral("NoteTimeEdit");
    QTest::newRow("ledger date") << 3 << QStringLiteral("Money") << QStringLiteral("MoneyDateEdit");
    QTest::newRow("ledger time") << 3 << QStringLiteral("Money") << QStringLiteral("MoneyTimeEdit");
    QTest::newRow("ledger amount") << 3 << QStringLiteral("Money") << QStringLiteral("MoneyMoneyEdit");
}

void TstPlannerPages::editorsShowNothingWithoutARow()
{
    QFETCH(int, page);
    QFETCH(QString, prefix);
    QFETCH(QString, editor);
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(page);
    QWidget *widget = f.find(editor.toLatin1().constData());
    QVERIFY(widget);
    // Spin-box text is trimmed; QLineEdit editors, the amount among them, are read as they are.
    const auto shown = [widget] {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            return spin->text().trimmed();
        return qobject_cast<QLineEdit *>(widget)->text();
    };
    QCOMPARE(shown(), QString());

    // A row shows its value; deleting the only row leaves nothing to show again.
    f.click((prefix + QStringLiteral("AppendButton")).toLatin1().constData());
    TableCursor *table = tableOfPage(f, page);
    // Posting through the cursor stores the Append defaults without the page's checks, which would
    // refuse the default note title.
    QVERIFY(table->post());
    QVERIFY(!shown().isEmpty());
    // The row is removed through the cursor as well, and the editors must clear once the table is
    // empty.
    QVERIFY(table->remove());
    QCOMPARE(table->count(), 0);
    QCOMPARE(shown(), QString());
}

void TstPlannerPages::theGridShowsARowBeingAdded_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    // Each page is tried on an empty table and after two stored rows, so the pending row appears
    // both as row 0 and behind existing rows.
    for (const int stored : { 0, 2 }) {
        const QByteArray rows = stored ? " after two rows" : " to an empty table";
        QTest::newRow(QByteArray("plan" + rows).constData())
            << 1 << QStringLiteral("Plan") << QStringLiteral("名称") << QStringLiteral("新建任务") << stored;
        QTest::newRow(QByteArray("note" + rows).constData())
            << 2 << QStringLiteral("Note") << QStringLiteral("标题") << QStringLiteral("新建记事") << stored;
        QTest::newRow(QByteArray("ledger" + rows).constData())
            << 3 << QStringLiteral("Money") << QStringLiteral("金额") << QStringLiteral("0.00") << stored;
    }
}

void TstPlannerPages::theGridShowsARowBeingAdded()
{
    QFETCH(int, page);
    QFETCH(QString, prefix);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(page);
    f.tabs.show();
    // Selection and geometry need the window shown, so the test waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&f.tabs));
    const QByteArray append = (prefix + QStringLiteral("AppendButton")).toLatin1();
    TableCursor *table = tableOfPage(f, page);
    // The stored rows are Append defaults posted through the cursor.
    for (int i = 0; i < stored; ++i) {
        f.click(append.constData());
        QVERIFY(table->post());
    }
    auto *grid = f.find<QTableView>((prefix + QStringLiteral("Grid")).toLatin1().constData());
    QAbstractItemModel *model = grid->model();
    const int column = table->table().fieldIndex(field);
    QCOMPARE(model->rowCount(), stored);

    // The pending row appears as an extra last model row, marked * in the vertical header and
    // selected on its own.
    f.click(append.constData());
    QCOMPARE(model->rowCount(), stored + 1);
    QCOMPARE(model->index(stored, column).data().toString(), shown);
    QCOMPARE(model->headerData(stored, Qt::Vertical).toString(), QStringLiteral("*"));
    QCOMPARE(grid->selectionModel()->selectedRows(), QModelIndexList { model->index(stored, 0) });

    // Cancel removes the extra row and its mark; one stored row is then selected, or none on an
    // empty table.
    f.click((prefix + QStringLiteral("CancelButton")).toLatin1().constData());
    QCOMPARE(model->rowCount(), stored);
    for (int row = 0; row < stored; ++row)
        QVERIFY(model->headerData(row, Qt::Vertical).toString() != QStringLiteral("*"));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), stored ? 1 : 0);

    // Posted, it is one of the stored rows.
    f.click(append.constData());
    QVERIFY(table->post());
    QCOMPARE(model->rowCount(), stored + 1);
    // The posted row is current: recNo is 1-based, model rows are 0-based, and the current row is
    // marked ▶.
    QCOMPARE(model->headerData(table->recNo() - 1, Qt::Vertical).toString(), QStringLiteral("▶"));
}

// Generates main(), which creates the application object and runs every slot; the moc include
// supplies the meta-object code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TstPlannerPages)
#include "tst_plannerpages.moc"

void TstPlannerPages::theGridFollowsTheFieldsAsTheyAreTyped()
{
    PlannerPagesFixture f;
    f.tabs.setCurrentIndex(1);
    // On an empty plan table the pending row is model row 0.
    f.click("PlanAppendButton");
    QAbstractItemModel *model = f.find<QTableView>("PlanGrid")->model();
    const TableDefinition &plans = TableDefinition::plans();
    const int name = plans.fieldIndex(QStringLiteral("名称"));
    const int time = plans.fieldIndex(QStringLiteral("时间"));
    QCOMPARE(model->index(0, name).data().toString(), QStringLiteral("新建任务"));

    auto *edit = f.find<QLineEdit>("PlanNameEdit");
    // Each keystroke reaches the grid before anything is posted.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Tea"));
    QCOMPARE(model->index(0, name).data().toString(), QStringLiteral("Tea"));
    // The grid shows the time at seconds precision.
    f.setTime("PlanTimeEdit", QTime(16, 30));
    QCOMPARE(model->index(0, time).data().toString(), QStringLiteral("16:30:00"));
    // Nothing is posted until 确定.
    QVERIFY(f.pages->planPage()->isPending());
    QCOMPARE(f.planTable->count(), 0);
}
