#pragma once

#include "planner/store/planrecord.h"
#include "testsupport/plantexts.h"

#include <QVector>

/// Plans of every kind, for the tests that write them out and read them back.
namespace PlanRecords {

/// Plan number `n`: its date, time (milliseconds included), name and description differ from the others';
/// a description on every other plan, with a line break, a tab and a backslash; a file for open-file plans.
inline PlanRecord numbered(const QString &type, const QString &recurrence, int n)
{
    PlanRecord record;
    record.type = type;
    record.recurrence = recurrence;
    record.date = QDate(2026, 12, 13).addDays(n % 9);
    record.time = QTime(n % 24, (n * 7) % 60, n % 60, (n * 37) % 1000);
    record.name = QStringLiteral("计划 %1，带, 逗号; 分号").arg(n);
    record.description = n % 2 ? QString() : QStringLiteral("说明 %1\n第二行\t\\ 反斜杠").arg(n);
    record.status = PlanTexts::Pending;
    record.file = type == PlanTexts::OpenFile ? QStringLiteral("/srv/文件 %1.txt").arg(n) : QString();
    return record;
}

/// Each type with each recurrence, 18 plans.
inline QVector<PlanRecord> everyKind()
{
    using namespace PlanTexts;
    QVector<PlanRecord> plans;
    for (const QString &type : { Reminder, Shutdown, OpenFile }) {
        for (const QString &recurrence : { Once, Daily, Monthly, Weekly, Workdays, Weekends })
            plans.append(numbered(type, recurrence, int(plans.size())));
    }
    return plans;
}

/// The first field other than "状态" in which the plans differ, with both values; empty when none does.
inline QString difference(const PlanRecord &got, const PlanRecord &want)
{
    for (const QString &field :
        { PlanRecord::DateField, PlanRecord::TimeField, PlanRecord::TypeField, PlanRecord::RecurrenceField,
            PlanRecord::NameField, PlanRecord::DescriptionField, PlanRecord::FileField }) {
        if (got.value(field) != want.value(field))
            return QStringLiteral("%1: %2, not %3")
                .arg(field, got.value(field).toString(), want.value(field).toString());
    }
    return {};
}

} // namespace PlanRecords
