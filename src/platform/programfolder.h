#pragma once

#include <QString>
#include <QStringList>

/// Where the program finds what it ships and keeps what it writes.
///
/// A portable copy keeps everything in the folder of its executable, as it always has: the skins, the hourly
/// chimes, the planner's database. An installed program cannot write beside its executable (/usr/bin), so it
/// reads what it ships from <prefix>/share/tarrowin and writes the user's things (the database, the skins
/// the user saves, the default skin of the exit save) under the user's data folder, in the same layout:
/// "Data.edb" and "csk/". Moving a portable copy's data into the user's data folder therefore needs no
/// conversion.
///
/// Which of the two applies is decided in one place, ofExecutable(): a portable copy is marked by the file
/// portableMarkerName() beside the executable. The build writes it into its program folder; an install
/// never does. A marker says what the copy is meant to be, whatever the folder's permissions happen to be
/// (root may write anywhere, and a portable copy on a read-only stick is still portable).
class ProgramFolder
{
public:
    enum class Layout
    {
        Portable,
        Installed
    };

    /// The file beside the executable that marks a portable copy.
    static QString portableMarkerName() { return QStringLiteral("tarrowin.portable"); }

    /// A portable copy in the folder at `path`.
    explicit ProgramFolder(QString path);
    /// An installed program that ships its data in `shippedFolder` and writes into `userFolder`.
    static ProgramFolder installed(QString shippedFolder, QString userFolder);
    /// The layout of the executable in `executableFolder`: portable when the marker is there, otherwise
    /// installed with its data in ../share/tarrowin and the user's data in `userDataFolder`.
    static ProgramFolder forExecutableFolder(const QString &executableFolder, const QString &userDataFolder);
    /// The layout of the running executable; the user's data folder is $XDG_DATA_HOME/tarrowin
    /// (~/.local/share/tarrowin when the variable is not set).
    static ProgramFolder ofExecutable();

    Layout layout() const { return m_layout; }
    /// Why this layout applies, for the log.
    QString reason() const;

    /// The folder of the shipped data: the program folder of a portable copy, <prefix>/share/tarrowin of
    /// an installed program.
    QString path() const { return m_shipped; }
    /// The folder the program writes into: the program folder of a portable copy, the user's data folder of
    /// an installed program.
    QString userPath() const { return m_user; }

    /// The skin folder the program writes into (the exit save, the editor's save): "csk" of userPath().
    QString skinFolder() const;
    /// Every skin folder, the shipped one first; a portable copy has one.
    QStringList skinFolders() const;
    /// The file of the skin `name`: the user's copy when there is one, else the shipped one when there is
    /// one, else the user's (not yet written) file.
    QString skinFile(const QString &name) const;
    /// Where a skin the user asked to save as `path` is written: a file of the shipped skin folder, which
    /// an installed program cannot change, becomes the user's copy of that name; any other path stays.
    QString writableSkinFile(const QString &path) const;
    /// "res/wav/<hour>.wav" of the shipped data, the hour 0 to 23 without a leading zero.
    QString chimeFile(int hour) const;
    /// "Data.edb" of userPath(): the planner's database.
    QString databaseFile() const;

    /// Creates the folder the program writes into and its skin folder when they are missing; false when
    /// that fails.
    bool makeUserFolder() const;

private:
    ProgramFolder(Layout layout, QString shipped, QString user);
    QString shippedSkinFolder() const;

    Layout m_layout = Layout::Portable;
    QString m_shipped;
    QString m_user;
};
