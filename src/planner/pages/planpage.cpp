/*
 * Builds the plans page on TablePage: its editors are tied to the plan fields through the shared
 * binding, its five row buttons lead to TablePage's row steps, and the type combo turns the file
 * editor on only for plans that open a file. Every stored change, whether a post, a delete or an
 * import that added or updated plans, is followed by the armNextPlan callback when the owner has
 * set one. Import and export go through PlanExchange on the store rather than through the cursor,
 * and both are refused while a row is being added or edited.
 */
#include "planner/pages/planpage.h"

#include "planner/exchange/planexchange.h"
#include "planner/logic/entrychecks.h"
#include "planner/logic/pageediting.h"
#include "planner/pages/fieldbinding.h"
#include "planner/pages/plannereditors.h"
#include "planner/pages/plannerpageservices.h"
#include "planner/store/planrecord.h"
#include "planner/store/tablecursor.h"
#include "platform/dialogs.h"
#include "platform/settingsstore.h"
#include "platform/timesource.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>

// The browse action sits inside the file editor at its right end and gets its icon in showEvent;
// the alarm column is made without a parent and goes into the page's layout in layOut.
PlanPage::PlanPage(PlannerPageServices &services, QWidget *parent)
    : TablePage(PlannerPage::Plans, QStringLiteral("Plan"), services, parent)
    , m_date(PlannerEditors::dateEdit(QStringLiteral("PlanDateEdit"), this, services.time))
    , m_time(PlannerEditors::timeEdit(QStringLiteral("PlanTimeEdit"), this))
    , m_type(new QComboBox(this))
    , m_recurrence(new QComboBox(this))
    , m_name(new QLineEdit(this))
    , m_description(new QPlainTextEdit(this))
    , m_file(new QLineEdit(this))
    , m_browse(m_file->addAction(QIcon(), QLineEdit::TrailingPosition))
    , m_status(new QLineEdit(this))
    , m_alarmColumn(new QVBoxLayout)
{
    m_type->setObjectName(QStringLiteral("PlanTypeCombo"));
    // editedPlanType reads the type back by the combo's index through planTypeAt, so the index,
    // not the text, is what the page goes by.
    m_type->addItems(PlanRecord::types());
    m_recurrence->setObjectName(QStringLiteral("PlanLoopCombo"));
    m_recurrence->addItems(PlanRecord::recurrences());
    m_name->setObjectName(QStringLiteral("PlanNameEdit"));
    // With typesTabs on, the Tab key types a tab into the description instead of moving the focus.
    setUpMemo(m_description, QStringLiteral("PlanInfoMemo"), true);
    m_file->setObjectName(QStringLiteral("PlanFileEdit"));
    m_browse->setObjectName(QStringLiteral("PlanFileEditButton"));
    m_browse->setToolTip(QStringLiteral("浏览..."));
    m_status->setObjectName(QStringLiteral("PlanStatusEdit"));
    // The status is set by code, as Pending on a new plan, and only shown; it is still bound, so
    // it loads and stores with the row.
    m_status->setReadOnly(true);
    m_status->setEnabled(false);

    // Each editor is paired with its field, so one load fills all editors from the cursor's row
    // and one store writes them all back.
    m_binding->addDate(m_date, PlanRecord::DateField);
    m_binding->addTime(m_time, PlanRecord::TimeField);
    m_binding->addCombo(m_type, PlanRecord::TypeField);
    m_binding->addCombo(m_recurrence, PlanRecord::RecurrenceField);
    m_binding->addText(m_name, PlanRecord::NameField);
    m_binding->addMemo(m_description, PlanRecord::DescriptionField);
    m_binding->addText(m_file, PlanRecord::FileField);
    m_binding->addText(m_status, PlanRecord::StatusField);

    const RowButtons buttons = addRowButtons(&PlanPage::PlanAppendButtonClick,
        &PlanPage::PlanDeleteButtonClick, &PlanPage::PlanModifyButtonClick, &PlanPage::PlanPostButtonClick,
        &PlanPage::PlanCancelButtonClick);
    // activated comes only from the user's choice, not from the binding loading a row, so showing
    // a plan never clears its file.
    connect(m_type, &QComboBox::activated, this, &PlanPage::PlanTypeComboChange);
    connect(m_browse, &QAction::triggered, this, &PlanPage::PlanFileEditButtonClick);

    QGridLayout *editors = editorGrid();
    addEditorPair(editors, 0, QStringLiteral("日期: "), m_date, QStringLiteral("时间: "), m_time);
    addEditorPair(editors, 1, QStringLiteral("类型: "), m_type, QStringLiteral("执行方式: "), m_recurrence);
    addEditorPair(editors, 2, QStringLiteral("名称: "), m_name, QStringLiteral("状态: "), m_status);
    addWideEditor(editors, 3, QStringLiteral("文件: "), m_file);
    addWideEditor(editors, 4, QStringLiteral("说明: "), m_description);
    // The plans' files, beside the scheduler's controls.
    QPushButton *importButton = addButton(QStringLiteral("PlanImportButton"), QStringLiteral("导入…"));
    QPushButton *exportButton = addButton(QStringLiteral("PlanExportButton"), QStringLiteral("导出…"));
    connect(importButton, &QPushButton::clicked, this, &PlanPage::planImportButtonClick);
    connect(exportButton, &QPushButton::clicked, this, &PlanPage::planExportButtonClick);
    auto *files = new QHBoxLayout;
    files->addWidget(importButton);
    files->addWidget(exportButton);
    // The file buttons sit under the alarm area, which setAlarmArea puts at the top of this
    // column; the stretch keeps both at the top.
    m_alarmColumn->addLayout(files);
    m_alarmColumn->addStretch();
    layOut(editors, buttons, m_alarmColumn);
}

