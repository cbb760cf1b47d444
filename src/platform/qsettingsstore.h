#pragma once

#include "platform/settingsstore.h"

#include <QMap>

/// The settings key as a per-user QSettings file: $XDG_CONFIG_HOME/Brisquel/Tarrowin.conf on Linux.
///
/// The values live in memory; the file is read when the store is made, and again by reloadIfChanged() once
/// another process (the command line setting the sync account) has written it. sync() writes only the
/// values this process changed or removed, so it never puts back an older value of one that another
/// process wrote meanwhile; a file that is gone gets every value back. A file that is no regular file (a
/// named pipe, a device, a link to one) or is larger than MaxFileSize is not read, and is never replaced:
/// sync() refuses it with "Unable to write to <file>".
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
    bool reloadIfChanged() override;

    /// The file the values live in.
    QString fileName() const { return m_fileName; }

private:
    /// What the file system says of the file: size and time of the last change, -1 when there is none.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = -1;
        bool operator==(const Stamp &other) const { return size == other.size && modified == other.modified; }
    };
    Stamp stamp() const;
    /// Reads the file into `values`; false when it is no file to read or cannot be parsed.
    bool read(QMap<QString, QVariant> &values) const;
    /// Reads the values again when the file's stamp moved; true when it did.
    bool reload();

    QString m_fileName;
    QMap<QString, QVariant> m_values;
    QStringList m_changed;
    QStringList m_removed;
    Stamp m_stamp;
    /// sync() read the values again, which the next reloadIfChanged() tells.
    bool m_reloadedBySync = false;
    bool m_fileUnread = false;
    QString m_error;
};
