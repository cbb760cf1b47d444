#include "appearance/bitmaploader.h"

#include "appearance/appearanceerror.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <limits>

namespace {

// Larger than any bitmap of MaxPixels at 24 bits, small enough to read into memory at once.
constexpr qint64 MaxFileSize = 256LL * 1024 * 1024;

constexpr int FileHeaderSize = 14;

enum Compression : quint32
{
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3
};

[[noreturn]] void refuse()
{
    throw AppearanceError(QStringLiteral("Bitmap image is not valid"));
}

quint16 u16(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

quint32 u32(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 s32(const QByteArray &data, int offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

// Checks the file and info headers against the bytes actually present, so that a header claiming a huge or
// impossible picture is refused before the decoder allocates anything for it.
bool headersAreValid(const QByteArray &data)
{
    const qint64 size = data.size();
    if (size < FileHeaderSize + 12 || data.at(0) != 'B' || data.at(1) != 'M')
        return false;

    const quint32 dataOffset = u32(data, 10);
    const quint32 infoSize = u32(data, FileHeaderSize);
    switch (infoSize) {
    case 12: // OS/2 1.x core header
    case 40: // Windows info header
    case 52: // ... with RGB masks
    case 56: // ... with RGBA masks
    case 64: // OS/2 2.x
    case 108: // version 4
    case 124: // version 5
        break;
    default:
        return false;
    }
    if (FileHeaderSize + qint64(infoSize) > size)
        return false;

    qint64 width = 0;
    qint64 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = Rgb;
    if (infoSize == 12) {
        width = u16(data, FileHeaderSize + 4);
        height = u16(data, FileHeaderSize + 6);
        planes = u16(data, FileHeaderSize + 8);
        bitCount = u16(data, FileHeaderSize + 10);
    } else {
        width = s32(data, FileHeaderSize + 4);
        height = s32(data, FileHeaderSize + 8);
        planes = u16(data, FileHeaderSize + 12);
        bitCount = u16(data, FileHeaderSize + 14);
        compression = u32(data, FileHeaderSize + 16);
    }

    // A negative height is a top-down bitmap; a negative width means nothing.
    if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min())
        return false;
    const bool topDown = height < 0;
    height = qAbs(height);
    if (width * height > BitmapLoader::MaxPixels)
        return false;
    if (planes != 1)
        return false;
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }

    switch (compression) {
    case Rgb:
        break;
    case Rle8:
        if (bitCount != 8 || topDown)
            return false;
        break;
    case Rle4:
        if (bitCount != 4 || topDown)
            return false;
        break;
    case BitFields:
        if (bitCount != 16 && bitCount != 32)
            return false;
        break;
    default:
        return false;
    }

    if (dataOffset < FileHeaderSize + infoSize || dataOffset >= quint64(size))
        return false;
    if (compression == Rgb || compression == BitFields) {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        if (qint64(dataOffset) + stride * height > size)
            return false;
    }
    return true;
}

} // namespace

QImage BitmapLoader::load(const QString &path)
{
    QFile file(path);
    // Only regular files: opening a named pipe waits for a writer that may never come.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw AppearanceError(QStringLiteral("Cannot open file %1").arg(path));
    // Read one byte more than allowed, so an oversized file is noticed without trusting its reported size.
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        refuse();
    return fromData(data);
}

QImage BitmapLoader::fromData(const QByteArray &data)
{
    if (data.size() > MaxFileSize || !headersAreValid(data))
        refuse();
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        refuse();
    QImageReader reader(&buffer, QByteArrayLiteral("BMP"));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        refuse();
    return image;
}
