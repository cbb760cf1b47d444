#pragma once

#include "planner/pages/tablepage.h"

class PlannerQueries;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

/// The notes page: dated notes with a title and a content, and the deletion of every note of a range of
/// days.
class NotePage : public TablePage
{
    Q_OBJECT
public:
    NotePage(PlannerPageServices &services, PlannerQueries &queries, QWidget *parent = nullptr);

    void NoteAppendButtonClick();
    void NoteModifyButtonClick();
    void NoteDeleteButtonClick();
    void NotePostButtonClick();
    void NoteCancelButtonClick();
    void FastDelNoteButtonClick();
    /// Writes every note into a CSV file the user picks.
    void noteExportButtonClick();

protected:
    QString pendingCheck() const override;

private:
    PlannerQueries &m_queries;
    QDateEdit *m_date;
    QTimeEdit *m_time;
    QLineEdit *m_title;
    QPlainTextEdit *m_content;
    QDateEdit *m_begin;
    QDateEdit *m_end;
};
