#pragma once

#include <QSpinBox>

/// A whole-number box with a fixed range. A value the program sets is clamped by QSpinBox itself; what
/// the user types is clamped when the box loses the focus, and an empty or unreadable entry becomes the
/// minimum. Digits and signs typed full-width by an input method count as their ASCII forms.
class NumberBox : public QSpinBox
{
    Q_OBJECT
public:
    NumberBox(int minimum, int maximum, int value, QWidget *parent = nullptr);

    /// A number out of the range is still a number being typed, whatever its length.
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
