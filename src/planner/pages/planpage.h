#pragma once

#include "planner/pages/tablepage.h"

#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QVBoxLayout;

/// The plans page: plans with their date, time, type, recurrence, name, description and file; every change
/// that is stored is followed by a new search for the next plan due.
class PlanPage : public TablePage
{
    Q_OBJECT
public:
    PlanPage(PlannerPageServices &services, QWidget *parent = nullptr);

    /// What runs after every stored change: the scheduler's search for the next plan due.
    void setArmNextPlan(std::function<void()> armNextPlan) { m_armNextPlan = std::move(armNextPlan); }
    /// The scheduler's controls (the alarm clock and its button) beside the editors.
    void setAlarmArea(QWidget *area);
    /// A line across the page under the editors: how the plans' sync stands.
    void setSyncLine(QWidget *line);

    void PlanAppendButtonClick();
    void PlanModifyButtonClick();
    void PlanDeleteButtonClick();
    void PlanPostButtonClick();
    void PlanCancelButtonClick();
    void PlanTypeComboChange();
    void PlanFileEditButtonClick();
    /// "导入…": takes the plans of an iCalendar file chosen by the user.
    void planImportButtonClick();
    /// "导出…": writes the selected plan, or every plan, to an iCalendar file chosen by the user.
    void planExportButtonClick();

protected:
    QString pendingCheck() const override;
    void afterStoredChange() override;
    PlanType editedPlanType() const override;
    void showEvent(QShowEvent *event) override;

private:
    /// Whether the plans can go to or come from a file now; says why not when a row is being edited.
    bool mayExchange();

    std::function<void()> m_armNextPlan;
    QDateEdit *m_date;
    QTimeEdit *m_time;
    QComboBox *m_type;
    QComboBox *m_recurrence;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QLineEdit *m_file;
    QAction *m_browse;
    QLineEdit *m_status;
    QVBoxLayout *m_alarmColumn;
};
