#pragma once

#include <QString>
#include <QStringList>

/// The program's command line: --help and --version, the plan files that work without the clock
/// (--export-plans, --import-plans) and the sync account (--sync-account, --sync-now); the clock itself
/// takes no arguments.
///
/// It is read before the application object exists, so that asking for help or the version needs no
/// display and no session bus. Qt's own options (-platform, -style, -session ...) are unknown here; they
/// are taken out by the application object, after which the rest is read again.
class CommandLine
{
public:
    enum class Outcome
    {
        Run,
        Help,
        Version,
        ExportPlans,
        ImportPlans,
        SyncAccount,
        SyncNow,
        Error
    };

    /// Reads `arguments`, the program's name first.
    explicit CommandLine(const QStringList &arguments);

    Outcome outcome() const { return m_outcome; }
    /// What went wrong, for Outcome::Error.
    QString error() const { return m_error; }
    /// The file of --export-plans ("-" for standard output) or --import-plans.
    QString planFile() const { return m_planFile; }
    /// The address and user of --sync-account, and whether --allow-http confirmed a plain-http address.
    QString syncAddress() const { return m_syncAddress; }
    QString syncUser() const { return m_syncUser; }
    bool allowHttp() const { return m_allowHttp; }
    /// Whether the outcome is work done without the clock: a plan file or the sync.
    bool isCommand() const;
    /// For Outcome::Error: every unknown option is one the application object may take (-platform,
    /// -style ...), so the line has to be read again once it has.
    bool mayHoldQtOptions() const { return m_mayHoldQtOptions; }

    /// The usage text, for --help and after an error.
    static QString usage();
    /// The version text, for --version.
    static QString version();

    /// Prints what the outcome asks for and returns the exit status (0 for help and version, 2 for an
    /// error); -1 when the program should run or a plan file be worked on.
    int finish() const;

private:
    void readSyncAccount(const QStringList &addresses, const QStringList &rest, bool syncNow);

    Outcome m_outcome = Outcome::Run;
    QString m_error;
    QString m_planFile;
    QString m_syncAddress;
    QString m_syncUser;
    bool m_allowHttp = false;
    bool m_mayHoldQtOptions = false;
};
