#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

/// A network access manager that counts the requests made through it.
class CountingNetwork : public QNetworkAccessManager
{
public:
    int requests = 0;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        ++requests;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

/// A free port on this machine, for a server a test starts.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

/// Waits, with a bound, for the callback of one asynchronous call to fill `result`.
template <typename T> std::optional<T> waitFor(std::optional<T> &result, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!result && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

/// A real Radicale (Debian's package) on a free port, with its storage in a temporary folder and the user
/// alice (password "secret"), who has a calendar collection "plans".
class RadicaleServer
{
public:
    ~RadicaleServer()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }

    /// Starts it and makes the calendar; false when either fails.
    bool start()
    {
        m_port = freePort();
        const QString users = m_dir.filePath(QStringLiteral("users"));
        const QString config = m_dir.filePath(QStringLiteral("config"));
        if (!write(users, "alice:secret\n")
            || !write(config,
                QStringLiteral(
                    "[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                    "htpasswd_encryption = plain\n[storage]\nfilesystem_folder = %3\n[rights]\n"
                    "type = owner_only\n[logging]\nlevel = warning\n")
                    .arg(m_port)
                    .arg(users, m_dir.filePath(QStringLiteral("collections")))
                    .toUtf8()))
            return false;
        m_server.start(QStringLiteral("/usr/bin/radicale"), { QStringLiteral("--config"), config });
        if (!m_server.waitForStarted())
            return false;
        QDeadlineTimer deadline(20000);
        while (!accepts()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(100);
        }
        return makeCalendar(QStringLiteral("plans"));
    }

    /// Makes another calendar of alice's; false when the server refuses.
    bool makeCalendar(const QString &name)
    {
        QNetworkRequest request(collection(name));
        request.setRawHeader("Authorization", "Basic " + QByteArray("alice:secret").toBase64());
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, "MKCALENDAR"));
        QDeadlineTimer made(20000);
        while (!reply->isFinished() && !made.hasExpired())
            QTest::qWait(10);
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 201;
    }

    quint16 port() const { return m_port; }
    /// The folder Radicale keeps its collections in.
    QString storage() const { return m_dir.filePath(QStringLiteral("collections")); }
    QUrl collection(const QString &name = QStringLiteral("plans")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/alice/%2/").arg(m_port).arg(name));
    }

private:
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    bool accepts() const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(200);
    }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QProcess m_server;
    QNetworkAccessManager m_network;
};
