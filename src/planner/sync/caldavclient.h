#pragma once

#include "planner/sync/syncdecisions.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

/// Talks CalDAV (RFC 4791) to one calendar collection: lists its events with their ETags, fetches events,
/// writes and deletes them conditionally. Every call returns at once; its answer comes to the callback on
/// the event loop, so the network never holds up the clock's tick or a window.
///
/// Every answer is read with bounds: a body larger than MaxBody is cut off and the call fails, a server
/// that sends nothing for Timeout fails the call, and certificate errors are never ignored.
class CalDavClient : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        /// The HTTP status, 0 when no answer came (then `error` says why).
        int status = 0;
        QString error;
        QByteArray body;
        QString etag;
        bool ok() const { return error.isEmpty() && status >= 200 && status <= 299; }
    };
    using Done = std::function<void(const Answer &)>;

    /// A fetched event: its ETag and its data.
    struct Event
    {
        QString etag;
        QByteArray data;
    };

    static constexpr qint64 MaxBody = 32 * 1024 * 1024;
    static constexpr int Timeout = 30 * 1000;

    CalDavClient(QNetworkAccessManager &network, const QUrl &collection, const QString &user,
        const QString &password, QObject *parent = nullptr);

    /// Every event of the collection (PROPFIND, depth 1), by href and ETag.
    void listEvents(std::function<void(const Answer &, const QVector<ServerEvent> &)> done);
    /// The events at `hrefs` (REPORT calendar-multiget), by href.
    void fetch(
        const QStringList &hrefs, std::function<void(const Answer &, const QHash<QString, Event> &)> done);
    /// Writes `data` at `href`: over the event of `etag`, or as a new one (If-None-Match: *) when `etag` is
    /// empty. A 412 answer means the server's copy changed meanwhile.
    void put(const QString &href, const QByteArray &data, const QString &etag, Done done);
    /// Deletes the event at `href` if it still has `etag`.
    void remove(const QString &href, const QString &etag, Done done);

    /// How long a call waits for the server to send anything.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    /// The href of a new event inside the collection: its UID when that is plain letters, digits and
    /// ".-_", else the UID's SHA-256 digest. Every href the client hands out is spelt one way (a path,
    /// percent-encoded but for unreserved characters), whatever form the server wrote it in.
    QString hrefFor(const QString &uid) const;

    /// Why an answer failed, in Chinese: the status, or what went wrong on the way.
    static QString describe(const Answer &answer);

private:
    QNetworkRequest request(const QString &href) const;
    void send(QNetworkReply *reply, Done done);

    QNetworkAccessManager &m_network;
    QUrl m_collection;
    QByteArray m_authorization;
    int m_timeout = Timeout;
};
