/*
 * Tests reading and writing of .csk skin files: INI text in GBK with Chinese section and key
 * names. ReadSkinFile() and readSkin() build a ClockAppearance from a path or an IniFile. Missing
 * keys take the reader's defaults, numbers are brought within the editor's ranges, and only the
 * chosen background kind's keys are read. WriteSkinFile() and writeSkin() put a look back,
 * replacing values in place and keeping the rest of an existing file. readerDefaults() and
 * keptByReading() model what reading gives, so round trips compare with keptByReading(look), not
 * the look itself.
 */
#include "appearance/appearanceerror.h"
#include "appearance/gbkcodec.h"
#include "appearance/inifile.h"
#include "appearance/lookproperty.h"
#include "appearance/skinfile.h"
#include "testsupport/appearanceerrortext.h"
#include "testsupport/lookprinting.h"
#include "testsupport/testfiles.h"
#include "testsupport/testpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// TARROWIN_TEST_DATA_DIR is supplied by the build as a string literal, so it joins the literal
// after it at compile time.
const QString DataDir = QStringLiteral(TARROWIN_TEST_DATA_DIR "/skinfile/");

// What the clock's reader gives for a key that is missing: the built-in look, except a silver 颜色2.
ClockAppearance readerDefaults()
{
    ClockAppearance look = BuiltInAppearance();
    look.ColorEnd = 12632256;
    return look;
}

// The look as reading gives it back: the background keys that do not belong to the kind are not consulted
// and hold the reader's defaults.
ClockAppearance keptByReading(ClockAppearance look)
{
    // Numbers are taken within the editor's ranges.
    for (const LookProperty &property : lookProperties()) {
        // Only Int and ListIndex kinds pass through accepted(). Colours, paths, strings and bools
        // are kept as written, so a negative system colour survives.
        if (property.kind == LookKind::Int || property.kind == LookKind::ListIndex)
            property.setValue(look, property.accepted(property.value(look).toInt()));
    }
    // The range step runs first so that the kind checks below see the kind as reading takes it: an
    // out-of-range kind such as 7 has already been mapped.
    const ClockAppearance defaults = readerDefaults();
    // The gradient (0) and texture (1) read both colours. Only the gradient reads the direction,
    // only the texture reads the design, and only the picture (2) reads the file and the fit flag.
    // Every key not read goes back to readerDefaults(); for a picture that means both colours.
    if (look.BGStyle != 0 && look.BGStyle != 1) {
        look.ColorBegin = defaults.ColorBegin;
        look.ColorEnd = defaults.ColorEnd;
    }
    if (look.BGStyle != 0)
        look.BGColorDirection = defaults.BGColorDirection;
    if (look.BGStyle != 1)
        look.BGDesign = defaults.BGDesign;
    if (look.BGStyle != 2) {
        look.BGPicFile = defaults.BGPicFile;
        look.SizeFitToPic = defaults.SizeFitToPic;
    }
    return look;
}

ClockAppearance textureLook()
{
    // Every field is set away from its default so that any field lost by reading or writing shows
    // up. BGPicFile is set even though the kind is texture, so reading has to reset it.
    ClockAppearance look;
    look.ShowTitlebar = true;
    look.FormWidth = 300;
    look.FormHeight = 90;
    look.BorderOuter = 9;
    look.BorderInner = 8;
    look.BorderColor = 0x123456;
    look.BGStyle = 1;
    look.ColorBegin = 0x202020;
    look.ColorEnd = 0xF0E0D0;
    look.BGDesign = QStringLiteral("Philadelphia");
    look.BGColorDirection = 1;
    look.BGPicFile = QStringLiteral("/not/used.bmp");
    look.SizeFitToPic = false;
    look.AlphaTrans = 201;
    look.TimeFormat = QStringLiteral("ampm h:nn");
    look.TextStyle = 3;
    look.TextFont = QStringLiteral(u"文泉驿 微米黑");
    look.TextFontSize = 48;
    look.TextFontBold = true;
    look.TextFontItalic = true;
    look.TextFontColor = 0x0000FF;
    look.EnModifyTextPosition = true;
    look.TextWidth = 280;
    look.TextHeight = 60;
    look.TextLeft = 10;
    look.TextTop = 12;
    return look;
}

} // namespace

class TestSkinFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyOrMissingFileReadsReaderDefaults_data();
    void emptyOrMissingFileReadsReaderDefaults();
    void valuesAsTheClockReadsThem_data();
    void valuesAsTheClockReadsThem();
    void valuesOutsideTheEditorsRangeAreTakenWithinIt_data();
    void valuesOutsideTheEditorsRangeAreTakenWithinIt();
    void backgroundKeysAreReadByKind_data();
    void backgroundKeysAreReadByKind();
    void fixturesRead_data();
    void fixturesRead();
    void builtInLookWithSizeFitToPicOffWritesTheSampleFile();
    void valuesAreWrittenAsText_data();
    void valuesAreWrittenAsText();
    void writtenLookReadsBack_data();
    void writtenLookReadsBack();
    void writingKeepsTheRestOfTheFile();
    void writeFailureIsReported();
    void skinTooLargeIsNeitherReadNorReplaced();
};

void TestSkinFile::emptyOrMissingFileReadsReaderDefaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("only other sections") << QByteArray("[Other]\r\nFormWidth=300\r\n") << true;
    // The explicit length of 13 keeps the embedded zero bytes, which would otherwise end the
    // literal.
    QTest::newRow("not text") << QByteArray("\x00\xFF\x81\x30\xEF\xBB\x00\x1B[=]\r\x80", 13) << true;
}

void TestSkinFile::emptyOrMissingFileReadsReaderDefaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    // The missing-file row never writes, so nothing exists at the path when it is read.
    const QString path = dir.filePath(QStringLiteral("Default.csk"));
    if (exists)
        QVERIFY(writeAll(path, bytes));
    const ClockAppearance look = ReadSkinFile(path);
    QCOMPARE(look, readerDefaults());
    // Silver to silver, although the built-in look ends in white.
    QCOMPARE(look.ColorBegin, 12632256);
    QCOMPARE(look.ColorEnd, 12632256);
    QCOMPARE(look.TextFont, QStringLiteral("Monotype Corsiva"));
    QVERIFY(!look.EnModifyTextPosition);
}

void TestSkinFile::valuesAsTheClockReadsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ClockAppearance>("expected");
    const QByteArray size = "[\xB3\xDF\xB4\xE7]\r\n"; // [尺寸]
    const QByteArray width = "\xCA\xB1\xD6\xD3\xBF\xED\xB6\xC8="; // 时钟宽度=
    ClockAppearance look = readerDefaults();

    // Both the 0x and the $ prefix read as hexadecimal: 0x100 and $100 are both 256.
    look.FormWidth = 256;
    QTest::newRow("width 0x100") << size + width + "0x100\r\n" << look;
    QTest::newRow("width $100") << size + width + "$100\r\n" << look;
    // Text that is not a number, and a number too large for 32 bits, both fall back to the default
    // width, 130.
    look.FormWidth = 130;
    QTest::newRow("width abc") << size + width + "abc\r\n" << look;
    QTest::newRow("width too large") << size + width + "99999999999\r\n" << look;

    look = readerDefaults();
    look.TextFontBold = true;
    // Any non-zero number reads as true.
    QTest::newRow("bold 2") << QByteArray("[\xCE\xC4\xD7\xD6]\r\n\xB4\xD6\xCC\xE5=2\r\n")
                            << look; // [文字] 粗体=2

    look = readerDefaults();
    // $80000008 is 2147483656, which wraps to 2147483656 - 4294967296 = -2147483640 as a signed
    // 32-bit value.
    look.TransColor = -2147483640;
    QTest::newRow("key colour in hexadecimal")
        << QByteArray("[\xCD\xB8\xC3\xF7]\r\n\xCD\xB8\xC3\xF7\xC9\xAB=$80000008\r\n")
        << look; // [透明] 透明色=

    look = readerDefaults();
    look.AlphaTrans = 0;
    // Key names match without regard to case, so alphablend finds the AlphaBlend value.
    QTest::newRow("AlphaBlend in lower case") << QByteArray("[\xCD\xB8\xC3\xF7]\r\nalphablend=0\r\n") << look;

    look = readerDefaults();
    look.TimeFormat = QStringLiteral(u"hh:mm €");
    QTest::newRow("euro sign in the time format")
        << QByteArray("[\xCE\xC4\xD7\xD6]\r\n\xCA\xB1\xBC\xE4\xB8\xF1\xCA\xBD=hh:mm \x80\r\n")
        << look; // 时间格式=
}

