#pragma once

#include <QString>
#include <QVariant>

/// The program's settings key: named values that survive a restart.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual bool contains(const QString &name) const = 0;
    virtual QVariant value(const QString &name) const = 0;
    virtual void setValue(const QString &name, const QVariant &value) = 0;
    virtual void remove(const QString &name) = 0;
    /// Writes pending values out; false when the store could not be written.
    virtual bool sync() = 0;
    /// Why the last sync() failed, when the store can say more than that it failed.
    virtual QString syncError() const { return {}; }
    /// Reads the values again when another process has written the store since this one last read or
    /// wrote it; this one's changes not yet written stay. True when the values were read again since the
    /// last call, here or by a sync() that read them before writing.
    virtual bool reloadIfChanged() { return false; }
};
