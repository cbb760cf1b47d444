#include "platform/freedesktopnotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QString &iconName, const QDBusConnection &bus)
    : m_iconName(iconName)
    , m_bus(bus)
{ }

void FreedesktopNotifier::notify(const QString &summary, const QString &body)
{
    // Asking the bus first keeps a desktop without the service from starting one, or from logging errors.
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(Service))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, QStringLiteral("/org/freedesktop/Notifications"), Service, QStringLiteral("Notify"));
    // The body is shown as markup by some servers: plain text goes in escaped.
    call << QStringLiteral("Morvane") << uint(0) << m_iconName << summary << body.toHtmlEscaped()
         << QStringList() << QVariantMap() << int(-1);
    m_bus.send(call);
}
