#pragma once

class CommandLine;
class ProgramFolder;
class SecretStore;
class SettingsStore;

/// The command line's sync, without a display (over ssh, from cron): --sync-account keeps the account's
/// address and user in the settings and the password, read from standard input, in the secret store;
/// --sync-now syncs the plans once with that account and says what happened. A failure ends with status
/// 1 and the reason in Chinese on standard error.
namespace SyncCommands {

/// Runs the command `line` asks for; returns the exit status. Needs the event loop's application object.
int run(const CommandLine &line, const ProgramFolder &folder, SettingsStore &settings, SecretStore &secrets);

} // namespace SyncCommands