void PlanPage::showEvent(QShowEvent *event)
{
    // The folder picture is read from its files, which the window's first opening need not wait for: the
    // page gets it before it is first drawn.
    if (m_browse->icon().isNull())
        m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    TablePage::showEvent(event);
}

void PlanPage::setAlarmArea(QWidget *area)
{
    // The area joins this page, and going in at index 0 puts it above the import and export
    // buttons.
    area->setParent(this);
    m_alarmColumn->insertWidget(0, area, 0, Qt::AlignTop | Qt::AlignHCenter);
}

void PlanPage::setSyncLine(QWidget *line)
{
    line->setParent(this);
    // layout() is the page's column made in layOut, which the constructor has run by now; the line
    // goes under everything already in it.
    layout()->addWidget(line);
}

QString PlanPage::pendingCheck() const
{
    // Reads the cursor's values, which concludePending has filled from the editors just before; an
    // empty message means the plan passes.
    return EntryChecks::plan(m_cursor->value(PlanRecord::NameField).toString(),
        planType(m_cursor->value(PlanRecord::TypeField).toString()),
        m_cursor->value(PlanRecord::FileField).toString());
}

void PlanPage::afterStoredChange()
{
    if (m_armNextPlan)
        m_armNextPlan();
}

PlanType PlanPage::editedPlanType() const
{
    // setEditing uses this to choose which controls to enable, the file editor among them.
    return planTypeAt(m_type->currentIndex());
}

void PlanPage::PlanAppendButtonClick()
{
    // A closed table or a failed append ends here; a failed append's message is shown by
    // reportCursor.
    if (!m_cursor || !m_cursor->isOpen() || !reportCursor(m_cursor->append()))
        return;
    // The new plan starts as a pending reminder, run once, at the present date and time, under a
    // default name; load then shows these values in the editors.
    const QDateTime now = m_services.time->now();
    m_cursor->setValue(PlanRecord::StatusField, PlanRecord::Pending);
    m_cursor->setValue(PlanRecord::DateField, now.date());
    m_cursor->setValue(PlanRecord::TimeField, now.time());
    m_cursor->setValue(PlanRecord::TypeField, planTypeText(PlanType::Reminder));
    m_cursor->setValue(PlanRecord::RecurrenceField, recurrenceText(Recurrence::Once));
    m_cursor->setValue(PlanRecord::NameField, QStringLiteral("新建任务"));
    m_binding->load();
    emit editingStarted();
    // The name is focused and selected so that typing replaces the default name.
    m_name->setFocus();
    m_name->selectAll();
}

void PlanPage::PlanModifyButtonClick()
{
    modifyRow();
}

void PlanPage::PlanDeleteButtonClick()
{
    deleteRow();
}

void PlanPage::PlanPostButtonClick()
{
    postRow();
}

void PlanPage::PlanCancelButtonClick()
{
    cancelRow();
}

void PlanPage::PlanTypeComboChange()
{
    // The combo is disabled outside editing, where its type must not change the file editor.
    if (!m_type->isEnabled())
        return;
    if (editedPlanType() == PlanType::OpenFile) {
        m_file->setEnabled(true);
    } else {
        // A plan that does not open a file keeps no path from an earlier type.
        m_file->clear();
        m_file->setEnabled(false);
    }
}

