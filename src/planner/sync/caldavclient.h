#pragma once

#include "planner/sync/davdiscovery.h"
#include "planner/sync/syncdecisions.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

/// Talks CalDAV (RFC 4791) to one calendar collection: lists its events with their ETags, fetches events,
/// writes and deletes them conditionally. Every call returns at once; its answer comes to the callback on
/// the event loop, so the network never holds up the clock's tick or a window.
///
/// Every answer is read with bounds: a body larger than MaxBody is cut off and the call fails, a server
/// that sends nothing for Timeout fails the call, and certificate errors are never ignored: they stop the
/// call and say what is wrong with the certificate.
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
        /// Where a redirect (3xx) points, as the server wrote it.
        QString location;
        bool ok() const { return error.isEmpty() && status >= 200 && status <= 299; }
    };
    using Done = std::function<void(const Answer &)>;

    /// A fetched event: its ETag and its data.
    struct Event
    {
        QString etag;
        QByteArray data;
    };

    /// What changed in the collection since a sync token (RFC 6578): the events changed or added, the
    /// hrefs gone, and the token to give next time.
    struct Changes
    {
        QVector<ServerEvent> changed;
        QStringList removed;
        QString token;
        /// The server sent part of the changes (507 on the collection): ask again with `token`.
        bool more = false;
    };

    static constexpr qint64 MaxBody = 32 * 1024 * 1024;
    /// How much of an answer is read from the network before the client has taken it.
    static constexpr qint64 ReadAhead = 1024 * 1024;
    static constexpr int Timeout = 30 * 1000;

    CalDavClient(QNetworkAccessManager &network, const QUrl &collection, const QString &user,
        const QString &password, QObject *parent = nullptr);

    /// The address the account names: a calendar, or a place to find one from.
    QUrl address() const { return m_address; }
    /// The calendar collection the calls go to; at first the account's address.
    QUrl collection() const { return m_collection; }
    void setCollection(const QUrl &collection);
    /// Whether a redirect from https to http on the same server may be followed while finding the
    /// calendar (the user confirmed plain http).
    void setAllowPlainHttp(bool allow) { m_allowPlainHttp = allow; }

    /// Finds the calendar collection behind the account's address (see DavDiscovery); on success the
    /// URL found, which the caller hands to setCollection().
    void discover(std::function<void(const Answer &, const QUrl &)> done);
    /// What changed since `token` (a sync-collection REPORT); an empty token lists every event. A token
    /// the server no longer knows is answered with 403 or 409 and a DAV:valid-sync-token error body.
    void syncCollection(const QString &token, std::function<void(const Answer &, const Changes &)> done);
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

    /// The one spelling of an href (or a path) the client hands out: its path, percent-encoded but for
    /// unreserved characters and slashes.
    static QString canonicalHref(const QString &href);

    /// Why an answer failed, in Chinese: the status, or what went wrong on the way.
    static QString describe(const Answer &answer);

private:
    QNetworkRequest request(const QString &href) const;
    QNetworkRequest request(const QUrl &url, const QByteArray &depth) const;
    void send(QNetworkReply *reply, Done done);
    void discoverStep(std::shared_ptr<DavDiscovery> discovery, const DavDiscovery::Step &step,
        std::function<void(const Answer &, const QUrl &)> done);

    QNetworkAccessManager &m_network;
    QUrl m_address;
    QUrl m_collection;
    bool m_allowPlainHttp = false;
    QByteArray m_authorization;
    int m_timeout = Timeout;
};
