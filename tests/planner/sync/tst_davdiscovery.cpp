/*
 * Drives DavDiscovery, a step machine that makes no requests itself, through scripted server
 * answers. start() returns the first Step; while a Step asks, the test records its depth and URL
 * and feeds the next canned ServerAnswer to answered(), until the Step is Found or Failed or the
 * answers run out. Each row compares the requests made with the expected ones and the outcome with
 * an expected beginning. The helpers build multistatus bodies from small pieces so that each row
 * can state what every level of a server returns.
 */
#include "planner/sync/davdiscovery.h"
#include "testsupport/stringlists.h"

#include <QTest>

namespace {

// One answer of a server: its status, where a redirect points, the body, or why none came.
struct ServerAnswer
{
    // 207 Multi-Status by default; redirect and status set their own codes.
    int status = 207;
    QString location;
    QByteArray body;
    // Non-empty when the request got no HTTP answer at all; the rows pair it with status 0.
    QString transportError;
};
using ServerAnswers = QVector<ServerAnswer>;

// One response for href with the given properties under a 200 propstat; the d and c prefixes rely
// on the namespaces multistatus declares.
QByteArray resource(const QByteArray &href, const QByteArray &props)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props
        + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// Wraps responses in a multistatus root that binds d to DAV: and c to the CalDAV namespace.
ServerAnswer multistatus(const QByteArray &responses)
{
    return { 207, QString(),
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            + responses + "</d:multistatus>",
        QString() };
}

// A 301 with a Location and no body; the well-known row shows a relative target such as /dav/
// resolved against the host that was asked.
ServerAnswer redirect(const char *location)
{
    return { 301, QString::fromUtf8(location), QByteArray(), QString() };
}

ServerAnswer status(int code)
{
    return { code, QString(), QByteArray(), QString() };
}

// A calendar with no supported component set; the root row shows such a calendar is taken as one
// that can hold events.
const QByteArray Calendar = "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>";
QByteArray calendarOf(const QByteArray &components)
{
    return Calendar + "<c:supported-calendar-component-set>" + components
        + "</c:supported-calendar-component-set>";
}
// Declares tasks and events, so it takes events; Tasks declares tasks alone and is passed over.
const QByteArray Events = calendarOf("<c:comp name=\"VTODO\"/><c:comp name=\"VEVENT\"/>");
const QByteArray Tasks = calendarOf("<c:comp name=\"VTODO\"/>");
// A plain collection, not a calendar.
const QByteArray Collection = "<d:resourcetype><d:collection/></d:resourcetype>";

QByteArray principal(const QByteArray &href)
{
    return "<d:current-user-principal><d:href>" + href + "</d:href></d:current-user-principal>";
}

QByteArray home(const QByteArray &href)
{
    return "<c:calendar-home-set><d:href>" + href + "</d:href></c:calendar-home-set>";
}

// Radicale's answers from its root down to alice's calendars.
ServerAnswers radicaleFromRoot()
{
    // Depth 0 on the root names the principal, depth 0 on the principal names the home, and depth
    // 1 on the home lists work, tasks and home.
    return { multistatus(resource("/", Collection + principal("/alice/"))),
        multistatus(resource("/alice/", Collection + principal("/alice/") + home("/alice/"))),
        multistatus(resource("/alice/", Collection + home("/alice/")) + resource("/alice/work/", Events)
            + resource("/alice/tasks/", Tasks) + resource("/alice/home/", Calendar)) };
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Registers the vector type so a QTest column can carry it.
Q_DECLARE_METATYPE(ServerAnswers)

class DavDiscoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheCalendar_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowPlainHttp");
        QTest::addColumn<ServerAnswers>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("result");

        QTest::newRow("the address is the calendar")
            << text("http://h:5232/alice/plans/") << false
            << ServerAnswers { multistatus(resource("/alice/plans/", Events + principal("/alice/"))) }
            << strings({ "0 http://h:5232/alice/plans/" }) << text("found http://h:5232/alice/plans/");
        // Of the three calendars, tasks cannot take events; by address /alice/home/ comes before
        // /alice/work/, so home is chosen though it declares no components.
        QTest::newRow("a root, through the principal and its home; the first by address that takes events")
            << text("http://h:5232/") << false << radicaleFromRoot()
            << strings({ "0 http://h:5232/", "0 http://h:5232/alice/", "1 http://h:5232/alice/" })
            << text("found http://h:5232/alice/home/");
        // The root answers 404, so discovery asks /.well-known/caldav, follows its relative
        // redirect and then the principal; the home comes as an absolute URL on the same host and
        // is listed at depth 1.
        QTest::newRow("the well-known address when the root is none")
            << text("https://h/") << false
            << ServerAnswers { status(404), redirect("/dav/"),
                   multistatus(resource("/dav/", Collection + principal("/dav/p/alice/"))),
                   multistatus(resource("/dav/p/alice/", home("https://h/dav/c/alice/"))),
                   multistatus(resource("/dav/c/alice/", Collection) + resource("/dav/c/alice/b/", Events)) }
            << strings({ "0 https://h/", "0 https://h/.well-known/caldav", "0 https://h/dav/",
                   "0 https://h/dav/p/alice/", "1 https://h/dav/c/alice/" })
            << text("found https://h/dav/c/alice/b/");
        // A move from http to https on the same host is followed even without allowPlainHttp.
        QTest::newRow("http may become https on the same host")
            << text("http://h/") << false
            << ServerAnswers { redirect("https://h/cal/"), multistatus(resource("/cal/", Events)) }
            << strings({ "0 http://h/", "0 https://h/cal/" }) << text("found https://h/cal/");
        // The move the other way stops at once, and the message names the target.
        QTest::newRow("https does not become http")
            << text("https://h/") << false << ServerAnswers { redirect("http://h/cal/") }
            << strings({ "0 https://h/" }) << text("failed 服务器要求转到“http://h/cal/”");
        QTest::newRow("unless the user allowed plain http")
            << text("https://h/") << true
            << ServerAnswers { redirect("http://h/cal/"), multistatus(resource("/cal/", Events)) }
            << strings({ "0 https://h/", "0 http://h/cal/" }) << text("found http://h/cal/");
        // The 404 sends discovery to the well-known address, whose redirect to another host is
        // refused.
        QTest::newRow("a redirect to another host is not followed")
            << text("https://h/") << false
            << ServerAnswers { status(404), redirect("https://elsewhere.example/") }
            << strings({ "0 https://h/", "0 https://h/.well-known/caldav" })
            << text("failed 服务器要求转到“https://elsewhere.example/”");
        QTest::newRow("nor to another port")
            << text("http://h:5232/") << false << ServerAnswers { redirect("http://h:8080/") }
            << strings({ "0 http://h:5232/" }) << text("failed 服务器要求转到“http://h:8080/”");
        QTest::newRow("a principal on another host is not followed")
            << text("https://h/") << false
            << ServerAnswers { multistatus(resource("/", principal("https://elsewhere.example/alice/"))) }
            << strings({ "0 https://h/" }) << text("failed 服务器说账户在另一台服务器上");
        // A calendar listed under the home but on another host is skipped, which leaves no usable
        // calendar.
        QTest::newRow("calendars on another host are passed over")
            << text("https://h/") << false
            << ServerAnswers { multistatus(resource("/", home("/cals/"))),
                   multistatus(resource("https://elsewhere.example/cals/a/", Events)) }
            << strings({ "0 https://h/", "1 https://h/cals/" })
            << text("failed 服务器上这个账户没有可以放日程的日历");
        QTest::newRow("a calendar of tasks only")
            << text("https://h/tasks/") << false << ServerAnswers { multistatus(resource("/tasks/", Tasks)) }
            << strings({ "0 https://h/tasks/" }) << text("failed “https://h/tasks/”这个日历不能放日程");
        // A principal that names no calendar home ends the search.
        QTest::newRow("a principal without a calendar home")
            << text("https://h/") << false
            << ServerAnswers { multistatus(resource("/", principal("/alice/"))),
                   multistatus(resource("/alice/", Collection)) }
            << strings({ "0 https://h/", "0 https://h/alice/" })
            << text("failed 服务器没有说这个账户的日历在哪里");
        // Neither the root nor the well-known address names a principal, a home or a calendar, so
        // discovery fails after two requests.
        QTest::newRow("nothing anywhere") << text("https://h/") << false
                                          << ServerAnswers { multistatus(resource("/", Collection)),
                                                 multistatus(resource("/", Collection)) }
                                          << strings({ "0 https://h/", "0 https://h/.well-known/caldav" })
                                          << text("failed 在“https://h/”找不到日历");
        // A failure without error text is shown by its status, as refused and the code.
        QTest::newRow("the login refused") << text("https://h/") << false << ServerAnswers { status(401) }
                                           << strings({ "0 https://h/" }) << text("refused 401");
        QTest::newRow("a server failing") << text("https://h/") << false << ServerAnswers { status(500) }
                                          << strings({ "0 https://h/" }) << text("refused 500");
        QTest::newRow("garbage") << text("https://h/") << false
                                 << ServerAnswers { { 207, QString(), "<<<\x01garbage", QString() } }
                                 << strings({ "0 https://h/" })
                                 << text("failed 服务器的回答不是可以读取的 XML");
        // Status 0 with a transport error: that text becomes the failure message.
        QTest::newRow("no answer") << text("https://h/") << false
                                   << ServerAnswers { { 0, QString(), QByteArray(),
                                          text("服务器太久没有回答") } }
                                   << strings({ "0 https://h/" }) << text("failed 服务器太久没有回答");
        QTest::newRow("a redirect without a target")
            << text("https://h/") << false << ServerAnswers { status(302) } << strings({ "0 https://h/" })
            << text("failed 服务器要求转到别的地址，却没有说是哪里");
        // MaxSteps + 2 identical redirects, more than can be used, so the row ends by discovery's
        // own limit; the expected list is the root plus MaxSteps - 1 more requests, MaxSteps in
        // all.
        ServerAnswers loop(DavDiscovery::MaxSteps + 2, redirect("/again/"));
        QStringList asked = strings({ "0 https://h/" });
        for (int i = 1; i < DavDiscovery::MaxSteps; ++i)
            asked.append(text("0 https://h/again/"));
        QTest::newRow("a redirect loop ends")
            << text("https://h/") << false << loop << asked << text("failed 找日历时服务器让人转了太多次");
    }

