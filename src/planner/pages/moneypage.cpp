/*
 * Builds the ledger page on the same pattern as the note page: a grid, editors for date, time,
 * category, amount and remark bound to the current row, row buttons, and a date-range block. That
 * block adds three operations. Fast count totals the entries in the range, or in the whole table
 * when the range is unset, and shows the results in two labels. Fast delete collapses the range
 * through the queries and moves to the savings entry they report. Export writes the range's rows
 * and totals to CSV. None of the three runs while a row is pending.
 */
#include "planner/pages/moneypage.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/csvwriter.h"
#include "planner/logic/entrychecks.h"
#include "planner/logic/ledgerarithmetic.h"
#include "planner/logic/pageediting.h"
#include "planner/logic/plannerexport.h"
#include "planner/pages/cursortablemodel.h"
#include "planner/pages/fieldbinding.h"
#include "planner/pages/plannereditors.h"
#include "planner/pages/plannerpageservices.h"
#include "planner/pages/plannerqueries.h"
#include "planner/store/tablecursor.h"
#include "platform/timesource.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>

namespace {
const QString TimeField = QStringLiteral("日期时间");
const QString CategoryField = QStringLiteral("收支类别");
const QString AmountField = QStringLiteral("金额");
const QString RemarkField = QStringLiteral("备注");
} // namespace

