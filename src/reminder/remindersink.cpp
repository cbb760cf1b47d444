/*
 * Formats when a reminder fell due: the time in the user's long format without its time zone, and
 * a missed reminder's list line.
 */
#include "reminder/remindersink.h"

#include <QLocale>
#include <QRegularExpression>

QString DueReminder::longTime(const QTime &time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Drops the zone field and the space around it, so "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return time.toString(format.trimmed());
}

QString DueReminder::missedLine() const
{
    return name + QStringLiteral("  ") + due.toString(QStringLiteral("yyyy-MM-dd ")) + longTime(due.time());
}
