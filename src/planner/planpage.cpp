/*
 * Builds the plan page of the calendar tool: a table of plans above a grid of editors, a column of
 * buttons and a slot for the alarm area. Each editor is bound to one plan field through m_binding,
 * so loading a row moves its values into the widgets. Modify, delete, post and cancel are handed
 * to the page's row methods, while append fills in its own defaults. The file editor is usable
 * only for the open-file plan type. After each stored change the page runs the m_armNextPlan
 * callback when one is set.
 */
#include "planner/planpage.h"

#include "planner/entrychecks.h"
#include "planner/fieldbinding.h"
#include "planner/plannereditors.h"
#include "planner/plannerpageservices.h"
#include "planner/planrecord.h"
#include "planner/tablecursor.h"
#include "platform/dialogs.h"
#include "platform/timesource.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>

namespace {
// This is the type combo's index, which matches PlanRecord::types() because the combo is filled
// from that list, for the only type that keeps the file editor enabled.
const int OpenFileType = 2;
} // namespace

PlanPage::PlanPage(PlannerPageServices &services, QWidget *parent)
    : TablePage(1, QStringLiteral("Plan"), services, parent)
    , m_date(PlannerEditors::dateEdit(QStringLiteral("PlanDateEdit"), this))
    , m_time(PlannerEditors::timeEdit(QStringLiteral("PlanTimeEdit"), this))
    , m_type(new QComboBox(this))
    , m_recurrence(new QComboBox(this))
    , m_name(new QLineEdit(this))
    , m_description(new QPlainTextEdit(this))
    , m_file(new QLineEdit(this))
    , m_status(new QLineEdit(this))
    , m_alarmColumn(new QVBoxLayout)
{
    m_type->setObjectName(QStringLiteral("PlanTypeCombo"));
    m_type->addItems(PlanRecord::types());
    m_recurrence->setObjectName(QStringLiteral("PlanLoopCombo"));
    m_recurrence->addItems(PlanRecord::recurrences());
    m_name->setObjectName(QStringLiteral("PlanNameEdit"));
    m_description->setObjectName(QStringLiteral("PlanInfoMemo"));
    // With this off, Tab inserts a tab character into the description instead of moving focus to
    // the next editor.
    m_description->setTabChangesFocus(false);
    m_description->setMaximumHeight(96);
    m_file->setObjectName(QStringLiteral("PlanFileEdit"));
    // The browse action sits at the trailing edge inside the file editor, and its triggered signal
    // opens the file chooser.
    QAction *browse
        = m_file->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("PlanFileEditButton"));
    browse->setToolTip(QStringLiteral("浏览..."));
    m_status->setObjectName(QStringLiteral("PlanStatusEdit"));
    // The status is shown but never typed into; append sets it to pending.
    m_status->setReadOnly(true);
    m_status->setEnabled(false);

    // Each call ties one widget to one stored field; load() copies the current row's values into
    // every bound widget.
    m_binding->addDate(m_date, PlanRecord::DateField);
    m_binding->addTime(m_time, PlanRecord::TimeField);
    m_binding->addCombo(m_type, PlanRecord::TypeField);
    m_binding->addCombo(m_recurrence, PlanRecord::RecurrenceField);
    m_binding->addText(m_name, PlanRecord::NameField);
    m_binding->addMemo(m_description, PlanRecord::DescriptionField);
    m_binding->addText(m_file, PlanRecord::FileField);
    m_binding->addText(m_status, PlanRecord::StatusField);

    QPushButton *append = addButton(QStringLiteral("PlanAppendButton"), QStringLiteral("添加"));
    QPushButton *remove = addButton(QStringLiteral("PlanDeleteButton"), QStringLiteral("删除"));
    QPushButton *modify = addButton(QStringLiteral("PlanModifyButton"), QStringLiteral("修改"));
    QPushButton *post = addButton(QStringLiteral("PlanPostButton"), QStringLiteral("确定"));
    QPushButton *cancel = addButton(QStringLiteral("PlanCancelButton"), QStringLiteral("取消"));
    connect(append, &QPushButton::clicked, this, &PlanPage::PlanAppendButtonClick);
    connect(remove, &QPushButton::clicked, this, &PlanPage::PlanDeleteButtonClick);
    connect(modify, &QPushButton::clicked, this, &PlanPage::PlanModifyButtonClick);
    connect(post, &QPushButton::clicked, this, &PlanPage::PlanPostButtonClick);
    connect(cancel, &QPushButton::clicked, this, &PlanPage::PlanCancelButtonClick);
    connect(m_type, &QComboBox::activated, this, &PlanPage::PlanTypeComboChange);
    connect(browse, &QAction::triggered, this, &PlanPage::PlanFileEditButtonClick);

    auto *editors = new QGridLayout;
    editors->addWidget(addCaption(QStringLiteral("日期: ")), 0, 0);
    editors->addWidget(m_date, 0, 1);
    editors->addWidget(addCaption(QStringLiteral("时间: ")), 0, 2);
    editors->addWidget(m_time, 0, 3);
    editors->addWidget(addCaption(QStringLiteral("类型: ")), 1, 0);
    editors->addWidget(m_type, 1, 1);
    editors->addWidget(addCaption(QStringLiteral("执行方式: ")), 1, 2);
    editors->addWidget(m_recurrence, 1, 3);
    editors->addWidget(addCaption(QStringLiteral("名称: ")), 2, 0);
    editors->addWidget(m_name, 2, 1);
    editors->addWidget(addCaption(QStringLiteral("状态: ")), 2, 2);
    editors->addWidget(m_status, 2, 3);
    editors->addWidget(addCaption(QStringLiteral("文件: ")), 3, 0);
    editors->addWidget(m_file, 3, 1, 1, 3);
    editors->addWidget(addCaption(QStringLiteral("说明: ")), 4, 0, Qt::AlignRight | Qt::AlignTop);
    editors->addWidget(m_description, 4, 1, 1, 3);
    editors->setColumnStretch(1, 1);
    editors->setColumnStretch(3, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : { append, modify, remove, post, cancel })
        buttons->addWidget(button);
    buttons->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(editors, 1);
    bottom->addLayout(buttons);
    bottom->addSpacing(8);
    bottom->addLayout(m_alarmColumn);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addWidget(m_grid, 1);
    page->addWidget(m_counter);
    page->addLayout(bottom);
    setEditing(false);
}

