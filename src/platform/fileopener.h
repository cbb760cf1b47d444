#pragma once

#include <QString>

/// Opens what a plan names: a file or an address with the desktop's opener, or a program.
class FileOpener
{
public:
    virtual ~FileOpener() = default;
    /// `name` is taken whole, never split into a command and arguments, and never given to a shell.
    /// Returns at once; false when nothing could be opened or started.
    virtual bool open(const QString &name) = 0;
};
