/*
 * Builds a CSV document in memory and writes it to disk in one step. The constructor seeds the
 * buffer with the UTF-8 byte-order mark. Each addRow or addTextRow call appends one CR LF ended
 * line of escaped fields. bytes() returns the whole buffer for a caller to pass to save.
 */
#include "planner/logic/csvwriter.h"

#include <QSaveFile>

CsvWriter::CsvWriter()
    : m_bytes("\xEF\xBB\xBF")
{ }

QByteArray CsvWriter::field(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Example: the text 3" x 5 is written as "3"" x 5", with its quote doubled and the field
    // quoted; a text without a comma, quote or line break is written bare.
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QString CsvWriter::guardedText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        return QLatin1Char('\'') + text;
    return text;
}

void CsvWriter::addRow(const QStringList &fields)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_bytes += ',';
        m_bytes += field(fields.at(i));
    }
    m_bytes += "\r\n";
}

void CsvWriter::addTextRow(const QStringList &fields, const QList<int> &textColumns)
{
    QStringList guarded = fields;
    for (const int column : textColumns) {
        // Column numbers outside the row are skipped, so a short row needs no padding.
        if (column >= 0 && column < guarded.size())
            guarded[column] = guardedText(guarded.at(column));
    }
    addRow(guarded);
}

bool CsvWriter::save(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write discards the temporary file, so the target keeps its old content.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
