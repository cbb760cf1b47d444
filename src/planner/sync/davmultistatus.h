#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

/// One resource of a WebDAV multistatus answer (RFC 4918), with the properties a CalDAV sync asks for.
struct DavResource
{
    QString href;
    /// The HTTP status of the resource (a deleted one in a sync-collection report is 404), or of its
    /// properties found; 0 when the answer gave none.
    int status = 0;
    QString etag;
    QByteArray calendarData;
    bool isCollection = false;
    bool isCalendar = false;
    /// The href inside current-user-principal and calendar-home-set, for finding the calendar.
    QString principal;
    QString calendarHome;
    QString displayName;
    /// The components a calendar takes (supported-calendar-component-set), upper case; empty when the
    /// server did not say, which means every kind (RFC 4791, 5.2.3).
    QStringList components;
};

/// A multistatus answer: PROPFIND, calendar-multiget and sync-collection alike.
struct DavMultistatus
{
    /// False when the answer is no multistatus document; then `error` says why and nothing else is set.
    bool ok = false;
    QString error;
    QVector<DavResource> resources;
    /// The sync-collection report's new token; empty for other answers.
    QString syncToken;

    /// Reads a server's answer. Whatever it holds, this never hangs or crashes: a document with a DTD, one
    /// that is not well formed, nested deeper than any answer is, or larger than MaxSize is refused whole.
    static DavMultistatus parse(const QByteArray &xml);
    /// The preconditions a DAV:error answer names (RFC 4918, 16), such as "valid-sync-token" for a
    /// sync-collection report with a token the server no longer knows; empty for any other body. Bounded
    /// as parse() is.
    static QStringList errorConditions(const QByteArray &xml);
    static constexpr qint64 MaxSize = 32 * 1024 * 1024;
    static constexpr int MaxDepth = 32;
};
