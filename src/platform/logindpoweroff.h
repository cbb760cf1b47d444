#pragma once

#include "platform/poweroff.h"

#include <QDBusConnection>

/// Power-off through systemd-logind's Manager.PowerOff on the system bus, asking interactively, so
/// polkit decides and inhibitors are respected.
class LogindPowerOff : public PowerOff
{
public:
    /// `bus` is the system bus; tests hand in a private bus with a stand-in for logind.
    explicit LogindPowerOff(const QDBusConnection &bus = QDBusConnection::systemBus());

    void powerOff() override;

private:
    QDBusConnection m_bus;
};
