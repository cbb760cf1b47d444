/*
 * Tests DavMultistatus::parse and DavMultistatus::errorConditions against hand-written server
 * answers. printed flattens each parsed resource into one line, so a row can compare the whole
 * parse result as a list of strings, and the sync token is compared beside it. The refusal rows
 * check that parse clears ok, returns no resources and gives an error that starts with the
 * expected message. The errorConditions rows check which DAV condition names are read from an
 * error body, and that any other input gives an empty list, whether it is malformed, carries a DTD
 * or nests too deep.
 */
#include "planner/sync/davmultistatus.h"

#include <QTest>

namespace {

// The resources as "href status etag [collection] [calendar] data=... principal=... home=...".
QStringList printed(const DavMultistatus &answer)
{
    // One line per resource in the order parse returned them; QTEST compares string lists element
    // by element, so the order of resources is checked as well.
    QStringList lines;
    for (const DavResource &resource : answer.resources) {
        // href, status and etag are always placed, even when empty, so a resource without an ETag
        // leaves two spaces, as in "/cal/ 200  collection".
        QStringList parts { resource.href, QString::number(resource.status), resource.etag };
        if (resource.isCollection)
            parts.append(QStringLiteral("collection"));
        if (resource.isCalendar)
            parts.append(QStringLiteral("calendar"));
        // The bytes are decoded as UTF-8 and shown unchanged, so a CDATA section and an escaped
        // text node must both read back as the same "BEGIN:VCALENDAR&".
        if (!resource.calendarData.isEmpty())
            parts.append(QStringLiteral("data=") + QString::fromUtf8(resource.calendarData));
        if (!resource.principal.isEmpty())
            parts.append(QStringLiteral("principal=") + resource.principal);
        if (!resource.calendarHome.isEmpty())
            parts.append(QStringLiteral("home=") + resource.calendarHome);
        if (!resource.displayName.isEmpty())
            parts.append(QStringLiteral("name=") + resource.displayName);
        // Components are joined with commas in the order parse kept them, giving for example
        // "takes=VEVENT,VTODO".
        if (!resource.components.isEmpty())
            parts.append(QStringLiteral("takes=") + resource.components.join(QLatin1Char(',')));
        // trimmed drops the space left after an empty etag when no flag follows, so "/cal/gone.ics
        // 404 " becomes "/cal/gone.ics 404".
        lines.append(parts.join(QLatin1Char(' ')).trimmed());
    }
    return lines;
}

// Wraps a body in an XML declaration and a multistatus root that binds the prefix d to DAV: and c
// to the CalDAV namespace; the last readsAnswers row drops these prefixes and uses a default
// namespace instead.
QByteArray multistatus(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        + body + "</d:multistatus>";
}

} // namespace

class DavMultistatusTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the raw answer, the expected printed lines and the expected sync token, which
    // is empty when the answer carries none.
    void readsAnswers_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("resources");
        QTest::addColumn<QString>("syncToken");
        // A resourcetype holding both collection and calendar sets both flags, and the display
        // name is kept as UTF-8 text; the second response has only an ETag.
        QTest::newRow("etags of a calendar")
            << multistatus(
                   "<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                   "<c:calendar/></d:resourcetype><d:displayname>计划</d:displayname></d:prop>"
                   "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                   "<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop>"
                   "<d:getetag>\"e1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                   "</d:propstat></d:response>")
            << QStringList { QStringLiteral("/cal/ 200  collection calendar name=计划"),
                   QStringLiteral("/cal/a.ics 200 \"e1\"") }
            << QString();
        // A deleted resource carries its status directly under response with no propstat and is
        // still listed with 404; the sync-token element after the responses becomes syncToken.
        QTest::newRow("a sync-collection report with a deletion")
            << multistatus(
                   "<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>\"e2\""
                   "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                   "<d:response><d:href>/cal/gone.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status>"
                   "</d:response><d:sync-token>http://example.org/sync/7</d:sync-token>")
            << QStringList { QStringLiteral("/cal/a.ics 200 \"e2\""), QStringLiteral("/cal/gone.ics 404") }
            << QStringLiteral("http://example.org/sync/7");
        QTest::newRow("calendar data of a multiget, as CDATA and as text")
            << multistatus(
                   "<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>\"e1\"</d:getetag>"
                   "<c:calendar-data><![CDATA[BEGIN:VCALENDAR&]]></c:calendar-data></d:prop>"
                   "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                   "<d:response><d:href>/cal/b.ics</d:href><d:propstat><d:prop>"
                   "<c:calendar-data>BEGIN:VCALENDAR&amp;</c:calendar-data></d:prop>"
                   "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")
            << QStringList { QStringLiteral("/cal/a.ics 200 \"e1\" data=BEGIN:VCALENDAR&"),
                   QStringLiteral("/cal/b.ics 200  data=BEGIN:VCALENDAR&") }
            << QString();
        // The properties of a propstat whose status is 404 are dropped, so the display name never
        // shows, and the resource is still reported with 200 from its other propstat.
        QTest::newRow("properties the server has not are passed over")
            << multistatus("<d:response><d:href>/cal/a.ics</d:href>"
                           "<d:propstat><d:prop><d:getetag>\"e1\"</d:getetag></d:prop>"
                           "<d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                           "<d:propstat><d:prop><d:displayname>x</d:displayname></d:prop>"
                           "<d:status>HTTP/1.1 404 Not Found</d:status></d:propstat></d:response>")
            << QStringList { QStringLiteral("/cal/a.ics 200 \"e1\"") } << QString();
        // An href nested inside current-user-principal or calendar-home-set is read as that
        // property's value, not as the resource's own href.
        QTest::newRow("where the calendars are")
            << multistatus("<d:response><d:href>/</d:href><d:propstat><d:prop><d:current-user-principal>"
                           "<d:href>/alice/</d:href></d:current-user-principal></d:prop>"
                           "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                           "<d:response><d:href>/alice/</d:href><d:propstat><d:prop><c:calendar-home-set>"
                           "<d:href>/alice/cals/</d:href></c:calendar-home-set></d:prop>"
                           "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")
            << QStringList { QStringLiteral("/ 200  principal=/alice/"),
                   QStringLiteral("/alice/ 200  home=/alice/cals/") }
            << QString();
        // Component names are upper-cased ("vevent" becomes VEVENT), and a comp element from a
        // foreign namespace is left out even though its local name matches.
        QTest::newRow("what a calendar takes")
            << multistatus("<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype>"
                           "<c:calendar/></d:resourcetype><c:supported-calendar-component-set>"
                           "<c:comp name=\"vevent\"/><c:comp name=\"VTODO\"/><x:comp xmlns:x=\"urn:x\" "
                           "name=\"NOT\"/></c:supported-calendar-component-set></d:prop>"
                           "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")
            << QStringList { QStringLiteral("/cal/ 200  calendar takes=VEVENT,VTODO") } << QString();
        // The href inside an unknown element of another namespace must not replace the response's
        // href, and a weak ETag such as W/"7" is kept verbatim.
        QTest::newRow("other namespace prefixes and unknown elements")
            << QByteArray("<multistatus xmlns=\"DAV:\"><response><href>/x.ics</href><other xmlns=\"urn:x\">"
                          "<href>/not-this</href></other><propstat><prop><getetag>W/\"7\"</getetag></prop>"
                          "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>")
            << QStringList { QStringLiteral("/x.ics 200 W/\"7\"") } << QString();
    }

    void readsAnswers()
    {
        QFETCH(QByteArray, xml);
        const DavMultistatus answer = DavMultistatus::parse(xml);
        // On a failed parse the error text is printed, so a failing row shows why it was refused.
        QVERIFY2(answer.ok, qPrintable(answer.error));
        QTEST(printed(answer), "resources");
        QTEST(answer.syncToken, "syncToken");
    }

    // The error column is only a prefix, because the check below uses startsWith and parse may add
    // detail after it.
    void refusesWhatIsNoAnswer_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("服务器的回答是空的");
        QTest::newRow("an HTML page") << QByteArray("<html><body>Bad gateway</body></html>")
                                      << QStringLiteral("服务器的回答不是 WebDAV 的 multistatus");
        // The wrapper's declaration takes 39 bytes, so keeping 90 cuts the document inside the
        // root element's start tag.
        QTest::newRow("cut off") << multistatus("<d:response><d:href>/a").left(90)
                                 << QStringLiteral("服务器的回答不是可以读取的 XML");
        // The explicit length of nine is needed because the bytes begin with a NUL, where a
        // constructor that reads a C string would stop.
        QTest::newRow("garbage") << QByteArray("\x00\xff<<<>>>", 9)
                                 << QStringLiteral("服务器的回答不是可以读取的 XML");
        // The nested entities would expand, but the expected message is the one about a document
        // type definition: any DTD is refused.
        QTest::newRow("entities that would grow") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
            "<d:multistatus xmlns:d=\"DAV:\">&b;</d:multistatus>")
                                                  << QStringLiteral("服务器的回答带有文档类型定义");
        // 100000 unclosed <x> elements inside the root; the expected message is the nesting one,
        // not the malformed-XML one, so the depth limit has to trip before the input runs out.
        QTest::newRow("too deep") << multistatus(QByteArray("<x>").repeated(100000))
                                  << QStringLiteral("服务器的回答嵌套太深");
        // One byte over MaxSize made of spaces must be refused with the size message, not with the
        // XML one.
        QTest::newRow("too large") << QByteArray(int(DavMultistatus::MaxSize) + 1, ' ')
                                   << QStringLiteral("服务器的回答太大");
    }

    void refusesWhatIsNoAnswer()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        const DavMultistatus answer = DavMultistatus::parse(xml);
        QVERIFY(!answer.ok);
        // A refused answer must also carry no resources, even ones parsed before the failure.
        QVERIFY(answer.resources.isEmpty());
        QVERIFY2(answer.error.startsWith(error), qPrintable(answer.error));
    }

    // Rows pair a body with the DAV condition names expected from it; an empty list stands for
    // "not a DAV error".
    void readsErrorConditions_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("conditions");
        // An error root in the default DAV namespace with a self-closing condition gives that
        // condition's local name.
        QTest::newRow("Radicale's forgotten token") << QByteArray(
            "<?xml version='1.0' encoding='utf-8'?>\n<error xmlns=\"DAV:\"><valid-sync-token />"
            "</error>") << QStringList { QStringLiteral("valid-sync-token") };
        // Text content and a condition element from another namespace are both ignored; only DAV:
        // child elements are reported.
        QTest::newRow("with a text and a condition of another namespace")
            << QByteArray("<D:error xmlns:D=\"DAV:\"><D:number-of-matches-within-limits/>"
                          "<x:other xmlns:x=\"urn:x\"/>too many</D:error>")
            << QStringList { QStringLiteral("number-of-matches-within-limits") };
        // A multistatus root is not an error body, so no conditions come back.
        QTest::newRow("a multistatus is no error") << multistatus(QByteArray()) << QStringList();
        QTest::newRow("an HTML page") << QByteArray("<html><body>403</body></html>") << QStringList();
        // A body cut off inside a DAV condition still gives nothing; a partial result is never
        // returned.
        QTest::newRow("not well formed")
            << QByteArray("<D:error xmlns:D=\"DAV:\"><D:valid-sync-token>") << QStringList();
        QTest::newRow("with a document type") << QByteArray(
            "<!DOCTYPE e [<!ENTITY a \"a\">]><D:error xmlns:D=\"DAV:\"><D:valid-sync-token/>"
            "</D:error>") << QStringList();
        // The same 100000-deep nesting as in the parse test gives an empty list, not a crash or a
        // partial result.
        QTest::newRow("too deep") << QByteArray(
            "<D:error xmlns:D=\"DAV:\">" + QByteArray("<x>").repeated(100000))
                                  << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }

    void readsErrorConditions()
    {
        QFETCH(QByteArray, xml);
        // errorConditions returns only a list and has no ok flag, so every failure case above is
        // told apart solely by the list being empty.
        QTEST(DavMultistatus::errorConditions(xml), "conditions");
    }
};

QTEST_GUILESS_MAIN(DavMultistatusTest)
#include "tst_davmultistatus.moc"
