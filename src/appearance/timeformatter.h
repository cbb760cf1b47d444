#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

/// Formats a date-time with the clock's pattern language: h/hh hour, n/nn minute (m/mm right after an
/// hour also mean the minute), s/ss second, z/zzz milliseconds, am/pm, a/p and ampm for the 12-hour clock,
/// d...dddddd, m...mmmm, yy/yyyy for the date, c and t/tt for the locale's whole forms, ':' and '/' as
/// the locale's separators, and quoted text copied as it stands.
///
/// The locale's whole forms (short and long date, short and long time) are its QLocale formats rewritten
/// once into this pattern language, with their literal text quoted, so "ddddd" prints what
/// QLocale::toString(date, QLocale::ShortFormat) would, apart from time zones, which are left out.
class TimeFormatter
{
public:
    explicit TimeFormatter(const QLocale &locale = QLocale());

    /// An empty pattern formats as the short date and the long time. An invalid time gives an empty text.
    QString format(const QString &pattern, const QDateTime &time) const;

private:
    void append(QString &out, QStringView pattern, const QDate &date, const QTime &time, int level) const;

    QLocale m_locale;
    QString m_shortDateForm;
    QString m_longDateForm;
    QString m_shortTimeForm;
    QString m_longTimeForm;
    QString m_dateSeparator;
    QString m_timeSeparator;
    QString m_amText;
    QString m_pmText;
    QString m_shortMonthNames[12];
    QString m_longMonthNames[12];
    QString m_shortDayNames[7];
    QString m_longDayNames[7];
};