void TestSkinFile::valuesAsTheClockReadsThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ClockAppearance, expected);
    QCOMPARE(readSkin(IniFile::fromBytes(bytes)), expected);
}

void TestSkinFile::valuesOutsideTheEditorsRangeAreTakenWithinIt_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("expected");
    const QString size = QStringLiteral(u"尺寸");
    const QString border = QStringLiteral(u"边框");
    const QString text = QStringLiteral(u"文字");
    const QString place = QStringLiteral(u"文字位置");
    const QString see = QStringLiteral(u"透明");
    // Each row gives the section, the key, the raw value, the field to check and the value
    // expected after reading. The key is converted from UTF-16 so that Chinese names can be
    // written literally.
    const auto row = [](const char *name, const QString &section, const char16_t *key, const char *value,
                         LookField field, QVariant expected) {
        QTest::newRow(name) << section << QString::fromUtf16(key) << QString::fromLatin1(value) << int(field)
                            << expected;
    };
    // Int fields clamp to [minimum, maximum]: -500 and 0 become the minimum, 130, and 40000
    // becomes the maximum, 1024.
    row("negative width", size, u"时钟宽度", "-500", LookField::FormWidth, 130);
    row("width 0", size, u"时钟宽度", "0", LookField::FormWidth, 130);
    row("width past the screen", size, u"时钟宽度", "40000", LookField::FormWidth, 1024);
    row("most negative height", size, u"时钟高度", "-2147483648", LookField::FormHeight, 50);
    row("height past the screen", size, u"时钟高度", "0x7FFFFFFF", LookField::FormHeight, 768);
    row("font of 100000 points", text, u"字体大小", "100000", LookField::TextFontSize, 128);
    row("negative font size", text, u"字体大小", "-18", LookField::TextFontSize, 8);
    row("opacity 300", see, u"AlphaBlend", "300", LookField::AlphaTrans, 255);
    row("negative opacity", see, u"AlphaBlend", "-1", LookField::AlphaTrans, 0);
    row("text left of the window", place, u"文字位置(左)", "-40", LookField::TextLeft, 0);
    row("text far below", place, u"文字位置(上)", "99999", LookField::TextTop, 768);
    row("text wider than any clock", place, u"文字宽度", "5000", LookField::TextWidth, 1024);
    row("negative text height", place, u"文字高度", "-3", LookField::TextHeight, 0);
    // A list index out of range falls back to its default, not to the nearest end. Frame style 12
    // gives 6 rather than 11, -1 gives 4, and text style 4 gives 1.
    row("frame style 12", border, u"边框外部", "12", LookField::BorderOuter, 6);
    row("negative inner frame", border, u"边框内部", "-1", LookField::BorderInner, 4);
    row("text style 4", text, u"文字样式", "4", LookField::TextStyle, 1);
    row("in range is kept", size, u"时钟宽度", "1024", LookField::FormWidth, 1024);
    row("smallest is kept", text, u"字体大小", "8", LookField::TextFontSize, 8);
    // Colours have no range of their own: a system colour is negative.
    row("system colour is kept", border, u"边框颜色", "-2147483640", LookField::BorderColor, -2147483640);
}

void TestSkinFile::valuesOutsideTheEditorsRangeAreTakenWithinIt()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, field);
    QFETCH(QVariant, expected);
    // The skin text is built in Unicode and encoded to GBK so that the Chinese names match as they
    // would in a real file.
    const QString skin = QStringLiteral("[%1]\r\n%2=%3\r\n").arg(section, key, value);
    const ClockAppearance look = readSkin(IniFile::fromBytes(Gbk::encode(skin)));
    QCOMPARE(lookProperty(LookField(field)).value(look), expected);

    // What is saved back is the value taken, not the one in the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Default.csk"));
    QVERIFY(writeAll(path, Gbk::encode(skin)));
    // Writing over the file that held the out-of-range value replaces that value. The fallback of
    // 1 would only show if the key had vanished.
    WriteSkinFile(path, look);
    QCOMPARE(IniFile::load(path).readInteger(section, key, 1), expected.toInt());
}

