#pragma once

#include "planner/store/planrecord.h"

#include <QString>

class DayRange;

/// The checks a row passes before it is stored, and the check of the ledger's range deletion. Each gives
/// the message to show, or an empty text when the check passes.
class EntryChecks
{
public:
    /// A plan: a name other than empty or "新建任务"; a plan that opens a file needs one.
    static QString plan(const QString &name, PlanType type, const QString &file);
    /// A note: a title other than empty or "新建记事", and some content.
    static QString note(const QString &title, const QString &content);
    /// A ledger entry: an amount other than 0, as read from the amount editor's text.
    static QString ledger(const QString &amountText);
    /// Range deletion of the ledger needs both bounds.
    static QString ledgerRangeDeletion(const DayRange &range);
};
