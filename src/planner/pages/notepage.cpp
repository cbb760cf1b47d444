/*
 * Builds the notes page on TablePage: editors bound through m_binding to fields of the notes
 * cursor, the shared row buttons, and range tools for quick deletion and CSV export. Modify,
 * delete, post and cancel are handed to TablePage; append fills defaults first. pendingCheck gives
 * EntryChecks::note's verdict on the current row's title and content. Quick deletion runs through
 * PlannerQueries rather than the cursor, so the cursor and the model are refreshed afterwards.
 */
#include "planner/pages/notepage.h"

#include "planner/logic/csvwriter.h"
#include "planner/logic/dayrange.h"
#include "planner/logic/entrychecks.h"
#include "planner/logic/pageediting.h"
#include "planner/logic/plannerexport.h"
#include "planner/pages/cursortablemodel.h"
#include "planner/pages/fieldbinding.h"
#include "planner/pages/plannereditors.h"
#include "planner/pages/plannerpageservices.h"
#include "planner/pages/plannerqueries.h"
#include "planner/store/tablecursor.h"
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
// Field names of the notes table; TimeField serves both the date and the time editor.
const QString TimeField = QStringLiteral("日期时间");
const QString TitleField = QStringLiteral("标题");
const QString ContentField = QStringLiteral("内容");
} // namespace

NotePage::NotePage(PlannerPageServices &services, PlannerQueries &queries, QWidget *parent)
    : TablePage(PlannerPage::Notes, QStringLiteral("Note"), services, parent)
    , m_queries(queries)
    , m_date(PlannerEditors::dateEdit(QStringLiteral("NoteDateEdit"), this, services.time))
    , m_time(PlannerEditors::timeEdit(QStringLiteral("NoteTimeEdit"), this))
    , m_title(new QLineEdit(this))
    , m_content(new QPlainTextEdit(this))
    , m_begin(PlannerEditors::dateEdit(QStringLiteral("NoteBeginDateEdit"), this, services.time))
    , m_end(PlannerEditors::dateEdit(QStringLiteral("NoteEndDateEdit"), this, services.time))
{
    m_title->setObjectName(QStringLiteral("NoteTitleEdit"));
    setUpMemo(m_content, QStringLiteral("NoteNoteMemo"), true);
    // The date editor and the time editor are bound to the same field.
    m_binding->addDate(m_date, TimeField);
    m_binding->addTime(m_time, TimeField);
    m_binding->addText(m_title, TitleField);
    m_binding->addMemo(m_content, ContentField);

    const RowButtons buttons = addRowButtons(&NotePage::NoteAppendButtonClick,
        &NotePage::NoteDeleteButtonClick, &NotePage::NoteModifyButtonClick, &NotePage::NotePostButtonClick,
        &NotePage::NoteCancelButtonClick);
    QPushButton *fastDelete = addButton(QStringLiteral("FastDelNoteButton"), QStringLiteral("快速删除"));
    QPushButton *exportNotes = addButton(QStringLiteral("NoteExportButton"), QStringLiteral("导出..."));
    connect(fastDelete, &QPushButton::clicked, this, &NotePage::FastDelNoteButtonClick);
    connect(exportNotes, &QPushButton::clicked, this, &NotePage::noteExportButtonClick);

    QGridLayout *editors = editorGrid();
    addEditorPair(editors, 0, QStringLiteral("日期: "), m_date, QStringLiteral("时间: "), m_time);
    addWideEditor(editors, 1, QStringLiteral("标题: "), m_title);
    addWideEditor(editors, 2, QStringLiteral("内容: "), m_content);
    QGridLayout *range = rangeGrid(m_begin, m_end);
    // The quick-delete and export buttons go in rows 4 and 5 of the range grid, and the stretch in
    // row 6 keeps them at the top.
    range->addWidget(fastDelete, 4, 1);
    range->addWidget(exportNotes, 5, 1);
    range->setRowStretch(6, 1);
    layOut(editors, buttons, range);
}

QString NotePage::pendingCheck() const
{
    return EntryChecks::note(
        m_cursor->value(TitleField).toString(), m_cursor->value(ContentField).toString());
}

void NotePage::NoteAppendButtonClick()
{
    // Nothing happens without an open cursor, or when the cursor refuses to append.
    if (!m_cursor || !m_cursor->isOpen() || !m_cursor->append())
        return;
    // The new row gets the current time from the page's time source and a placeholder title; load
    // then pushes these values into the editors.
    m_cursor->setValue(TimeField, m_services.time->now());
    m_cursor->setValue(TitleField, QStringLiteral("新建记事"));
    m_binding->load();
    emit editingStarted();
    // The placeholder title is selected, so typing replaces it.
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
    // Refused while a row is pending.
    if (!m_cursor || !m_cursor->isOpen() || isPending())
        return;
    // The range comes straight from the two editors. On failure the query's error is shown and the
    // cursor is left as it was.
    if (!m_queries.deleteNotes(DayRange(m_begin->date(), m_end->date()))) {
        showMessage(m_queries.lastError());
        return;
    }
    // Rows vanished under the cursor and the model, so both are read again before the position is
    // set.
    m_cursor->refresh();
    m_model->reread();
    // The walk that deleted the rows ends past the last row.
    if (m_cursor->count() > 0) {
        m_cursor->goTo(m_cursor->count());
        m_cursor->next();
    }
    // The counter is updated after the move, so it shows the final position.
    updateCounter();
}

void NotePage::noteExportButtonClick()
{
    const QString path = chooseSaveFile(QStringLiteral("记事.csv"));
    // An empty path means no file was chosen; nothing is written.
    if (path.isEmpty())
        return;
    // Every note is exported, whatever the range editors hold.
    const QList<NoteExportRow> rows = m_queries.noteRows();
    const QByteArray bytes = PlannerExport::notes(rows);
    // A query error is read only after the rows have been fetched. It stops the save, and both
    // kinds of failure show the same message naming the path.
    if (!m_queries.lastError().isEmpty() || !CsvWriter::save(bytes, path))
        showMessage(QStringLiteral("无法写入文件: ") + path);
}
