#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

/// One row of "计划表".
struct PlanRecord
{
    qint64 key = 0;
    QDate date;
    QTime time;
    QString type;
    QString recurrence;
    QString name;
    QString description;
    QString status;
    QString file;

    static inline const QString DateField = QStringLiteral("日期");
    static inline const QString TimeField = QStringLiteral("时间");
    static inline const QString TypeField = QStringLiteral("类型");
    static inline const QString RecurrenceField = QStringLiteral("执行方式");
    static inline const QString NameField = QStringLiteral("名称");
    static inline const QString DescriptionField = QStringLiteral("说明");
    static inline const QString StatusField = QStringLiteral("状态");
    static inline const QString FileField = QStringLiteral("文件");

    /// A field by its name, as its kind (QDate, QTime, QString); an invalid variant for another name.
    QVariant value(const QString &field) const;
    /// Writes a field by its name; other names are ignored.
    void setValue(const QString &field, const QVariant &value);

    static inline const QString Pending = QStringLiteral("未执行");
    static inline const QString Executed = QStringLiteral("已执行");

    /// The plan types, in the order their positions count.
    static const QStringList &types();
    /// The recurrences, in the order their positions count.
    static const QStringList &recurrences();
};

/// What a plan does, from its "类型" text; Other for any text not in PlanRecord::types().
enum class PlanType
{
    Reminder,
    PowerOff,
    OpenFile,
    Other,
};

/// How a plan recurs, from its "执行方式" text; Other for any text not in PlanRecord::recurrences().
enum class Recurrence
{
    Once,
    Daily,
    Monthly,
    Weekly,
    Workdays,
    Weekends,
    Other,
};

/// The one place the stored texts and the lists' positions become kinds: a position in the fixed list, as
/// a list control shows it, is its kind; any other position (-1 for no choice) is Other.
PlanType planTypeAt(int index);
Recurrence recurrenceAt(int index);
PlanType planType(const QString &type);
Recurrence recurrence(const QString &text);
/// The stored text of a kind; empty for Other.
QString planTypeText(PlanType type);
QString recurrenceText(Recurrence recurrence);

/// Position of a plan's type in PlanRecord::types(): 0 reminder, 1 shutdown, 2 open file; -1 for any other
/// text, the empty one included.
int TypeIndex(const QString &type);
/// Position of a plan's recurrence in PlanRecord::recurrences(): 0 once, 1 daily, 2 monthly, 3 weekly,
/// 4 workdays, 5 weekends; -1 for any other text.
int RecurrenceIndex(const QString &recurrence);
