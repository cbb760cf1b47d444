#include "planner/store/planrecord.h"

const QStringList &PlanRecord::types()
{
    static const QStringList list { QStringLiteral("任务提醒"), QStringLiteral("关闭机器"),
        QStringLiteral("打开文件") };
    return list;
}

const QStringList &PlanRecord::recurrences()
{
    static const QStringList list { QStringLiteral("执行一次"), QStringLiteral("每日定时执行"),
        QStringLiteral("每月当日定时执行"), QStringLiteral("每周当日定时执行"),
        QStringLiteral("每工作日定时执行"), QStringLiteral("每周周末定时执行") };
    return list;
}

int TypeIndex(const QString &type)
{
    return int(PlanRecord::types().indexOf(type));
}

int RecurrenceIndex(const QString &recurrence)
{
    return int(PlanRecord::recurrences().indexOf(recurrence));
}

PlanType planTypeAt(int index)
{
    return index < 0 || index >= PlanRecord::types().size() ? PlanType::Other : PlanType(index);
}

Recurrence recurrenceAt(int index)
{
    return index < 0 || index >= PlanRecord::recurrences().size() ? Recurrence::Other : Recurrence(index);
}

PlanType planType(const QString &type)
{
    return planTypeAt(TypeIndex(type));
}

Recurrence recurrence(const QString &text)
{
    return recurrenceAt(RecurrenceIndex(text));
}

QString planTypeText(PlanType type)
{
    return PlanRecord::types().value(int(type));
}

QString recurrenceText(Recurrence recurrence)
{
    return PlanRecord::recurrences().value(int(recurrence));
}
