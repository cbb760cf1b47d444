#pragma once

#include <QSpinBox>

/// A whole-number box with a fixed range. A value the program sets is clamped by QSpinBox itself; what
/// the user types is clamped when the box loses the focus, and an empty or unreadable entry becomes the
/// minimum.
class NumberBox : public QSpinBox
{
    Q_OBJECT
public:
    NumberBox(int minimum, int maximum, int value, QWidget *parent = nullptr);

    void fixup(QString &input) const override;
};