void TestSkinFile::backgroundKeysAreReadByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<ClockAppearance>("expected");
    const ClockAppearance defaults = readerDefaults();

    // Each kind reads its own keys from the same text. The gradient reads both colours and
    // direction 2. The texture reads both colours and Hanoi but keeps the default direction. The
    // picture reads the path and fit 0 but keeps the default colours.
    ClockAppearance gradient = defaults;
    gradient.BGStyle = 0;
    gradient.ColorBegin = 111;
    gradient.ColorEnd = 222;
    gradient.BGColorDirection = 2;
    QTest::newRow("gradient") << 0 << gradient;

    ClockAppearance texture = defaults;
    texture.BGStyle = 1;
    texture.ColorBegin = 111;
    texture.ColorEnd = 222;
    texture.BGDesign = QStringLiteral("Hanoi");
    QTest::newRow("texture") << 1 << texture;

    ClockAppearance picture = defaults;
    picture.BGStyle = 2;
    picture.BGPicFile = QStringLiteral(u"/图片/表盘.bmp");
    picture.SizeFitToPic = false;
    QTest::newRow("picture") << 2 << picture;

    // A kind the editor's list does not hold reads as the gradient a skin without the key has.
    for (int other : { 3, -1, 2147483647 })
        QTest::addRow("kind %d", other) << other << gradient;
}

void TestSkinFile::backgroundKeysAreReadByKind()
{
    QFETCH(int, kind);
    QFETCH(ClockAppearance, expected);
    // Every background key is present with a non-default value, so a key read for a kind that
    // should ignore it would show up in the comparison.
    const QString text
        = QStringLiteral(u"[背景]\r\n背景样式=%1\r\n颜色1=111\r\n颜色2=222\r\n水印样式=Hanoi\r\n"
                         u"过渡方向=2\r\n背景图片=/图片/表盘.bmp\r\n窗口适应图片=0\r\n")
              .arg(kind);
    QCOMPARE(readSkin(IniFile::fromBytes(Gbk::encode(text))), expected);
}

void TestSkinFile::fixturesRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ClockAppearance>("expected");

    // 窗口适应图片=0 in the sample is not consulted for a gradient, so the reader's default stays.
    const ClockAppearance sample = BuiltInAppearance();
    // The sample is compared with the built-in look, not readerDefaults(), because it writes
    // 颜色2=16777215 explicitly (see the bytes below).
    QTest::newRow("sample") << QStringLiteral("default.csk") << sample;

    ClockAppearance texture = readerDefaults();
    texture.FormWidth = 256;
    // 0x50 is 80.
    texture.FormHeight = 0x50;
    texture.ShowTitlebar = true;
    texture.BGStyle = 1;
    texture.ColorBegin = 0xFF0000;
    texture.ColorEnd = -2147483633;
    texture.BGDesign = QStringLiteral("Hanoi");
    // The spaces around the font name are kept as part of the value.
    texture.TextFont = QStringLiteral(u" 宋体 ");
    texture.TextFontColor = -1;
    texture.TextFontBold = true;
    texture.AlphaTrans = 200;
    QTest::newRow("texture written by hand") << QStringLiteral("texture-by-hand.csk") << texture;

    ClockAppearance picture = readerDefaults();
    picture.BGStyle = 2;
    // The UTF-8 fixture must give back the path with its Chinese characters and € intact.
    picture.BGPicFile = QStringLiteral(u"/home/用户/图片/表盘 €.bmp");
    picture.SizeFitToPic = false;
    picture.TransPic = true;
    picture.TransColor = 65280;
    // Borders of 0 are within range and are kept.
    picture.BorderOuter = 0;
    picture.BorderInner = 0;
    QTest::newRow("borderless picture in UTF-8") << QStringLiteral("picture-utf8-bom.csk") << picture;
}

void TestSkinFile::fixturesRead()
{
    QFETCH(QString, name);
    QFETCH(ClockAppearance, expected);
    QCOMPARE(ReadSkinFile(DataDir + name), expected);
}

