#include "platform/singleinstance.h"

#include "platform/locallistener.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray activateMessage = QByteArrayLiteral("activate\n");
constexpr int notifyTimeoutMs = 1000;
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
    if (m_listener)
        m_listener->close();
}

QString SingleInstance::lockFileName() const
{
    return runtimeFolder() + QLatin1Char('/') + m_name + QLatin1String(".lock");
}

QString SingleInstance::serverName() const
{
    // The runtime folder is private to the user; the shared temporary folder is the last resort.
    const QString path = runtimeFolder() + QLatin1Char('/') + m_name + QLatin1String(".socket");
    if (QFile::encodeName(path).size() < maxSocketPathLength)
        return path;
    return QDir::tempPath() + QLatin1Char('/') + m_name + QLatin1String(".socket");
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
    m_listener = new LocalListener(this);
    // We hold the lock, so a socket still there belongs to a copy that crashed; listening replaces it.
    if (!m_listener->listen(serverName())) {
        qWarning("SingleInstance: cannot listen on %ls: %ls", qUtf16Printable(serverName()),
            qUtf16Printable(m_listener->errorString()));
        return;
    }
    connect(m_listener, &LocalListener::lineReceived, this, [this](const QByteArray &line) {
        if (line == activateMessage)
            emit activationRequested();
    });
}

bool SingleInstance::notifyRunningCopy() const
{
    return LocalListener::send(serverName(), activateMessage, notifyTimeoutMs);
}
