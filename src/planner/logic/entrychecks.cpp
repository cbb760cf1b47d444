/*
 * Each check tests its conditions in order and returns the message of the first one that fails, so
 * a plan with neither a name nor a file reports only the missing name; an empty result lets the
 * row be stored.
 */
#include "planner/logic/entrychecks.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/dayrange.h"

QString EntryChecks::plan(const QString &name, PlanType type, const QString &file)
{
    if (name.isEmpty() || name == QStringLiteral("新建任务"))
        return QStringLiteral("没有名称？不好办哦！");
    if (type == PlanType::OpenFile && file.isEmpty())
        return QStringLiteral("不打开任何文件或命令的话，这条任务可没有意义啊！");
    return {};
}

QString EntryChecks::note(const QString &title, const QString &content)
{
    if (title.isEmpty() || title == QStringLiteral("新建记事"))
        return QStringLiteral("没有标题？不好办哦！");
    if (content.isEmpty())
        return QStringLiteral("你什么事儿也不记录吗？");
    return {};
}

QString EntryChecks::ledger(const QString &amountText)
{
    // An empty text reads as 0 too, so a blank amount editor is refused with the same message.
    if (AmountFormat::readEditorText(amountText) == 0)
        return QStringLiteral("一分钱也没有？不好办呀！^_^");
    return {};
}

QString EntryChecks::ledgerRangeDeletion(const DayRange &range)
{
    if (!range.isSet())
        return QStringLiteral("您还没告诉我要删除哪个日期范围的数据呢！");
    return {};
}
