/*
 * Holds two cleaned folders, one the program reads its shipped data from and one it writes the
 * user's data into, and derives every file path from them. forExecutableFolder picks the layout
 * from the marker file beside the executable, and a portable copy passes the same folder as both.
 * Skin lookups try the user's folder before the shipped one. Saves aimed at the shipped skin
 * folder are redirected to the user's.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString SkinSubfolder = QStringLiteral("csk");
const QString SkinSuffix = QStringLiteral(".csk");

// Folders are normalised here so that writableSkinFile can compare them as plain strings; an empty
// path passes through unchanged.
QString cleanFolder(const QString &path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

} // namespace

ProgramFolder::ProgramFolder(QString path)
    : ProgramFolder(Layout::Portable, path, path)
{ }

ProgramFolder::ProgramFolder(Layout layout, QString shipped, QString user)
    : m_layout(layout)
    , m_shipped(cleanFolder(shipped))
    , m_user(cleanFolder(user))
{ }

ProgramFolder ProgramFolder::installed(QString shippedFolder, QString userFolder)
{
    return ProgramFolder(Layout::Installed, std::move(shippedFolder), std::move(userFolder));
}

ProgramFolder ProgramFolder::forExecutableFolder(
    const QString &executableFolder, const QString &userDataFolder)
{
    const QDir folder(executableFolder);
    // Only the marker's existence counts; its content is never read.
    if (QFileInfo::exists(folder.filePath(portableMarkerName())))
        return ProgramFolder(executableFolder);
    // For an executable in /usr/bin this gives /usr/bin/../share/tarrowin, which cleanFolder turns
    // into /usr/share/tarrowin.
    return installed(folder.filePath(QStringLiteral("../share/tarrowin")), userDataFolder);
}

ProgramFolder ProgramFolder::ofExecutable()
{
    // GenericDataLocation follows $XDG_DATA_HOME and falls back to ~/.local/share.
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return forExecutableFolder(
        QCoreApplication::applicationDirPath(), QDir(userData).filePath(QStringLiteral("tarrowin")));
}

QString ProgramFolder::reason() const
{
    switch (m_layout) {
    case Layout::Portable:
        return QStringLiteral("portable copy (%1 beside the executable): data in %2")
            .arg(portableMarkerName(), m_user);
    case Layout::Installed:
        return QStringLiteral("installed (no %1 beside the executable): shipped data in %2, user data in %3")
            .arg(portableMarkerName(), m_shipped, m_user);
    }
    // Reached only when m_layout holds a value outside the enum, since both layouts return above.
    return QString();
}

QString ProgramFolder::skinFolder() const
{
    return QDir(m_user).filePath(SkinSubfolder);
}

QString ProgramFolder::shippedSkinFolder() const
{
    return QDir(m_shipped).filePath(SkinSubfolder);
}

QStringList ProgramFolder::skinFolders() const
{
    // Here the shipped and user folders are the same, so listing both would repeat it.
    if (m_layout == Layout::Portable)
        return { skinFolder() };
    return { shippedSkinFolder(), skinFolder() };
}

QString ProgramFolder::skinFile(const QString &name) const
{
    const QString users = QDir(skinFolder()).filePath(name + SkinSuffix);
    // Installed, name "Blue": the user's csk/Blue.csk if it exists, else the shipped one if that
    // exists, else the user's path, so a later save creates it there.
    if (m_layout == Layout::Portable || QFileInfo::exists(users))
        return users;
    const QString shipped = QDir(shippedSkinFolder()).filePath(name + SkinSuffix);
    return QFileInfo::exists(shipped) ? shipped : users;
}

QString ProgramFolder::writableSkinFile(const QString &path) const
{
    if (m_layout == Layout::Portable)
        return path;
    const QFileInfo chosen(path);
    // Compared as the user chose it and as it resolves, so a link to the shipped folder is caught too.
    const QString shipped = QDir::cleanPath(shippedSkinFolder());
    const QString canonicalShipped = QFileInfo(shipped).canonicalFilePath();
    const QString folder = QDir::cleanPath(chosen.absolutePath());
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // An unresolvable shipped folder has an empty canonical path, which must not be taken as
    // matching an equally unresolvable chosen folder.
    if (folder != shipped && (canonicalShipped.isEmpty() || canonicalFolder != canonicalShipped))
        return path;
    // Only the file name survives, so <shipped>/csk/Blue.csk becomes csk/Blue.csk under
    // userPath().
    return QDir(skinFolder()).filePath(chosen.fileName());
}

QString ProgramFolder::chimeFile(int hour) const
{
    // Hour 7 gives res/wav/7.wav.
    return QDir(m_shipped).filePath(QStringLiteral("res/wav/%1.wav").arg(hour));
}

QString ProgramFolder::databaseFile() const
{
    return QDir(m_user).filePath(QStringLiteral("Data.edb"));
}

// One mkpath also makes userPath(), the skin folder's parent, and it reports success when both
// already exist.
bool ProgramFolder::makeUserFolder() const
{
    // The skin folder too: the editor's save dialog opens in it and, like the save itself, makes no folder.
    return QDir().mkpath(skinFolder());
}