void TestSkinFile::builtInLookWithSizeFitToPicOffWritesTheSampleFile()
{
    ClockAppearance look = BuiltInAppearance();
    // The sample holds 窗口适应图片=0, so the look written must have it off to produce the same bytes.
    look.SizeFitToPic = false;
    // These bytes fix the key order, the section order and the CRLF line ends of a fresh write.
    // The four text-position values are taken from the look because this test does not pin their
    // built-in values.
    const QByteArray expected
        = QByteArray(
              "[\xB3\xDF\xB4\xE7]\r\n" // [尺寸]
              "\xCF\xD4\xCA\xBE\xB1\xEA\xCC\xE2\xC0\xB8=0\r\n" // 显示标题栏=0
              "\xCA\xB1\xD6\xD3\xBF\xED\xB6\xC8=130\r\n" // 时钟宽度=130
              "\xCA\xB1\xD6\xD3\xB8\xDF\xB6\xC8=50\r\n" // 时钟高度=50
              "[\xB1\xDF\xBF\xF2]\r\n" // [边框]
              "\xB1\xDF\xBF\xF2\xCD\xE2\xB2\xBF=6\r\n" // 边框外部=6
              "\xB1\xDF\xBF\xF2\xC4\xDA\xB2\xBF=4\r\n" // 边框内部=4
              "\xB1\xDF\xBF\xF2\xD1\xD5\xC9\xAB=15198183\r\n" // 边框颜色=15198183
              "[\xB1\xB3\xBE\xB0]\r\n" // [背景]
              "\xB1\xB3\xBE\xB0\xD1\xF9\xCA\xBD=0\r\n" // 背景样式=0
              "\xD1\xD5\xC9\xAB"
              "1=12632256\r\n" // 颜色1=12632256
              "\xD1\xD5\xC9\xAB"
              "2=16777215\r\n" // 颜色2=16777215
              "\xCB\xAE\xD3\xA1\xD1\xF9\xCA\xBD=(None)\r\n" // 水印样式=(None)
              "\xB9\xFD\xB6\xC9\xB7\xBD\xCF\xF2=0\r\n" // 过渡方向=0
              "\xB1\xB3\xBE\xB0\xCD\xBC\xC6\xAC=\r\n" // 背景图片=
              "\xB4\xB0\xBF\xDA\xCA\xCA\xD3\xA6\xCD\xBC\xC6\xAC=0\r\n" // 窗口适应图片=0
              "[\xCD\xB8\xC3\xF7]\r\n" // [透明]
              "\xB1\xB3\xBE\xB0\xCD\xB8\xC3\xF7=0\r\n" // 背景透明=0
              "\xCD\xB8\xC3\xF7\xC9\xAB=16711935\r\n" // 透明色=16711935
              "AlphaBlend=255\r\n"
              "[\xCE\xC4\xD7\xD6]\r\n" // [文字]
              "\xCA\xB1\xBC\xE4\xB8\xF1\xCA\xBD=hh:mm:ss\r\n" // 时间格式=hh:mm:ss
              "\xCE\xC4\xD7\xD6\xD1\xF9\xCA\xBD=1\r\n" // 文字样式=1
              "\xD7\xD6\xCC\xE5=Monotype Corsiva\r\n" // 字体=Monotype Corsiva
              "\xCE\xC4\xD7\xD6\xD1\xD5\xC9\xAB=0\r\n" // 文字颜色=0
              "\xD7\xD6\xCC\xE5\xB4\xF3\xD0\xA1=18\r\n" // 字体大小=18
              "\xB4\xD6\xCC\xE5=0\r\n" // 粗体=0
              "\xD0\xB1\xCC\xE5=0\r\n" // 斜体=0
              "[\xCE\xC4\xD7\xD6\xCE\xBB\xD6\xC3]\r\n" // [文字位置]
              "\xD4\xCA\xD0\xED\xD0\xDE\xB8\xC4\xCE\xC4\xD7\xD6\xCE\xBB\xD6\xC3=0\r\n") // 允许修改文字位置=0
        + "\xCE\xC4\xD7\xD6\xBF\xED\xB6\xC8=" + QByteArray::number(look.TextWidth) + "\r\n" // 文字宽度=W
        + "\xCE\xC4\xD7\xD6\xB8\xDF\xB6\xC8=" + QByteArray::number(look.TextHeight) + "\r\n" // 文字高度=H
        + "\xCE\xC4\xD7\xD6\xCE\xBB\xD6\xC3(\xD7\xF3)=" + QByteArray::number(look.TextLeft)
        + "\r\n" // 文字位置(左)=L
        + "\xCE\xC4\xD7\xD6\xCE\xBB\xD6\xC3(\xC9\xCF)=" + QByteArray::number(look.TextTop)
        + "\r\n"; // 文字位置(上)=T

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Default.csk"));
    WriteSkinFile(path, look);
    // Three routes must agree: WriteSkinFile() to a new file, the shipped sample, and writeSkin()
    // into an empty IniFile.
    QCOMPARE(readAll(path), expected);
    QCOMPARE(readAll(DataDir + QStringLiteral("default.csk")), expected);

    IniFile file;
    writeSkin(file, look);
    QCOMPARE(file.toBytes(), expected);
}

