#include "platform/qsettingsstore.h"

#include <QDateTime>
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
    , m_stamp(stamp())
{
    m_fileUnread = !read(m_values);
}

QSettingsStore::Stamp QSettingsStore::stamp() const
{
    const QFileInfo info(m_fileName);
    if (!info.exists())
        return {};
    return { info.size(), info.lastModified().toMSecsSinceEpoch() };
}

bool QSettingsStore::read(QMap<QString, QVariant> &values) const
{
    const QFileInfo info(m_fileName);
    if (isSpecial(m_fileName) || (info.exists() && info.size() > MaxFileSize))
        return false;
    QSettings file(m_fileName, QSettings::NativeFormat);
    const QStringList keys = file.allKeys();
    for (const QString &key : keys)
        values.insert(key, file.value(key));
    return file.status() == QSettings::NoError;
}

bool QSettingsStore::reloadIfChanged()
{
    const bool reloaded = reload() || m_reloadedBySync;
    m_reloadedBySync = false;
    return reloaded;
}

bool QSettingsStore::reload()
{
    const Stamp now = stamp();
    if (now == m_stamp)
        return false;
    m_stamp = now;
    QMap<QString, QVariant> values;
    // A file that is gone or cannot be read now leaves the values as they were.
    if (now.size < 0 || !read(values))
        return false;
    for (const QString &name : std::as_const(m_changed))
        values.insert(name, m_values.value(name));
    for (const QString &name : std::as_const(m_removed))
        values.remove(name);
    m_values = values;
    m_fileUnread = false;
    return true;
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
    if (!m_changed.contains(name))
        m_changed.append(name);
}

void QSettingsStore::remove(const QString &name)
{
    m_values.remove(name);
    m_changed.removeAll(name);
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
    // What another process wrote meanwhile is known here too before the stamp moves past it.
    m_reloadedBySync = reload() || m_reloadedBySync;
    // A fresh QSettings each time: it keeps reporting an error once it has had one, and it follows a link
    // to the file it names and replaces that file atomically.
    QSettings file(m_fileName, QSettings::NativeFormat);
    for (const QString &name : std::as_const(m_removed))
        file.remove(name);
    // A file that is gone gets every value back, as it had them; otherwise only this process's changes
    // are written, so none of another's is put back as it was.
    const bool whole = !QFileInfo::exists(m_fileName);
    for (auto value = m_values.cbegin(); value != m_values.cend(); ++value) {
        if (whole || m_changed.contains(value.key()))
            file.setValue(value.key(), value.value());
    }
    file.sync();
    if (file.status() != QSettings::NoError)
        return false;
    m_changed.clear();
    m_removed.clear();
    // This process's own write is no change by another.
    m_stamp = stamp();
    return true;
}
