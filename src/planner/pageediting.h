#pragma once

#include "planner/planrecord.h"

#include <QStringList>

/// Which controls of a page of the calendar tool window are enabled while the user browses its rows and
/// while one row is edited. The calendar page has none.
class PageEditing
{
public:
    enum Page
    {
        CalendarPage = 0,
        PlanPage = 1,
        NotePage = 2,
        MoneyPage = 3
    };

    /// Every control of the page that the mode switches, by object name.
    static QStringList controls(int page);
    /// The controls enabled in the mode; the plan's file editor only while editing a plan that opens a file.
    static QStringList enabledControls(int page, bool editing, PlanType planType = PlanType::Other);
};
