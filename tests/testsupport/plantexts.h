#pragma once

#include <QString>

/// The plan table's texts as the user sees them, spelt out for the tests rather than taken from the
/// program's lists.
namespace PlanTexts {

inline const QString Reminder = QStringLiteral("任务提醒");
inline const QString Shutdown = QStringLiteral("关闭机器");
inline const QString OpenFile = QStringLiteral("打开文件");

inline const QString Once = QStringLiteral("执行一次");
inline const QString Daily = QStringLiteral("每日定时执行");
inline const QString Monthly = QStringLiteral("每月当日定时执行");
inline const QString Weekly = QStringLiteral("每周当日定时执行");
inline const QString Workdays = QStringLiteral("每工作日定时执行");
inline const QString Weekends = QStringLiteral("每周周末定时执行");

inline const QString Pending = QStringLiteral("未执行");
inline const QString Executed = QStringLiteral("已执行");

} // namespace PlanTexts
