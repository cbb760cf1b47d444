#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

/// Comma-separated text that spreadsheet programs read: UTF-8 with a byte-order mark, fields quoted when
/// they hold a comma, a quote or a line break (quotes doubled), lines ended by CR LF.
class CsvWriter
{
public:
    CsvWriter();

    /// A row of numbers and dates the program wrote itself.
    void addRow(const QStringList &fields);
    /// A row whose fields hold text a user typed. A text that a spreadsheet would take for a formula
    /// (starting with =, +, -, @, a tab or a carriage return) gets a leading apostrophe so it stays text.
    void addTextRow(const QStringList &fields, const QList<int> &textColumns);

    QByteArray bytes() const { return m_bytes; }
    /// Writes a whole document at once: the file holds either its old content or the new one.
    static bool save(const QByteArray &bytes, const QString &path);

    static QByteArray field(const QString &text);
    static QString guardedText(const QString &text);

private:
    QByteArray m_bytes;
};
