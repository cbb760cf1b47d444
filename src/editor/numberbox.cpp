#include "editor/numberbox.h"

#include "platform/inputtext.h"

NumberBox::NumberBox(int minimum, int maximum, int value, QWidget *parent)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setAccelerated(true);
}

namespace {

// Digits with an optional sign in front: a number, whatever its size.
bool isWholeNumber(QStringView text)
{
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

QValidator::State NumberBox::validate(QString &input, int &pos) const
{
    // Full-width digits become ASCII in the box itself, so what is shown is what is read.
    input = InputText::asciiNumberText(input);
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state == QValidator::Invalid && isWholeNumber(input.trimmed()))
        return QValidator::Intermediate;
    return state;
}

void NumberBox::fixup(QString &input) const
{
    const QString text = InputText::asciiNumberText(input).trimmed();
    bool ok = false;
    const qlonglong typed = locale().toLongLong(text, &ok);
    if (ok)
        input = textFromValue(int(qBound(qlonglong(minimum()), typed, qlonglong(maximum()))));
    else if (isWholeNumber(text))
        // Too many digits even for a long number: as far out as a number goes.
        input = textFromValue(text.startsWith(u'-') ? minimum() : maximum());
    else
        input = textFromValue(minimum());
}
