/*
 * Tests BitmapLoader on bitmaps written by Qt's own BMP writer at 24, 8, 4 and 1 bits per pixel,
 * on a top-down copy flipped by hand, and on a table of damaged or oversized files. Each good case
 * is loaded both from a file in a fresh temporary folder and from the bytes in memory. Every
 * refused case must raise AppearanceError with the single message NotValid, while paths that
 * cannot be opened give a message that names the path.
 */
#include "appearance/appearanceerror.h"
#include "appearance/bitmaploader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

namespace {

// The one message for every kind of bad content; the tests compare against it exactly.
const QString NotValid = QStringLiteral("Bitmap image is not valid");

// Returns an empty string when action throws nothing, so comparing against an expected message
// fails for a loader that accepts the input.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppearanceError &error) {
        return error.message();
    }
    return QString();
}

// BMP header fields are little-endian; the array must already hold the bytes at offset.
void put16(QByteArray &data, int offset, quint16 value)
{
    qToLittleEndian(value, data.data() + offset);
}

void put32(QByteArray &data, int offset, quint32 value)
{
    qToLittleEndian(value, data.data() + offset);
}

// A file header and a 40-byte info header, followed by `pixelBytes` zero bytes.
QByteArray handMadeBitmap(
    qint32 width, qint32 height, quint16 bitCount, int pixelBytes, quint32 compression = 0)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The fields written are
    // file size at 2, pixel offset at 10, header size at 14, width at 18, height at 22, planes at
    // 26, bits per pixel at 28 and compression at 30; every other field stays zero.
    QByteArray data(54 + pixelBytes, '\0');
    data[0] = 'B';
    data[1] = 'M';
    // The size field matches the real length, so only the dimensions and pixel bytes under test
    // can make the file invalid.
    put32(data, 2, quint32(data.size()));
    put32(data, 10, 54);
    put32(data, 14, 40);
    put32(data, 18, quint32(width));
    put32(data, 22, quint32(height));
    put16(data, 26, 1);
    put16(data, 28, bitCount);
    put32(data, 30, compression);
    return data;
}

QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A picture with a distinct colour in every pixel, in an odd width so rows carry padding.
QImage testPicture()
{
    // At 24 bits, 7 pixels take 21 bytes, padded to 24. The channels stay within 0 to 255: red
    // reaches 216, green 240, and blue runs from 200 down to 60.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 36, y * 60, 200 - x * 10 - y * 20));
    }
    return image;
}

QImage indexedPicture(int colors)
{
    // Index (x + 9y) % colors walks through the table row after row over the 54 pixels, so both 40
    // and 5 colours use every entry.
    QImage image(9, 6, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table << qRgb(i * 255 / colors, 255 - i * 255 / colors, (i * 97) % 256);
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + 9 * y) % colors));
    }
    return image;
}

QImage monoPicture()
{
    QImage image(11, 4, QImage::Format_Mono);
    // Index 0 is white and 1 is black, and (x ^ y) & 1 makes a checkerboard. 11 bits fit in 2
    // bytes, padded to 4 per row.
    image.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x ^ y) & 1));
    }
    return image;
}

} // namespace

class TestBitmapLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadsBitmaps_data();
    void loadsBitmaps();
    void loadsTopDownBitmap();
    void cannotOpen_data();
    void cannotOpen();
    void refusesInvalidBitmaps_data();
    void refusesInvalidBitmaps();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestBitmapLoader::init()
{
    // init runs before each test run, so every run starts with an empty folder of its own.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString TestBitmapLoader::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // Returns an empty path when the write fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestBitmapLoader::loadsBitmaps_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("bitCount");

    QTest::newRow("24-bit") << testPicture() << 24;
    // The writer picks the smallest depth that holds the colour table.
    QTest::newRow("8-bit palette") << indexedPicture(40) << 8;
    // 40 entries exceed the 16 that a 4-bit table holds, while 5 fit.
    QTest::newRow("4-bit palette") << indexedPicture(5) << 4;
    QTest::newRow("1-bit") << monoPicture() << 1;
}

