#include "planner/sync/caldavclient.h"

#include "planner/sync/davmultistatus.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <memory>

namespace {

const QByteArray Propfind
    = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>";

QByteArray multiget(const QStringList &hrefs)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("DAV:"), QStringLiteral("d"));
    xml.writeNamespace(QStringLiteral("urn:ietf:params:xml:ns:caldav"), QStringLiteral("c"));
    xml.writeStartElement(
        QStringLiteral("urn:ietf:params:xml:ns:caldav"), QStringLiteral("calendar-multiget"));
    xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("prop"));
    xml.writeEmptyElement(QStringLiteral("DAV:"), QStringLiteral("getetag"));
    xml.writeEmptyElement(QStringLiteral("urn:ietf:params:xml:ns:caldav"), QStringLiteral("calendar-data"));
    xml.writeEndElement();
    for (const QString &href : hrefs)
        xml.writeTextElement(QStringLiteral("DAV:"), QStringLiteral("href"), href);
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

// One spelling of a server's href, whatever form it came in (a whole URL, "%40" or "@"): its path,
// decoded, then encoded again except for unreserved characters and slashes.
QString canonicalHref(const QString &href)
{
    const QByteArray path = QUrl(href).path(QUrl::FullyEncoded).toLatin1();
    return QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(path), "/"));
}

QString networkProblem(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("服务器拒绝了连接");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到服务器");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("服务器太久没有回答");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("服务器的证书不可信，或加密连接没有建立");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器中途断开了连接");
    default:
        break;
    }
    return QStringLiteral("网络出错");
}

} // namespace

CalDavClient::CalDavClient(QNetworkAccessManager &network, const QUrl &collection, const QString &user,
    const QString &password, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_collection(collection)
    , m_authorization("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64())
{
    if (!m_collection.path().endsWith(QLatin1Char('/')))
        m_collection.setPath(m_collection.path() + QLatin1Char('/'));
}

QString CalDavClient::hrefFor(const QString &uid) const
{
    // Servers read an encoded slash as a slash; a UID of other characters is named by its digest.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
    const QString name = plain.match(uid).hasMatch()
        ? uid
        : QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex());
    return canonicalHref(m_collection.path(QUrl::FullyEncoded) + name + QStringLiteral(".ics"));
}

QNetworkRequest CalDavClient::request(const QString &href) const
{
    QNetworkRequest request(href.isEmpty() ? m_collection : m_collection.resolved(QUrl(href)));
    request.setRawHeader("Authorization", m_authorization);
    request.setTransferTimeout(m_timeout);
    // The password goes to the address the user gave, not wherever a server sends it on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void CalDavClient::send(QNetworkReply *reply, Done done)
{
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        if (received > MaxBody || total > MaxBody) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, tooLarge, done = std::move(done)] {
        reply->deleteLater();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooLarge) {
            answer.error = QStringLiteral("服务器的回答太大");
        } else if (answer.status == 0) {
            answer.error = networkProblem(reply->error());
        } else {
            answer.body = reply->read(MaxBody + 1);
            answer.etag = QString::fromUtf8(reply->rawHeader("ETag"));
        }
        done(answer);
    });
}

void CalDavClient::listEvents(std::function<void(const Answer &, const QVector<ServerEvent> &)> done)
{
    QNetworkRequest request = this->request(QString());
    request.setRawHeader("Depth", "1");
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    send(m_network.sendCustomRequest(request, "PROPFIND", Propfind), [done](Answer answer) {
        QVector<ServerEvent> events;
        if (answer.ok()) {
            const DavMultistatus listing = DavMultistatus::parse(answer.body);
            answer.error = listing.error;
            for (const DavResource &resource : listing.resources) {
                if (!resource.isCollection && resource.status >= 200 && resource.status <= 299)
                    events.append({ canonicalHref(resource.href), resource.etag });
            }
        }
        done(answer, answer.error.isEmpty() ? events : QVector<ServerEvent>());
    });
}

void CalDavClient::fetch(
    const QStringList &hrefs, std::function<void(const Answer &, const QHash<QString, Event> &)> done)
{
    QNetworkRequest request = this->request(QString());
    request.setRawHeader("Depth", "1");
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    send(m_network.sendCustomRequest(request, "REPORT", multiget(hrefs)), [done](Answer answer) {
        QHash<QString, Event> events;
        if (answer.ok()) {
            const DavMultistatus report = DavMultistatus::parse(answer.body);
            answer.error = report.error;
            for (const DavResource &resource : report.resources) {
                if (resource.status >= 200 && resource.status <= 299)
                    events.insert(canonicalHref(resource.href), { resource.etag, resource.calendarData });
            }
        }
        done(answer, answer.error.isEmpty() ? events : QHash<QString, Event>());
    });
}

void CalDavClient::put(const QString &href, const QByteArray &data, const QString &etag, Done done)
{
    QNetworkRequest request = this->request(href);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
    if (etag.isEmpty())
        request.setRawHeader("If-None-Match", "*");
    else
        request.setRawHeader("If-Match", etag.toUtf8());
    send(m_network.put(request, data), std::move(done));
}

void CalDavClient::remove(const QString &href, const QString &etag, Done done)
{
    QNetworkRequest request = this->request(href);
    request.setRawHeader("If-Match", etag.toUtf8());
    send(m_network.deleteResource(request), std::move(done));
}

QString CalDavClient::describe(const Answer &answer)
{
    if (!answer.error.isEmpty())
        return answer.error;
    switch (answer.status) {
    case 401:
        return QStringLiteral("服务器不接受这个用户名或密码（401）");
    case 403:
        return QStringLiteral("这个账户没有使用该日历的权限（403）");
    case 404:
        return QStringLiteral("服务器上没有这个日历（404）");
    case 412:
        return QStringLiteral("服务器上的日程已在别处改过（412）");
    default:
        break;
    }
    if (answer.status >= 300 && answer.status <= 399)
        return QStringLiteral("服务器要求转到别的地址（%1），请检查日历的地址").arg(answer.status);
    if (answer.status >= 500)
        return QStringLiteral("服务器出错（%1）").arg(answer.status);
    return QStringLiteral("服务器的回答是 %1").arg(answer.status);
}
