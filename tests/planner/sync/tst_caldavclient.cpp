/*
 * Runs CalDavClient against a real Radicale, started once for the whole test case, and against
 * FaultyServer, a local socket server scripted to misbehave. Each test builds a client on the
 * shared network manager, starts one asynchronous call and spins the event loop through waitFor
 * until the callback fills an optional; put and remove wrap that pattern for single writes. Tests
 * that write to Radicale delete what they wrote, so the shared collection carries no events into
 * later tests. Failures are checked through the status and the text CalDavClient::describe gives
 * for it.
 */
#include "planner/sync/caldavclient.h"
#include "planner/sync/synctokens.h"
#include "radicaleserver.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

// Builds a minimal iCalendar object with CRLF line ends, substituting uid and then summary; the
// tests pass the same uid to hrefFor, so each stored object sits at the address made from its own
// uid.
QByteArray calendarObject(const QString &uid, const QString &summary)
{
    return QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:%1\r\n"
        "DTSTAMP:20261201T000000Z\r\nDTSTART:20261214T090000\r\nSUMMARY:%2\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n")
        .arg(uid, summary)
        .toUtf8();
}

// A server for the faults a real one does not make: it answers every request with `answer`, then sends
// `flood` bytes more, or nothing at all.
class FaultyServer : public QTcpServer
{
public:
    // The raw bytes written back, status line and headers included; left empty, the server reads
    // every request and never answers, which is how a stall is made.
    QByteArray answer;
    // Bytes sent after the answer in 1 MiB chunks; 100 << 20 is 104857600 bytes, exactly 100
    // chunks, and zero sends nothing more.
    qint64 flood = 0;

    FaultyServer()
    {
        // Listens on a free local port chosen by the system; url() reads it back through
        // serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request is read and discarded, so its method, path and body play no part in
                // the answer.
                socket->readAll();
                if (answer.isEmpty())
                    return;
                socket->write(answer);
                const QByteArray chunk(1024 * 1024, 'x');
                // A chunk whenever the last has gone, until the client stops reading.
                auto *remaining = new qint64(flood);
                // The counter lives on the heap because it must outlast this handler and is shared
                // by every later bytesWritten call. Writing only once the buffer is empty keeps at
                // most one chunk queued, so the flood goes as fast as the client reads; from
                // 104857600 the counter reaches zero after 100 chunks.
                connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk, remaining] {
                    if (*remaining > 0 && socket->bytesToWrite() == 0) {
                        *remaining -= chunk.size();
                        socket->write(chunk);
                    }
                });
                // Frees the counter together with its socket; this connection has no context
                // object, so it still runs while the socket is being destroyed.
                connect(socket, &QObject::destroyed, [remaining] { delete remaining; });
                // A socket is deleted once the client hangs up, which in turn frees its counter.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            });
        });
    }
    // The path is never read by the server, so only the port decides where the client connects.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/cal/").arg(serverPort())); }
};

} // namespace

class CalDavClientTest : public QObject
{
    Q_OBJECT

private slots:
    // Makes the whole run fail at once when Radicale cannot start or the calendar cannot be made,
    // instead of each test timing out.
    void initTestCase() { QVERIFY2(m_radicale.start(), "radicale (Debian's package) is needed"); }

