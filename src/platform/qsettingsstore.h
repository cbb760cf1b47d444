#pragma once

#include "platform/settingsstore.h"

#include <QMap>

/// The settings key as a per-user QSettings file: $XDG_CONFIG_HOME/Brisquel/Tarrowin.conf on Linux.
///
/// The values live in memory; the file is read once, when the store is made, and written on sync(). A file
/// that is no regular file (a named pipe, a device, a link to one) or is larger than MaxFileSize is not
/// read, and is never replaced: sync() refuses it with "Unable to write to <file>".
class QSettingsStore : public SettingsStore
{
public:
    /// Largest settings file read; the nine values take a few hundred bytes.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    QSettingsStore();

    bool contains(const QString &name) const override;
    QVariant value(const QString &name) const override;
    void setValue(const QString &name, const QVariant &value) override;
    void remove(const QString &name) override;
    bool sync() override;
    QString syncError() const override { return m_error; }

    /// The file the values live in.
    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
    QMap<QString, QVariant> m_values;
    QStringList m_removed;
    bool m_fileUnread = false;
    QString m_error;
};
