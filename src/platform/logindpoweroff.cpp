#include "platform/logindpoweroff.h"

#include <QDBusMessage>

LogindPowerOff::LogindPowerOff(const QDBusConnection &bus)
    : m_bus(bus)
{ }

void LogindPowerOff::powerOff()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PowerOff"));
    call << true; // interactive
    // Fire and forget: a refusal or a missing logind is not reported, and the clock never waits on it.
    m_bus.send(call);
}
