#include "appearance/inifile.h"

#include "appearance/appearanceerror.h"
#include "appearance/gbkcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <optional>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Decodes the lines of one document, GBK or UTF-8.
class LineDecoder
{
public:
    explicit LineDecoder(bool utf8)
        : m_utf8(utf8)
    { }
    QString decode(QByteArrayView bytes) { return m_utf8 ? QString::fromUtf8(bytes) : m_gbk.decode(bytes); }

private:
    bool m_utf8;
    GbkDecoder m_gbk;
};

// The Windows profile functions ignore spaces and tabs around names and values; a CR left over from a
// doubled line end goes the same way.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

QString valueAsRead(QStringView text)
{
    QStringView value = trimmed(text);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2);
    if (value.size() > IniFile::MaxValueLength) {
        qsizetype length = IniFile::MaxValueLength;
        // Never keep half of a surrogate pair.
        if (value[length - 1].isHighSurrogate())
            --length;
        value = value.first(length);
    }
    return value.toString();
}

// The text to write for a value so that reading gives the value back: the format has no escapes, so a line
// feed becomes a space, and quotes protect blanks at the ends and quotes that reading would strip. A carriage
// return inside a line is text like any other, as reading keeps it.
QString valueToWrite(const QString &value)
{
    QString text = value;
    text.replace(u'\n', u' ');
    const bool needsQuotes = !text.isEmpty()
        && (isBlank(text.front()) || isBlank(text.back())
            || (text.size() >= 2 && text.front() == u'"' && text.back() == u'"'));
    if (needsQuotes)
        return u'"' + text + u'"';
    return text;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Hexadecimal takes up to 32 bits and wraps to the signed value (0xFFFFFFFF is -1, as in the Windows
// reader), so colours written in hexadecimal by hand work; decimal must fit the signed 32-bit range.
bool parseInteger(QStringView text, qint32 *result)
{
    bool negative = false;
    bool hex = false;
    qsizetype i = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        hex = true;
        i = 2;
    } else {
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            negative = text[i] == u'-';
            ++i;
        }
        if (i < text.size() && text[i] == u'$') {
            hex = true;
            ++i;
        }
    }
    if (i == text.size())
        return false;
    quint64 magnitude = 0;
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0 || (!hex && digit > 9))
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<quint64>(digit);
        if (magnitude > limit)
            return false;
    }
    quint32 bits = static_cast<quint32>(magnitude);
    if (negative)
        bits = 0u - bits;
    *result = static_cast<qint32>(bits);
    return true;
}

} // namespace

IniFile IniFile::load(const QString &path)
{
    // Only regular files: a pipe or a device named as a skin would block or never end.
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    IniFile incomplete;
    incomplete.m_complete = false;
    if (info.size() > MaxFileSize)
        return incomplete;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return incomplete;
    // The size may have changed since it was asked for; one byte more than the limit tells. Asking for
    // the limit at once would keep a buffer of that size for the whole life of the document.
    QByteArray bytes = file.read(info.size() + 1);
    if (!file.atEnd() && bytes.size() <= MaxFileSize)
        bytes += file.read(MaxFileSize + 1 - bytes.size());
    if (bytes.size() > MaxFileSize || file.error() != QFileDevice::NoError || !file.atEnd())
        return incomplete;
    return fromBytes(bytes);
}

IniFile IniFile::fromBytes(const QByteArray &input)
{
    IniFile file;
    // Shared with the caller, not copied, when the text needs no line feed at its end.
    file.m_text = input;
    if (file.m_text.startsWith(Utf8Bom)) {
        file.m_utf8 = true;
        file.m_text.remove(0, Utf8Bom.size());
    }
    if (!file.m_text.isEmpty() && !file.m_text.endsWith('\n'))
        file.m_text += '\n';
    const QByteArrayView bytes(file.m_text);
    file.m_lines.reserve(bytes.count('\n'));
    LineDecoder decoder(file.m_utf8);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        QByteArrayView raw = bytes.sliced(start, end - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const ParsedLine line = parsedLine(decoder.decode(raw));
        // Writing never changes or splits lines that are neither sections nor keys, so a run of them is
        // kept as one entry: a file of a million blank lines costs one entry, not a million.
        if (line.kind != LineKind::Other)
            file.m_lines.append(makeLine(quint32(start), line.kind, nameHash(line.name)));
        else if (!file.m_lines.isEmpty() && file.m_lines.back().kind() == LineKind::Other)
            file.m_lines.back() = makeLine(file.m_lines.back().begin, LineKind::Other,
                quint32(start + raw.size() - file.m_lines.back().begin));
        else
            file.m_lines.append(makeLine(quint32(start), LineKind::Other, quint32(raw.size())));
        start = end + 1;
    }
    return file;
}

IniFile::ParsedLine IniFile::parsedLine(QStringView text)
{
    ParsedLine line;
    const QStringView content = trimmed(text);
    if (content.startsWith(u'[')) {
        const qsizetype close = content.indexOf(u']');
        line.kind = LineKind::Section;
        line.name = trimmed(close < 0 ? content.sliced(1) : content.sliced(1, close - 1)).toString();
        return line;
    }
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return line;
    line.kind = LineKind::Key;
    line.name = trimmed(content.first(equals)).toString();
    line.value = valueAsRead(content.sliced(equals + 1));
    return line;
}