MoneyPage::MoneyPage(PlannerPageServices &services, PlannerQueries &queries, QWidget *parent)
    : TablePage(PlannerPage::Ledger, QStringLiteral("Money"), services, parent)
    , m_queries(queries)
    , m_date(PlannerEditors::dateEdit(QStringLiteral("MoneyDateEdit"), this, services.time))
    , m_time(PlannerEditors::timeEdit(QStringLiteral("MoneyTimeEdit"), this))
    , m_category(new QComboBox(this))
    , m_amount(new AmountEdit(this))
    , m_remark(new QPlainTextEdit(this))
    , m_begin(PlannerEditors::dateEdit(QStringLiteral("MoneyBeginDateEdit"), this, services.time))
    , m_end(PlannerEditors::dateEdit(QStringLiteral("MoneyEndDateEdit"), this, services.time))
    , m_useLabel(new QLabel(LedgerSums::designedUseText(), this))
    , m_countLabel(new QLabel(LedgerSums::designedCountText(), this))
{
    m_category->setObjectName(QStringLiteral("MoneyTypeCombo"));
    // The category order matters: a new entry's default is taken by index from this list.
    m_category->addItems(LedgerSums::categories());
    m_amount->setObjectName(QStringLiteral("MoneyMoneyEdit"));
    setUpMemo(m_remark, QStringLiteral("MoneyMemoMemo"), false);
    m_useLabel->setObjectName(QStringLiteral("MoneyUseLabel"));
    m_countLabel->setObjectName(QStringLiteral("MoneyCouLabel"));
    // Date and time share the date-time field, and the binding merges the two parts.
    m_binding->addDate(m_date, TimeField);
    m_binding->addTime(m_time, TimeField);
    m_binding->addCombo(m_category, CategoryField);
    m_binding->addAmount(m_amount, AmountField);
    m_binding->addMemo(m_remark, RemarkField);

    // The five row handlers are passed in the order append, delete, modify, post, cancel.
    const RowButtons buttons = addRowButtons(&MoneyPage::MoneyAppendButtonClick,
        &MoneyPage::MoneyDeleteButtonClick, &MoneyPage::MoneyModifyButtonClick,
        &MoneyPage::MoneyPostButtonClick, &MoneyPage::MoneyCancelButtonClick);
    QPushButton *fastDelete = addButton(QStringLiteral("FastDelMoneyButton"), QStringLiteral("快速删除"));
    QPushButton *fastCount = addButton(QStringLiteral("FastCouMoneyButton"), QStringLiteral("快速汇总"));
    QPushButton *exportRange = addButton(QStringLiteral("MoneyExportButton"), QStringLiteral("导出..."));
    connect(fastDelete, &QPushButton::clicked, this, &MoneyPage::FastDelMoneyButtonClick);
    connect(fastCount, &QPushButton::clicked, this, &MoneyPage::FastCouMoneyButtonClick);
    connect(exportRange, &QPushButton::clicked, this, &MoneyPage::moneyExportButtonClick);

    QGridLayout *editors = editorGrid();
    addEditorPair(editors, 0, QStringLiteral("日期: "), m_date, QStringLiteral("时间: "), m_time);
    addEditorPair(editors, 1, QStringLiteral("收支类别: "), m_category, QStringLiteral("金额: "), m_amount);
    addWideEditor(editors, 2, QStringLiteral("备注: "), m_remark);
    QGridLayout *range = rangeGrid(m_begin, m_end);
    auto *rangeButtons = new QHBoxLayout;
    rangeButtons->addWidget(fastDelete);
    rangeButtons->addWidget(fastCount);
    // Fast delete and fast count sit side by side in row 4, spanning both columns.
    range->addLayout(rangeButtons, 4, 0, 1, 2);
    range->addWidget(exportRange, 5, 1);
    range->setRowStretch(6, 1);
    layOut(editors, buttons, range, { m_useLabel, m_countLabel });

    // The keyboard walks the editors in reading order, then to 确定.
    QWidget *order[]
        = { m_grid, buttons.append, buttons.modify, buttons.remove, m_date, m_time, m_category, m_amount,
              m_remark, buttons.post, buttons.cancel, m_begin, m_end, fastDelete, fastCount, exportRange };
    // Each widget is linked to the next, so 16 widgets give 15 links starting at the grid.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString MoneyPage::pendingCheck() const
{
    // Reads the amount from the cursor's pending row, where typing is stored at once, and turns it
    // into the same text the amount editor would show.
    return EntryChecks::ledger(
        AmountFormat::editorText(AmountFormat::centsOf(m_cursor->value(AmountField).toDouble())));
}

DayRange MoneyPage::range() const
{
    return DayRange(m_begin->date(), m_end->date());
}

DayRange MoneyPage::rangeOrWholeTable()
{
    // A set range is used as the user entered it.
    if (range().isSet())
        return range();
    // The totals take the table in date order from its first to its last entry.
    if (m_cursor && m_cursor->orderBy() != TimeField)
        reportCursor(m_cursor->setOrderBy(TimeField));
    QDate first = DayRange::unsetDay();
    QDate last = DayRange::unsetDay();
    // A false result with no error text passes without a message, and both days stay unset.
    if (!m_queries.ledgerDays(&first, &last) && !m_queries.lastError().isEmpty())
        showMessage(m_queries.lastError());
    // The editors are filled so the user sees which days were counted; the result is then read
    // back from them.
    m_begin->setDate(first.isValid() ? first : DayRange::unsetDay());
    m_end->setDate(last.isValid() ? last : DayRange::unsetDay());
    return range();
}

void MoneyPage::MoneyAppendButtonClick()
{
    if (!m_cursor || !m_cursor->isOpen() || !m_cursor->append())
        return;
    // New entries start at the current time, in the cash category, with an amount of 0.
    m_cursor->setValue(TimeField, m_services.time->now());
    m_cursor->setValue(CategoryField, LedgerSums::categories().at(LedgerSums::CashCategory));
    m_cursor->setValue(AmountField, 0.0);
    m_binding->load();
    emit editingStarted();
    // The amount is what a new entry needs first.
    m_amount->setFocus();
    m_amount->selectAll();
}

void MoneyPage::MoneyModifyButtonClick()
{
    modifyRow();
}

void MoneyPage::MoneyDeleteButtonClick()
{
    deleteRow();
}

void MoneyPage::MoneyPostButtonClick()
{
    postRow();
}

void MoneyPage::MoneyCancelButtonClick()
{
    cancelRow();
}

void MoneyPage::FastCouMoneyButtonClick()
{
    if (!m_cursor || !m_cursor->isOpen() || isPending())
        return;
    // May re-sort the cursor and overwrite the range editors when no range is set.
    const DayRange days = rangeOrWholeTable();
    LedgerSums sums;
    // On failure the labels keep their previous totals.
    if (!m_queries.ledgerSums(days, &sums)) {
        showMessage(m_queries.lastError());
        return;
    }
    const LedgerTotals totals = sums.totals();
    m_useLabel->setText(LedgerSums::useText(totals));
    m_countLabel->setText(LedgerSums::countText(totals));
    // Gathering walks the whole table and ends past its last row.
    if (m_cursor->count() > 0) {
        // With 8 rows, goTo(8) reaches the last row and next() moves past it.
        m_cursor->goTo(m_cursor->count());
        m_cursor->next();
    }
    // Already on the last row, the walk raises no row change, yet the counter may still read as while adding.
    updateCounter();
}

void MoneyPage::FastDelMoneyButtonClick()
{
    if (!m_cursor || !m_cursor->isOpen() || isPending())
        return;
    const DayRange days = range();
    // A non-empty message means the range is refused; nothing is deleted.
    const QString message = EntryChecks::ledgerRangeDeletion(days);
    if (!message.isEmpty()) {
        showMessage(message);
        return;
    }
    LedgerRangeDeletionPlan plan;
    qint64 savingsKey = 0;
    // The current time of day is passed along with the range, and the key of the savings entry
    // comes back through savingsKey.
    const bool collapsed
        = m_queries.collapseLedgerRange(days, m_services.time->now().time(), &plan, &savingsKey);
    // The cursor and grid are read again whether or not the collapse succeeded, before its result
    // is checked.
    m_cursor->refresh();
    m_model->reread();
    if (!collapsed) {
        showMessage(m_queries.lastError());
        return;
    }
    // The savings entry, added last, is the current row.
    m_cursor->findKey(savingsKey);
    updateCounter();
}

void MoneyPage::moneyExportButtonClick()
{
    if (!m_cursor || isPending())
        return;
    const QString path = chooseSaveFile(QStringLiteral("理财.csv"));
    if (path.isEmpty())
        return;
    // Like fast count, an unset range becomes the whole table and fills the range editors.
    const DayRange days = rangeOrWholeTable();
    LedgerSums sums;
    const bool summed = m_queries.ledgerSums(days, &sums);
    // Rows are fetched only after the totals succeed, and an error left by either query stops the
    // export.
    const QList<LedgerExportRow> rows = summed ? m_queries.ledgerRows(days) : QList<LedgerExportRow>();
    if (!summed || !m_queries.lastError().isEmpty()) {
        showMessage(m_queries.lastError());
        return;
    }
    // The file holds the rows, the range and the totals of that range.
    if (!CsvWriter::save(PlannerExport::ledger(rows, days, sums.totals()), path))
        showMessage(QStringLiteral("无法写入文件: ") + path);
}
