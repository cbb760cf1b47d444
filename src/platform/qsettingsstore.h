#pragma once

#include "platform/settingsstore.h"

#include <QSettings>
#include <memory>

/// The settings key as a per-user QSettings file: $XDG_CONFIG_HOME/Brisquel/Tarrowin.conf on Linux.
class QSettingsStore : public SettingsStore
{
public:
    QSettingsStore();

    bool contains(const QString &name) const override;
    QVariant value(const QString &name) const override;
    void setValue(const QString &name, const QVariant &value) override;
    void remove(const QString &name) override;
    bool sync() override;

    /// The file the values live in.
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
