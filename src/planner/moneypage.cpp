/*
 * Builds the ledger tab: a grid of entries over a table cursor, editors bound to the current row's
 * time, category, amount and remark, the row buttons, and a date range panel for fast deletion,
 * totals and CSV export. Row editing goes through the TablePage helpers. Range work goes to
 * PlannerQueries, whose lastError() supplies the message shown on failure. A pending edit makes
 * the range actions do nothing. When no range is set, totals and export first fill the range
 * editors with the table's first and last days.
 */
#include "planner/moneypage.h"

#include "planner/csvwriter.h"
#include "planner/cursortablemodel.h"
#include "planner/entrychecks.h"
#include "planner/fieldbinding.h"
#include "planner/ledgerarithmetic.h"
#include "planner/plannereditors.h"
#include "planner/plannerexport.h"
#include "planner/plannerpageservices.h"
#include "planner/plannerqueries.h"
#include "planner/tablecursor.h"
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
// Field names shared by the editor bindings and by the values the cursor writes for a new entry.
const QString TimeField = QStringLiteral("日期时间");
const QString CategoryField = QStringLiteral("收支类别");
const QString AmountField = QStringLiteral("金额");
const QString RemarkField = QStringLiteral("备注");
} // namespace

MoneyPage::MoneyPage(PlannerPageServices &services, PlannerQueries &queries, QWidget *parent)
    : TablePage(3, QStringLiteral("Money"), services, parent)
    , m_queries(queries)
    , m_date(PlannerEditors::dateEdit(QStringLiteral("MoneyDateEdit"), this))
    , m_time(PlannerEditors::timeEdit(QStringLiteral("MoneyTimeEdit"), this))
    , m_category(new QComboBox(this))
    , m_amount(new AmountEdit(this))
    , m_remark(new QPlainTextEdit(this))
    , m_begin(PlannerEditors::dateEdit(QStringLiteral("MoneyBeginDateEdit"), this))
    , m_end(PlannerEditors::dateEdit(QStringLiteral("MoneyEndDateEdit"), this))
    , m_useLabel(new QLabel(LedgerSums::designedUseText(), this))
    , m_countLabel(new QLabel(LedgerSums::designedCountText(), this))
{
    // These object names match PageEditing's edit list for the ledger. The combo lists the
    // categories in LedgerSums order, so index 0 is the cash category.
    m_category->setObjectName(QStringLiteral("MoneyTypeCombo"));
    m_category->addItems(LedgerSums::categories());
    m_amount->setObjectName(QStringLiteral("MoneyMoneyEdit"));
    m_remark->setObjectName(QStringLiteral("MoneyMemoMemo"));
    m_remark->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_remark->setTabChangesFocus(true);
    m_remark->setMaximumHeight(96);
    m_useLabel->setObjectName(QStringLiteral("MoneyUseLabel"));
    m_countLabel->setObjectName(QStringLiteral("MoneyCouLabel"));
    // The date editor and the time editor both bind to the one date-time field.
    m_binding->addDate(m_date, TimeField);
    m_binding->addTime(m_time, TimeField);
    m_binding->addCombo(m_category, CategoryField);
    m_binding->addAmount(m_amount, AmountField);
    m_binding->addMemo(m_remark, RemarkField);

    // PageEditing's ledger lists name all of these buttons except the export button.
    QPushButton *append = addButton(QStringLiteral("MoneyAppendButton"), QStringLiteral("添加"));
    QPushButton *remove = addButton(QStringLiteral("MoneyDeleteButton"), QStringLiteral("删除"));
    QPushButton *modify = addButton(QStringLiteral("MoneyModifyButton"), QStringLiteral("修改"));
    QPushButton *post = addButton(QStringLiteral("MoneyPostButton"), QStringLiteral("确定"));
    QPushButton *cancel = addButton(QStringLiteral("MoneyCancelButton"), QStringLiteral("取消"));
    QPushButton *fastDelete = addButton(QStringLiteral("FastDelMoneyButton"), QStringLiteral("快速删除"));
    QPushButton *fastCount = addButton(QStringLiteral("FastCouMoneyButton"), QStringLiteral("快速汇总"));
    QPushButton *exportRange = addButton(QStringLiteral("MoneyExportButton"), QStringLiteral("导出..."));
    connect(append, &QPushButton::clicked, this, &MoneyPage::MoneyAppendButtonClick);
    connect(remove, &QPushButton::clicked, this, &MoneyPage::MoneyDeleteButtonClick);
    connect(modify, &QPushButton::clicked, this, &MoneyPage::MoneyModifyButtonClick);
    connect(post, &QPushButton::clicked, this, &MoneyPage::MoneyPostButtonClick);
    connect(cancel, &QPushButton::clicked, this, &MoneyPage::MoneyCancelButtonClick);
    connect(fastDelete, &QPushButton::clicked, this, &MoneyPage::FastDelMoneyButtonClick);
    connect(fastCount, &QPushButton::clicked, this, &MoneyPage::FastCouMoneyButtonClick);
    connect(exportRange, &QPushButton::clicked, this, &MoneyPage::MoneyExportButtonClick);

    auto *editors = new QGridLayout;
    editors->addWidget(addCaption(QStringLiteral("日期: ")), 0, 0);
    editors->addWidget(m_date, 0, 1);
    editors->addWidget(addCaption(QStringLiteral("时间: ")), 0, 2);
    editors->addWidget(m_time, 0, 3);
    editors->addWidget(addCaption(QStringLiteral("收支类别: ")), 1, 0);
    editors->addWidget(m_category, 1, 1);
    editors->addWidget(addCaption(QStringLiteral("金额: ")), 1, 2);
    editors->addWidget(m_amount, 1, 3);
    editors->addWidget(addCaption(QStringLiteral("备注: ")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    editors->addWidget(m_remark, 2, 1, 1, 3);
    editors->setColumnStretch(1, 1);
    editors->setColumnStretch(3, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : { append, modify, remove, post, cancel })
        buttons->addWidget(button);
    buttons->addStretch();

    auto *range = new QGridLayout;
    auto *heading = new QLabel(QStringLiteral("快速删除指定日期范围的记事"), this);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    range->addWidget(heading, 0, 0, 1, 2);
    range->addWidget(line, 1, 0, 1, 2);
    range->addWidget(addCaption(QStringLiteral("起始日期: ")), 2, 0);
    range->addWidget(m_begin, 2, 1);
    range->addWidget(addCaption(QStringLiteral("结束日期: ")), 3, 0);
    range->addWidget(m_end, 3, 1);
    auto *rangeButtons = new QHBoxLayout;
    rangeButtons->addWidget(fastDelete);
    rangeButtons->addWidget(fastCount);
    range->addLayout(rangeButtons, 4, 0, 1, 2);
    range->addWidget(exportRange, 5, 1);
    range->setRowStretch(6, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(editors, 1);
    bottom->addLayout(buttons);
    bottom->addSpacing(8);
    bottom->addLayout(range);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addWidget(m_grid, 1);
    page->addWidget(m_counter);
    page->addLayout(bottom);
    page->addWidget(m_useLabel);
    page->addWidget(m_countLabel);
    setEditing(false);

    // The keyboard walks the editors in reading order, then to 确定.
    QWidget *order[] = { m_grid, append, modify, remove, m_date, m_time, m_category, m_amount, m_remark, post,
        cancel, m_begin, m_end, fastDelete, fastCount, exportRange };
    // Each call links one widget to the next, chaining the whole array from the grid to the export
    // button.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString MoneyPage::pendingCheck() const
{
    // An empty message means the amount editor holds a non-zero amount.
    return EntryChecks::ledger(m_amount->text());
}

DayRange MoneyPage::range() const
{
    // Read fresh from the editors each time, so a range that rangeOrWholeTable filled in stays in
    // effect for later actions, fast deletion included.
    return DayRange(m_begin->date(), m_end->date());
}

DayRange MoneyPage::rangeOrWholeTable()
{
    // With both bounds set, the editors' range is used as it is; otherwise the table's first and
    // last days replace it.
    if (range().isSet())
        return range();
    // The totals take the table in date order from its first to its last entry.
    if (m_cursor && m_cursor->orderBy() != TimeField)
        reportCursor(m_cursor->setOrderBy(TimeField));
    QDate first = DayRange::unsetDay();
    QDate last = DayRange::unsetDay();
    // A message appears only when lastError has text. If the days stay unset, the editors get the
    // unset day and the returned range is still unset.
    if (!m_queries.ledgerDays(&first, &last) && !m_queries.lastError().isEmpty())
        showMessage(m_queries.lastError());
    m_begin->setDate(first.isValid() ? first : DayRange::unsetDay());
    m_end->setDate(last.isValid() ? last : DayRange::unsetDay());
    return range();
}

void MoneyPage::MoneyAppendButtonClick()
{
    // Nothing happens without an open cursor or when the append is refused.
    if (!m_cursor || !m_cursor->isOpen() || !m_cursor->append())
        return;
    // A new entry starts at the current time, with the category at index 0 and a zero amount;
    // load() then copies these values into the editors.
    m_cursor->setValue(TimeField, m_services.time->now());
    m_cursor->setValue(CategoryField, LedgerSums::categories().at(LedgerSums::CashCategory));
    m_cursor->setValue(AmountField, 0.0);
    m_binding->load();
    emit editingStarted();
    // The amount is what a new entry needs first.
    m_amount->setFocus();
    // Selecting all lets the first keystroke replace the zero.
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
    // Range actions do nothing while a row is pending.
    if (!m_cursor || !m_cursor->isOpen() || isPending())
        return;
    // When no range is set, this fills the range editors from the table, so the totals cover the
    // whole table.
    const DayRange days = rangeOrWholeTable();
    LedgerSums sums;
    if (!m_queries.ledgerSums(days, &sums)) {
        showMessage(m_queries.lastError());
        return;
    }
    const LedgerTotals totals = sums.totals();
    m_useLabel->setText(LedgerSums::useText(totals));
    m_countLabel->setText(LedgerSums::countText(totals));
    // Gathering walks the whole table and ends past its last row.
    if (m_cursor->count() > 0) {
        m_cursor->goTo(m_cursor->count());
        m_cursor->next();
    }
}

void MoneyPage::FastDelMoneyButtonClick()
{
    if (!m_cursor || !m_cursor->isOpen() || isPending())
        return;
    // Unlike the totals, deletion never falls back to the whole table: an unset range is refused
    // with a message.
    const DayRange days = range();
    const QString message = EntryChecks::ledgerRangeDeletion(days);
    if (!message.isEmpty()) {
        showMessage(message);
        return;
    }
    LedgerRangeDeletionPlan plan;
    qint64 savingsKey = 0;
    // On success, the plan holds the entries that replaced the range, and savingsKey holds the key
    // of the savings carry-forward entry.
    const bool collapsed
        = m_queries.collapseLedgerRange(days, m_services.time->now().time(), &plan, &savingsKey);
    // The cursor and the model are reloaded before the result is checked, so the grid is reread
    // after a failure too.
    m_cursor->refresh();
    m_model->reread();
    if (!collapsed) {
        showMessage(m_queries.lastError());
        return;
    }
    // The savings entry, added last, is the current row.
    m_cursor->findKey(savingsKey);
    // The counter is updated after the cursor moves, so it shows the savings entry's position.
    updateCounter();
}

void MoneyPage::MoneyExportButtonClick()
{
    // Export needs a cursor but, unlike the totals and deletion, not an open one.
    if (!m_cursor || isPending())
        return;
    // An empty path ends the export before any query runs.
    const QString path = chooseSaveFile(QStringLiteral("理财.csv"));
    if (path.isEmpty())
        return;
    const DayRange days = rangeOrWholeTable();
    LedgerSums sums;
    const bool summed = m_queries.ledgerSums(days, &sums);
    // Rows are read only after the sums succeed, and the check below also tests lastError after
    // the rows are read.
    const QList<LedgerExportRow> rows = summed ? m_queries.ledgerRows(days) : QList<LedgerExportRow>();
    if (!summed || !m_queries.lastError().isEmpty()) {
        showMessage(m_queries.lastError());
        return;
    }
    // The totals under the entries come from the same range as the rows. A failed write leaves the
    // chosen file as it was and names its path in the message.
    if (!CsvWriter::save(PlannerExport::ledger(rows, days, sums.totals()), path))
        showMessage(QStringLiteral("无法写入文件: ") + path);
}
