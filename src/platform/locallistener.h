#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;

/// A local socket at a path in the file system, readable and writable by its user only, on which other
/// processes of the user send short lines. Used by SingleInstance, so the program needs no network library.
class LocalListener : public QObject
{
    Q_OBJECT
public:
    /// Lines longer than this come from something else; such a peer is dropped.
    static constexpr int MaxLineLength = 64;

    explicit LocalListener(QObject *parent = nullptr);
    ~LocalListener() override;

    /// Listens at `path`, replacing whatever socket is there. False with errorString() set on failure.
    bool listen(const QString &path);
    /// Stops listening and removes the socket.
    void close();
    QString errorString() const { return m_error; }

    /// Sends `line` (ending in a newline) to the listener at `path`; false when nobody took it in time.
    static bool send(const QString &path, const QByteArray &line, int timeoutMs);

signals:
    /// A peer sent a whole line; the newline is part of it.
    void lineReceived(const QByteArray &line);

private:
    struct Peer
    {
        QSocketNotifier *notifier = nullptr;
        QByteArray pending;
    };
    void acceptPeers();
    void readPeer(int fd);
    void dropPeer(int fd);

    int m_fd = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, Peer> m_peers;
};
