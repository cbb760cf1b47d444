/*
 * Builds the counter line; a record number above the count, as while adding a row, shows 新记录
 * instead of a position.
 */
#include "planner/logic/recordcounter.h"

QString RecordCounter::text(int count, int recordNumber)
{
    const QString head
        = QStringLiteral("记录总数: ") + QString::number(count) + QStringLiteral("条，当前记录: ");
    if (count < recordNumber)
        return head + QStringLiteral("新记录");
    return head + QStringLiteral("第") + QString::number(recordNumber) + QStringLiteral("条");
}

QString RecordCounter::designedText()
{
    return QStringLiteral("记录总数: 0条，当前记录：第0条");
}
