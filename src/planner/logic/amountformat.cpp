/*
 * Handles money as integer cents clamped to ±MaxCents. Formatting groups the whole part with
 * commas up to MaxGroupedCents and switches to scientific notation above it; the editor shows
 * negatives in parentheses, totals with a minus sign. Reading editor text accepts either form,
 * after InputText normalises the digits, plus exponent text. It rounds on the third decimal and
 * clamps instead of overflowing.
 */
#include "planner/logic/amountformat.h"

#include "platform/inputtext.h"

#include <cmath>
#include <limits>

// Non-finite input gives 0. std::round rounds halves away from zero: 0.125 becomes 12.5, then 13
// cents. The result is clamped to ±MaxCents.
qint64 AmountFormat::centsOf(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double cents = std::round(amount * 100.0);
    if (cents >= double(MaxCents))
        return MaxCents;
    if (cents <= -double(MaxCents))
        return -MaxCents;
    return qint64(cents);
}

double AmountFormat::amountOf(qint64 cents)
{
    return double(cents) / 100.0;
}

QString AmountFormat::groupedMagnitude(qint64 cents)
{
    // The magnitude of the most negative value does not fit; amounts never get there, sums may.
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    const QString whole = QString::number(magnitude / 100);
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + 3);
    // A comma goes before each digit with a multiple of three digits after it: 123456789 cents
    // gives "1234567", then "1,234,567.89".
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole.at(i);
    }
    const int fraction = int(magnitude % 100);
    grouped += QLatin1Char('.');
    grouped += QLatin1Char(char('0' + fraction / 10));
    grouped += QLatin1Char(char('0' + fraction % 10));
    return grouped;
}

QString AmountFormat::magnitudeText(qint64 cents)
{
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    if (magnitude <= quint64(MaxGroupedCents))
        return groupedMagnitude(cents);
    // Above MaxGroupedCents it becomes, for example, "1.2345679E+10": seven digits after the
    // point.
    return QString::number(double(magnitude) / 100.0, 'E', 7);
}

QString AmountFormat::editorText(qint64 cents)
{
    if (cents < 0)
        return QLatin1Char('(') + magnitudeText(cents) + QLatin1Char(')');
    return magnitudeText(cents);
}

QString AmountFormat::totalText(qint64 cents)
{
    if (cents < 0)
        return QLatin1Char('-') + magnitudeText(cents);
    return magnitudeText(cents);
}

QString AmountFormat::plainText(qint64 cents)
{
    // Always takes the grouped path, even above MaxGroupedCents, without commas: -123456 gives
    // "-1234.56".
    const QString grouped = groupedMagnitude(cents).remove(QLatin1Char(','));
    return cents < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString AmountFormat::widestEditorText()
{
    // Returns the longer of the two largest-magnitude negative texts, grouped or exponent.
    return editorText(-MaxGroupedCents).size() > editorText(-MaxCents).size() ? editorText(-MaxGroupedCents)
                                                                              : editorText(-MaxCents);
}

// "1.2345679E+10": the mantissa's digits and first point, then the exponent's sign and digits.
qint64 AmountFormat::readExponentText(const QString &text, int exponentAt)
{
    QString mantissa;
    bool point = false;
    // Keeps only digits and the first point of the mantissa, so "1,2.3.4" reads as "12.34". Its
    // sign is applied by the caller.
    for (const QChar c : text.left(exponentAt)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            mantissa += c;
        else if (c == QLatin1Char('.') && !point) {
            mantissa += c;
            point = true;
        }
    }
    int exponent = 0;
    int sign = 1;
    bool signAllowed = true;
    // A sign counts only as the first character after the 'e'. Digits cap the exponent at 99, and
    // centsOf() then clamps the value.
    for (const QChar c : text.mid(exponentAt + 1)) {
        if (signAllowed && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            sign = c == QLatin1Char('-') ? -1 : 1;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            exponent = qMin(exponent * 10 + (c.unicode() - '0'), 99); // far past any amount, still finite
        signAllowed = false;
    }
    const double value = mantissa.toDouble() * std::pow(10.0, sign * exponent);
    return centsOf(value);
}

qint64 AmountFormat::readEditorText(const QString &typed)
{
    const QString text = InputText::asciiNumberText(typed);
    const int exponentAt = int(text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive));
    const QString signs = exponentAt < 0 ? text : text.left(exponentAt);
    // Negative when a minus comes before any exponent, or a parenthesis appears anywhere:
    // "(1,234.50)" gives -123450. A minus in the exponent only makes the value smaller.
    const bool negative = signs.contains(QLatin1Char('-')) || text.contains(QLatin1Char('('));
    if (exponentAt >= 0) {
        const qint64 cents = readExponentText(text, exponentAt);
        return negative ? -cents : cents;
    }
    qint64 whole = 0;
    int fractionDigits = 0;
    int fraction = 0; // hundredths
    bool roundUp = false;
    bool afterPoint = false;
    bool tooLarge = false;
    // Commas and other non-digits are skipped. The third decimal only decides rounding, and later
    // decimals are ignored: "12.345" gives 12, 34, round up, 1235 cents.
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            afterPoint = true; // later points are dropped with the other non-digits
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const int digit = c.unicode() - '0';
        if (!afterPoint) {
            // Stops growing `whole` before `whole * 10` could pass MaxCents; any further digit
            // marks the value as too large.
            if (whole > MaxCents / 10)
                tooLarge = true;
            else
                whole = whole * 10 + digit;
        } else if (fractionDigits < 2) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (fractionDigits == 2) {
            roundUp = digit >= 5;
            ++fractionDigits;
        }
    }
    // A single decimal means tenths: "1.5" gives 50, then 150 cents.
    if (fractionDigits == 1)
        fraction *= 10;
    qint64 cents = tooLarge || whole > MaxCents / 100 ? MaxCents : whole * 100 + fraction + (roundUp ? 1 : 0);
    cents = qMin(cents, MaxCents);
    return negative ? -cents : cents;
}

qint64 AmountFormat::saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Overflow happens only when both values have the same sign, so the sign of b picks which
    // limit is returned.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}
