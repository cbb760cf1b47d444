#include "editor/numberbox.h"

NumberBox::NumberBox(int minimum, int maximum, int value, QWidget *parent)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setAccelerated(true);
}

void NumberBox::fixup(QString &input) const
{
    bool ok = false;
    const int typed = locale().toInt(input.trimmed(), &ok);
    input = textFromValue(ok ? qBound(minimum(), typed, maximum()) : minimum());
}
