#pragma once

#include <QString>
#include <QtGlobal>

/// Money as whole cents. Every amount is rounded to cents once, the way its editor shows it, and from then
/// on only whole cents are added, so sums are exact.
class AmountFormat
{
public:
    /// The largest amount kept, in cents: ninety trillion, below 2^53, so every amount up to it is a whole
    /// number of cents in the file's floating point too. Larger amounts are held at this bound; sums that
    /// would leave 64 bits stay at their bound.
    static constexpr qint64 MaxCents = 9'000'000'000'000'000LL;
    /// The largest amount written with all its digits, in cents: eight digits before the point. Larger
    /// amounts are written in exponent form, with eight significant digits ("1.2345679E+10").
    static constexpr qint64 MaxGroupedCents = 9'999'999'999LL;
    /// The widest text of an amount the editor and the grid show.
    static QString widestEditorText();

    /// The amount rounded to cents, halves away from zero; NaN and infinities read as 0.
    static qint64 centsOf(double amount);
    static double amountOf(qint64 cents);

    /// The amount editor's text: "1,234.50", a negative amount in parentheses "(1,234.50)", zero "0.00";
    /// above eight digits before the point in exponent form, "1.2345679E+10".
    static QString editorText(qint64 cents);
    /// Reads an editor text back: its digits and its first decimal point make the value, which is negative
    /// when the text holds "-" or "("; an empty text reads as 0. Full-width digits, point and minus count as
    /// their ASCII forms. An exponent ("1.2345679E+10") is read as written.
    static qint64 readEditorText(const QString &text);

    /// The text of a total: "1,234.50", "-300.00", "0.00"; above eight digits before the point in exponent
    /// form, "-1.2345679E+10".
    static QString totalText(qint64 cents);
    /// A plain number for files other programs read, with all its digits: "-1234.50".
    static QString plainText(qint64 cents);

    /// Adds without overflowing: a sum beyond the 64-bit range stays at its bound.
    static qint64 saturatingAdd(qint64 a, qint64 b);

private:
    static QString magnitudeText(qint64 cents);
    static QString groupedMagnitude(qint64 cents);
    static qint64 readExponentText(const QString &text, int exponentAt);
};
