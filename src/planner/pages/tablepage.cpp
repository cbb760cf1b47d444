/*
 * Shared base of the table pages: a grid that cannot be edited, showing a cursor through
 * CursorTableModel, a record counter, editors tied to the fields by FieldBinding, and the row
 * buttons with the page layout. The cursor holds the current row: a click on the grid moves the
 * cursor, and the cursor's afterScroll and the model's resets move the grid's selection back, with
 * m_selecting keeping that echo from looping. A click on a row or on a column title while a row is
 * pending first goes through concludePending, which stores the editors, runs the page's
 * pendingCheck, posts, then calls afterStoredChange. Subclasses supply that check, the
 * after-change step and the plan type that decides which controls are enabled.
 */
#include "planner/pages/tablepage.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/pageediting.h"
#include "planner/logic/recordcounter.h"
#include "planner/pages/cursortablemodel.h"
#include "planner/pages/fieldbinding.h"
#include "planner/pages/plannerpageservices.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "platform/dialogs.h"

#include <QDataStream>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

// The title of every message box the pages show.
const QString TablePage::MessageCaption = QStringLiteral("提示");

TablePage::TablePage(PlannerPage page, const QString &prefix, PlannerPageServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_grid(new QTableView(this))
    , m_model(new CursorTableModel(this))
    , m_binding(new FieldBinding(this))
    , m_counter(new QLabel(RecordCounter::designedText(), this))
    , m_page(page)
    , m_prefix(prefix)
{
    // setEditing finds controls by object name, so the prefix gives each page's grid, label and
    // buttons the names PageEditing lists for that page.
    m_grid->setObjectName(prefix + QStringLiteral("Grid"));
    m_counter->setObjectName(prefix + QStringLiteral("RecordLabel"));
    m_grid->setModel(m_model);
    // Rows are changed only through the editors under the grid, not in its cells.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(false);
    m_grid->setWordWrap(false);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableView { background: white; gridline-color: silver; selection-background-color: rgb(0, 84, "
        "200); }"
        "QHeaderView::section { background: silver; color: black; font-weight: bold; border: 0px;"
        " border-right: 1px solid rgb(160, 160, 160); border-bottom: 1px solid rgb(160, 160, 160);"
        " padding: 1px 4px; }"));
    QHeaderView *rows = m_grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(20);
    rows->setFixedWidth(16);
    rows->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView *titles = m_grid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setDefaultSectionSize(110);
    titles->setStretchLastSection(true);

    connect(titles, &QHeaderView::sectionClicked, this, &TablePage::gridTitleClicked);
    // Grid rows count from 0; gridRowChosen moves the cursor to the chosen row unless the change
    // came from selectCurrentRow.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (!m_selecting && current.isValid())
                gridRowChosen(current.row());
        });
    // After the rows are read again, the selection goes back to the cursor's current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TablePage::selectCurrentRow);
    // The count follows the rows the grid shows, also when they change without the cursor moving (a plan
    // added by a snooze, the rows read again after a post).
    connect(m_model, &QAbstractItemModel::modelReset, this, &TablePage::updateCounter);
}

void TablePage::setCursor(TableCursor *cursor)
{
    // A cursor set before no longer reaches this page, so its scrolls cannot move this grid.
    if (m_cursor)
        disconnect(m_cursor, nullptr, this, nullptr);
    m_cursor = cursor;
    m_model->setCursor(cursor);
    m_binding->setCursor(cursor);
    if (cursor) {
        connect(cursor, &TableCursor::afterScroll, this, &TablePage::selectCurrentRow);
        // Each column as wide as its kind of value needs.
        const QList<FieldDefinition> &fields = cursor->table().fields;
        for (int column = 0; column < fields.size(); ++column) {
            int width = 100;
            switch (fields.at(column).kind) {
            case FieldKind::DateTime:
                width = 150;
                break;
            case FieldKind::Date:
                width = 96;
                break;
            case FieldKind::Real:
                // The widest amount, in parentheses, is shown whole.
                width = qMax(
                    96, m_grid->fontMetrics().horizontalAdvance(AmountFormat::widestEditorText()) + 16);
                break;
            case FieldKind::Time:
                width = 72;
                break;
            case FieldKind::Text:
            case FieldKind::Memo:
                width = 110;
                break;
            }
            // Column number i of the grid is sized as field number i of the table.
            m_grid->horizontalHeader()->resizeSection(column, width);
        }
    }
    selectCurrentRow();
}