void TestSkinFile::valuesAreWrittenAsText_data()
{
    QTest::addColumn<ClockAppearance>("look");
    QTest::addColumn<QByteArray>("line");
    ClockAppearance look;

    look = BuiltInAppearance();
    look.TextFontColor = -2147483640;
    QTest::newRow("system colour as signed decimal")
        << look << QByteArray("\xCE\xC4\xD7\xD6\xD1\xD5\xC9\xAB=-2147483640");

    look = BuiltInAppearance();
    // -2147483647 - 1 spells the smallest int without an out-of-range literal. Writing stores it
    // without clamping.
    look.FormWidth = -2147483647 - 1;
    QTest::newRow("smallest integer") << look << QByteArray("\xCA\xB1\xD6\xD3\xBF\xED\xB6\xC8=-2147483648");

    look = BuiltInAppearance();
    look.TextFontBold = true;
    QTest::newRow("true as 1") << look << QByteArray("\xB4\xD6\xCC\xE5=1");

    look = BuiltInAppearance();
    look.TextFont = QStringLiteral(u"宋体");
    QTest::newRow("chinese font name") << look << QByteArray("\xD7\xD6\xCC\xE5=\xCB\xCE\xCC\xE5");

    look = BuiltInAppearance();
    look.TimeFormat = QStringLiteral(u"hh:mm €");
    QTest::newRow("euro sign as byte 80")
        << look << QByteArray("\xCA\xB1\xBC\xE4\xB8\xF1\xCA\xBD=hh:mm \x80");

    look = BuiltInAppearance();
    look.BGPicFile = QStringLiteral(u"/p/😀.bmp");
    // A character outside GBK's two-byte range is written as a four-byte sequence, not dropped.
    QTest::newRow("picture path outside gbk")
        << look << QByteArray("\xB1\xB3\xBE\xB0\xCD\xBC\xC6\xAC=/p/\x94\x39\xFC\x36.bmp");
}

void TestSkinFile::valuesAreWrittenAsText()
{
    QFETCH(ClockAppearance, look);
    QFETCH(QByteArray, line);
    IniFile file;
    writeSkin(file, look);
    const QByteArray bytes = file.toBytes();
    // The CRLF on both sides makes this a whole-line match, so "=1" cannot be found inside "=12".
    QVERIFY2(bytes.contains(QByteArray("\r\n" + line + "\r\n")), bytes.constData());
}

void TestSkinFile::writtenLookReadsBack_data()
{
    QTest::addColumn<ClockAppearance>("look");
    QTest::newRow("built-in") << BuiltInAppearance();

    ClockAppearance gradient = BuiltInAppearance();
    gradient.BGColorDirection = 2;
    // System colours, a design and a picture are set even though the kind is gradient;
    // keptByReading() resets the keys a gradient does not read.
    gradient.ColorBegin = -2147483640;
    gradient.ColorEnd = -2147483643;
    gradient.BGDesign = QStringLiteral("Hanoi");
    gradient.BGPicFile = QStringLiteral("/not/used.bmp");
    QTest::newRow("gradient in a square box with system colours") << gradient;

    QTest::newRow("texture") << textureLook();

    ClockAppearance picture = textureLook();
    picture.BGStyle = 2;
    picture.BGPicFile = QStringLiteral(u"/home/用户/图片/表盘.bmp");
    picture.BGDesign = QStringLiteral("(BitmapStretch)");
    QTest::newRow("stretched picture") << picture;

    ClockAppearance keyed = BuiltInAppearance();
    keyed.BorderOuter = 0;
    keyed.BorderInner = 0;
    keyed.BGStyle = 2;
    keyed.BGPicFile = QStringLiteral(u"/p/€ 😀 ḿ.bmp");
    keyed.BGDesign = QStringLiteral("(BitmapCenter)");
    keyed.ColorBegin = 12632256;
    keyed.TransPic = true;
    keyed.TransColor = 0x00FF00;
    keyed.AlphaTrans = 128;
    QTest::newRow("borderless picture with the key colour on") << keyed;

    ClockAppearance unknown = textureLook();
    // Kind 7 is outside the list, so the expected look is what keptByReading() gives after its
    // range step.
    unknown.BGStyle = 7;
    QTest::newRow("unknown kind") << unknown;

    ClockAppearance awkward = textureLook();
    awkward.FormWidth = 2147483647;
    awkward.FormHeight = -2147483647 - 1;
    // Quotes, spaces, '=' and brackets in values, and an empty design, must survive writing and
    // reading. The extreme sizes come back within range.
    awkward.TimeFormat = QStringLiteral(" \"hh\" ");
    awkward.TextFont = QStringLiteral("a=b [c]");
    awkward.BGDesign = QString();
    QTest::newRow("extreme numbers and awkward text") << awkward;
}