void PlanPage::setAlarmArea(QWidget *area)
{
    // Reparenting makes the page own the area, which is placed at the top of the column to the
    // right of the buttons.
    area->setParent(this);
    m_alarmColumn->addWidget(area, 0, Qt::AlignTop | Qt::AlignHCenter);
}

QString PlanPage::pendingCheck() const
{
    return EntryChecks::plan(m_name->text(), m_type->currentIndex(), m_file->text());
}

void PlanPage::afterStoredChange()
{
    // The callback is optional; when it is set, every stored change lets the next plan be armed
    // from the new table contents.
    if (m_armNextPlan)
        m_armNextPlan();
}

int PlanPage::planTypeIndex() const
{
    return m_type->currentIndex();
}

void PlanPage::PlanAppendButtonClick()
{
    // Nothing happens without an open cursor. A false result from reportCursor for the append
    // stops here, before any field is set.
    if (!m_cursor || !m_cursor->isOpen() || !reportCursor(m_cursor->append()))
        return;
    // A new plan defaults to now's date and time, the first type and recurrence, the pending
    // status and a placeholder name, which is selected so typing replaces it.
    const QDateTime now = m_services.time->now();
    m_cursor->setValue(PlanRecord::StatusField, PlanRecord::Pending);
    m_cursor->setValue(PlanRecord::DateField, now.date());
    m_cursor->setValue(PlanRecord::TimeField, now.time());
    m_cursor->setValue(PlanRecord::TypeField, PlanRecord::types().at(0));
    m_cursor->setValue(PlanRecord::RecurrenceField, PlanRecord::recurrences().at(0));
    m_cursor->setValue(PlanRecord::NameField, QStringLiteral("新建任务"));
    // Loading after all the setValue calls makes the editors show the defaults rather than the
    // blank appended row.
    m_binding->load();
    emit editingStarted();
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
    // Activation is ignored while the combo is disabled, so the file field keeps the value it was
    // loaded with.
    if (!m_type->isEnabled())
        return;
    if (m_type->currentIndex() == OpenFileType) {
        m_file->setEnabled(true);
    } else {
        // Leaving the open-file type clears the path as well as locking the editor.
        m_file->clear();
        m_file->setEnabled(false);
    }
}

void PlanPage::PlanFileEditButtonClick()
{
    // The chooser opens only while the file editor is enabled and a dialog service exists. An
    // empty path leaves the current text unchanged.
    if (!m_file->isEnabled() || !m_services.dialogs)
        return;
    const QString path = m_services.dialogs->openFile(FileRequest(), window());
    if (!path.isEmpty())
        m_file->setText(path);
}
