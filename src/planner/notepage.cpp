/*
 * Builds the note page: a grid of notes on top, editors for date, time, title and content bound to
 * the cursor's current row, a column of row buttons, and a block with two dates for deleting notes
 * in a range and a button for exporting notes to CSV. Append fills a new row with the current time
 * and a default title. Modify, delete, post and cancel are passed to the base page. Range deletion
 * and export go through the planner queries rather than the cursor, so after a deletion the cursor
 * and the grid must be read again. The control object names are the ones PageEditing uses to
 * switch controls on and off.
 */
#include "planner/notepage.h"

#include "planner/csvwriter.h"
#include "planner/cursortablemodel.h"
#include "planner/dayrange.h"
#include "planner/entrychecks.h"
#include "planner/fieldbinding.h"
#include "planner/plannereditors.h"
#include "planner/plannerexport.h"
#include "planner/plannerpageservices.h"
#include "planner/plannerqueries.h"
#include "planner/tablecursor.h"
#include "platform/timesource.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>

namespace {
// Field names of the note table, used both for the binding and for the direct cursor writes in
// append.
const QString TimeField = QStringLiteral("日期时间");
const QString TitleField = QStringLiteral("标题");
const QString ContentField = QStringLiteral("内容");
} // namespace

// The page number 2 is the value PageEditing gives to NotePage.
NotePage::NotePage(PlannerPageServices &services, PlannerQueries &queries, QWidget *parent)
    : TablePage(2, QStringLiteral("Note"), services, parent)
    , m_queries(queries)
    , m_date(PlannerEditors::dateEdit(QStringLiteral("NoteDateEdit"), this))
    , m_time(PlannerEditors::timeEdit(QStringLiteral("NoteTimeEdit"), this))
    , m_title(new QLineEdit(this))
    , m_content(new QPlainTextEdit(this))
    , m_begin(PlannerEditors::dateEdit(QStringLiteral("NoteBeginDateEdit"), this))
    , m_end(PlannerEditors::dateEdit(QStringLiteral("NoteEndDateEdit"), this))
{
    // These object names must match PageEditing's note list, because controls are enabled and
    // disabled by name.
    m_title->setObjectName(QStringLiteral("NoteTitleEdit"));
    m_content->setObjectName(QStringLiteral("NoteNoteMemo"));
    // With tab focus change off, Tab types a tab character into the memo instead of moving focus;
    // no wrap and a 96-pixel cap keep the memo to a few lines.
    m_content->setTabChangesFocus(false);
    m_content->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_content->setMaximumHeight(96);
    // The date and time editors share the one date-time field; the binding writes each editor's
    // part into it and keeps the other part.
    m_binding->addDate(m_date, TimeField);
    m_binding->addTime(m_time, TimeField);
    m_binding->addText(m_title, TitleField);
    m_binding->addMemo(m_content, ContentField);

    // Buttons are created in one order and laid out in another: modify goes above delete in the
    // button column, and fast delete and export go into the range block.
    QPushButton *append = addButton(QStringLiteral("NoteAppendButton"), QStringLiteral("添加"));
    QPushButton *remove = addButton(QStringLiteral("NoteDeleteButton"), QStringLiteral("删除"));
    QPushButton *modify = addButton(QStringLiteral("NoteModifyButton"), QStringLiteral("修改"));
    QPushButton *post = addButton(QStringLiteral("NotePostButton"), QStringLiteral("确定"));
    QPushButton *cancel = addButton(QStringLiteral("NoteCancelButton"), QStringLiteral("取消"));
    QPushButton *fastDelete = addButton(QStringLiteral("FastDelNoteButton"), QStringLiteral("快速删除"));
    QPushButton *exportNotes = addButton(QStringLiteral("NoteExportButton"), QStringLiteral("导出..."));
    connect(append, &QPushButton::clicked, this, &NotePage::NoteAppendButtonClick);
    connect(remove, &QPushButton::clicked, this, &NotePage::NoteDeleteButtonClick);
    connect(modify, &QPushButton::clicked, this, &NotePage::NoteModifyButtonClick);
    connect(post, &QPushButton::clicked, this, &NotePage::NotePostButtonClick);
    connect(cancel, &QPushButton::clicked, this, &NotePage::NoteCancelButtonClick);
    connect(fastDelete, &QPushButton::clicked, this, &NotePage::FastDelNoteButtonClick);
    connect(exportNotes, &QPushButton::clicked, this, &NotePage::NoteExportButtonClick);

    auto *editors = new QGridLayout;
    editors->addWidget(addCaption(QStringLiteral("日期: ")), 0, 0);
    editors->addWidget(m_date, 0, 1);
    editors->addWidget(addCaption(QStringLiteral("时间: ")), 0, 2);
    editors->addWidget(m_time, 0, 3);
    editors->addWidget(addCaption(QStringLiteral("标题: ")), 1, 0);
    editors->addWidget(m_title, 1, 1, 1, 3);
    editors->addWidget(addCaption(QStringLiteral("内容: ")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    editors->addWidget(m_content, 2, 1, 1, 3);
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
    range->addWidget(fastDelete, 4, 1);
    range->addWidget(exportNotes, 5, 1);
    range->setRowStretch(6, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(editors, 1);
    bottom->addLayout(buttons);
    bottom->addSpacing(8);
    bottom->addLayout(range);

    // The grid takes the spare height; the counter sits under it, then the editors, the buttons
    // and the range block side by side.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addWidget(m_grid, 1);
    page->addWidget(m_counter);
    page->addLayout(bottom);
    // Called only after every control has its object name, so the browse state reaches all of
    // them.
    setEditing(false);
}

QString NotePage::pendingCheck() const
{
    // Checks the text in the editors, not the cursor's stored values.
    return EntryChecks::note(m_title->text(), m_content->toPlainText());
}

void NotePage::NoteAppendButtonClick()
{
    // Does nothing when there is no open cursor or when the cursor refuses a new row.
    if (!m_cursor || !m_cursor->isOpen() || !m_cursor->append())
        return;
    m_cursor->setValue(TimeField, m_services.time->now());
    m_cursor->setValue(TitleField, QStringLiteral("新建记事"));
    // The default values reach the editors only through this load, because the binding listens to
    // scrolls, posts, cancels and row changes, not to field writes.
    m_binding->load();
    emit editingStarted();
    // Focus on the default title with it all selected lets the first keystroke replace it.
    m_title->setFocus();
    m_title->selectAll();
}

void NotePage::NoteModifyButtonClick()
{
    modifyRow();
}

void NotePage::NoteDeleteButtonClick()
{
    deleteRow();
}

void NotePage::NotePostButtonClick()
{
    postRow();
}

void NotePage::NoteCancelButtonClick()
{
    cancelRow();
}

void NotePage::FastDelNoteButtonClick()
{
    // A pending row blocks range deletion, just as it blocks the ledger page's range operations.
    if (!m_cursor || !m_cursor->isOpen() || isPending())
        return;
    // The rows are deleted through the queries, not the cursor, so the cursor and grid know
    // nothing of it until the refresh and reread below; on failure the query's error is shown and
    // both stay as they were.
    if (!m_queries.deleteNotes(DayRange(m_begin->date(), m_end->date()))) {
        showMessage(m_queries.lastError());
        return;
    }
    m_cursor->refresh();
    m_model->reread();
    // The walk that deleted the rows ends past the last row.
    if (m_cursor->count() > 0) {
        // With 5 rows left, goTo(5) reaches the last row and next() moves past it.
        m_cursor->goTo(m_cursor->count());
        m_cursor->next();
    }
    // Called whether or not the moves above changed the current row.
    updateCounter();
}

void NotePage::NoteExportButtonClick()
{
    // An empty path, as from a cancelled dialog, writes nothing.
    const QString path = chooseSaveFile(QStringLiteral("记事.csv"));
    if (path.isEmpty())
        return;
    // noteRows takes no range, so the export does not use the two range dates.
    const QList<NoteExportRow> rows = m_queries.noteRows();
    const QByteArray bytes = PlannerExport::notes(rows);
    // A query error and a failed write both show the same message naming the path.
    if (!m_queries.lastError().isEmpty() || !CsvWriter::save(bytes, path))
        showMessage(QStringLiteral("无法写入文件: ") + path);
}
