/*
 * Keeps the menu's most-recently-used list of skin names. The static helpers list ".csk" files in
 * folders, and build() turns that listing into the list by pushing each name on top. addOnTop()
 * and remove() change it later. Each change goes through insertOnTop() or removeName(), which
 * match names without regard to case. Those two emit changed() only when the list really changed,
 * while build() emits it every time.
 */
#include "appearance/skincatalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QLatin1String SkinSuffix(".csk");

// Indexes 0 to 8 give '1' to '9' and 9 to 34 give 'A' to 'Z', so index 10 gives 'B'; later entries
// get no key.
QString accelerator(int index)
{
    if (index < 9)
        return QString(QChar(u'1' + index));
    if (index < 9 + 26)
        return QString(QChar(u'A' + (index - 9)));
    return QString();
}

} // namespace

SkinCatalogue::SkinCatalogue(QObject *parent)
    : QObject(parent)
{ }

QString SkinCatalogue::skinFile(const QString &skinFolder, const QString &name)
{
    return QDir(skinFolder).filePath(name + SkinSuffix);
}

QStringList SkinCatalogue::enumerateSkinFiles(const QString &skinFolder)
{
    QStringList names;
    if (skinFolder.isEmpty())
        return names;
    // No QDir::System: sockets, pipes, devices and dangling links are not skins. Links to files count as
    // the files they point to; links to folders are folders.
    QDirIterator it(skinFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString fileName = it.fileName();
        // The suffix matches without regard to case, so "Blue.CSK" gives "Blue"; it is cut by its
        // length, keeping the name's own spelling.
        if (fileName.endsWith(SkinSuffix, Qt::CaseInsensitive))
            names.append(fileName.chopped(SkinSuffix.size()));
    }
    return names;
}

QStringList SkinCatalogue::enumerateSkinFolders(const QStringList &skinFolders)
{
    QStringList names;
    for (const QString &folder : skinFolders)
        names += enumerateSkinFiles(folder);
    return names;
}

void SkinCatalogue::build(const QStringList &namesInEnumerationOrder)
{
    m_names.clear();
    for (const QString &name : namesInEnumerationOrder)
        insertOnTop(name);
    // Default is removed after each insert has capped the list, so a build can end with MaxItems -
    // 1 names.
    removeName(defaultSkinName());
    emit changed();
}

void SkinCatalogue::addOnTop(const QString &name)
{
    if (insertOnTop(name))
        emit changed();
}

void SkinCatalogue::remove(const QString &name)
{
    if (removeName(name))
        emit changed();
}

QStringList SkinCatalogue::captions() const
{
    QStringList result;
    result.reserve(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        result.append(caption(i, m_names.at(i)));
    return result;
}

QString SkinCatalogue::caption(int index, const QString &name)
{
    QString shown = name;
    // The name is doubled before the prefix is added, so the prefix's own '&' still marks the
    // accelerator.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const QString key = accelerator(index);
    if (key.isEmpty())
        return shown;
    return QLatin1Char('&') + key + QLatin1Char(' ') + shown;
}

int SkinCatalogue::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool SkinCatalogue::insertOnTop(const QString &name)
{
    const int existing = indexOf(name);
    // A name already first with the same spelling changes nothing and emits nothing. One first but
    // spelt differently falls through and takes the new spelling.
    if (existing == 0 && m_names.first() == name)
        return false;
    // The spelling last given wins: it is the one the caller has just read or written on disk.
    if (existing >= 0)
        m_names.removeAt(existing);
    m_names.prepend(name);
    while (m_names.size() > MaxItems)
        m_names.removeLast();
    return true;
}

bool SkinCatalogue::removeName(const QString &name)
{
    const int existing = indexOf(name);
    if (existing < 0)
        return false;
    m_names.removeAt(existing);
    return true;
}
