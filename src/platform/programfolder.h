#pragma once

#include <QString>

/// The program folder: the folder of the executable, where the program keeps its data. Every path the
/// program joins to it is named here: the skin folder, the hourly chimes and the planner's database.
class ProgramFolder
{
public:
    /// The folder at `path`.
    explicit ProgramFolder(QString path);
    /// The folder of the running executable.
    static ProgramFolder ofExecutable();

    QString path() const { return m_path; }
    /// "csk": the skin files.
    QString skinFolder() const;
    /// "res/wav/<hour>.wav", the hour 0 to 23 without a leading zero.
    QString chimeFile(int hour) const;
    /// "Data.edb": the planner's database.
    QString databaseFile() const;

private:
    QString m_path;
};
