#pragma once

#include "planner/store/planrecord.h"

#include <QStringList>

/// The pages of the calendar tool window, in the order of its tabs.
enum class PlannerPage
{
    Calendar,
    Plans,
    Notes,
    Ledger
};

/// Which controls of a page of the calendar tool window are enabled while the user browses its rows and
/// while one row is edited. The calendar page has none.
class PageEditing
{
public:
    /// Every control of the page that the mode switches, by object name.
    static QStringList controls(PlannerPage page);
    /// The controls enabled in the mode; the plan's file editor only while editing a plan that opens a file.
    static QStringList enabledControls(PlannerPage page, bool editing, PlanType planType = PlanType::Other);
};
