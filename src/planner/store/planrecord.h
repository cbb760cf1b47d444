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

// Adding a plan type or a recurrence takes, each beside its neighbours in the same order:
//  1. its value in PlanType or Recurrence below and its row, with its stored text, in PlanTypeTable or
//     RecurrenceTable (planner/store/planrecord.cpp); the build fails until both are there, in order;
//  2. for a recurrence, the dates it falls on: PlanRules::recursOn (planner/store/planrules.cpp);
//  3. for a type, what happens when it falls due: PlanAlarms::perform (planner/planalarms.cpp);
//  4. the plan page's controls: PlanPage::PlanTypeComboChange and the new plan's defaults
//     (planner/pages/planpage.cpp), and the controls a type enables, PageEditing::enabledControls
//     (planner/logic/pageediting.cpp);
//  5. what a plan of the type must have before it is posted: EntryChecks::plan
//     (planner/logic/entrychecks.cpp);
//  6. the iCalendar mapping (planner/exchange/plancalendar.cpp): typeValue and the type read back, or
//     ruleText, mapRule and the day checks of a recurrence.
// The switches over these enums have no default, so -Wswitch names the ones a new value still lacks.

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
