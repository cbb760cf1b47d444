#pragma once

class CommandLine;
class ProgramFolder;
class QDateTime;
class SettingsStore;

/// The command line's work on plan files, without a display or a session bus (over ssh, from cron):
/// --export-plans writes every plan as an iCalendar file, or to standard output for "-"; --import-plans
/// takes a calendar's plans into the planner's file and says how many were added, updated, unchanged and
/// skipped, and why. A file that cannot be read, is no calendar, or cannot be written ends with status 1,
/// a message in Chinese on standard error, and the plans as they were.
namespace PlanCommands {

/// Runs the command `line` asks for on the plans of `folder`; returns the exit status.
int run(const CommandLine &line, const ProgramFolder &folder, const SettingsStore &settings,
    const QDateTime &now);

} // namespace PlanCommands
