#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

/// A range of whole days, both ends included, as the range editors of the notes and the ledger give it.
/// A bound whose editor was never given a date holds the day 1899-12-30, the zero of the old date numbers,
/// and counts as unset.
class DayRange
{
public:
    DayRange() = default;
    DayRange(const QDate &begin, const QDate &end);

    /// The day an editor holds before it is given one.
    static QDate unsetDay() { return QDate(1899, 12, 30); }
    static bool isSetDay(const QDate &day) { return day.isValid() && day > unsetDay(); }

    QDate begin() const { return m_begin; }
    QDate end() const { return m_end; }
    /// Both bounds hold a day after the unset day.
    bool isSet() const { return isSetDay(m_begin) && isSetDay(m_end); }
    bool contains(const QDate &day) const { return m_begin <= day && day <= m_end; }
    bool contains(const QDateTime &time) const { return contains(time.date()); }

    /// Stored date-times ("yyyy-MM-dd HH:mm:ss.zzz") of the range compare >= lowerKey() and < upperKey().
    QString lowerKey() const;
    QString upperKey() const;

private:
    QDate m_begin = unsetDay();
    QDate m_end = unsetDay();
};