    void anEventIsWrittenListedFetchedAndDeleted()
    {
        CalDavClient client(m_network, collection(), QStringLiteral("alice"), QStringLiteral("secret"));
        // A uid holding a slash, a space and Chinese characters is not used as it stands: its href
        // keeps the collection path and .ics, with exactly 64 characters between. A uid of
        // letters, digits, hyphens, dots and underscores is kept verbatim, as the next check
        // shows.
        const QString href = client.hrefFor(QStringLiteral("plan/1 计划"));
        QCOMPARE(href.size(), QStringLiteral("/alice/plans/.ics").size() + 64);
        QCOMPARE(client.hrefFor(QStringLiteral("9182280a-71a0-481c.8e10_f38db8f5a01e")),
            QStringLiteral("/alice/plans/9182280a-71a0-481c.8e10_f38db8f5a01e.ics"));
        // An empty ETag makes the write a creation, answered with 201 and the new ETag.
        const CalDavClient::Answer created
            = put(client, href, calendarObject(QStringLiteral("plan/1 计划"), QStringLiteral("开会")), {});
        QCOMPARE(created.status, 201);
        QVERIFY(!created.etag.isEmpty());

        std::optional<QVector<ServerEvent>> listed;
        // The listing must report the same href and the same ETag the creation returned.
        client.listEvents([&](const CalDavClient::Answer &answer, const QVector<ServerEvent> &events) {
            QVERIFY2(answer.ok(), qPrintable(CalDavClient::describe(answer)));
            listed = events;
        });
        QVERIFY(waitFor(listed));
        QCOMPARE(listed->size(), 1);
        QCOMPARE(listed->first().href, href);
        QCOMPARE(listed->first().etag, created.etag);

        std::optional<QHash<QString, CalDavClient::Event>> fetched;
        // The result is keyed by href, and its data holds the stored iCalendar text with the UTF-8
        // summary intact.
        client.fetch({ href },
            [&](const CalDavClient::Answer &answer, const QHash<QString, CalDavClient::Event> &events) {
                QVERIFY(answer.ok());
                fetched = events;
            });
        QVERIFY(waitFor(fetched));
        QCOMPARE(fetched->value(href).etag, created.etag);
        QVERIFY(fetched->value(href).data.contains("SUMMARY:开会"));

        // Deleting needs the current ETag; the listing afterwards must be empty.
        QVERIFY(remove(client, href, created.etag).ok());
        listed.reset();
        client.listEvents(
            [&](const CalDavClient::Answer &, const QVector<ServerEvent> &events) { listed = events; });
        QVERIFY(waitFor(listed));
        QVERIFY(listed->isEmpty());
    }

    void writesAreConditional()
    {
        CalDavClient client(m_network, collection(), QStringLiteral("alice"), QStringLiteral("secret"));
        const QString href = client.hrefFor(QStringLiteral("conditional"));
        const CalDavClient::Answer first
            = put(client, href, calendarObject(QStringLiteral("conditional"), QStringLiteral("一")), {});
        QVERIFY(first.ok());
        // Another new one at the same place, an update and a deletion over a stale ETag: all refused.
        QCOMPARE(
            put(client, href, calendarObject(QStringLiteral("conditional"), QStringLiteral("二")), {}).status,
            412);
        // Passing the ETag of the first write makes an update, which succeeds only while that ETag
        // is current and yields a new one.
        const CalDavClient::Answer second = put(
            client, href, calendarObject(QStringLiteral("conditional"), QStringLiteral("二")), first.etag);
        QVERIFY(second.ok());
        QVERIFY(second.etag != first.etag);
        // first.etag is stale by now, so the same kind of update is refused with 412, and describe
        // gives the conflict message.
        const CalDavClient::Answer stale = put(
            client, href, calendarObject(QStringLiteral("conditional"), QStringLiteral("三")), first.etag);
        QCOMPARE(stale.status, 412);
        QCOMPARE(CalDavClient::describe(stale), QStringLiteral("服务器上的日程已在别处改过（412）"));
        // Deletion is guarded the same way; only second.etag, the current one, removes the event.
        QCOMPARE(remove(client, href, first.etag).status, 412);
        QVERIFY(remove(client, href, second.etag).ok());
    }

