#include "platform/qsettingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString settingsFileName()
{
    // Where QSettings keeps a user's native-format file of this organisation and application.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Brisquel/Tarrowin.conf"));
}

// The path is there but is no regular file and leads to none: replacing it would destroy it, and reading
// a named pipe would wait for a writer that never comes.
bool isSpecial(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return !QFileInfo(info.canonicalFilePath()).isFile() || info.canonicalFilePath().isEmpty();
    return info.exists() && !info.isFile();
}

} // namespace

QSettingsStore::QSettingsStore()
    : m_fileName(settingsFileName())
{
    const QFileInfo info(m_fileName);
    if (isSpecial(m_fileName) || (info.exists() && info.size() > MaxFileSize)) {
        m_fileUnread = true;
        return;
    }
    QSettings file(m_fileName, QSettings::NativeFormat);
    const QStringList keys = file.allKeys();
    for (const QString &key : keys)
        m_values.insert(key, file.value(key));
}

bool QSettingsStore::contains(const QString &name) const
{
    return m_values.contains(name);
}

QVariant QSettingsStore::value(const QString &name) const
{
    return m_values.value(name);
}

void QSettingsStore::setValue(const QString &name, const QVariant &value)
{
    m_values.insert(name, value);
    m_removed.removeAll(name);
}

void QSettingsStore::remove(const QString &name)
{
    m_values.remove(name);
    if (!m_removed.contains(name))
        m_removed.append(name);
}

bool QSettingsStore::sync()
{
    // A file that was not read is not written either: what it held would be lost.
    if (m_fileUnread || isSpecial(m_fileName)) {
        m_error = QStringLiteral("Unable to write to %1").arg(m_fileName);
        return false;
    }
    m_error.clear();
    // A fresh QSettings each time: it keeps reporting an error once it has had one, and it follows a link
    // to the file it names and replaces that file atomically.
    QSettings file(m_fileName, QSettings::NativeFormat);
    for (const QString &name : std::as_const(m_removed))
        file.remove(name);
    for (auto value = m_values.cbegin(); value != m_values.cend(); ++value)
        file.setValue(value.key(), value.value());
    file.sync();
    if (file.status() != QSettings::NoError)
        return false;
    m_removed.clear();
    return true;
}
