#pragma once

#include "platform/desktopnotifier.h"

#include <QDBusConnection>

/// Notifications through org.freedesktop.Notifications on the session bus: what desktops show in their
/// notification centre and on the lock screen.
class FreedesktopNotifier : public DesktopNotifier
{
public:
    /// `bus` is the session bus; tests hand in a private bus with a stand-in notification service.
    explicit FreedesktopNotifier(
        const QString &iconName, const QDBusConnection &bus = QDBusConnection::sessionBus());

    void notify(const QString &summary, const QString &body) override;

private:
    QString m_iconName;
    QDBusConnection m_bus;
};
