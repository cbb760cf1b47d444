/*
 * Turns the stored plan-type and recurrence texts into enum kinds and back through two constexpr
 * tables, and reads or writes a PlanRecord member by its field name. The static_asserts tie each
 * table's row order to its enum, so a text's position in types() or recurrences() is also the enum
 * value of its kind. Both directions go through that one order: text to position with indexOf,
 * then position to kind with the *At functions, or kind to text through its value as a list
 * position. value and setValue share one dispatch over the field names.
 */
#include "planner/store/planrecord.h"

#include <iterator>
#include <type_traits>

namespace {

// Each kind beside its stored text, in the order of the lists' positions. The checks below make a text
// without a kind, a kind without a text, or a row out of the enum's order a compile error.
template <typename Kind> struct KindText
{
    Kind kind;
    const char16_t *text;
};

constexpr KindText<PlanType> PlanTypeTable[] = {
    { PlanType::Reminder, u"任务提醒" },
    { PlanType::PowerOff, u"关闭机器" },
    { PlanType::OpenFile, u"打开文件" },
};

constexpr KindText<Recurrence> RecurrenceTable[] = {
    { Recurrence::Once, u"执行一次" },
    { Recurrence::Daily, u"每日定时执行" },
    { Recurrence::Monthly, u"每月当日定时执行" },
    { Recurrence::Weekly, u"每周当日定时执行" },
    { Recurrence::Workdays, u"每工作日定时执行" },
    { Recurrence::Weekends, u"每周周末定时执行" },
};

// Row i holds kind i, and every kind before Other has its row.
template <typename Kind, std::size_t Size> constexpr bool inEnumOrder(const KindText<Kind> (&table)[Size])
{
    for (std::size_t i = 0; i < Size; ++i) {
        // Row i must hold the enumerator whose value is i; for example, RecurrenceTable[2] must be
        // Monthly, which is 2.
        if (table[i].kind != Kind(i))
            return false;
    }
    // The row count must equal Other's value: Recurrence::Other is 6 and RecurrenceTable has six
    // rows, so a missing or extra row fails the build.
    return Size == std::size_t(Kind::Other);
}

static_assert(inEnumOrder(PlanTypeTable), "PlanTypeTable must list every PlanType but Other, in order");
static_assert(inEnumOrder(RecurrenceTable), "RecurrenceTable must list every Recurrence but Other, in order");

template <typename Kind, std::size_t Size> QStringList textsOf(const KindText<Kind> (&table)[Size])
{
    QStringList texts;
    for (const KindText<Kind> &row : table)
        texts.append(QString::fromUtf16(row.text));
    return texts;
}

} // namespace

const QStringList &PlanRecord::types()
{
    // Built on the first call and kept for the run; its positions match the table rows, so
    // position 1 holds PowerOff's text.
    static const QStringList list = textsOf(PlanTypeTable);
    return list;
}

const QStringList &PlanRecord::recurrences()
{
    static const QStringList list = textsOf(RecurrenceTable);
    return list;
}

namespace {

// Each field's member, in one place for reading and writing by name.
template <typename Record, typename Visit> void visitField(Record &record, const QString &field, Visit visit)
{
    // A name that matches no field calls no visit, so value returns an invalid QVariant and
    // setValue leaves the record unchanged.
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
        // A variant that cannot convert to the member's type gives a default-constructed value,
        // such as an invalid QDate.
        member = value.value<Member>();
    });
}

int TypeIndex(const QString &type)
{
    // indexOf gives -1 for any text not in the list, the empty text included.
    return int(PlanRecord::types().indexOf(type));
}

int RecurrenceIndex(const QString &recurrence)
{
    return int(PlanRecord::recurrences().indexOf(recurrence));
}

PlanType planTypeAt(int index)
{
    // For example, planTypeAt(-1) and planTypeAt(3) give Other, and planTypeAt(2) gives OpenFile.
    return index < 0 || index >= int(std::size(PlanTypeTable)) ? PlanType::Other : PlanTypeTable[index].kind;
}

Recurrence recurrenceAt(int index)
{
    return index < 0 || index >= int(std::size(RecurrenceTable)) ? Recurrence::Other
                                                                 : RecurrenceTable[index].kind;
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
    // Other's value equals the list's size (3 here), so QStringList::value is out of range and
    // returns an empty string.
    return PlanRecord::types().value(int(type));
}

QString recurrenceText(Recurrence recurrence)
{
    return PlanRecord::recurrences().value(int(recurrence));
}