void TestBitmapLoader::loadsBitmaps()
{
    QFETCH(QImage, picture);
    QFETCH(int, bitCount);

    const QString path = m_dir->filePath(QStringLiteral("picture.bmp"));
    QVERIFY(picture.save(path, "BMP"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Offset 28 is the bits-per-pixel field; this confirms that the writer produced the depth the
    // row names before the loader is judged.
    QCOMPARE(int(qFromLittleEndian<quint16>(bytes.constData() + 28)), bitCount);

    const QImage loaded = BitmapLoader::load(path);
    QCOMPARE(loaded.size(), picture.size());
    // Both sides are converted to RGB32, so the format the loader returns does not matter, only
    // the colours.
    QCOMPARE(loaded.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    // fromData must give the same picture from the bytes alone, with no file involved.
    QCOMPARE(BitmapLoader::fromData(bytes).convertToFormat(QImage::Format_RGB32),
        picture.convertToFormat(QImage::Format_RGB32));
}

void TestBitmapLoader::loadsTopDownBitmap()
{
    const QImage picture = testPicture();
    QByteArray bytes = bmpBytes(picture);
    QCOMPARE(int(qFromLittleEndian<quint16>(bytes.constData() + 28)), 24);
    const int offset = int(qFromLittleEndian<quint32>(bytes.constData() + 10));
    // Rows are padded to a multiple of 4 bytes: 7 × 3 = 21, rounded up to 24.
    const int stride = (picture.width() * 3 + 3) / 4 * 4;
    // Same picture, rows stored from the top: a negative height and the rows in the other order.
    QByteArray flipped = bytes.left(offset);
    // Bottom-up storage puts the picture's last row first, so copying stored rows from the last to
    // the first puts the top row first.
    for (int row = picture.height() - 1; row >= 0; --row)
        flipped += bytes.mid(offset + row * stride, stride);
    // The height is stored as -5 in two's complement, which marks top-down row order.
    put32(flipped, 22, quint32(-picture.height()));

    const QImage loaded = BitmapLoader::load(write(QStringLiteral("topdown.bmp"), flipped));
    // No conversion on the right, since testPicture is already RGB32.
    QCOMPARE(loaded.convertToFormat(QImage::Format_RGB32), picture);
}

void TestBitmapLoader::cannotOpen_data()
{
    QTest::addColumn<QString>("name");
    // The folder does not exist, so the open fails; "." names the temporary folder itself.
    QTest::newRow("missing file") << QStringLiteral("no such folder/missing.bmp");
    QTest::newRow("folder") << QStringLiteral(".");
}

void TestBitmapLoader::cannotOpen()
{
    QFETCH(QString, name);
    const QString path = m_dir->filePath(name);
    QCOMPARE(errorOf([&] { BitmapLoader::load(path); }), QStringLiteral("Cannot open file %1").arg(path));
    // The path appears as it was given, relative or not.
    QCOMPARE(errorOf([] { BitmapLoader::load(QStringLiteral("csk/none.bmp")); }),
        QStringLiteral("Cannot open file csk/none.bmp"));
}

void TestBitmapLoader::refusesInvalidBitmaps_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Each patched case changes one field in a copy of a single valid 24-bit bitmap, so that field
    // alone decides the outcome.
    const QByteArray good = bmpBytes(testPicture());
    auto patched16 = [&](int offset, quint16 value) {
        QByteArray b = good;
        put16(b, offset, value);
        return b;
    };
    auto patched32 = [&](int offset, quint32 value) {
        QByteArray b = good;
        put32(b, offset, value);
        return b;
    };
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        testPicture().save(&buffer, "PNG");
    }
    QByteArray wrongSignature = good;
    wrongSignature[0] = 'M';
    wrongSignature[1] = 'B';

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("This is a note, not a picture.\nSecond line.\n");
    QTest::newRow("PNG picture") << png;
    QTest::newRow("wrong signature") << wrongSignature;
    // Both headers and no pixel rows.
    QTest::newRow("headers only") << good.left(54);
    // 10 bytes short of the 5 rows of 24 bytes.
    QTest::newRow("truncated pixels") << good.left(good.size() - 10);
    // Ends inside the 40-byte info header.
    QTest::newRow("truncated header") << good.left(30);
    QTest::newRow("unknown header size") << patched32(14, 41);
    QTest::newRow("zero width") << patched32(18, 0);
    QTest::newRow("negative width") << patched32(18, quint32(-7));
    QTest::newRow("zero height") << patched32(22, 0);
    QTest::newRow("two planes") << patched16(26, 2);
    QTest::newRow("7 bits per pixel") << patched16(28, 7);
    // Compression 4 is JPEG and 1 is RLE8, which applies only to 8 bits per pixel, not to 24.
    QTest::newRow("JPEG compression") << patched32(30, 4);
    QTest::newRow("RLE8 with 24 bits") << patched32(30, 1);
    QTest::newRow("pixel offset past the end") << patched32(10, quint32(good.size() + 100));
    // Offset 20 points inside the 54 header bytes.
    QTest::newRow("pixel offset inside the header") << patched32(10, 20);
    // 100000 pixels at 3 bytes make 300000 bytes per row, about 3×10^10 bytes in all, against 64
    // bytes present.
    QTest::newRow("100000 x 100000 pixels") << handMadeBitmap(100000, 100000, 24, 64);
    QTest::newRow("100000 x -100000 pixels") << handMadeBitmap(100000, -100000, 32, 64);
    // 8000 × 3 = 24000 bytes per row, 192,000,000 in all, against 1024 present.
    QTest::newRow("8000 x 8000 without its pixels") << handMadeBitmap(8000, 8000, 24, 1024);
    // 8193 bits take 1025 bytes, padded to 1028 per row, and 8192 rows get exactly 1028 × 8192
    // bytes. The data is complete, so only the size, one column past 8192 × 8192, is left to
    // refuse.
    QTest::newRow("just over the pixel limit") << handMadeBitmap(8193, 8192, 1, 1028 * 8192);
}

void TestBitmapLoader::refusesInvalidBitmaps()
{
    QFETCH(QByteArray, bytes);
    const QString path = write(QStringLiteral("picture.bmp"), bytes);
    QVERIFY(!path.isEmpty());
    // The file path and the in-memory path must refuse with the same message.
    QCOMPARE(errorOf([&] { BitmapLoader::load(path); }), NotValid);
    QCOMPARE(errorOf([&] { BitmapLoader::fromData(bytes); }), NotValid);
}

// Runs with a QCoreApplication; decoding and comparing images needs no display.
QTEST_GUILESS_MAIN(TestBitmapLoader)
#include "tst_bitmaploader.moc"
