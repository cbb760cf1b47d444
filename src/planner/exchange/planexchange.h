#pragma once

#include "planner/exchange/plancalendar.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class PlannerStore;

/// What an import did.
struct ImportSummary
{
    /// False when nothing was changed: the data was no calendar, or the store refused the change.
    bool ok = false;
    QString error;
    int added = 0;
    /// Plans of the same UID that changed.
    int updated = 0;
    /// Plans of the same UID that were the same already.
    int unchanged = 0;
    QVector<CalendarSkip> skipped;

    /// "新增 2 个，更新 1 个，未变 0 个，跳过 1 个计划。", then one line per skipped event.
    QStringList lines() const;
};

/// The plans of the planner's file as an iCalendar calendar, and a calendar taken into the file.
///
/// Each plan that travels gets a UID the first time, kept in the table "计划标识" (the plan's key and
/// its UID) beside "计划表", so the plan table, and every program that reads it, stay as they are.
/// An import is one transaction: every event that maps is added, or updates the plan of its UID (which
/// keeps its "状态" on this machine), or nothing is changed at all.
class PlanExchange
{
public:
    static inline const QString UidTable = QStringLiteral("计划标识");
    /// The setting of this machine that lets imported plans power it off or open files; off when unset.
    static inline const QString AllowActionsSetting = QStringLiteral("AllowImportedActions");

    explicit PlanExchange(PlannerStore &store);

    /// The calendar of the plans with `keys`, or of every plan when `keys` is empty; nothing on a store
    /// error (see lastError()). Plans that cannot be written go to `skipped`; `count` tells how many were.
    std::optional<QByteArray> exportPlans(const QVector<qint64> &keys, const QDateTime &now,
        QVector<CalendarSkip> *skipped = nullptr, int *count = nullptr);
    /// Takes the calendar's plans into the file. Power-off and open-file plans arrive as reminders unless
    /// `allowActions` (see PlanCalendar::guarded()). A one-shot event already past at `now` is skipped: it
    /// would never fire, only be listed as missed at the next start.
    ImportSummary importPlans(const QByteArray &data, bool allowActions, const QDateTime &now);

    /// Deletes the plan of the UID; true when there is none (any more).
    bool removePlan(const QString &uid);

    /// Every plan with its UID, in key order; plans without a UID yet get one. Nothing on a store error.
    std::optional<QVector<CalendarPlan>> plansWithUids(const QVector<qint64> &keys = {});
    /// The plan of one UID: an empty list when there is none. Nothing on a store error.
    std::optional<QVector<CalendarPlan>> planWithUid(const QString &uid);

    QString lastError() const { return m_error; }

    /// The messages of a file that cannot be read or written, as the command line and the plan page say
    /// them.
    static QString unreadableMessage(const QString &path, const QString &reason);
    static QString unwritableMessage(const QString &path, const QString &reason);

private:
    bool ensureUidTable();
    std::optional<QHash<QString, qint64>> keysByUid();
    bool fail(const QString &error);

    PlannerStore &m_store;
    QString m_error;
};
