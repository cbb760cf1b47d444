#pragma once

class Dialogs;
class PlannerStore;
class SettingsStore;
class TimeSource;

/// What the calendar tool's pages need from outside: the message box and file choosers, the time, the
/// planner's file and the settings.
struct PlannerPageServices
{
    Dialogs *dialogs = nullptr;
    const TimeSource *time = nullptr;
    /// The planner's file, for the plan page's iCalendar import and export.
    PlannerStore *store = nullptr;
    /// The program's settings: whether imported plans may power off or open files here.
    const SettingsStore *settings = nullptr;
};
