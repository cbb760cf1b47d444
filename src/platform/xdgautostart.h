#pragma once

#include "platform/autostart.h"

/// The desktop session's autostart entry: $XDG_CONFIG_HOME/autostart/Tarrowin.desktop.
class XdgAutostart : public Autostart
{
public:
    bool exists() const override;
    bool write(const QString &executablePath) override;
    /// True when no entry is left, also when there was none.
    bool remove() override;

    /// Where the entry lives.
    static QString entryPath();
    /// The Exec= value that runs `executablePath` with no arguments, as the desktop file stores it.
    static QString execValue(const QString &executablePath);
};
