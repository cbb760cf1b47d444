#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// An INI file of the Windows profile kind, in GBK bytes with CR LF line ends.
///
/// Sections and keys are matched without regard to ASCII case. Writing keeps every line it does not
/// change, replaces a value in place and appends a missing key to its section (a missing section at the end).
///
/// Reading follows the Windows profile functions: spaces and tabs around names and values are ignored, a
/// value in matching double quotes loses them, and where a section or a key appears twice the first one
/// counts. A file that starts with a UTF-8 byte order mark is read as UTF-8 and stays UTF-8 when written
/// back.
class IniFile
{
public:
    /// Longest value read, in characters; the rest of a longer value is cut off.
    static constexpr int MaxValueLength = 2047;
    /// Largest file read. A skin file is well under a kilobyte, and people keep notes and spare sections
    /// in theirs, so the limit is generous; it only bounds what a hostile file costs. A larger file is not
    /// read at all: a document never holds part of a file, so saving it can never cut the rest away.
    static constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;

    IniFile() = default;
    /// A file that does not exist or is no regular file gives an empty document. So does a file larger
    /// than MaxFileSize or one that cannot be read whole, and that document is not complete.
    static IniFile load(const QString &path);
    static IniFile fromBytes(const QByteArray &bytes);

    /// False when the document stands for a file that was there but could not be read whole; such a
    /// document must not replace its file.
    bool isComplete() const { return m_complete; }

    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    /// Decimal, "0x"/"0X" hexadecimal when longer than two characters, "$" hexadecimal; anything else
    /// gives the default.
    qint32 readInteger(const QString &section, const QString &key, qint32 defaultValue) const;
    /// Read as an integer; any non-zero value is true.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    /// A line feed in `value` is written as a space; a value that reading would change (spaces at either end,
    /// or enclosed in double quotes) is written in double quotes.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);
    void writeBool(const QString &section, const QString &key, bool value);

    QByteArray toBytes() const;
    /// Replaces the file atomically; throws AppearanceError "Unable to write to <path>" on failure and
    /// leaves the old file as it was. A symbolic link to a regular file stays and the file it points to is
    /// replaced; a link to anything else, or a path that is there but is no regular file, is refused.
    void save(const QString &path) const;

private:
    enum class LineKind : quint8
    {
        Other,
        Section,
        Key
    };
    // One line of the document, or a run of lines that are neither sections nor keys. A file may hold
    // millions of lines, so a line is only a place in m_text; its name and value are read from there
    // when asked for. A section or key line runs from `begin` to the next line feed (a carriage return
    // before it is no part of the line); a run of other lines is `payload` bytes long, its lines
    // separated by their original line ends. For a section or key, `payload` is a hash of its name
    // without ASCII case, which most lookups stop at.
    struct Line
    {
        quint32 begin = 0;
        quint32 kindAndPayload = 0;
        LineKind kind() const { return LineKind(kindAndPayload >> 30); }
        quint32 payload() const { return kindAndPayload & PayloadMask; }
    };
    static constexpr quint32 PayloadMask = (1u << 30) - 1;
    struct ParsedLine
    {
        LineKind kind = LineKind::Other;
        QString name; // section or key name, trimmed
        QString value; // as read: trimmed, unquoted and cut to MaxValueLength
    };
    static ParsedLine parsedLine(QStringView text);
    static quint32 nameHash(QStringView name);
    static Line makeLine(quint32 begin, LineKind kind, quint32 payload);
    QByteArrayView raw(const Line &line) const;
    ParsedLine parsed(const Line &line) const;
    /// Adds `raw` (one line, no line end) to m_text and gives its line.
    Line appendLine(const QByteArray &raw);
    QByteArray encodeText(const QString &text) const;
    qsizetype findSection(const QString &section) const;
    qsizetype findKey(qsizetype sectionLine, const QString &key) const;
    std::optional<ParsedLine> findValue(const QString &section, const QString &key) const;

    // The file's bytes after any byte order mark, each line ending in a line feed, followed by the lines
    // written since.
    QByteArray m_text;
    QList<Line> m_lines;
    bool m_utf8 = false; // the file began with a UTF-8 byte order mark
    bool m_complete = true;
};

/// Where a file at `path` may be replaced: `path` itself, or for a symbolic link the regular file it
/// leads to. Empty when the path is there but neither a regular file nor a link to one (a folder, a
/// device, a named pipe, a dangling link): replacing such a thing would destroy it.
QString replaceableFile(const QString &path);