TablePage::View TablePage::view() const
{
    View view;
    if (m_cursor) {
        view.order = m_cursor->orderBy();
        // Without a cursor the key stays at its default.
        view.key = m_cursor->key();
    }
    view.titles = m_grid->horizontalHeader()->saveState();
    view.verticalScroll = m_grid->verticalScrollBar()->value();
    view.horizontalScroll = m_grid->horizontalScrollBar()->value();
    return view;
}

void TablePage::setView(const View &view)
{
    m_grid->horizontalHeader()->restoreState(view.titles);
    // A pending row would be lost by reordering or moving, so then only the titles and the scroll
    // are restored.
    if (m_cursor && m_cursor->isOpen() && !isPending()) {
        // The order first: it keeps the current row, which then moves to the one that was current.
        if (view.order != m_cursor->orderBy())
            m_cursor->setOrderBy(view.order);
        // A key of 0 stands for no current row, so nothing is searched for.
        if (view.key != 0)
            m_cursor->findKey(view.key);
    }
    // Kept until the page is shown, when the scroll bars have their ranges.
    m_pendingScroll = QPoint(view.horizontalScroll, view.verticalScroll);
}

void TablePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The grid is shown and sized before its page, so its scroll bars have their ranges now.
    if (m_pendingScroll) {
        m_grid->horizontalScrollBar()->setValue(m_pendingScroll->x());
        m_grid->verticalScrollBar()->setValue(m_pendingScroll->y());
        m_pendingScroll.reset();
    }
}

QDataStream &operator<<(QDataStream &out, const TablePage::View &view)
{
    // The fields go out in the order operator>> reads them; both scrolls are written as qint32, so
    // their size on the stream is fixed.
    return out << view.order << view.key << view.titles << qint32(view.verticalScroll)
               << qint32(view.horizontalScroll);
}

QDataStream &operator>>(QDataStream &in, TablePage::View &view)
{
    // Both stay 0 if the stream ends before them.
    qint32 vertical = 0;
    qint32 horizontal = 0;
    in >> view.order >> view.key >> view.titles >> vertical >> horizontal;
    view.verticalScroll = vertical;
    view.horizontalScroll = horizontal;
    return in;
}

bool TablePage::isPending() const
{
    // A row is pending while the cursor inserts or edits; without a cursor nothing is pending.
    return m_cursor
        && (m_cursor->state() == TableCursor::State::Edit || m_cursor->state() == TableCursor::State::Insert);
}

void TablePage::setEditing(bool editing)
{
    // Every control PageEditing lists for this page is enabled only if it is among the enabled
    // ones for this mode and plan type; a listed name with no child of that name is passed over.
    const QStringList enabled = PageEditing::enabledControls(m_page, editing, editedPlanType());
    for (const QString &name : PageEditing::controls(m_page)) {
        if (auto *control = findChild<QWidget *>(name))
            control->setEnabled(enabled.contains(name));
    }
}

void TablePage::updateCounter()
{
    // Without a cursor the counter keeps the text it has.
    if (m_cursor)
        m_counter->setText(RecordCounter::text(m_cursor->count(), m_cursor->recNo()));
}