    // Where the server offers sync-collection, a token tells what changed since: nothing, or just the
    // event written and the one deleted.
    void aSyncTokenTellsWhatChanged()
    {
        CalDavClient client(m_network, collection(), QStringLiteral("alice"), QStringLiteral("secret"));
        const QString first = client.hrefFor(QStringLiteral("token-first"));
        const QString second = client.hrefFor(QStringLiteral("token-second"));
        const CalDavClient::Answer made
            = put(client, first, calendarObject(QStringLiteral("token-first"), QStringLiteral("一")), {});
        QVERIFY(made.ok());
        // Runs one sync-collection report and waits; on a timeout it yields a default Answer and
        // empty Changes, so the checks below fail instead of reading an empty optional.
        const auto changesSince = [&](const QString &token) {
            std::optional<std::pair<CalDavClient::Answer, CalDavClient::Changes>> result;
            client.syncCollection(
                token, [&](const CalDavClient::Answer &answer, const CalDavClient::Changes &changes) {
                    result = std::make_pair(answer, changes);
                });
            return waitFor(result).value_or(std::make_pair(CalDavClient::Answer(), CalDavClient::Changes()));
        };
        // An empty token asks for everything, and the answer must carry a token to continue from.
        const auto [all, every] = changesSince(QString());
        QVERIFY2(all.ok(), qPrintable(CalDavClient::describe(all)));
        QVERIFY(!every.token.isEmpty());
        QVERIFY(std::any_of(every.changed.cbegin(), every.changed.cend(),
            [&](const ServerEvent &event) { return event.href == first && event.etag == made.etag; }));
        // Asking again with that token before any write must report no change and hand back the
        // same token.
        const auto [none, nothing] = changesSince(every.token);
        QVERIFY(none.ok());
        QVERIFY(nothing.changed.isEmpty());
        QVERIFY(nothing.removed.isEmpty());
        QCOMPARE(nothing.token, every.token);

        // One creation and one deletion after the token: the next report lists only the new href
        // as changed and the old one as removed, under a new token.
        const CalDavClient::Answer other
            = put(client, second, calendarObject(QStringLiteral("token-second"), QStringLiteral("二")), {});
        QVERIFY(remove(client, first, made.etag).ok());
        const auto [some, changes] = changesSince(every.token);
        QVERIFY(some.ok());
        QCOMPARE(changes.changed.size(), 1);
        QCOMPARE(changes.changed.first().href, second);
        QCOMPARE(changes.changed.first().etag, other.etag);
        QCOMPARE(changes.removed, QStringList { first });
        QVERIFY(changes.token != every.token);

        // A token this server never handed out; given its answer and true, SyncTokens::next must
        // say StartOver.
        const auto [forgotten, none2] = changesSince(QStringLiteral("http://radicale.org/ns/sync/0000"));
        QCOMPARE(SyncTokens::next(forgotten, true), SyncTokens::Next::StartOver);
        QVERIFY(remove(client, second, other.etag).ok());
    }

