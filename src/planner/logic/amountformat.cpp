#include "planner/logic/amountformat.h"

#include <cmath>
#include <limits>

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

QString AmountFormat::editorText(qint64 cents)
{
    if (cents < 0)
        return QLatin1Char('(') + groupedMagnitude(cents) + QLatin1Char(')');
    return groupedMagnitude(cents);
}

QString AmountFormat::totalText(qint64 cents)
{
    if (cents < 0)
        return QLatin1Char('-') + groupedMagnitude(cents);
    return groupedMagnitude(cents);
}

QString AmountFormat::plainText(qint64 cents)
{
    return totalText(cents).remove(QLatin1Char(','));
}

namespace {

// Chinese input methods type digits, the point and the minus full-width; they mean the ASCII ones.
QString withAsciiDigits(const QString &typed)
{
    QString text = typed;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QLatin1Char(char('0' + (u - 0xFF10)));
        else if (u == 0xFF0E)
            c = QLatin1Char('.');
        else if (u == 0xFF0D)
            c = QLatin1Char('-');
    }
    return text;
}

} // namespace

qint64 AmountFormat::readEditorText(const QString &typed)
{
    const QString text = withAsciiDigits(typed);
    const bool negative = text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('('));
    qint64 whole = 0;
    int fractionDigits = 0;
    int fraction = 0; // hundredths
    bool roundUp = false;
    bool afterPoint = false;
    bool tooLarge = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            afterPoint = true; // later points are dropped with the other non-digits
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const int digit = c.unicode() - '0';
        if (!afterPoint) {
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
    if (fractionDigits == 1)
        fraction *= 10;
    qint64 cents = tooLarge || whole > MaxCents / 100 ? MaxCents : whole * 100 + fraction + (roundUp ? 1 : 0);
    cents = qMin(cents, MaxCents);
    return negative ? -cents : cents;
}

qint64 AmountFormat::saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}
