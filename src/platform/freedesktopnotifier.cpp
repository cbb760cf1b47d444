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
    // Asking the bus first keeps a desktop without a notification server from logging errors. Many servers
    // are started by the bus at the first call (dunst, mako, XFCE's): a name the bus can start counts.
    if (!m_bus.isConnected() || !m_bus.interface())
        return;
    QDBusConnectionInterface *bus = m_bus.interface();
    if (!bus->isServiceRegistered(Service) && !bus->activatableServiceNames().value().contains(Service))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, QStringLiteral("/org/freedesktop/Notifications"), Service, QStringLiteral("Notify"));
    // The body is shown as markup by some servers: plain text goes in escaped.
    call << QStringLiteral("Morvane") << uint(0) << m_iconName << summary << body.toHtmlEscaped()
         << QStringList() << QVariantMap() << int(-1);
    m_bus.send(call);
}
