#include "planner/store/planrecord.h"

#include <type_traits>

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

namespace {

// Each field's member, in one place for reading and writing by name.
template <typename Record, typename Visit> void visitField(Record &record, const QString &field, Visit visit)
{
    if (field == PlanRecord::DateField)
        visit(record.date);
    else if (field == PlanRecord::TimeField)
        visit(record.time);
    else if (field == PlanRecord::TypeField)
        visit(record.type);
    else if (field == PlanRecord::RecurrenceField)
        visit(record.recurrence);
    else if (field == PlanRecord::NameField)
        visit(record.name);
    else if (field == PlanRecord::DescriptionField)
        visit(record.description);
    else if (field == PlanRecord::StatusField)
        visit(record.status);
    else if (field == PlanRecord::FileField)
        visit(record.file);
}

} // namespace

QVariant PlanRecord::value(const QString &field) const
{
    QVariant result;
    visitField(*this, field, [&result](const auto &member) { result = QVariant::fromValue(member); });
    return result;
}

void PlanRecord::setValue(const QString &field, const QVariant &value)
{
    visitField(*this, field, [&value](auto &member) {
        using Member = std::decay_t<decltype(member)>;
        member = value.value<Member>();
    });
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