QString TablePage::chooseSaveFile(const QString &suggestedName)
{
    // Without dialogs the result is empty, as when the user cancels the chooser.
    if (!m_services.dialogs)
        return {};
    FileRequest request;
    request.caption = QStringLiteral("导出");
    request.start = suggestedName;
    request.filter = QStringLiteral("CSV 文件 (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    return m_services.dialogs->saveFile(request, window());
}

void TablePage::showMessage(const QString &text)
{
    // Without dialogs the message is not shown.
    if (m_services.dialogs)
        m_services.dialogs->message(text, window(), MessageCaption);
}

bool TablePage::reportCursor(bool ok)
{
    // A failure with no message from the cursor shows nothing; the result is passed through either
    // way, so callers can test and report in one step.
    if (!ok && m_cursor && !m_cursor->lastError().isEmpty())
        showMessage(m_cursor->lastError());
    return ok;
}

bool TablePage::concludePending()
{
    // With nothing pending the move may go ahead.
    if (!isPending())
        return true;
    // What the user typed goes into the pending row first, so the checks see the row as it would be stored.
    m_binding->store();
    // A non-empty message stops the post and leaves the row under edit, so the user can correct
    // it.
    const QString message = pendingCheck();
    if (!message.isEmpty()) {
        showMessage(message);
        return false;
    }
    if (!reportCursor(m_cursor->post()))
        return false;
    // Runs only after a successful post.
    afterStoredChange();
    return true;
}

QPushButton *TablePage::addButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Without auto-default, Enter in an editor does not press one of the page's buttons.
    button->setAutoDefault(false);
    return button;
}

TablePage::RowButtons TablePage::makeRowButtons()
{
    // The braces fill RowButtons in the order its members are declared: append, delete, modify,
    // post, cancel.
    return { addButton(m_prefix + QStringLiteral("AppendButton"), QStringLiteral("添加")),
        addButton(m_prefix + QStringLiteral("DeleteButton"), QStringLiteral("删除")),
        addButton(m_prefix + QStringLiteral("ModifyButton"), QStringLiteral("修改")),
        addButton(m_prefix + QStringLiteral("PostButton"), QStringLiteral("确定")),
        addButton(m_prefix + QStringLiteral("CancelButton"), QStringLiteral("取消")) };
}

