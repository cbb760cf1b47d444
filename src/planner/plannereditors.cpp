/*
 * Builds the planner's input widgets: AmountEdit keeps an amount as cents and rewrites its text in
 * the editor format when editing finishes, and the factory functions make date and time editors.
 * The date editor starts at DayRange::unsetDay(), which is also its minimum, so an unset date
 * shows as the blank special text.
 */
#include "planner/plannereditors.h"

#include "planner/amountformat.h"
#include "planner/dayrange.h"

#include <QDateEdit>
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
    setText(AmountFormat::editorText(cents));
}

qint64 AmountEdit::cents() const
{
    return AmountFormat::readEditorText(text());
}

void AmountEdit::reformat()
{
    // A round trip through cents puts whatever was typed into the editor format. It is skipped
    // when the field is read-only or disabled, so the text shown there is not rewritten.
    if (!isReadOnly() && isEnabled())
        setCents(cents());
}

namespace PlannerEditors {

QDateEdit *dateEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(DayRange::unsetDay());
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(DayRange::unsetDay());
    return edit;
}

QTimeEdit *timeEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

} // namespace PlannerEditors
