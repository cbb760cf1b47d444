#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

/// GBK as Windows code page 936 has it. Characters GBK cannot hold travel as GB18030 four-byte sequences,
/// so no text is lost on the way through a file.
namespace Gbk {
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
} // namespace Gbk

// Decodes code page 936 text with GB18030 four-byte sequences in it. Code page 936 itself comes from a
// table written from ICU at build time, so reading a skin opens no converter. The walk hands the converters
// only complete sequences, so they carry no state from one call to the next and one pair serves a whole
// file; a byte that starts no valid sequence becomes U+FFFD on its own and never swallows the bytes after it.
class GbkDecoder
{
public:
    QString decode(QByteArrayView bytes);

private:
    void appendCp936(QString &text, QByteArrayView code);
    void appendFourByte(QString &text, QByteArrayView sequence);

    // Opened on first use: the code page 936 one only for a code the table leaves to it.
    std::optional<QStringDecoder> m_cp936;
    std::optional<QStringDecoder> m_gb18030;
};