QGridLayout *TablePage::editorGrid()
{
    auto *grid = new QGridLayout;
    // Columns 1 and 3 hold the editors and share the spare width; columns 0 and 2 hold the
    // captions.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

void TablePage::addEditorPair(QGridLayout *grid, int row, const QString &caption, QWidget *editor,
    const QString &secondCaption, QWidget *second)
{
    grid->addWidget(addCaption(caption), row, 0);
    grid->addWidget(editor, row, 1);
    grid->addWidget(addCaption(secondCaption), row, 2);
    grid->addWidget(second, row, 3);
}

void TablePage::addWideEditor(QGridLayout *grid, int row, const QString &caption, QWidget *editor)
{
    // A memo is several lines tall, so its caption keeps to its top line.
    const bool tall = qobject_cast<QPlainTextEdit *>(editor);
    grid->addWidget(addCaption(caption), row, 0, tall ? Qt::AlignRight | Qt::AlignTop : Qt::Alignment());
    grid->addWidget(editor, row, 1, 1, 3);
}

void TablePage::setUpMemo(QPlainTextEdit *memo, const QString &name, bool typesTabs)
{
    memo->setObjectName(name);
    // With typesTabs false the Tab key moves the focus instead of typing a tab.
    memo->setTabChangesFocus(!typesTabs);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setMaximumHeight(96);
}

QGridLayout *TablePage::rangeGrid(QDateEdit *begin, QDateEdit *end)
{
    auto *range = new QGridLayout;
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    range->addWidget(new QLabel(QStringLiteral("快速删除指定日期范围的记事"), this), 0, 0, 1, 2);
    range->addWidget(line, 1, 0, 1, 2);
    range->addWidget(addCaption(QStringLiteral("起始日期: ")), 2, 0);
    range->addWidget(begin, 2, 1);
    range->addWidget(addCaption(QStringLiteral("结束日期: ")), 3, 0);
    range->addWidget(end, 3, 1);
    return range;
}

void TablePage::layOut(
    QLayout *editors, const RowButtons &buttons, QLayout *side, const QList<QWidget *> &below)
{
    auto *column = new QVBoxLayout;
    for (QPushButton *button :
        { buttons.append, buttons.modify, buttons.remove, buttons.post, buttons.cancel })
        column->addWidget(button);
    column->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(editors, 1);
    bottom->addLayout(column);
    bottom->addSpacing(8);
    bottom->addLayout(side);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addWidget(m_grid, 1);
    page->addWidget(m_counter);
    page->addLayout(bottom);
    for (QWidget *widget : below)
        page->addWidget(widget);
    // Runs last, once every control is a child of the page and findChild can reach it, so the page
    // starts in browse mode.
    setEditing(false);
}

QLabel *TablePage::addCaption(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void TablePage::appendRow()
{
    // A failed append is reported by reportCursor.
    if (!m_cursor || !reportCursor(m_cursor->append()))
        return;
}

void TablePage::modifyRow()
{
    if (!m_cursor || !m_cursor->isOpen())
        return;
    // On a table without rows there is nothing to edit: a new row without values starts instead.
    const bool ok = m_cursor->count() == 0 ? m_cursor->append() : m_cursor->edit();
    if (!reportCursor(ok))
        return;
    // The editors show the row about to be edited, the empty new one included.
    m_binding->load();
    emit editingStarted();
}

bool TablePage::deleteRow()
{
    // With no current row, or with one pending, there is nothing to delete.
    if (!m_cursor || !m_cursor->isOpen() || m_cursor->eof() || isPending())
        return false;
    if (!reportCursor(m_cursor->remove()))
        return false;
    // Runs only after a successful delete.
    afterStoredChange();
    return true;
}

void TablePage::postRow()
{
    if (!isPending())
        return;
    // A failed check or post has been shown by concludePending and leaves the row pending.
    concludePending();
}

void TablePage::cancelRow()
{
    if (m_cursor && isPending())
        m_cursor->cancel();
}

void TablePage::gridRowChosen(int row)
{
    // The row already current needs no move; this also covers the selection set by
    // selectCurrentRow.
    if (!m_cursor || row == m_model->currentRow())
        return;
    // The cursor numbers records from 1 and the grid rows from 0: grid row 0 is record 1. If the
    // pending row cannot be concluded, the cursor stays where it is.
    if (concludePending())
        reportCursor(m_cursor->goTo(row + 1));
    // Either way the grid's selection is put on the cursor's current row, back on the pending row
    // if the move did not happen.
    selectCurrentRow();
}

void TablePage::gridTitleClicked(int column)
{
    const QString field = m_model->field(column);
    // A column with no field behind it sorts nothing, and a pending row that fails its checks or
    // post blocks the new order.
    if (!m_cursor || field.isEmpty() || !concludePending())
        return;
    // The indicator shows ascending, and only after the cursor has taken the new order.
    if (reportCursor(m_cursor->setOrderBy(field)))
        m_grid->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
}

void TablePage::selectCurrentRow()
{
    // Setting the current index below fires currentRowChanged, which this flag keeps from reaching
    // gridRowChosen.
    m_selecting = true;
    const int row = m_model->currentRow();
    if (row >= 0 && row < m_model->rowCount()) {
        // The column the user was on is kept; with no current index its column is -1, and qMax
        // turns it into 0.
        const QModelIndex index = m_model->index(row, qMax(0, m_grid->currentIndex().column()));
        m_grid->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(index);
    } else {
        // With no current row in range, as on an empty table, nothing is selected.
        m_grid->selectionModel()->clearSelection();
    }
    m_selecting = false;
}
