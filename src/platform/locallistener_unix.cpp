/*
 * Serves a user-only Unix stream socket. listen() binds it and watches it, and acceptPeers() takes
 * every waiting connection. readPeer() splits each peer's bytes into newline-ended lines and keeps
 * any tail for the next read. dropPeer() is the one place a peer's notifier and descriptor are
 * released. send() is the client side: a blocking connect and write under a send timeout.
 */
#include "platform/locallistener.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket address for `path`; false when the path does not fit.
bool address(const QString &path, sockaddr_un &out)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&out, 0, sizeof out);
    out.sun_family = AF_UNIX;
    // sun_path must keep a terminating zero, so a path of exactly its size is refused; the memset
    // supplies that zero.
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof out.sun_path)
        return false;
    std::memcpy(out.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

LocalListener::LocalListener(QObject *parent)
    : QObject(parent)
{ }

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::listen(const QString &path)
{
    close();
    sockaddr_un where;
    if (!address(path, where)) {
        m_error = QStringLiteral("path too long for a socket");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_error = systemError();
        return false;
    }
    ::unlink(where.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0
        || ::chmod(where.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        m_error = systemError();
        ::close(fd);
        ::unlink(where.sun_path);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalListener::acceptPeers);
    return true;
}

void LocalListener::close()
{
    const QList<int> peers = m_peers.keys();
    for (const int fd : peers)
        dropPeer(fd);
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    QFile::remove(m_path);
}

void LocalListener::acceptPeers()
{
    for (;;) {
        // Both sockets are non-blocking, so the loop ends as soon as accept has nothing more
        // waiting.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Peer &peer = m_peers[fd];
        peer.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(peer.notifier, &QSocketNotifier::activated, this, [this, fd] { readPeer(fd); });
        readPeer(fd);
    }
}

void LocalListener::readPeer(int fd)
{
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // EAGAIN means this peer is drained for now; it stays, and its notifier fires when more
        // arrives.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // The peer is looked up after each read because a receiver of an earlier line may have
        // closed the listener.
        const auto peer = m_peers.find(fd);
        if (peer == m_peers.end())
            return;
        if (got <= 0) {
            dropPeer(fd);
            return;
        }
        QByteArray &pending = peer->pending;
        pending.append(buffer, got);
        QList<QByteArray> lines;
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            lines.append(pending.left(end + 1));
            pending.remove(0, end + 1);
        }
        // A tail of more than 64 bytes with no newline yet can never become an accepted line, so
        // the peer goes before the lines are emitted.
        const bool overlong = pending.size() > MaxLineLength;
        if (overlong)
            dropPeer(fd);
        // A receiver may close the listener; nothing of the peer is touched after this.
        for (const QByteArray &line : lines) {
            // A line of 65 bytes, 64 plus its newline, is emitted; longer complete lines are
            // skipped without a word.
            if (line.size() <= MaxLineLength + 1)
                emit lineReceived(line);
        }
        if (overlong || !m_peers.contains(fd))
            return;
    }
}

void LocalListener::dropPeer(int fd)
{
    const auto peer = m_peers.constFind(fd);
    if (peer == m_peers.constEnd())
        return;
    delete peer->notifier;
    m_peers.erase(peer);
    ::close(fd);
}

bool LocalListener::send(const QString &path, const QByteArray &line, int timeoutMs)
{
    sockaddr_un where;
    if (!address(path, where))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A timeout of 2500 ms becomes 2 s and 500000 µs.
    timeval timeout { timeoutMs / 1000, (timeoutMs % 1000) * 1000 };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) == 0;
    qsizetype written = 0;
    while (sent && written < line.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that ends the
        // process; a short write loops for the rest.
        const ssize_t n = ::send(fd, line.constData() + written, size_t(line.size() - written), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        sent = n > 0;
        written += n > 0 ? n : 0;
    }
    ::close(fd);
    return sent;
}
