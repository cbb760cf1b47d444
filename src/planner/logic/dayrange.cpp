#include "planner/logic/dayrange.h"

namespace {

// An unset or missing day still gives a key that sorts below every stored date.
QString dayKey(const QDate &day)
{
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

DayRange::DayRange(const QDate &begin, const QDate &end)
    : m_begin(begin.isValid() ? begin : unsetDay())
    , m_end(end.isValid() ? end : unsetDay())
{ }

QString DayRange::lowerKey() const
{
    return dayKey(m_begin);
}

QString DayRange::upperKey() const
{
    return dayKey(m_end.addDays(1));
}
