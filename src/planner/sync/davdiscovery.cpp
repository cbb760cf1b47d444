/*
 * Runs calendar discovery as a small state machine: start() asks the account's address, and each
 * answered() call reads the reply to the request asked last, in the phase recorded with it, and
 * returns the next Step. Replies lead from the address (or the well-known address) to a principal,
 * then to a calendar home, whose depth-1 listing names the calendar. Every address taken from a
 * redirect or an href passes mayFollow against the account's address. ask() counts the requests so
 * that a discovery fails after MaxSteps. The caller must send each Ask step and hand its reply to
 * answered() before anything else, because m_asked and m_phase describe only the latest request.
 */
#include "planner/sync/davdiscovery.h"

#include "planner/sync/davmultistatus.h"

#include <algorithm>

namespace {

// Only these two schemes may be followed, so a Location or href with any other scheme is refused.
bool isHttp(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Lets "/cal" and "/cal/" compare as the same path.
QString withSlash(QString path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// A calendar that lists no components counts as taking events; one that lists them must include
// VEVENT.
bool takesEvents(const DavResource &resource)
{
    return resource.isCalendar
        && (resource.components.isEmpty() || resource.components.contains(QLatin1String("VEVENT")));
}

} // namespace

const QByteArray DavDiscovery::Body
    = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:resourcetype/>"
      "<d:current-user-principal/><c:calendar-home-set/><c:supported-calendar-component-set/>"
      "<d:displayname/></d:prop></d:propfind>";

DavDiscovery::DavDiscovery(const QUrl &address, bool allowPlainHttp)
    : m_address(address)
    , m_allowPlainHttp(allowPlainHttp)
{ }

bool DavDiscovery::mayFollow(const QUrl &from, const QUrl &to, bool allowPlainHttp)
{
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    // A target carrying user info is refused, and hosts are compared ignoring case.
    if (!to.isValid() || !isHttp(toScheme) || !to.userInfo().isEmpty()
        || from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (fromScheme == toScheme)
        return portOf(from) == portOf(to);
    // To https the password is only safer; back to http only when the user said plain http is fine.
    return toScheme == QLatin1String("https") || allowPlainHttp;
}

DavDiscovery::Step DavDiscovery::start()
{
    return ask(m_address, Phase::Address, 0);
}

DavDiscovery::Step DavDiscovery::ask(const QUrl &url, Phase phase, int depth)
{
    // The counter rises before the check, so requests 1 to MaxSteps go out (the first one from
    // start() included) and the next one fails.
    if (++m_steps > MaxSteps)
        return failed(QStringLiteral("找日历时服务器让人转了太多次"));
    // m_asked is the base that later Locations and hrefs resolve against, and the path atAddress
    // and atHome compare with.
    m_asked = url;
    m_phase = phase;
    Step step;
    step.kind = Step::Kind::Ask;
    step.url = url;
    step.depth = depth;
    return step;
}

DavDiscovery::Step DavDiscovery::failed(const QString &error) const
{
    Step step;
    step.error = error;
    return step;
}

DavDiscovery::Step DavDiscovery::refused(int status) const
{
    Step step;
    step.status = status;
    return step;
}

DavDiscovery::Step DavDiscovery::answered(
    int status, const QString &transportError, const QString &location, const QByteArray &body)
{
    // A status of 0 with no error text still fails, with a general network message.
    if (!transportError.isEmpty() || status == 0)
        return failed(transportError.isEmpty() ? QStringLiteral("网络出错") : transportError);
    // A redirect is handled the same way in every phase.
    if (status >= 300 && status <= 399)
        return redirected(location);
    if (status >= 200 && status <= 299) {
        switch (m_phase) {
        case Phase::Address:
            return atAddress(body);
        case Phase::Principal:
            return atPrincipal(body);
        case Phase::Home:
            return atHome(body);
        }
    }
    // A server root that is no WebDAV resource may still know the well-known address.
    const bool mayBeElsewhere = status != 401 && (status < 500 || status == 501);
    if (m_phase == Phase::Address && mayBeElsewhere && !m_triedWellKnown)
        return wellKnown();
    return refused(status);
}

DavDiscovery::Step DavDiscovery::redirected(const QString &location)
{
    if (location.isEmpty())
        return failed(QStringLiteral("服务器要求转到别的地址，却没有说是哪里"));
    // Resolving against the URL just asked makes a relative Location work.
    const QUrl to = m_asked.resolved(QUrl(location));
    if (!mayFollow(m_address, to, m_allowPlainHttp))
        return failed(QStringLiteral("服务器要求转到“%1”，它不在同步地址的服务器上（或不加密），没有跟过去；"
                                     "确认可信后请把同步地址设成它")
                          .arg(to.toString(QUrl::RemoveUserInfo)));
    // The phase is kept across the redirect, and a home is asked again at depth 1 so its children
    // are still listed.
    return ask(to, m_phase, m_phase == Phase::Home ? 1 : 0);
}

DavDiscovery::Step DavDiscovery::wellKnown()
{
    m_triedWellKnown = true;
    // Scheme, host and port stay as in the account's address; only the path is replaced.
    QUrl url = m_address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    url.setPath(QStringLiteral("/.well-known/caldav"));
    return ask(url, Phase::Address, 0);
}

QUrl DavDiscovery::follow(const QString &href) const
{
    const QUrl url = m_asked.resolved(QUrl(href));
    // Callers treat the empty URL as "may not be followed".
    return mayFollow(m_address, url, m_allowPlainHttp) ? url : QUrl();
}

DavDiscovery::Step DavDiscovery::atAddress(const QByteArray &body)
{
    const DavMultistatus answer = DavMultistatus::parse(body);
    if (!answer.ok)
        return failed(answer.error);
    // The resource asked about; a Depth 0 answer has only it, but a server may name it in any spelling.
    const QString asked = withSlash(m_asked.path());
    const auto self = std::find_if(answer.resources.cbegin(), answer.resources.cend(),
        [&](const DavResource &resource) { return withSlash(follow(resource.href).path()) == asked; });
    // With no resources at all, value(0) gives a default resource that is no calendar and has
    // empty fields, so the search goes on to the well-known address or fails.
    const DavResource resource = self != answer.resources.cend() ? *self : answer.resources.value(0);
    if (resource.isCalendar) {
        if (!takesEvents(resource))
            return failed(QStringLiteral("“%1”这个日历不能放日程（VEVENT）").arg(m_asked.toString()));
        Step step;
        step.kind = Step::Kind::Found;
        // The URL found is the one last asked, which may be where a redirect led rather than the
        // account's address.
        step.url = m_asked;
        return step;
    }
    // A calendar home is used before a principal because it saves a request.
    if (!resource.calendarHome.isEmpty())
        return home(resource.calendarHome);
    if (!resource.principal.isEmpty()) {
        const QUrl principal = follow(resource.principal);
        if (principal.isEmpty())
            return failed(
                QStringLiteral("服务器说账户在另一台服务器上（%1），没有跟过去").arg(resource.principal));
        return ask(principal, Phase::Principal, 0);
    }
    // When the address gives no calendar, home or principal, the well-known address is tried once
    // before failing.
    if (!m_triedWellKnown)
        return wellKnown();
    return failed(QStringLiteral("在“%1”找不到日历").arg(m_address.toString()));
}

DavDiscovery::Step DavDiscovery::home(const QString &href)
{
    const QUrl url = follow(href);
    if (url.isEmpty())
        return failed(QStringLiteral("服务器说日历在另一台服务器上（%1），没有跟过去").arg(href));
    // Depth 1 lists the home's children, which are the candidate calendars.
    return ask(url, Phase::Home, 1);
}

DavDiscovery::Step DavDiscovery::atPrincipal(const QByteArray &body)
{
    const DavMultistatus answer = DavMultistatus::parse(body);
    if (!answer.ok)
        return failed(answer.error);
    // The first resource that names a calendar home wins.
    for (const DavResource &resource : answer.resources) {
        if (!resource.calendarHome.isEmpty())
            return home(resource.calendarHome);
    }
    return failed(QStringLiteral("服务器没有说这个账户的日历在哪里（calendar-home-set）"));
}

DavDiscovery::Step DavDiscovery::atHome(const QByteArray &body)
{
    const DavMultistatus answer = DavMultistatus::parse(body);
    if (!answer.ok)
        return failed(answer.error);
    QList<QUrl> calendars;
    for (const DavResource &resource : answer.resources) {
        const QUrl url = follow(resource.href);
        // The home itself shows up in its own depth-1 listing and is left out by comparing paths;
        // hrefs that may not be followed are dropped too.
        if (takesEvents(resource) && !url.isEmpty() && withSlash(url.path()) != withSlash(m_asked.path()))
            calendars.append(url);
    }
    if (calendars.isEmpty())
        return failed(QStringLiteral("服务器上这个账户没有可以放日程的日历，请先建一个"));
    // Sorting by decoded path makes every machine pick the same calendar, e.g. /cal/a/ comes
    // before /cal/b/.
    std::sort(calendars.begin(), calendars.end(),
        [](const QUrl &a, const QUrl &b) { return a.path(QUrl::FullyDecoded) < b.path(QUrl::FullyDecoded); });
    Step step;
    step.kind = Step::Kind::Found;
    step.url = calendars.constFirst();
    return step;
}
