#pragma once

#include "platform/fileopener.h"

#include <QUrl>

/// Opens files and addresses with the desktop's opener (QDesktopServices) and starts programs directly.
class DesktopFileOpener : public FileOpener
{
public:
    enum class Action
    {
        Nothing,
        OpenUrl, ///< the desktop's opener gets `url`
        Start, ///< `program` is started with no arguments
    };
    struct Decision
    {
        Action action = Action::Nothing;
        QUrl url;
        QString program;
    };

    /// What open() does with `name`: an absolute path to an executable file or a bare name of an executable
    /// on PATH is started; another existing file, or an address with a scheme, goes to the opener; anything
    /// else is nothing.
    static Decision decide(const QString &name);

    bool open(const QString &name) override;
};
