/*
 * Parses WebDAV multistatus replies into DavMultistatus and reads DAV:error bodies into condition
 * names, using a Reader class around QXmlStreamReader. Only next() reads tokens, and it keeps the
 * element depth. Each helper (text, innerHref, response, propstat, components) starts at the
 * element just opened and reads until the depth drops below it, so each one takes exactly its own
 * element's subtree and unknown elements are passed over. Bodies larger than MaxSize, nested
 * deeper than MaxDepth, carrying a DTD or not well-formed give an error result instead of partial
 * data.
 */
#include "planner/sync/davmultistatus.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QString Dav = QStringLiteral("DAV:");
const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// Both the namespace URI and the local name must match; the prefix the server used plays no part.
bool is(const QXmlStreamReader &reader, const QString &space, const char *name)
{
    return reader.namespaceUri() == space && reader.name() == QLatin1String(name);
}

// "HTTP/1.1 404 Not Found" gives 404; 0 for anything else.
int statusCode(const QString &line)
{
    // "HTTP/2 200" also gives 200, while "HTTP/1.1 2000" gives 0, because \b needs the code to end
    // after three digits.
    static const QRegularExpression pattern(QStringLiteral("^\\s*HTTP/\\d(?:\\.\\d)?\\s+(\\d{3})\\b"));
    const QRegularExpressionMatch match = pattern.match(line);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Reads the document with the elements it knows; the rest is passed over.
class Reader
{
public:
    explicit Reader(const QByteArray &xml)
        : m_xml(xml)
    { }

    DavMultistatus read()
    {
        DavMultistatus result;
        bool sawRoot = false;
        while (next()) {
            // A document with any doctype declaration is refused outright.
            if (m_xml.isDTD())
                return failed(QStringLiteral("服务器的回答带有文档类型定义"));
            if (!m_xml.isStartElement())
                continue;
            // The root must be DAV:multistatus; below it only response and sync-token at depth 2
            // are read, and the loop passes over the rest.
            if (m_depth == 1) {
                if (!is(m_xml, Dav, "multistatus"))
                    return failed(QStringLiteral("服务器的回答不是 WebDAV 的 multistatus"));
                sawRoot = true;
            } else if (m_depth == 2 && is(m_xml, Dav, "response")) {
                result.resources.append(response());
            } else if (m_depth == 2 && is(m_xml, Dav, "sync-token")) {
                result.syncToken = text();
            }
        }
        // An error set by next(), such as too deep, takes precedence over the XML reader's own
        // error, which is reported with its line.
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = QStringLiteral("服务器的回答不是可以读取的 XML（第 %1 行）").arg(m_xml.lineNumber());
        // A body with no root element at all counts as empty.
        if (m_error.isEmpty() && !sawRoot)
            m_error = QStringLiteral("服务器的回答是空的");
        if (!m_error.isEmpty())
            return failed(m_error);
        result.ok = true;
        return result;
    }

private:
    DavMultistatus failed(const QString &error)
    {
        DavMultistatus result;
        result.error = error;
        return result;
    }

    // The next token, keeping the depth; false at the end, on an error, or when too deep.
    bool next()
    {
        if (m_xml.atEnd() || !m_error.isEmpty())
            return false;
        m_xml.readNext();
        // The start element that would go past MaxDepth stops the whole read, not just the current
        // helper.
        if (m_xml.isStartElement() && ++m_depth > DavMultistatus::MaxDepth) {
            m_error = QStringLiteral("服务器的回答嵌套太深");
            return false;
        }
        if (m_xml.isEndElement())
            --m_depth;
        // Returns false at the end of the document or on an error, which also ends every loop of
        // the helpers.
        return !m_xml.hasError() && !m_xml.isEndDocument();
    }

    // The text of the element just started, to its end.
    QString text()
    {
        const int depth = m_depth;
        QString value;
        // Text inside nested child elements is joined in as well, then trimmed.
        while (next() && m_depth >= depth) {
            if (m_xml.isCharacters())
                value += m_xml.text();
        }
        return value.trimmed();
    }

    // The href inside the element just started (current-user-principal, calendar-home-set).
    QString innerHref()
    {
        const int depth = m_depth;
        QString href;
        while (next() && m_depth >= depth) {
            // Only the first DAV:href is kept; later ones are still read to keep the depth right.
            if (m_xml.isStartElement() && is(m_xml, Dav, "href") && href.isEmpty())
                href = text();
        }
        return href;
    }

    DavResource response()
    {
        DavResource resource;
        const int depth = m_depth;
        while (next() && m_depth >= depth) {
            if (!m_xml.isStartElement())
                continue;
            // Only direct children of the response count; a status here is the response's own,
            // e.g. 404 for a member that is gone.
            if (m_depth == depth + 1 && is(m_xml, Dav, "href"))
                resource.href = text();
            else if (m_depth == depth + 1 && is(m_xml, Dav, "status"))
                resource.status = statusCode(text());
            else if (m_depth == depth + 1 && is(m_xml, Dav, "propstat"))
                propstat(resource);
        }
        return resource;
    }

    // The properties of a propstat, taken only when its status is 2xx.
    void propstat(DavResource &resource)
    {
        const int depth = m_depth;
        // Properties are gathered into a scratch resource first, so a propstat whose status is not
        // 2xx leaves the resource untouched.
        DavResource found;
        int status = 0;
        while (next() && m_depth >= depth) {
            if (!m_xml.isStartElement())
                continue;
            if (is(m_xml, Dav, "status"))
                status = statusCode(text());
            else if (is(m_xml, Dav, "getetag"))
                found.etag = text();
            else if (is(m_xml, CalDav, "calendar-data"))
                found.calendarData = text().toUtf8();
            else if (is(m_xml, Dav, "collection"))
                found.isCollection = true;
            else if (is(m_xml, CalDav, "calendar"))
                found.isCalendar = true;
            else if (is(m_xml, Dav, "current-user-principal"))
                found.principal = innerHref();
            else if (is(m_xml, CalDav, "calendar-home-set"))
                found.calendarHome = innerHref();
            else if (is(m_xml, Dav, "displayname"))
                found.displayName = text();
            else if (is(m_xml, CalDav, "supported-calendar-component-set"))
                found.components = components();
        }
        // Example: a 404 propstat that lists calendar-home-set as missing is dropped, and so is a
        // propstat with no status element (status 0).
        if (status < 200 || status > 299)
            return;
        // Merging: the first 2xx status stays, a non-empty value from a later propstat replaces an
        // earlier one, and the flags are combined with or.
        resource.status = resource.status ? resource.status : status;
        resource.etag = found.etag.isEmpty() ? resource.etag : found.etag;
        if (!found.calendarData.isEmpty())
            resource.calendarData = found.calendarData;
        resource.isCollection = resource.isCollection || found.isCollection;
        resource.isCalendar = resource.isCalendar || found.isCalendar;
        resource.principal = found.principal.isEmpty() ? resource.principal : found.principal;
        resource.calendarHome = found.calendarHome.isEmpty() ? resource.calendarHome : found.calendarHome;
        resource.displayName = found.displayName.isEmpty() ? resource.displayName : found.displayName;
        resource.components = found.components.isEmpty() ? resource.components : found.components;
    }

    // The names of the comp elements inside the element just started.
    QStringList components()
    {
        const int depth = m_depth;
        QStringList names;
        while (next() && m_depth >= depth) {
            if (m_xml.isStartElement() && is(m_xml, CalDav, "comp"))
                names.append(m_xml.attributes().value(QLatin1String("name")).toString().toUpper());
        }
        return names;
    }

public:
    // The DAV: elements inside a DAV:error root; empty for any other document.
    QStringList conditions()
    {
        QStringList names;
        while (next()) {
            if (m_xml.isDTD())
                return {};
            if (!m_xml.isStartElement())
                continue;
            // Any root other than DAV:error gives no conditions; DAV children at depth 2 are
            // collected, e.g. valid-sync-token.
            if (m_depth == 1 && !is(m_xml, Dav, "error"))
                return {};
            if (m_depth == 2 && m_xml.namespaceUri() == Dav)
                names.append(m_xml.name().toString());
        }
        // A malformed document gives an empty list rather than the names read before the error.
        return m_error.isEmpty() && !m_xml.hasError() ? names : QStringList();
    }

private:
    QXmlStreamReader m_xml;
    int m_depth = 0;
    QString m_error;
};

} // namespace

DavMultistatus DavMultistatus::parse(const QByteArray &xml)
{
    DavMultistatus refused;
    // Size is checked first, then whitespace-only bodies, both before any XML is parsed.
    if (xml.size() > MaxSize)
        refused.error = QStringLiteral("服务器的回答太大");
    else if (xml.trimmed().isEmpty())
        refused.error = QStringLiteral("服务器的回答是空的");
    if (!refused.error.isEmpty())
        return refused;
    return Reader(xml).read();
}

QStringList DavMultistatus::errorConditions(const QByteArray &xml)
{
    // An oversized body gives no conditions without being parsed.
    if (xml.size() > MaxSize)
        return {};
    return Reader(xml).conditions();
}
