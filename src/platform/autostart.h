#pragma once

#include <QString>

/// The entry that starts the program with the desktop session.
class Autostart
{
public:
    virtual ~Autostart() = default;
    virtual bool exists() const = 0;
    /// Writes the entry for the executable at `executablePath`; false when it could not be written.
    virtual bool write(const QString &executablePath) = 0;
    virtual bool remove() = 0;
};
