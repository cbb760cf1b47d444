#include "planner/pages/plannereditors.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/dayrange.h"

#include "platform/inputtext.h"
#include "platform/timesource.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimeEdit>

AmountEdit::AmountEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Enough for the largest amount kept with its separators and sign.
    setMaxLength(24);
    connect(this, &QLineEdit::editingFinished, this, &AmountEdit::reformat);
}

void AmountEdit::setCents(qint64 cents)
{
    m_givenCents = cents;
    m_givenText = AmountFormat::editorText(cents);
    setText(m_givenText);
}

qint64 AmountEdit::cents() const
{
    if (!m_givenText.isEmpty() && text() == m_givenText)
        return m_givenCents;
    return AmountFormat::readEditorText(text());
}

void AmountEdit::reformat()
{
    if (!isReadOnly() && isEnabled())
        setCents(cents());
}

namespace {

// Date and time editors read digits typed full-width by an input method as the ASCII ones.
template <typename Edit> class AsciiDigitsEdit : public Edit
{
public:
    using Edit::Edit;

    QValidator::State validate(QString &input, int &pos) const override
    {
        input = InputText::asciiNumberText(input);
        return Edit::validate(input, pos);
    }
};

// The unset day is the earliest day the editor takes, in a month where no earlier day can be picked: an
// editor holding it opens its calendar on today's month instead.
class UnsetDayPage : public QObject
{
public:
    UnsetDayPage(QDateEdit *edit, QCalendarWidget *calendar, const TimeSource *time)
        : QObject(calendar)
        , m_edit(edit)
        , m_calendar(calendar)
        , m_time(time)
    {
        calendar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_calendar && event->type() == QEvent::Show
            && m_edit->date() == DayRange::unsetDay()) {
            const QDate today = m_time ? m_time->now().date() : QDate::currentDate();
            // Today is marked, not the unset day's 30th; the editor stays unset until a day is chosen.
            const QSignalBlocker quiet(m_calendar);
            m_calendar->setSelectedDate(today);
            m_calendar->setCurrentPage(today.year(), today.month());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDateEdit *m_edit;
    QCalendarWidget *m_calendar;
    const TimeSource *m_time;
};

// A page has several date editors and most are never opened: each makes its calendar when the user first
// presses the mouse on it, which comes before the editor opens the calendar (it opens on no key).
class CalendarOnFirstUse : public QObject
{
public:
    CalendarOnFirstUse(QDateEdit *edit, const TimeSource *time)
        : QObject(edit)
        , m_edit(edit)
        , m_time(time)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && !m_made
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
            make();
        return QObject::eventFilter(watched, event);
    }

private:
    void make()
    {
        m_made = true;
        auto *calendar = new QCalendarWidget(m_edit);
        calendar->setObjectName(m_edit->objectName() + QStringLiteral("Calendar"));
        calendar->setFirstDayOfWeek(Qt::Monday);
        m_edit->setCalendarWidget(calendar);
        new UnsetDayPage(m_edit, calendar, m_time);
    }

    QDateEdit *m_edit;
    const TimeSource *m_time;
    bool m_made = false;
};

} // namespace

namespace PlannerEditors {

QDateEdit *dateEdit(const QString &objectName, QWidget *parent, const TimeSource *time)
{
    auto *edit = new AsciiDigitsEdit<QDateEdit>(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(DayRange::unsetDay());
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(DayRange::unsetDay());
    new CalendarOnFirstUse(edit, time);
    return edit;
}

QTimeEdit *timeEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new AsciiDigitsEdit<QTimeEdit>(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

void showTime(QTimeEdit *edit, const QTime &time)
{
    // Midnight is the least time and a time of its own: the blank text stands for it only while no time is
    // shown.
    edit->setSpecialValueText(time.isValid() ? QString() : QStringLiteral(" "));
    edit->setTime(time.isValid() ? time : edit->minimumTime());
}

} // namespace PlannerEditors
