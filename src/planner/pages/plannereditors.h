#pragma once

#include <QLineEdit>

class QDateEdit;
class QTime;
class QTimeEdit;
class TimeSource;

/// The amount editor: shows an amount as ",0.00;(,0.00)" and reads its value back from whatever text it
/// holds (see AmountFormat::readEditorText). While it shows the text it was given, it gives back the amount
/// it was given: an amount in exponent form is not cut to the digits shown.
class AmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AmountEdit(QWidget *parent = nullptr);
    void setCents(qint64 cents);
    qint64 cents() const;

private:
    void reformat();

    qint64 m_givenCents = 0;
    QString m_givenText;
};

/// Date and time editors of the calendar tool window.
namespace PlannerEditors {

/// A date editor showing "yyyy年MM月dd日". Before it is given a date it holds the unset day and shows
/// nothing; its calendar then opens on the month of `time`'s today. Weeks start on Monday.
QDateEdit *dateEdit(const QString &objectName, QWidget *parent, const TimeSource *time);
/// A time editor showing "HH:mm:ss", without buttons.
QTimeEdit *timeEdit(const QString &objectName, QWidget *parent);
/// Shows `time` in a time editor, or nothing when it is not valid. A blank editor takes no typing: it is
/// for editors that are disabled while they show nothing.
void showTime(QTimeEdit *edit, const QTime &time);

} // namespace PlannerEditors