void TestSkinFile::writtenLookReadsBack()
{
    QFETCH(ClockAppearance, look);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.csk"));
    WriteSkinFile(path, look);
    // A written look reads back as keptByReading(look), not as the look, because reading applies
    // ranges and ignores other kinds' background keys.
    QCOMPARE(ReadSkinFile(path), keptByReading(look));

    const QByteArray once = readAll(path);
    // Writing the same look again over the written file must give identical bytes.
    WriteSkinFile(path, look);
    QCOMPARE(readAll(path), once);
}

void TestSkinFile::writingKeepsTheRestOfTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.csk"));
    // A copy of the hand-written fixture is written over, so that its comments, unknown keys and
    // layout can be checked afterwards.
    QVERIFY(QFile::copy(DataDir + QStringLiteral("texture-by-hand.csk"), path));
    const ClockAppearance look = textureLook();
    WriteSkinFile(path, look);

    QCOMPARE(ReadSkinFile(path), keptByReading(look));
    const QString text = Gbk::decode(readAll(path));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The comment line, unknown keys such as 作者 and the lower-case alphablend spelling all
    // survive. The new value goes into an existing alphablend key instead of a new AlphaBlend key,
    // and an alphablend=17 line stays.
    QCOMPARE(lines.first(), QStringLiteral("; written by hand"));
    QVERIFY(lines.contains(QStringLiteral(u"作者=某人")));
    QVERIFY(lines.contains(QStringLiteral(u"字体=文泉驿 微米黑")));
    QVERIFY(lines.contains(QStringLiteral("alphablend=17")));
    QVERIFY(lines.contains(QStringLiteral("alphablend=201")));
    QVERIFY(!lines.contains(QStringLiteral("AlphaBlend=201")));
    // Values replaced where they stood.
    QCOMPARE(lines.indexOf(QStringLiteral(u"时钟宽度 =300")), 2);
    QCOMPARE(lines.indexOf(QStringLiteral(u"水印样式=Philadelphia")), 9);

    QStringList sections;
    for (const QString &line : lines) {
        if (line.startsWith(u'['))
            sections << line;
    }
    // This order differs from a fresh write's (尺寸, 边框, 背景, 透明, 文字, 文字位置 in the sample bytes), so
    // writing does not reorder the file's sections into its own order.
    QCOMPARE(sections,
        QStringList({ QStringLiteral(u"[尺寸]"), QStringLiteral(u"[背景]"), QStringLiteral(u"[文字]"),
            QStringLiteral(u"[透明]"), QStringLiteral(u"[边框]"), QStringLiteral(u"[文字位置]") }));
}

void TestSkinFile::writeFailureIsReported()
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/Default.csk"));
    QString message;
    // If nothing is thrown, message stays empty and the comparison fails.
    try {
        WriteSkinFile(path, BuiltInAppearance());
    } catch (const AppearanceError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Unable to write to %1").arg(path));
}

void TestSkinFile::skinTooLargeIsNeitherReadNorReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Default.csk"));
    QFile huge(path);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // 1 << 30 bytes is 1 GiB.
    QVERIFY(huge.resize(qint64(1) << 30)); // sparse
    huge.close();
    QCOMPARE(appearanceErrorText([&] { ReadSkinFile(path); }), SkinFileTooLarge.arg(path));
    QCOMPARE(appearanceErrorText([&] { WriteSkinFile(path, BuiltInAppearance()); }),
        QStringLiteral("Unable to write to %1").arg(path));
    // The size is unchanged, so the failed write did not replace the file.
    QCOMPARE(QFileInfo(path).size(), qint64(1) << 30);
}

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSkinFile)
#include "tst_skinfile.moc"
