#pragma once

class Dialogs;
class TimeSource;

/// What the calendar tool's pages need from outside: the message box and file choosers, and the time.
struct PlannerPageServices
{
    Dialogs *dialogs = nullptr;
    const TimeSource *time = nullptr;
};