void PlanPage::PlanFileEditButtonClick()
{
    // With the file editor disabled, no dialog opens, so the path cannot change outside editing.
    if (!m_file->isEnabled() || !m_services.dialogs)
        return;
    const QString path = m_services.dialogs->openFile(FileRequest(), window());
    if (!path.isEmpty())
        m_file->setText(path);
}

namespace {

// Qt's file dialogs take filters separated by two semicolons: calendar files first, then any file.
const QString CalendarFilter = QStringLiteral("iCalendar 日历 (*.ics *.ical);;所有文件 (*)");

QString readProblem(const QString &path)
{
    // A missing file is told apart from one that exists but cannot be read.
    return QFile::exists(path) ? QStringLiteral("没有读取它的权限或读取出错") : QStringLiteral("文件不存在");
}

} // namespace

bool PlanPage::mayExchange()
{
    if (!m_cursor || !m_cursor->isOpen() || !m_services.store || !m_services.dialogs)
        return false;
    // A row under edit would be out of step with the plans read or written through the store, so
    // the user must post or cancel it first.
    if (isPending()) {
        showMessage(QStringLiteral("请先确定或取消正在编辑的计划。"));
        return false;
    }
    return true;
}

void PlanPage::planImportButtonClick()
{
    if (!mayExchange())
        return;
    FileRequest request;
    request.caption = QStringLiteral("导入计划");
    request.filter = CalendarFilter;
    const QString path = m_services.dialogs->openFile(request, window());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(PlanExchange::unreadableMessage(path, readProblem(path)));
        return;
    }
    // At most one byte more than MaxSize is read, which keeps memory bounded yet still shows that
    // a longer file is over the limit.
    const QByteArray calendar = file.read(PlanCalendar::MaxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        showMessage(PlanExchange::unreadableMessage(path, readProblem(path)));
        return;
    }
    // Without settings, or with the setting unset, imported plans get no actions.
    const bool allowActions
        = m_services.settings && m_services.settings->value(PlanExchange::AllowActionsSetting).toBool();
    const ImportSummary summary
        = PlanExchange(*m_services.store).importPlans(calendar, allowActions, m_services.time->now());
    if (!summary.ok) {
        showMessage(PlanExchange::unreadableMessage(path, summary.error));
        return;
    }
    // The next plan is searched for again only when the import changed the table.
    if (summary.added + summary.updated > 0)
        afterStoredChange();
    showMessage(summary.lines().join(QLatin1Char('\n')));
}

void PlanPage::planExportButtonClick()
{
    if (!mayExchange())
        return;
    QVector<qint64> keys;
    // The question is asked only when there is more than one plan and the current row has a key
    // other than 0; an empty key list exports every plan.
    if (m_cursor->count() > 1 && m_cursor->key() != 0
        && m_services.dialogs->question(QStringLiteral("只导出选中的计划“%1”吗？\n选“否”导出全部计划。")
                                            .arg(m_cursor->value(PlanRecord::NameField).toString()),
            window(), MessageCaption))
        keys = { m_cursor->key() };
    FileRequest request;
    request.caption = QStringLiteral("导出计划");
    request.start = QStringLiteral("计划.ics");
    request.filter = CalendarFilter;
    request.defaultSuffix = QStringLiteral("ics");
    const QString path = m_services.dialogs->saveFile(request, window());
    if (path.isEmpty())
        return;
    PlanExchange exchange(*m_services.store);
    QVector<CalendarSkip> skipped;
    int count = 0;
    // No calendar comes back on failure, with the reason in lastError; plans left out are listed
    // in skipped, and count holds how many were written.
    const std::optional<QByteArray> calendar
        = exchange.exportPlans(keys, m_services.time->now(), &skipped, &count);
    if (!calendar) {
        showMessage(PlanExchange::unwritableMessage(path, exchange.lastError()));
        return;
    }
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the chosen file only on commit, so a
    // failed or short write leaves any file already there as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(*calendar) != calendar->size() || !out.commit()) {
        showMessage(PlanExchange::unwritableMessage(path, QStringLiteral("没有写入的权限，或磁盘已满")));
        return;
    }
    QStringList lines { QStringLiteral("已导出 %1 个计划。").arg(count) };
    // One line for each plan left out, after the count.
    for (const CalendarSkip &skip : skipped)
        lines.append(QStringLiteral("未导出 ") % skip.line());
    showMessage(lines.join(QLatin1Char('\n')));
}
