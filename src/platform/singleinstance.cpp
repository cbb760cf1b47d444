#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray activateMessage = QByteArrayLiteral("activate\n");
constexpr int notifyTimeoutMs = 1000;
// Longer lines than any message of ours come from something else; such a peer is dropped.
constexpr qint64 maxMessageLength = 64;
// A socket address holds about 108 bytes of path on Linux (and fewer elsewhere).
constexpr int maxSocketPathLength = 100;

QString userName()
{
    for (const char *variable : { "USER", "LOGNAME" }) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QDir::home().dirName();
}

QString fileNameSafe(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'_' || u == u'.';
        if (!keep)
            c = QLatin1Char('_');
    }
    return safe;
}

QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(fileNameSafe(name + QLatin1Char('-') + userName()))
{ }

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so a copy that finds the lock free never meets a dead socket of ours.
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockFileName() const
{
    return runtimeFolder() + QLatin1Char('/') + m_name + QLatin1String(".lock");
}

QString SingleInstance::serverName() const
{
    // The runtime folder is private to the user; the shared temporary folder that a bare name would use is
    // not.
    const QString path = runtimeFolder() + QLatin1Char('/') + m_name + QLatin1String(".socket");
    return QFile::encodeName(path).size() < maxSocketPathLength ? path : m_name;
}

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked())
        return true;

    QDir().mkpath(runtimeFolder());
    m_lock = std::make_unique<QLockFile>(lockFileName());
    // The running copy may hold its lock for weeks: its age says nothing. QLockFile still takes over the
    // lock of a copy whose process is gone, by the process id written into it.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return true;
    }

    if (notifyRunningCopy())
        return false;

    // Nobody answered. A copy that crashed while writing its lock leaves a file without a readable owner,
    // which QLockFile never takes over by itself. Removing it is safe: a living owner holds a file lock
    // on it, and then the removal fails. (The lock may also have gone with a copy that just ended.)
    if (lockIsUnreadable()) {
        m_lock->removeStaleLockFile();
        if (m_lock->tryLock(0)) {
            listen();
            return true;
        }
    }
    return false;
}

bool SingleInstance::lockIsUnreadable() const
{
    qint64 pid = 0;
    QString hostName;
    QString appName;
    return !m_lock->getLockInfo(&pid, &hostName, &appName);
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket still there belongs to a copy that crashed.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
        qWarning("SingleInstance: cannot listen on %ls: %ls", qUtf16Printable(serverName()),
            qUtf16Printable(m_server->errorString()));
        return;
    }

    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto readMessages = [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine(maxMessageLength + 1) == activateMessage)
                        emit activationRequested();
                }
                if (socket->bytesAvailable() > maxMessageLength)
                    socket->abort();
            };
            connect(socket, &QLocalSocket::readyRead, this, readMessages);
            readMessages();
        }
    });
}

bool SingleInstance::notifyRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(notifyTimeoutMs))
        return false;
    socket.write(activateMessage);
    const bool written = socket.waitForBytesWritten(notifyTimeoutMs);
    socket.disconnectFromServer();
    return written;
}
