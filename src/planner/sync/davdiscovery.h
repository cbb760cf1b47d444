#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

/// Finds the calendar collection behind the address of an account (RFC 4791, RFC 6764): the address may
/// be the calendar itself, a principal, a calendar home, or the server's root, from which the well-known
/// address, current-user-principal and calendar-home-set lead to the calendars. Of several, the first
/// that takes events (VEVENT) in the order of their addresses is taken, so every machine picks the same.
///
/// Pure: it says which PROPFIND to send next and reads the answer; the client does the talking. Every
/// address it follows (a redirect, or an href in an answer) stays on the scheme, host and port of the
/// account's address, so the password never goes to another server; http may become https, https
/// becomes http only when the user allowed plain http. A discovery ends after MaxSteps requests.
class DavDiscovery
{
public:
    struct Step
    {
        enum class Kind
        {
            Ask, ///< send a PROPFIND of Body to url with the depth
            Found, ///< url is the calendar collection
            Failed, ///< error (Chinese) says why, or status is the server's refusal
        };
        Kind kind = Kind::Failed;
        QUrl url;
        int depth = 0;
        QString error;
        int status = 0;
    };

    static const QByteArray Body;
    static constexpr int MaxSteps = 10;

    DavDiscovery(const QUrl &address, bool allowPlainHttp);

    Step start();
    /// The answer to the step asked last: the HTTP status (0 with `transportError` when none came), the
    /// Location header of a redirect, and the body.
    Step answered(int status, const QString &transportError, const QString &location, const QByteArray &body);

    /// Whether an address met on the way may be followed from the account's address `from`.
    static bool mayFollow(const QUrl &from, const QUrl &to, bool allowPlainHttp);

private:
    enum class Phase
    {
        Address, ///< the address, or where the well-known address led
        Principal,
        Home,
    };

    Step ask(const QUrl &url, Phase phase, int depth);
    Step failed(const QString &error) const;
    Step refused(int status) const;
    Step redirected(const QString &location);
    Step atAddress(const QByteArray &body);
    Step atPrincipal(const QByteArray &body);
    Step atHome(const QByteArray &body);
    Step home(const QString &href);
    Step wellKnown();
    /// The href resolved against the address asked, or an empty URL when it may not be followed.
    QUrl follow(const QString &href) const;

    QUrl m_address;
    bool m_allowPlainHttp = false;
    QUrl m_asked;
    Phase m_phase = Phase::Address;
    int m_steps = 0;
    bool m_triedWellKnown = false;
};