    // Each path replaces the path of the calendar's own address, so discovery must reach the same
    // collection from the calendar, its home, the root, no path or the well-known address.
    void findsTheCalendar_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the calendar") << QStringLiteral("/alice/plans/");
        QTest::newRow("the calendar without its slash") << QStringLiteral("/alice/plans");
        QTest::newRow("the user's home") << QStringLiteral("/alice/");
        QTest::newRow("the server's root") << QStringLiteral("/");
        QTest::newRow("no path") << QString();
        QTest::newRow("the well-known address") << QStringLiteral("/.well-known/caldav");
    }

    void findsTheCalendar()
    {
        QFETCH(QString, path);
        QUrl address = collection();
        address.setPath(path);
        CalDavClient client(m_network, address, QStringLiteral("alice"), QStringLiteral("secret"));
        std::optional<std::pair<CalDavClient::Answer, QUrl>> result;
        client.discover([&](const CalDavClient::Answer &answer, const QUrl &found) {
            result = std::make_pair(answer, found);
        });
        QVERIFY(waitFor(result));
        // A failed discovery gives an invalid URL, and describe's text says why.
        QVERIFY2(result->second.isValid(), qPrintable(CalDavClient::describe(result->first)));
        // The found URL, once set, must read back equal to the calendar's address; the row without
        // the slash shows the slash must come back.
        client.setCollection(result->second);
        QCOMPARE(client.collection(), collection());
    }

    void aWrongPasswordIsRefused()
    {
        CalDavClient client(m_network, collection(), QStringLiteral("alice"), QStringLiteral("wrong"));
        std::optional<CalDavClient::Answer> result;
        client.listEvents(
            [&](const CalDavClient::Answer &answer, const QVector<ServerEvent> &) { result = answer; });
        QVERIFY(waitFor(result));
        QCOMPARE(result->status, 401);
        QCOMPARE(
            CalDavClient::describe(*result), QStringLiteral("服务器拒绝了登录，用户名或密码不对（401）"));
    }

    // Each row gives the raw answer, the bytes flooded after it and the text describe must
    // produce.
    void faults_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("flood");
        QTest::addColumn<QString>("message");
        QTest::newRow("a server error")
            << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n") << qint64(0)
            << QStringLiteral("服务器出错（500）");
        QTest::newRow("garbage instead of XML")
            << QByteArray("HTTP/1.1 207 Multi-Status\r\nContent-Length: 9\r\n\r\n<<<garbag") << qint64(0)
            << QStringLiteral("服务器的回答不是可以读取的 XML（第 1 行）");
        // The header promises 100 MiB and the flood delivers all of it; the client must stop with
        // the too-large message.
        QTest::newRow("a body over the limit")
            << QByteArray("HTTP/1.1 207 Multi-Status\r\nContent-Length: 104857600\r\n\r\n")
            << qint64(100 << 20) << QStringLiteral("服务器的回答太大");
        // HTTP/1.0 with no Content-Length: the body ends only when the connection closes, so no
        // header warns of the size and the limit has to hold while reading.
        QTest::newRow("a body over the limit, its length unsaid")
            << QByteArray("HTTP/1.0 207 Multi-Status\r\nContent-Type: application/xml\r\n\r\n")
            << qint64(100 << 20) << QStringLiteral("服务器的回答太大");
        // An empty answer means FaultyServer never replies, leaving the timeout as the only way
        // the call ends.
        QTest::newRow("a server that stalls")
            << QByteArray() << qint64(0) << QStringLiteral("服务器太久没有回答");
    }

    void faults()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, flood);
        FaultyServer server;
        server.answer = answer;
        server.flood = flood;
        CalDavClient client(m_network, server.url(), QStringLiteral("alice"), QStringLiteral("secret"));
        // A 1.5 second timeout keeps the stall row short.
        client.setTimeout(1500);
        // The event loop goes on meanwhile: a timer of a tenth of a second keeps firing.
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(100);
        std::optional<CalDavClient::Answer> result;
        client.listEvents([&](const CalDavClient::Answer &reply, const QVector<ServerEvent> &events) {
            // A failed listing must pass no events along with its answer.
            QVERIFY(events.isEmpty());
            result = reply;
        });
        QVERIFY(waitFor(result));
        QTEST(CalDavClient::describe(*result), "message");
        // At 100 ms a tick, a 1.5 second wait gives about 15 ticks; at least 10 shows the wait let
        // the event loop run.
        if (answer.isEmpty())
            QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }

    void nothingListening()
    {
        // freePort's probe server closes as it returns, so nothing listens on that port and the
        // connection is refused; status 0 means no HTTP answer came.
        CalDavClient client(m_network, QUrl(QStringLiteral("http://127.0.0.1:%1/cal/").arg(freePort())),
            QStringLiteral("alice"), QStringLiteral("secret"));
        std::optional<CalDavClient::Answer> result;
        client.listEvents(
            [&](const CalDavClient::Answer &answer, const QVector<ServerEvent> &) { result = answer; });
        QVERIFY(waitFor(result));
        QCOMPARE(result->status, 0);
        QCOMPARE(CalDavClient::describe(*result), QStringLiteral("服务器拒绝了连接"));
    }

private:
    QUrl collection() const { return m_radicale.collection(); }

    // Writes one object and waits; a timeout gives a default Answer, so the caller's checks fail
    // instead of reading an empty optional.
    CalDavClient::Answer put(
        CalDavClient &client, const QString &href, const QByteArray &data, const QString &etag)
    {
        std::optional<CalDavClient::Answer> result;
        client.put(href, data, etag, [&](const CalDavClient::Answer &answer) { result = answer; });
        return waitFor(result).value_or(CalDavClient::Answer());
    }

    CalDavClient::Answer remove(CalDavClient &client, const QString &href, const QString &etag)
    {
        std::optional<CalDavClient::Answer> result;
        client.remove(href, etag, [&](const CalDavClient::Answer &answer) { result = answer; });
        return waitFor(result).value_or(CalDavClient::Answer());
    }

    RadicaleServer m_radicale;
    // One manager shared by every client the tests build.
    QNetworkAccessManager m_network;
};

QTEST_GUILESS_MAIN(CalDavClientTest)
#include "tst_caldavclient.moc"
