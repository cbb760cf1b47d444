/*
 * Talks to a CalDAV calendar collection over HTTP through a shared QNetworkAccessManager. Each
 * operation builds a request with Basic authorization, a transfer timeout and manual redirects,
 * sends PROPFIND, REPORT, PUT or DELETE, and hands the reply to send(). send() collects the body
 * up to a size limit, turns certificate, network and size failures into Chinese messages, and
 * returns the result as an Answer to a callback. Multistatus bodies are parsed by DavMultistatus,
 * and every href is passed through canonicalHref() so that hrefs from different answers compare
 * equal. Discovery runs as a chain of PROPFIND steps chosen by DavDiscovery.
 */
#include "planner/sync/caldavclient.h"

#include "planner/sync/davmultistatus.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslError>
#include <QXmlStreamWriter>
#include <memory>

namespace {

// Asks only for each resource's ETag and resource type; listEvents() sends it with depth 1 and
// uses the type to drop the collection itself.
const QByteArray Propfind
    = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>";

// Builds a calendar-multiget REPORT naming each href and asking for its ETag and calendar data;
// declaring both namespaces on the document gives the elements the prefixes d and c.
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

// A sync-collection REPORT from `token`; sync-level 1 limits the answer to the collection's direct
// members, and only ETags are requested.
QByteArray syncCollectionBody(const QString &token)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("DAV:"), QStringLiteral("d"));
    xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("sync-collection"));
    xml.writeTextElement(QStringLiteral("DAV:"), QStringLiteral("sync-token"), token);
    xml.writeTextElement(QStringLiteral("DAV:"), QStringLiteral("sync-level"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("prop"));
    xml.writeEmptyElement(QStringLiteral("DAV:"), QStringLiteral("getetag"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

// What is wrong with a server's certificate, in Chinese.
QString certificateProblem(const QList<QSslError> &errors)
{
    QStringList reasons;
    for (const QSslError &error : errors) {
        QString reason;
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
            reason = QStringLiteral("证书是服务器自己签发的，系统不信任它");
            break;
        case QSslError::CertificateExpired:
            reason = QStringLiteral("证书已经过期");
            break;
        case QSslError::CertificateNotYetValid:
            reason = QStringLiteral("证书还没有生效");
            break;
        case QSslError::HostNameMismatch:
            reason = QStringLiteral("证书上的名字与服务器的地址不符");
            break;
        case QSslError::CertificateRevoked:
            reason = QStringLiteral("证书已被吊销");
            break;
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            reason = QStringLiteral("证书不是系统信任的机构签发的");
            break;
        default:
            reason = error.errorString();
            break;
        }
        // Different errors can map to the same text, for example a self-signed certificate and a
        // self-signed one in the chain, so each reason is listed once.
        if (!reasons.contains(reason))
            reasons.append(reason);
    }
    return QStringLiteral("服务器的证书不可信（%1），同步停止").arg(reasons.join(QStringLiteral("；")));
}

// Used only when no HTTP status came back. An abort because the answer is too large also ends as
// cancelled, but send() reports that case first.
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

// The authorization value is built once as "Basic " plus base64 of "user:password" in UTF-8 and
// sent with every request; m_address keeps the collection exactly as given, for discovery.
CalDavClient::CalDavClient(QNetworkAccessManager &network, const QUrl &collection, const QString &user,
    const QString &password, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_address(collection)
    , m_authorization("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64())
{
    setCollection(collection);
}

// The trailing slash matters because QUrl::resolved() replaces the last path segment: "x.ics"
// against "/cal" gives "/x.ics", while against "/cal/" it gives "/cal/x.ics". hrefFor() also
// appends names directly to this path.
void CalDavClient::setCollection(const QUrl &collection)
{
    m_collection = collection;
    if (!m_collection.path().endsWith(QLatin1Char('/')))
        m_collection.setPath(m_collection.path() + QLatin1Char('/'));
}

QString CalDavClient::hrefFor(const QString &uid) const
{
    // Servers read an encoded slash as a slash; a UID of other characters is named by its digest.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
    // A UID such as "abc-1" gives "<collection path>abc-1.ics"; one with other characters, or
    // longer than 100, becomes 64 hex digits of its SHA-256, so the same UID always maps to the
    // same href.
    const QString name = plain.match(uid).hasMatch()
        ? uid
        : QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex());
    return canonicalHref(m_collection.path(QUrl::FullyEncoded) + name + QStringLiteral(".ics"));
}

QNetworkRequest CalDavClient::request(const QString &href) const
{
    // An empty href addresses the collection itself; otherwise the href is resolved against the
    // collection, so both a bare name and an absolute path work.
    return request(href.isEmpty() ? m_collection : m_collection.resolved(QUrl(href)), QByteArray());
}

QNetworkRequest CalDavClient::request(const QUrl &url, const QByteArray &depth) const
{
    QNetworkRequest request(url);
    // Only PROPFIND and REPORT calls pass a depth and send an XML body; put() sets its own content
    // type after this.
    if (!depth.isEmpty()) {
        request.setRawHeader("Depth", depth);
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    }
    request.setRawHeader("Authorization", m_authorization);
    request.setTransferTimeout(m_timeout);
    // The password goes to the address the user gave, not wherever a server sends it on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// State lives in shared pointers because several connected lambdas read and write it, and the
// reply outlives this call; each reply is handled by exactly one finished lambda, which deletes
// it.
void CalDavClient::send(QNetworkReply *reply, Done done)
{
    // The body is taken as it comes, so that one over MaxBody is refused before it fills the memory.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto certificate = std::make_shared<QList<QSslError>>();
    // Aborting makes the reply emit finished, where the tooLarge flag turns into an error message;
    // the body is freed at once.
    const auto refuse = [reply, body, tooLarge] {
        *tooLarge = true;
        *body = QByteArray();
        reply->abort();
    };
    // What has come is looked at before it is read: Qt may hold much more than it was asked to read ahead,
    // and a copy of that would double it.
    const auto take = [reply, body, tooLarge, refuse] {
        // Once refused or closed, later signals read nothing more.
        if (*tooLarge || !reply->isOpen())
            return;
        const qint64 available = reply->bytesAvailable();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses when the running total would pass MaxBody, or when Content-Length already
        // announces more, which can happen on metaDataChanged before any body byte is read.
        if (body->size() + available > MaxBody || (length.isValid() && length.toLongLong() > MaxBody))
            return refuse();
        // A large answer gets its room at once: growing step by step would copy it. The pages are only
        // taken as they are written.
        if (body->size() + available > ReadAhead && body->capacity() <= MaxBody)
            body->reserve(MaxBody + 1);
        // Read straight into the body, without a copy of each piece on the way.
        const qsizetype before = body->size();
        body->resize(before + available);
        const qint64 read = reply->read(body->data() + before, available);
        // The body is first grown to the full available size, then cut back to what read()
        // actually returned; a failed read of -1 adds nothing.
        body->resize(before + qMax<qint64>(read, 0));
    };
    // Caps what the reply buffers internally at ReadAhead, so available stays bounded between
    // reads.
    reply->setReadBufferSize(ReadAhead);
    // Counts bytes received even when they have not been read yet, so an oversized answer is
    // stopped without waiting for readyRead.
    connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge, refuse](qint64 received, qint64) {
        if (received > MaxBody && !*tooLarge)
            refuse();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    connect(reply, &QNetworkReply::readyRead, reply, take);
    // The errors are only recorded and never ignored, so the connection fails and the list
    // supplies the message.
    connect(reply, &QNetworkReply::sslErrors, reply,
        [certificate](const QList<QSslError> &errors) { *certificate = errors; });
    // The connection uses `this` as context, so the callback does not run once the client is
    // destroyed. take() runs first to pick up the last bytes. The checks go in order: too large,
    // then certificate, then no HTTP status; an HTTP error status still carries its body and
    // headers, so the caller can judge it.
    connect(reply, &QNetworkReply::finished, this,
        [reply, body, tooLarge, certificate, take, done = std::move(done)] {
            reply->deleteLater();
            take();
            Answer answer;
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (*tooLarge) {
                answer.error = QStringLiteral("服务器的回答太大");
            } else if (!certificate->isEmpty()) {
                answer.error = certificateProblem(*certificate);
            } else if (answer.status == 0) {
                answer.error = networkProblem(reply->error());
            } else {
                answer.body = *body;
                answer.etag = QString::fromUtf8(reply->rawHeader("ETag"));
                answer.location = QString::fromUtf8(reply->rawHeader("Location"));
            }
            done(answer);
        });
}

void CalDavClient::discover(std::function<void(const Answer &, const QUrl &)> done)
{
    // Discovery starts from the address as the user gave it, not from the slash-adjusted
    // collection.
    auto discovery = std::make_shared<DavDiscovery>(m_address, m_allowPlainHttp);
    discoverStep(discovery, discovery->start(), std::move(done));
}

// Runs one step and chains the next through the callback: each Ask step sends a PROPFIND with the
// step's depth, and the answer, including Location because redirects are not followed, goes to
// answered() to choose the next step. Found is reported as status 207 with its URL; any other end
// passes on the step's status and error with an empty URL.
void CalDavClient::discoverStep(std::shared_ptr<DavDiscovery> discovery, const DavDiscovery::Step &step,
    std::function<void(const Answer &, const QUrl &)> done)
{
    using Kind = DavDiscovery::Step::Kind;
    if (step.kind != Kind::Ask) {
        Answer answer;
        answer.status = step.kind == Kind::Found ? 207 : step.status;
        answer.error = step.error;
        return done(answer, step.kind == Kind::Found ? step.url : QUrl());
    }
    const QNetworkRequest request = this->request(step.url, QByteArray::number(step.depth));
    send(m_network.sendCustomRequest(request, "PROPFIND", DavDiscovery::Body),
        [this, discovery, done](const Answer &answer) {
            discoverStep(discovery,
                discovery->answered(answer.status, answer.error, answer.location, answer.body), done);
        });
}

void CalDavClient::syncCollection(
    const QString &token, std::function<void(const Answer &, const Changes &)> done)
{
    const QNetworkRequest request = this->request(m_collection, "0");
    send(m_network.sendCustomRequest(request, "REPORT", syncCollectionBody(token)),
        [this, done](Answer answer) {
            Changes changes;
            if (answer.ok()) {
                const DavMultistatus report = DavMultistatus::parse(answer.body);
                answer.error = report.error;
                changes.token = report.syncToken;
                if (report.ok && changes.token.isEmpty())
                    answer.error = QStringLiteral("服务器的同步回答里没有同步标记（sync-token）");
                const QString self = canonicalHref(m_collection.path(QUrl::FullyEncoded));
                for (const DavResource &resource : report.resources) {
                    const QString href = canonicalHref(resource.href);
                    // m_collection always ends in '/', so chopping one character matches the
                    // collection's own entry when the server writes it without the slash. That
                    // entry matters only when its status is 507, which means the server cut the
                    // list short and more changes remain.
                    if (href == self || href == self.chopped(1))
                        changes.more = changes.more || resource.status == 507;
                    else if (resource.status == 404)
                        changes.removed.append(href);
                    else if (!resource.isCollection && resource.status >= 200 && resource.status <= 299)
                        changes.changed.append({ href, resource.etag });
                }
            }
            // On any error the caller gets empty Changes, so a partial result is never applied.
            done(answer, answer.error.isEmpty() ? changes : Changes());
        });
}

void CalDavClient::listEvents(std::function<void(const Answer &, const QVector<ServerEvent> &)> done)
{
    const QNetworkRequest request = this->request(m_collection, "1");
    send(m_network.sendCustomRequest(request, "PROPFIND", Propfind), [done](Answer answer) {
        QVector<ServerEvent> events;
        if (answer.ok()) {
            const DavMultistatus listing = DavMultistatus::parse(answer.body);
            answer.error = listing.error;
            for (const DavResource &resource : listing.resources) {
                // Depth 1 also returns the collection's own entry, which the collection check
                // drops.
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
    const QNetworkRequest request = this->request(m_collection, "1");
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
    // With no ETag the PUT only creates: If-None-Match "*" makes the server refuse if the resource
    // already exists. With an ETag it overwrites only an unchanged resource; otherwise the server
    // answers 412, which describe() explains.
    if (etag.isEmpty())
        request.setRawHeader("If-None-Match", "*");
    else
        request.setRawHeader("If-Match", etag.toUtf8());
    send(m_network.put(request, data), std::move(done));
}

void CalDavClient::remove(const QString &href, const QString &etag, Done done)
{
    QNetworkRequest request = this->request(href);
    // The delete goes through only when the server's ETag still equals `etag`.
    request.setRawHeader("If-Match", etag.toUtf8());
    send(m_network.deleteResource(request), std::move(done));
}

// One spelling of a server's href, whatever form it came in (a whole URL, "%40" or "@"): its path,
// decoded, then encoded again except for unreserved characters and slashes.
QString CalDavClient::canonicalHref(const QString &href)
{
    const QByteArray path = QUrl(href).path(QUrl::FullyEncoded).toLatin1();
    return QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(path), "/"));
}

QString CalDavClient::describe(const Answer &answer)
{
    // An error from the transport or the parser takes precedence over the status.
    if (!answer.error.isEmpty())
        return answer.error;
    switch (answer.status) {
    case 401:
        return QStringLiteral("服务器拒绝了登录，用户名或密码不对（401）");
    case 403:
        return QStringLiteral("这个账户没有使用该日历的权限（403）");
    case 404:
        return QStringLiteral("服务器上没有这个日历（404）");
    case 412:
        return QStringLiteral("服务器上的日程已在别处改过（412）");
    default:
        break;
    }
    // 3xx statuses reach here because requests do not follow redirects.
    if (answer.status >= 300 && answer.status <= 399)
        return QStringLiteral("服务器要求转到别的地址（%1），请检查日历的地址").arg(answer.status);
    if (answer.status >= 500)
        return QStringLiteral("服务器出错（%1）").arg(answer.status);
    return QStringLiteral("服务器的回答是 %1").arg(answer.status);
}