    void findsTheCalendar()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowPlainHttp);
        QFETCH(ServerAnswers, answers);
        DavDiscovery discovery { QUrl(address), allowPlainHttp };
        QStringList asked;
        DavDiscovery::Step step = discovery.start();
        // Feeding stops once a Step no longer asks; a row with too few answers leaves an asking
        // Step, shown as asks on at.
        for (const ServerAnswer &answer : std::as_const(answers)) {
            if (step.kind != DavDiscovery::Step::Kind::Ask)
                break;
            asked.append(QStringLiteral("%1 %2").arg(step.depth).arg(step.url.toString()));
            // Each answer goes to the request just recorded, so answers and asked entries pair in
            // order.
            step = discovery.answered(answer.status, answer.transportError, answer.location, answer.body);
        }
        QTEST(asked, "asked");
        QString outcome;
        switch (step.kind) {
        case DavDiscovery::Step::Kind::Ask:
            outcome = QStringLiteral("asks on at ") + step.url.toString();
            break;
        case DavDiscovery::Step::Kind::Found:
            outcome = QStringLiteral("found ") + step.url.toString();
            break;
        case DavDiscovery::Step::Kind::Failed:
            // An empty error means the server refused with a status, shown as refused and the
            // code; otherwise the error text is shown.
            outcome = step.error.isEmpty() ? QStringLiteral("refused %1").arg(step.status)
                                           : QStringLiteral("failed ") + step.error;
            break;
        }
        QFETCH(QString, result);
        // A prefix match lets a row give only the start of an outcome.
        QVERIFY2(outcome.startsWith(result), qPrintable(outcome));
    }
};

QTEST_GUILESS_MAIN(DavDiscoveryTest)
#include "tst_davdiscovery.moc"
