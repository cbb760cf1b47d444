#pragma once

#include <QString>
#include <QtGlobal>

/// Money as whole cents. Every amount is rounded to cents once, the way its editor shows it, and from then
/// on only whole cents are added, so sums are exact.
class AmountFormat
{
public:
    /// The largest amount kept, in cents: ten billion. Larger amounts are held at this bound so that a
    /// sum of millions of them still fits in 64 bits.
    static constexpr qint64 MaxCents = 1'000'000'000'000LL;

    /// The amount rounded to cents, halves away from zero; NaN and infinities read as 0.
    static qint64 centsOf(double amount);
    static double amountOf(qint64 cents);

    /// The amount editor's text: "1,234.50", a negative amount in parentheses "(1,234.50)", zero "0.00".
    static QString editorText(qint64 cents);
    /// Reads an editor text back: its digits and its first decimal point make the value, which is negative
    /// when the text holds "-" or "("; an empty text reads as 0. Full-width digits, point and minus count as
    /// their ASCII forms.
    static qint64 readEditorText(const QString &text);

    /// The text of a total: "1,234.50", "-300.00", "0.00".
    static QString totalText(qint64 cents);
    /// A plain number for files other programs read: "-1234.50".
    static QString plainText(qint64 cents);

    /// Adds without overflowing: a sum beyond the 64-bit range stays at its bound.
    static qint64 saturatingAdd(qint64 a, qint64 b);

private:
    static QString groupedMagnitude(qint64 cents);
};
