#include "appearance/gbkcodec.h"

#include "appearance/cp936table.h"

#include <QHash>
#include <QStringEncoder>

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool hasSurrogates(QStringView text)
{
    for (QChar c : text) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<uchar>(c) >= 0x80)
            return false;
    }
    return true;
}

// The GBK bytes of one character, or nothing when code page 936 has no code for it. A fresh converter each
// time, because its error flag never resets, and ICU drops some characters silently instead of writing '?'.
QByteArray cp936Code(QStringView character)
{
    QStringEncoder cp936("GBK", QStringEncoder::Flag::Stateless);
    QByteArray bytes = cp936.encode(character);
    if (cp936.hasError())
        return {};
    return bytes;
}

bool isLeadByte(uchar b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isTrailByte(uchar b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

bool isDigitByte(uchar b)
{
    return b >= 0x30 && b <= 0x39;
}

// For a few characters missing from code page 936, GB18030 uses two-byte codes that code page 936 gives to
// private-use characters (A8BC is U+1E3F in GB18030 and U+E7C7 in code page 936). Written as its GB18030
// bytes such a character would read back as the private-use one, so it travels as the four-byte sequence
// of its private-use twin instead, which a code page 936 writer never produces; reading turns it back.
// The table is worked out from the converters, so it follows whichever GB18030 edition ICU implements.
struct TwinTable
{
    QHash<char32_t, QByteArray> bytesOf; // character -> four-byte sequence of its twin
    QHash<char32_t, char32_t> characterOf; // twin -> character
};

const TwinTable &twins()
{
    static const TwinTable table = [] {
        TwinTable result;
        QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
        QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
        QStringEncoder gb18030Encoder("GB18030", QStringEncoder::Flag::Stateless);
        char code[2];
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (!isTrailByte(static_cast<uchar>(trail)))
                    continue;
                code[0] = static_cast<char>(lead);
                code[1] = static_cast<char>(trail);
                const QString inCp936 = gbk.decode(QByteArrayView(code, 2));
                const QString inGb18030 = gb18030.decode(QByteArrayView(code, 2));
                if (inCp936 == inGb18030 || inCp936.size() != 1 || inGb18030.size() != 1
                    || inGb18030.front() == QChar::ReplacementCharacter)
                    continue;
                // The euro sign has a code page 936 byte of its own (0x80) and needs no twin.
                if (!cp936Code(inGb18030).isEmpty())
                    continue;
                const QByteArray twinBytes = gb18030Encoder.encode(inCp936);
                if (twinBytes.size() != 4)
                    continue;
                result.bytesOf.insert(inGb18030.front().unicode(), twinBytes);
                result.characterOf.insert(inCp936.front().unicode(), inGb18030.front().unicode());
            }
        }
        return result;
    }();
    return table;
}

QByteArray encodeGbk(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder cp936("GBK", QStringEncoder::Flag::Stateless);
    QByteArray bytes;
    // The converter may hold back half a surrogate pair without calling it an error, so text with
    // surrogates always takes the careful way.
    if (!hasSurrogates(text)) {
        bytes = cp936.encode(text);
        if (!cp936.hasError())
            return bytes;
    }

    // Something does not fit code page 936: go one character at a time.
    bytes.clear();
    bytes.reserve(text.size() * 4);
    std::optional<QStringEncoder> gb18030;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
            ++i;
            continue;
        }
        qsizetype length = 1;
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            length = 2;
        else if (c.isSurrogate()) {
            // Half a surrogate pair is no character and has no bytes anywhere.
            bytes += '?';
            ++i;
            continue;
        }
        const QStringView character = text.sliced(i, length);
        i += length;
        if (length == 1) {
            const QByteArray inCp936 = cp936Code(character);
            if (!inCp936.isEmpty()) {
                bytes += inCp936;
                continue;
            }
        }
        const char32_t codePoint = length == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                               : char32_t(character[0].unicode());
        const auto twin = twins().bytesOf.constFind(codePoint);
        if (twin != twins().bytesOf.constEnd()) {
            bytes += *twin;
            continue;
        }
        if (!gb18030)
            gb18030.emplace("GB18030", QStringEncoder::Flag::Stateless);
        const QByteArray inGb18030 = gb18030->encode(character);
        bytes += inGb18030.size() == 4 ? inGb18030 : QByteArrayLiteral("?");
    }
    return bytes;
}

} // namespace

QString GbkDecoder::decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const uchar b = data[i];
        if (b < 0x80) {
            text += QLatin1Char(static_cast<char>(b));
            ++i;
            continue;
        }
        // 0x80 (the euro sign) and 0xFF are single bytes of code page 936.
        if (!isLeadByte(b)) {
            appendCp936(text, bytes.sliced(i, 1));
            ++i;
            continue;
        }
        if (i + 1 < size && isTrailByte(data[i + 1])) {
            appendCp936(text, bytes.sliced(i, 2));
            i += 2;
            continue;
        }
        if (i + 3 < size && isDigitByte(data[i + 1]) && isLeadByte(data[i + 2]) && isDigitByte(data[i + 3])) {
            appendFourByte(text, bytes.sliced(i, 4));
            i += 4;
        } else {
            text += QChar::ReplacementCharacter;
            ++i;
        }
    }
    return text;
}

void GbkDecoder::appendCp936(QString &text, QByteArrayView code)
{
    const auto *data = reinterpret_cast<const uchar *>(code.data());
    const char16_t unit
        = code.size() == 1 ? Cp936Table::oneByteCode(data[0]) : Cp936Table::twoByteCode(data[0], data[1]);
    if (unit != 0) {
        text += QChar(unit);
        return;
    }
    if (!m_cp936)
        m_cp936.emplace("GBK", QStringDecoder::Flag::Stateless);
    text += m_cp936->decode(code);
}

void GbkDecoder::appendFourByte(QString &text, QByteArrayView sequence)
{
    if (!m_gb18030)
        m_gb18030.emplace("GB18030", QStringDecoder::Flag::Stateless);
    const QString decoded = m_gb18030->decode(sequence);
    if (decoded.size() == 1) {
        const auto twin = twins().characterOf.constFind(decoded.front().unicode());
        if (twin != twins().characterOf.constEnd()) {
            const char32_t character = *twin;
            text += QStringView(QChar::fromUcs4(character));
            return;
        }
    }
    text += decoded.isEmpty() ? QString(QChar::ReplacementCharacter) : decoded;
}

namespace Gbk {

QByteArray encode(const QString &text)
{
    return encodeGbk(text);
}

QString decode(const QByteArray &bytes)
{
    GbkDecoder decoder;
    return decoder.decode(bytes);
}

} // namespace Gbk
