#pragma once

#include <QString>

/// Shows a message in the desktop's notification centre, where one runs.
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;
    /// Returns at once. With no notification service nothing is sent and nothing is reported.
    virtual void notify(const QString &summary, const QString &body) = 0;
};