quint32 IniFile::nameHash(QStringView name)
{
    QString folded = name.toString();
    for (QChar &c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return quint32(qHash(folded)) & PayloadMask;
}

IniFile::Line IniFile::makeLine(quint32 begin, LineKind kind, quint32 payload)
{
    return Line { begin, (quint32(kind) << 30) | (payload & PayloadMask) };
}

QByteArrayView IniFile::raw(const Line &line) const
{
    const QByteArrayView text(m_text);
    if (line.kind() == LineKind::Other)
        return text.sliced(line.begin, line.payload());
    QByteArrayView raw = text.sliced(line.begin, text.indexOf('\n', line.begin) - line.begin);
    if (raw.endsWith('\r'))
        raw.chop(1);
    return raw;
}

IniFile::ParsedLine IniFile::parsed(const Line &line) const
{
    LineDecoder decoder(m_utf8);
    return parsedLine(decoder.decode(raw(line)));
}

IniFile::Line IniFile::appendLine(const QByteArray &raw)
{
    LineDecoder decoder(m_utf8);
    const ParsedLine line = parsedLine(decoder.decode(raw));
    const auto begin = quint32(m_text.size());
    m_text += raw;
    m_text += '\n';
    return makeLine(
        begin, line.kind, line.kind == LineKind::Other ? quint32(raw.size()) : nameHash(line.name));
}

QByteArray IniFile::encodeText(const QString &text) const
{
    return m_utf8 ? text.toUtf8() : Gbk::encode(text);
}

qsizetype IniFile::findSection(const QString &section) const
{
    const quint32 hash = nameHash(section);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind() == LineKind::Section && line.payload() == hash
            && sameName(parsed(line).name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype sectionLine, const QString &key) const
{
    const quint32 hash = nameHash(key);
    for (qsizetype i = sectionLine + 1; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind() == LineKind::Section)
            break;
        if (line.kind() == LineKind::Key && line.payload() == hash && sameName(parsed(line).name, key))
            return i;
    }
    return -1;
}

std::optional<IniFile::ParsedLine> IniFile::findValue(const QString &section, const QString &key) const
{
    const qsizetype sectionLine = findSection(section);
    if (sectionLine < 0)
        return std::nullopt;
    const qsizetype keyLine = findKey(sectionLine, key);
    if (keyLine < 0)
        return std::nullopt;
    return parsed(m_lines[keyLine]);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findValue(section, key).has_value();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<ParsedLine> line = findValue(section, key);
    return line ? line->value : defaultValue;
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 defaultValue) const
{
    const std::optional<ParsedLine> line = findValue(section, key);
    qint32 value = 0;
    if (line && parseInteger(line->value, &value))
        return value;
    return defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QByteArray encodedValue = encodeText(valueToWrite(value));
    const qsizetype sectionLine = findSection(section);
    if (sectionLine < 0) {
        m_lines.append(appendLine('[' + encodeText(section) + ']'));
        m_lines.append(appendLine(encodeText(key) + '=' + encodedValue));
        return;
    }
    const qsizetype keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        // Keep the key as the file spells it, with its spacing; '=' is never part of a multi-byte
        // character, so the first '=' byte is the one the line was split at.
        const QByteArrayView old = raw(m_lines[keyLine]);
        const QByteArray replaced = old.first(old.indexOf('=') + 1).toByteArray() + encodedValue;
        m_lines[keyLine] = appendLine(replaced);
        return;
    }
    qsizetype insertAfter = sectionLine;
    for (qsizetype i = sectionLine + 1; i < m_lines.size() && m_lines[i].kind() != LineKind::Section; ++i) {
        if (m_lines[i].kind() == LineKind::Key)
            insertAfter = i;
    }
    m_lines.insert(insertAfter + 1, appendLine(encodeText(key) + '=' + encodedValue));
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray IniFile::toBytes() const
{
    qsizetype size = m_utf8 ? Utf8Bom.size() : 0;
    for (const Line &line : m_lines)
        size += raw(line).size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    if (m_utf8)
        bytes += Utf8Bom;
    for (const Line &line : m_lines) {
        const QByteArrayView text = raw(line);
        // A run of other lines keeps its lines' ends as the file had them; each is written as CR LF.
        qsizetype from = 0;
        for (qsizetype feed = text.indexOf('\n'); feed >= 0; feed = text.indexOf('\n', feed + 1)) {
            const qsizetype lineEnd = feed > 0 && text[feed - 1] == '\r' ? feed - 1 : feed;
            bytes += text.sliced(from, lineEnd - from);
            bytes += "\r\n";
            from = feed + 1;
        }
        bytes += text.sliced(from);
        bytes += "\r\n";
    }
    return bytes;
}

QString replaceableFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // The link stays where the user put it; what it leads to is the file. A dangling link leads nowhere.
        const QString target = info.canonicalFilePath();
        return !target.isEmpty() && QFileInfo(target).isFile() ? target : QString();
    }
    if (info.exists() && !info.isFile())
        return {};
    return path;
}

void IniFile::save(const QString &path) const
{
    const QString target = replaceableFile(path);
    if (target.isEmpty())
        throw AppearanceError(QStringLiteral("Unable to write to %1").arg(path));
    const QByteArray bytes = toBytes();
    // A file the reader would refuse is no skin: the old one is better kept.
    if (bytes.size() > MaxFileSize)
        throw AppearanceError(QStringLiteral("Unable to write to %1").arg(path));
    QSaveFile file(target);
    // Unbuffered, so that a short write (a full disk) shows in the count write() returns: through the
    // buffer it goes unnoticed and commit() would put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw AppearanceError(QStringLiteral("Unable to write to %1").arg(path));
}
