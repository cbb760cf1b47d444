#pragma once

#include "planner/logic/dayrange.h"
#include "planner/pages/tablepage.h"

class AmountEdit;
class PlannerQueries;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;

/// The ledger page: dated signed amounts in five categories, the totals of a range of days, and the
/// collapse of a range into two carry-forward entries.
class MoneyPage : public TablePage
{
    Q_OBJECT
public:
    MoneyPage(PlannerPageServices &services, PlannerQueries &queries, QWidget *parent = nullptr);

    void MoneyAppendButtonClick();
    void MoneyModifyButtonClick();
    void MoneyDeleteButtonClick();
    void MoneyPostButtonClick();
    void MoneyCancelButtonClick();
    void FastDelMoneyButtonClick();
    void FastCouMoneyButtonClick();
    /// Writes the entries of the range and its totals into a CSV file the user picks.
    void moneyExportButtonClick();

protected:
    QString pendingCheck() const override;

private:
    DayRange range() const;
    /// With a bound unset, the range becomes the days of the first and the last entry.
    DayRange rangeOrWholeTable();

    PlannerQueries &m_queries;
    QDateEdit *m_date;
    QTimeEdit *m_time;
    QComboBox *m_category;
    AmountEdit *m_amount;
    QPlainTextEdit *m_remark;
    QDateEdit *m_begin;
    QDateEdit *m_end;
    QLabel *m_useLabel;
    QLabel *m_countLabel;
};
