/*
 * Tests for the GBK codec and for IniFile: round trips between text and GBK bytes, checked against
 * Qt's own GBK and GB18030 decoders, then parsing of integers, booleans and strings from bytes
 * given to IniFile::fromBytes. Most read cases build a one-section document, read one key with a
 * fallback and compare. Write cases change an IniFile and compare the exact output of toBytes,
 * which ends lines with CR LF. File cases work in a QTemporaryDir through load, isComplete and
 * save, and expect a failing save to throw AppearanceError with "Unable to write to <path>" while
 * the old file stays. Two helpers lower the file size limit and measure heap use, so that a
 * failing write and the memory cost of reading can be observed.
 */
#include "appearance/appearanceerror.h"
#include "appearance/gbkcodec.h"
#include "appearance/inifile.h"
#include "testsupport/appearanceerrortext.h"
#include "testsupport/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lowers the process's file size limit for its lifetime, so a write fails even for a user who may write
// anywhere.
class FileSizeLimit
{
public:
    // Saves the current limits before changing them, so the destructor can restore both the soft
    // and the hard value. SIGXFSZ is ignored first: a process that writes past RLIMIT_FSIZE gets
    // that signal, whose default action ends the process. While the signal is ignored, the write
    // fails with EFBIG and the test can see the save fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise its soft
        // limit back up to it, which the destructor does.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so no write between the two steps meets the lowered
    // limit while the signal's default action is back in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Copying is deleted because each copy would restore the saved limit and handler again when
    // destroyed.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // Soft and hard file size limits in force before construction, restored by the destructor.
    rlimit m_old {};
    // Handler that std::signal returned when SIGXFSZ was set to be ignored; the destructor puts it
    // back.
    void (*m_oldHandler)(int) = nullptr;
};

// Bytes the heap holds in use; 0 where the allocator does not say.
size_t heapInUse()
{
    // uordblks counts bytes in chunks handed out from the main arena, and hblkhd counts bytes in
    // blocks mapped with mmap. Large buffers, such as a file's whole contents, usually take the
    // mmap path, so both fields are summed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// Each private slot is a test function run by QTest. A slot with a _data partner runs once for
// each row that partner adds and fetches the row's columns with QFETCH.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // The codec checks come first; these also check that the converters they compare against
    // exist.
    void convertersAreAvailable();
    void gbkBytes_data();
    void gbkBytes();
    void gbkDecodesMalformedBytes_data();
    void gbkDecodesMalformedBytes();
    void everyCharacterSurvivesEncoding();
    void everyGbkCodeSurvivesDecoding();
    void everyGbkCodeDecodesAsIcuDecodesIt();

    // Parsing of values from bytes held in memory.
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void readString_data();
    void readString();
    void longValueIsCut_data();
    void longValueIsCut();
    void firstOfTwiceAppearingNameWins_data();
    void firstOfTwiceAppearingNameWins();
    void namesIgnoreAsciiCase_data();
    void namesIgnoreAsciiCase();
    void lineEnds_data();
    void lineEnds();
    void utf8ByteOrderMark();
    void bytesThatAreNotText_data();
    void bytesThatAreNotText();
    void oversizedFileIsNeitherReadNorReplaced();
    void fileAtTheLimitIsReadWhole();
    void readingCostsAFewTimesTheFileSize_data();
    void readingCostsAFewTimesTheFileSize();
    void saveNeverWritesAFileTooLargeToRead();
    void missingOrSpecialFileIsEmpty_data();
    void missingOrSpecialFileIsEmpty();

    // Writing, and saving to disk.
    void newFileKeepsWritingOrder();
    void writingReplacesValuesInPlace();
    void missingKeysGoAfterLastKeyOfTheirSection_data();
    void missingKeysGoAfterLastKeyOfTheirSection();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void saveReplacesFile();
    void saveFailureLeavesOldFile_data();
    void saveFailureLeavesOldFile();
    void saveThroughALinkReplacesWhatItPointsTo();
    void saveRefusesWhatIsNoRegularFile_data();
    void saveRefusesWhatIsNoRegularFile();
};

void TestIniFile::convertersAreAvailable()
{
    // Fails here, by name, when Qt lacks one of these converters, so the missing converter is
    // reported before the code-by-code comparison below.
    QVERIFY(QStringDecoder("GBK").isValid());
    QVERIFY(QStringDecoder("GB18030").isValid());
}

void TestIniFile::gbkBytes_data()
{
    // Each row must hold in both directions: encoding the text gives the bytes, and decoding the
    // bytes gives the text. Only characters with a one-to-one mapping belong here.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("AlphaBlend=255") << QByteArray("AlphaBlend=255");
    QTest::newRow("chinese names") << QStringLiteral(u"[尺寸]时钟宽度")
                                   << QByteArray("[\xB3\xDF\xB4\xE7]\xCA\xB1\xD6\xD3\xBF\xED\xB6\xC8");
    QTest::newRow("euro sign") << QStringLiteral(u"€5")
                               << QByteArray("\x80"
                                             "5");
    QTest::newRow("latin letter in gbk") << QStringLiteral(u"é") << QByteArray("\xA8\xA6");
    QTest::newRow("middle dot") << QStringLiteral(u"·") << QByteArray("\xA1\xA4");
    // A character outside the BMP has no two-byte code, so it is written as the four-byte sequence
    // shown, and decode must read it back to the same character.
    QTest::newRow("emoji outside gbk") << QStringLiteral(u"a😀b")
                                       << QByteArray("a\x94\x39\xFC\x36"
                                                     "b");
    // U+FFFD can be encoded, so a replacement character that is already in the text survives as
    // four bytes.
    QTest::newRow("replacement character") << QStringLiteral(u"\uFFFD") << QByteArray("\x84\x31\xA4\x37");
    // GB18030 gives U+1E3F the two bytes A8BC, which code page 936 reads as U+E7C7.
    QTest::newRow("character whose gb18030 code means another in gbk")
        << QStringLiteral(u"\u1E3F") << QByteArray("\x81\x35\xF4\x37");
    // This is the reverse of the row above. The two bytes that GB18030 would give U+1E3F decode
    // here to U+E7C7, so two-byte codes follow code page 936.
    QTest::newRow("private use character of gbk") << QStringLiteral(u"\uE7C7") << QByteArray("\xA8\xBC");
}

void TestIniFile::gbkBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Gbk::encode(text), bytes);
    QCOMPARE(Gbk::decode(bytes), text);
}

void TestIniFile::gbkDecodesMalformedBytes_data()
{
    // Decoding never fails. A malformed sequence becomes U+FFFD, and the bytes after it are read
    // again on their own.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A lead byte with nothing after it gives one U+FFFD, and the A before it is kept.
    QTest::newRow("lead byte at the end") << QByteArray("A\x81") << QStringLiteral(u"A\uFFFD");
    // The equals sign is not taken as a trail byte, so a broken name still leaves the separator
    // and the value: U+FFFD, then '=' and '1'.
    QTest::newRow("lead byte before an equals sign") << QByteArray("\x81=1") << QStringLiteral(u"\uFFFD=1");
    // The first two bytes of a four-byte form, followed by letters: only the lead byte is
    // replaced, and the second byte is read again as ASCII '0'. The result is U+FFFD, '0', 'a',
    // 'b'.
    QTest::newRow("half a four-byte sequence") << QByteArray("\x81\x30"
                                                             "ab")
                                               << QStringLiteral(u"\uFFFD0ab");
    // A well-formed four-byte shape beyond the last Unicode code point gives one U+FFFD for all
    // four bytes, and the 'a' after it survives.
    QTest::newRow("four bytes beyond unicode") << QByteArray("\xFE\x39\xFE\x39"
                                                             "a")
                                               << QStringLiteral(u"\uFFFDa");
    // 0xFF is not malformed here. It decodes to a private use character, which the round trip in
    // everyGbkCodeSurvivesDecoding also relies on.
    QTest::newRow("byte FF") << QByteArray("\xFF") << QStringLiteral(u"\uF8F5");
}

void TestIniFile::gbkDecodesMalformedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Gbk::decode(bytes), text);
}

void TestIniFile::everyCharacterSurvivesEncoding()
{
    QString all;
    // The loop starts at 1 and skips D800..DFFF, so every appended code point is a scalar value.
    // Characters above U+FFFF enter as surrogate pairs through fromUcs4.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            all += QStringView(QChar::fromUcs4(c));
    }
    const QString decoded = Gbk::decode(Gbk::encode(all));
    // On a mismatch, the test walks both strings to the first differing index and reports that
    // code unit as four lowercase hex digits. For U+1F600 that is its high surrogate, giving
    // "first loss at U+d83d".
    if (decoded != all) {
        qsizetype i = 0;
        while (i < all.size() && i < decoded.size() && decoded[i] == all[i])
            ++i;
        QFAIL(
            qPrintable(QStringLiteral("first loss at U+%1").arg(all[i].unicode(), 4, 16, QLatin1Char('0'))));
    }
}

// Every two-byte code must survive decoding and then encoding, byte for byte: leads 81..FE and
// trails 40..FE except 7F, plus the single bytes 80 and FF. That is 126 leads times 190 trails,
// 23940 pairs, in one concatenated buffer, so a code whose decoding swallowed the next code's
// bytes would also show up.
void TestIniFile::everyGbkCodeSurvivesDecoding()
{
    QByteArray codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                codes += static_cast<char>(lead);
                codes += static_cast<char>(trail);
            }
        }
    }
    codes += "\x80\xFF";
    QCOMPARE(Gbk::encode(Gbk::decode(codes)), codes);
}

// The decoding table is written from ICU at build time; this checks it code by code against ICU at run time.
// A single byte is followed by a line break, as a lead byte alone at the very end gives nothing in ICU.
void TestIniFile::everyGbkCodeDecodesAsIcuDecodesIt()
{
    // Each code is decoded on its own: the 128 single bytes 80..FF, and then the 23940 pairs.
    QList<QByteArray> codes;
    for (int b = 0x80; b <= 0xFF; ++b)
        codes.append(QByteArray(1, static_cast<char>(b)) + '\n');
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F)
                codes.append(QByteArray(1, static_cast<char>(lead)) + static_cast<char>(trail));
        }
    }
    // One GbkDecoder is reused for every code, while a fresh stateless ICU decoder is made for
    // each. The comparison therefore holds only if GbkDecoder carries nothing from one decode call
    // to the next.
    GbkDecoder decoder;
    for (const QByteArray &code : std::as_const(codes)) {
        QStringDecoder icu("GBK", QStringDecoder::Flag::Stateless);
        const QString expected = icu.decode(code);
        // The failure names the code in hex. The single byte 81 with its added line feed appears
        // as "code 810a decodes differently".
        if (decoder.decode(code) != expected)
            QFAIL(qPrintable(
                QStringLiteral("code %1 decodes differently").arg(QString::fromLatin1(code.toHex()))));
    }
}

void TestIniFile::readInteger_data()
{
    // Each value goes after "k=" in a one-key section. Any text that is not a whole 32-bit integer
    // must give the fallback 130, not a partial parse.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    const int fallback = 130;
    QTest::newRow("decimal") << QByteArray("256") << 256;
    QTest::newRow("negative") << QByteArray("-2147483640") << -2147483640;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    // Hexadecimal takes three prefixes, 0x, 0X and $, and a minus sign may come before $.
    QTest::newRow("0x hexadecimal") << QByteArray("0x100") << 256;
    QTest::newRow("0X hexadecimal") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar hexadecimal") << QByteArray("$FF") << 255;
    QTest::newRow("negative dollar hexadecimal") << QByteArray("-$10") << -16;
    // Hexadecimal is read as 32 unsigned bits and reinterpreted as signed. So 0xFFFFFFFF gives -1,
    // and $80000008 gives 2147483656 - 4294967296 = -2147483640, matching the decimal row above.
    QTest::newRow("hexadecimal above 0x7FFFFFFF wraps") << QByteArray("0xFFFFFFFF") << -1;
    QTest::newRow("system colour in hexadecimal") << QByteArray("$80000008") << -2147483640;
    QTest::newRow("blanks around") << QByteArray(" \t42 ") << 42;
    // Blanks around the value and one pair of enclosing double quotes are stripped before parsing.
    QTest::newRow("quoted") << QByteArray("\"12\"") << 12;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int, so negating that
    // literal would not give an int.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("letters") << QByteArray("abc") << fallback;
    QTest::newRow("empty") << QByteArray("") << fallback;
    QTest::newRow("0x alone is no hexadecimal") << QByteArray("0x") << fallback;
    QTest::newRow("dollar alone") << QByteArray("$") << fallback;
    QTest::newRow("minus alone") << QByteArray("-") << fallback;
    QTest::newRow("trailing letters") << QByteArray("12px") << fallback;
    QTest::newRow("space inside") << QByteArray("1 2") << fallback;
    // Decimal out of the int32 range is rejected, not wrapped. Hexadecimal wraps only within 32
    // bits, and more digits than that are rejected as well.
    QTest::newRow("decimal above int32") << QByteArray("2147483648") << fallback;
    QTest::newRow("decimal below int32") << QByteArray("-2147483649") << fallback;
    QTest::newRow("hexadecimal above 32 bits") << QByteArray("0x100000000") << fallback;
    // 400 nines overflow any 32- or 64-bit accumulator, so the parser must notice the overflow
    // instead of returning a wrapped number.
    QTest::newRow("many digits") << QByteArray(400, '9') << fallback;
    // Only ASCII 0 to 9 count as digits, so these two non-ASCII bytes give the fallback.
    QTest::newRow("full-width digits") << QByteArray("\xA3\xB1") << fallback;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // Lines end in CR LF, as the program writes them. The fallback 130 matches the fallback in the
    // data rows.
    const IniFile file = IniFile::fromBytes("[s]\r\nk=" + value + "\r\n");
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("k"), 130), expected);
}

void TestIniFile::readBool_data()
{
    // The value is read as an integer. Any non-zero integer is true and zero in any spelling is
    // false, while a word that is not an integer gives the default, so "true" with default false
    // reads false.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("2 is true") << QByteArray("2") << false << true;
    QTest::newRow("negative is true") << QByteArray("-1") << false << true;
    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("hexadecimal zero") << QByteArray("0x0") << true << false;
    QTest::newRow("word with default false") << QByteArray("true") << false << false;
    QTest::newRow("word with default true") << QByteArray("false") << true << true;
}

void TestIniFile::readBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    const IniFile file = IniFile::fromBytes("[s]\r\nk=" + value + "\r\n");
    QCOMPARE(file.readBool(QStringLiteral("s"), QStringLiteral("k"), defaultValue), expected);
}

void TestIniFile::readString_data()
{
    // Each row is one whole line placed under [s]. The read asks for key k with the fallback
    // "fallback", which appears whenever no line defines k.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("k=hh:mm:ss") << QStringLiteral("hh:mm:ss");
    QTest::newRow("blanks around key and value")
        << QByteArray("  k \t=  Monotype Corsiva \t") << QStringLiteral("Monotype Corsiva");
    // A pair of quotes is removed only when it encloses the whole value, and everything inside is
    // kept as it is. A single quote at one end stays part of the value.
    QTest::newRow("quotes keep inner blanks") << QByteArray("k=\"  a b \"") << QStringLiteral("  a b ");
    QTest::newRow("unmatched quote stays") << QByteArray("k=\"abc") << QStringLiteral("\"abc");
    QTest::newRow("lone quote stays") << QByteArray("k=\"") << QStringLiteral("\"");
    // An empty value is still found, so it returns an empty string, not the fallback.
    QTest::newRow("empty") << QByteArray("k=") << QString();
    // The line splits at its first equals sign, so any later one belongs to the value.
    QTest::newRow("equals sign in value") << QByteArray("k=a=b") << QStringLiteral("a=b");
    QTest::newRow("gbk value") << QByteArray("k=\xCB\xCE\xCC\xE5") << QStringLiteral(u"宋体");
    QTest::newRow("line without equals sign is no key") << QByteArray("k") << QStringLiteral("fallback");
    // Key names match only as a whole, so kk does not match k.
    QTest::newRow("other key") << QByteArray("kk=1") << QStringLiteral("fallback");
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    const IniFile file = IniFile::fromBytes("[s]\r\n" + line + "\r\n");
    QCOMPARE(file.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("fallback")), expected);
}

void TestIniFile::longValueIsCut_data()
{
    // Reads cut values to IniFile::MaxValueLength UTF-16 code units. If the cut would split a
    // surrogate pair, the whole pair is dropped. The value of MaxValueLength - 1 y's, then a pair
    // and z, reads back as the y's alone, one unit below the limit.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const QString longText = QString(5000, u'x');
    QTest::newRow("5000 characters") << longText << longText.left(IniFile::MaxValueLength);
    const QString pairAtLimit = QString(IniFile::MaxValueLength - 1, u'y') + QStringLiteral(u"😀z");
    QTest::newRow("surrogate pair across the limit")
        << pairAtLimit << pairAtLimit.left(IniFile::MaxValueLength - 1);
}

void TestIniFile::longValueIsCut()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The key after the long line checks that cutting only shortens the value: the rest of the
    // line is still skipped, and parsing goes on with the following line.
    const IniFile file = IniFile::fromBytes("[s]\r\nk=" + Gbk::encode(value) + "\r\nnext=1\r\n");
    QCOMPARE(file.readString(QStringLiteral("s"), QStringLiteral("k"), QString()), expected);
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("next"), 0), 1);
}

void TestIniFile::firstOfTwiceAppearingNameWins_data()
{
    // Reads take the first matching section and key, and a write changes that same line, leaving
    // later duplicates as they are. afterWrite is the whole output after k=9 is written.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("afterWrite");
    QTest::newRow("key twice") << QByteArray("[s]\r\nk=1\r\nk=2\r\n") << 1
                               << QByteArray("[s]\r\nk=9\r\nk=2\r\n");
    QTest::newRow("section twice") << QByteArray("[s]\r\nk=1\r\n[t]\r\n[s]\r\nk=2\r\n") << 1
                                   << QByteArray("[s]\r\nk=9\r\n[t]\r\n[s]\r\nk=2\r\n");
    // Section names ignore ASCII case, so [S] duplicates [s] and is never searched. The key k,
    // which only [S] has, reads -1, and the write adds k=9 after j=1 in the first [s].
    QTest::newRow("key only in second section") << QByteArray("[s]\r\nj=1\r\n[S]\r\nk=2\r\n") << -1
                                                << QByteArray("[s]\r\nj=1\r\nk=9\r\n[S]\r\nk=2\r\n");
}

void TestIniFile::firstOfTwiceAppearingNameWins()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QFETCH(QByteArray, afterWrite);
    IniFile file = IniFile::fromBytes(bytes);
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("k"), -1), expected);
    file.writeInteger(QStringLiteral("s"), QStringLiteral("k"), 9);
    QCOMPARE(file.toBytes(), afterWrite);
}

void TestIniFile::namesIgnoreAsciiCase_data()
{
    // found says whether contains sees the key. The test also expects readInteger to give 1 when
    // found and the fallback 0 otherwise.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::newRow("same case") << QByteArray("[Text]\r\nAlphaBlend=1\r\n") << QStringLiteral("Text")
                               << QStringLiteral("AlphaBlend") << true;
    QTest::newRow("other ascii case") << QByteArray("[tEXT]\r\nALPHAblend=1\r\n") << QStringLiteral("Text")
                                      << QStringLiteral("AlphaBlend") << true;
    // Blanks around the line and inside the brackets are trimmed from the section name.
    QTest::newRow("blanks inside brackets") << QByteArray("  [ Text ]  \r\nAlphaBlend=1\r\n")
                                            << QStringLiteral("text") << QStringLiteral("alphablend") << true;
    QTest::newRow("chinese names") << QByteArray("[\xCE\xC4\xD7\xD6]\r\n\xB4\xD6\xCC\xE5=1\r\n")
                                   << QStringLiteral(u"文字") << QStringLiteral(u"粗体") << true;
    // Case folding covers only ASCII letters. The stored bytes, which are the lowercase é of
    // gbkBytes_data, do not match É.
    QTest::newRow("non-ascii letters keep their case")
        << QByteArray("[\xA8\xA6]\r\nk=1\r\n") << QStringLiteral(u"É") << QStringLiteral("k") << false;
    // Keys before the first header belong to no section. A section's keys end at the next header.
    QTest::newRow("key before any section")
        << QByteArray("k=1\r\n[s]\r\n") << QStringLiteral("s") << QStringLiteral("k") << false;
    QTest::newRow("key of the next section")
        << QByteArray("[s]\r\n[t]\r\nk=1\r\n") << QStringLiteral("s") << QStringLiteral("k") << false;
}

void TestIniFile::namesIgnoreAsciiCase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    const IniFile file = IniFile::fromBytes(bytes);
    QCOMPARE(file.contains(section, key), found);
    QCOMPARE(file.readInteger(section, key, 0), found ? 1 : 0);
}

void TestIniFile::lineEnds_data()
{
    // Lines may end in LF, CR LF or a mix, the last line may lack an end, and a carriage return
    // may be doubled. In every case a and b must still read as plain numbers.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("windows") << QByteArray("[s]\r\na=1\r\nb=2\r\n");
    QTest::newRow("line feeds only") << QByteArray("[s]\na=1\nb=2\n");
    QTest::newRow("mixed") << QByteArray("[s]\na=1\r\nb=2\n");
    QTest::newRow("no line end at the end") << QByteArray("[s]\r\na=1\r\nb=2");
    QTest::newRow("doubled carriage return") << QByteArray("[s]\r\r\na=1\r\r\nb=2\r\r\n");
}

void TestIniFile::lineEnds()
{
    QFETCH(QByteArray, bytes);
    IniFile file = IniFile::fromBytes(bytes);
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("a"), 0), 1);
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("b"), 0), 2);
    // Appending c=3 after b, the last key of [s], must supply the missing line end after b=2. The
    // count check holds only if every LF in the output has a CR before it, whatever line ends the
    // input used.
    file.writeInteger(QStringLiteral("s"), QStringLiteral("c"), 3);
    const QByteArray written = file.toBytes();
    QVERIFY(written.endsWith("\r\nc=3\r\n"));
    QCOMPARE(written.count('\n'), written.count("\r\n"));
    const IniFile reread = IniFile::fromBytes(written);
    QCOMPARE(reread.readInteger(QStringLiteral("s"), QStringLiteral("b"), 0), 2);
    QCOMPARE(reread.readInteger(QStringLiteral("s"), QStringLiteral("c"), 0), 3);
}

void TestIniFile::utf8ByteOrderMark()
{
    // A leading UTF-8 byte order mark makes the file UTF-8 for both reading and writing. The new
    // key comes out as UTF-8 after the existing lines, which stay byte for byte, mark included.
    const QByteArray bytes = "\xEF\xBB\xBF[" + QStringLiteral(u"文字").toUtf8() + "]\r\n"
        + QStringLiteral(u"字体").toUtf8() + "=" + QStringLiteral(u"宋体 €").toUtf8() + "\r\n";
    IniFile file = IniFile::fromBytes(bytes);
    QCOMPARE(file.readString(QStringLiteral(u"文字"), QStringLiteral(u"字体"), QString()),
        QStringLiteral(u"宋体 €"));

    file.writeString(QStringLiteral(u"文字"), QStringLiteral(u"粗体"), QStringLiteral(u"是"));
    const QByteArray expected = bytes + QStringLiteral(u"粗体=是").toUtf8() + "\r\n";
    QCOMPARE(file.toBytes(), expected);

    // Without the mark the same bytes are GBK and the names do not match.
    const IniFile unmarked = IniFile::fromBytes(bytes.mid(3));
    QVERIFY(!unmarked.contains(QStringLiteral(u"文字"), QStringLiteral(u"字体")));
}

void TestIniFile::bytesThatAreNotText_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withProbe");
    // Three fixed seeds give the same random input on every run, so a failure can be repeated.
    for (quint32 seed : { 1u, 2u, 3u }) {
        QTest::addRow("random bytes %u", seed) << seed << false;
        QTest::addRow("random bytes around a key %u", seed) << seed << true;
    }
}

void TestIniFile::bytesThatAreNotText()
{
    QFETCH(quint32, seed);
    QFETCH(bool, withProbe);
    QRandomGenerator random(seed);
    // Fills a buffer of the given size with bytes 0..255 from the seeded generator, including NUL
    // and stray lead bytes.
    auto randomBytes = [&random](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        return bytes;
    };
    QByteArray bytes = randomBytes(64 * 1024);
    // CR LF on both sides of the probe ends the random text's last line before the header and ends
    // the key's line before the random bytes that follow.
    if (withProbe)
        bytes += "\r\n[probe section]\r\nprobe key=42\r\n" + randomBytes(64 * 1024);
    IniFile file = IniFile::fromBytes(bytes);
    const QString section = QStringLiteral("probe section");
    const QString key = QStringLiteral("probe key");
    // Without the probe, 64 KiB of noise must define no such key, and reading it must not fail.
    QCOMPARE(file.readInteger(section, key, -1), withProbe ? 42 : -1);

    // Writing into the noisy file and reading the result again checks two things. toBytes must
    // keep the noise parsing the same way, and the new key must land in the probe section, or in a
    // section added for it when there was none.
    file.writeInteger(section, QStringLiteral("written"), 7);
    const IniFile reread = IniFile::fromBytes(file.toBytes());
    QCOMPARE(reread.readInteger(section, key, -1), withProbe ? 42 : -1);
    QCOMPARE(reread.readInteger(section, QStringLiteral("written"), -1), 7);
}

void TestIniFile::oversizedFileIsNeitherReadNorReplaced()
{
    // A file one byte over IniFile::MaxFileSize is not parsed at all, though its first line is
    // valid: load gives an incomplete IniFile with none of its keys. A missing file loads as
    // complete, so isComplete tells "too large to read" apart from "empty".
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csk"));
    QFile big(path);
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.write("[s]\r\nfirst=1\r\n") > 0);
    // resize pads the file with zero bytes, so only its length sets it apart from a small valid
    // file.
    QVERIFY(big.resize(IniFile::MaxFileSize + 1));
    big.close();

    IniFile file = IniFile::load(path);
    QVERIFY(!file.isComplete());
    QVERIFY(!file.contains(QStringLiteral("s"), QStringLiteral("first")));
    QVERIFY(IniFile::load(dir.filePath(QStringLiteral("missing.csk"))).isComplete());
}

void TestIniFile::fileAtTheLimitIsReadWhole()
{
    // Each filler line is 101 bytes. Lines are added until one more filler plus the last line
    // would pass MaxFileSize, so the file ends at most MaxFileSize bytes long and within 101 bytes
    // of it.
    QByteArray bytes = "[s]\r\nfirst=1\r\n";
    const QByteArray filler = "; " + QByteArray(97, '-') + "\r\n";
    const QByteArray last = "last=2\r\n";
    bytes.reserve(IniFile::MaxFileSize);
    while (bytes.size() + filler.size() + last.size() <= IniFile::MaxFileSize)
        bytes += filler;
    bytes += last;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csk"));
    QVERIFY(writeAll(path, bytes));
    IniFile file = IniFile::load(path);
    QVERIFY(file.isComplete());
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("last"), 0), 2);
    // Nothing was written, so toBytes returns the loaded bytes unchanged, CR LF ends included.
    QCOMPARE(file.toBytes(), bytes);
}

void TestIniFile::readingCostsAFewTimesTheFileSize_data()
{
    // Each row is one short line, repeated to make a great many small entries: keys, keys with
    // empty names, lone section openers, and keys mixed with comments.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("keys") << QByteArray("a=b\n");
    QTest::newRow("empty names") << QByteArray("=\n");
    QTest::newRow("sections") << QByteArray("[\n");
    QTest::newRow("keys and other lines") << QByteArray("k=1\r\n;\r\n");
}

void TestIniFile::readingCostsAFewTimesTheFileSize()
{
    QFETCH(QByteArray, line);
    // 4 MiB of input. Later the heap may grow by at most 8 times that, 32 MiB, while the loaded
    // IniFile is alive.
    const qsizetype size = 4 * 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.csk"));
    // size / line.size() repeats keep the file at or just under 4 MiB; for example, 4194304 / 8
    // gives 524288 repeats of the 8-byte "k=1\r\n;\r\n".
    QVERIFY(writeAll(path, line.repeated(size / line.size())));
    const size_t before = heapInUse();
    const IniFile file = IniFile::load(path);
    const size_t after = heapInUse();
    QVERIFY(file.isComplete());
    // heapInUse gives 0 under allocators that do not fill mallinfo2, and then no growth can be
    // measured.
    if (before == 0 && after == 0)
        QSKIP("the allocator in use does not tell its heap size");
    QCOMPARE_LE(qint64(after) - qint64(before), 8 * qint64(size));
    // A lookup through all those entries still ends in the fallback, since no section is named
    // "nowhere".
    QCOMPARE(file.readString(QStringLiteral("nowhere"), QStringLiteral("a"), QStringLiteral("-")), u"-");
}

void TestIniFile::saveNeverWritesAFileTooLargeToRead()
{
    // Line feeds become CR LF when written, so a file just under the limit grows past it.
    QByteArray bytes = "[s]\nk=1\n";
    // Filler lines are 16 bytes with an LF, and each grows to 17 bytes when written with CR LF.
    // The file stops within 16 bytes of MaxFileSize, so saving it would pass the limit by about
    // one sixteenth.
    const QByteArray filler = ";" + QByteArray(14, '-') + "\n";
    while (bytes.size() + filler.size() <= IniFile::MaxFileSize)
        bytes += filler;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Default.csk"));
    QVERIFY(writeAll(path, bytes));
    IniFile file = IniFile::load(path);
    QVERIFY(file.isComplete());
    file.writeInteger(QStringLiteral("s"), QStringLiteral("k"), 2);
    QString message;
    // save must refuse before touching the file: the message names the path, the old bytes stay,
    // and the file still loads as complete.
    try {
        file.save(path);
    } catch (const AppearanceError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Unable to write to %1").arg(path));
    QVERIFY(readAll(path) == bytes);
    QVERIFY(IniFile::load(path).isComplete());
}

void TestIniFile::missingOrSpecialFileIsEmpty_data()
{
    // Each name is something load cannot read as a regular file: nothing at all, the temporary
    // folder itself, an endless device, or a FIFO that no process writes to. load must return for
    // each, and each must give an IniFile with empty output.
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.csk");
    QTest::newRow("folder") << QStringLiteral(".");
    QTest::newRow("device") << QStringLiteral("/dev/zero");
    QTest::newRow("named pipe without writer") << QStringLiteral("pipe.csk");
}

void TestIniFile::missingOrSpecialFileIsEmpty()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // mkfifo returns 0 on success. The FIFO is made only for its own row.
    if (name == QLatin1String("pipe.csk"))
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
    // Absolute names are used as they are, and other names are placed in the temporary folder, so
    // "." becomes the folder itself.
    const IniFile file = IniFile::load(name.startsWith(u'/') ? name : dir.filePath(name));
    QCOMPARE(file.toBytes(), QByteArray());
}

void TestIniFile::newFileKeepsWritingOrder()
{
    // Sections appear in the order they were first written, and keys within a section in the order
    // of writing, even when writes alternate between sections. Names and values are encoded in
    // GBK, and booleans are written as 1 and 0.
    IniFile file;
    file.writeString(QStringLiteral(u"尺寸"), QStringLiteral(u"时钟宽度"), QStringLiteral("130"));
    file.writeBool(QStringLiteral("b"), QStringLiteral("on"), true);
    file.writeInteger(QStringLiteral(u"尺寸"), QStringLiteral("colour"), -2147483640);
    file.writeBool(QStringLiteral("b"), QStringLiteral("off"), false);
    QCOMPARE(file.toBytes(),
        QByteArray("[\xB3\xDF\xB4\xE7]\r\n"
                   "\xCA\xB1\xD6\xD3\xBF\xED\xB6\xC8=130\r\n"
                   "colour=-2147483640\r\n"
                   "[b]\r\n"
                   "on=1\r\n"
                   "off=0\r\n"));
}

void TestIniFile::writingReplacesValuesInPlace()
{
    // Replacing a value rewrites only what follows the equals sign. The key keeps its spelling,
    // its leading blanks and the blank before '=', while the blanks after '=' go with the old
    // value. Comments, blank lines, the other section's width and the unknown foreign key stay as
    // they were.
    const QByteArray before = "; comment at the top\r\n"
                              "[other]\r\n"
                              "width=1\r\n"
                              "\r\n"
                              "[s]\r\n"
                              "  Width = 5\r\n"
                              "; comment in the section\r\n"
                              "height=6\r\n"
                              "foreign=x\r\n"
                              "[last]\r\n"
                              "z=0\r\n";
    IniFile file = IniFile::fromBytes(before);
    file.writeInteger(QStringLiteral("s"), QStringLiteral("width"), 130);
    // Section and key given in another case still find [s] and height, and the new value is
    // written in GBK.
    file.writeString(QStringLiteral("S"), QStringLiteral("HEIGHT"), QStringLiteral(u"五十"));
    const QByteArray expected = "; comment at the top\r\n"
                                "[other]\r\n"
                                "width=1\r\n"
                                "\r\n"
                                "[s]\r\n"
                                "  Width =130\r\n"
                                "; comment in the section\r\n"
                                "height=\xCE\xE5\xCA\xAE\r\n"
                                "foreign=x\r\n"
                                "[last]\r\n"
                                "z=0\r\n";
    QCOMPARE(file.toBytes(), expected);
    QCOMPARE(file.readInteger(QStringLiteral("s"), QStringLiteral("width"), 0), 130);
    QCOMPARE(file.readInteger(QStringLiteral("other"), QStringLiteral("width"), 0), 1);
}

void TestIniFile::missingKeysGoAfterLastKeyOfTheirSection_data()
{
    // A new key goes right after the last key line of its section, ahead of trailing comments and
    // blank lines. In a section without keys it goes right after the header, and a missing section
    // is added at the end together with the key.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("before trailing comment and blank line")
        << QByteArray("[s]\r\na=1\r\n; note\r\n\r\n[t]\r\nb=2\r\n")
        << QByteArray("[s]\r\na=1\r\nnew=9\r\n; note\r\n\r\n[t]\r\nb=2\r\n");
    QTest::newRow("section without keys")
        << QByteArray("[s]\r\n; note\r\n[t]\r\n") << QByteArray("[s]\r\nnew=9\r\n; note\r\n[t]\r\n");
    // The last line has no line end, so one is added before the new key.
    QTest::newRow("last section") << QByteArray("[t]\r\n[s]\r\na=1")
                                  << QByteArray("[t]\r\n[s]\r\na=1\r\nnew=9\r\n");
    QTest::newRow("missing section goes to the end")
        << QByteArray("[t]\r\nb=2\r\n; end\r\n") << QByteArray("[t]\r\nb=2\r\n; end\r\n[s]\r\nnew=9\r\n");
}

void TestIniFile::missingKeysGoAfterLastKeyOfTheirSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    IniFile file = IniFile::fromBytes(before);
    file.writeInteger(QStringLiteral("s"), QStringLiteral("new"), 9);
    QCOMPARE(file.toBytes(), after);
}

void TestIniFile::writtenValuesReadBack_data()
{
    // value is what is written, expected is what a read from memory and a read from the saved
    // bytes both give, and line is the exact line written. Quotes are added when the value has
    // blanks at its ends or is itself enclosed in quotes, so a read strips only the added pair; a
    // quote at one end needs none.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << QStringLiteral("hh:mm") << QStringLiteral("hh:mm") << QByteArray("k=hh:mm");
    QTest::newRow("empty") << QString() << QString() << QByteArray("k=");
    QTest::newRow("blanks at the ends")
        << QStringLiteral(" a ") << QStringLiteral(" a ") << QByteArray("k=\" a \"");
    QTest::newRow("enclosed in quotes")
        << QStringLiteral("\"q\"") << QStringLiteral("\"q\"") << QByteArray("k=\"\"q\"\"");
    QTest::newRow("quote at one end")
        << QStringLiteral("\"q") << QStringLiteral("\"q") << QByteArray("k=\"q");
    // A line feed cannot stay inside a one-line value, so it is written as a space and the value
    // reads back changed.
    QTest::newRow("line feed becomes a space")
        << QStringLiteral("a\nb") << QStringLiteral("a b") << QByteArray("k=a b");
    QTest::newRow("brackets and equals signs")
        << QStringLiteral("[x]=y") << QStringLiteral("[x]=y") << QByteArray("k=[x]=y");
    QTest::newRow("euro sign") << QStringLiteral(u"€") << QStringLiteral(u"€") << QByteArray("k=\x80");
    QTest::newRow("outside gbk") << QStringLiteral(u"表盘😀") << QStringLiteral(u"表盘😀")
                                 << QByteArray("k=\xB1\xED\xC5\xCC\x94\x39\xFC\x36");
    const QString longValue(3000, u'v');
    // The write keeps all 3000 characters, but each read, from memory or from the bytes, cuts the
    // value to MaxValueLength.
    QTest::newRow("longer than read")
        << longValue << longValue.left(IniFile::MaxValueLength) << "k=" + longValue.toLatin1();
}

void TestIniFile::writtenValuesReadBack()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(QByteArray, line);
    IniFile file;
    file.writeString(QStringLiteral("s"), QStringLiteral("k"), value);
    QCOMPARE(file.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("fallback")), expected);
    const QByteArray bytes = file.toBytes();
    QCOMPARE(bytes, "[s]\r\n" + line + "\r\n");
    QCOMPARE(IniFile::fromBytes(bytes).readString(
                 QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("fallback")),
        expected);
}

void TestIniFile::saveReplacesFile()
{
    // Saving a loaded file back to its path stores the new value, and every line gets CR LF, the
    // unchanged key included.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.csk"));
    QVERIFY(writeAll(path, "[s]\nk=1\nother=2\n"));
    IniFile file = IniFile::load(path);
    file.writeInteger(QStringLiteral("s"), QStringLiteral("k"), 5);
    file.save(path);
    QCOMPARE(readAll(path), QByteArray("[s]\r\nk=5\r\nother=2\r\n"));
}

void TestIniFile::saveFailureLeavesOldFile_data()
{
    // Four ways for save to fail: the parent folder does not exist, the path is a folder, the
    // folder denies writing, or the file size limit stops the write partway.
    QTest::addColumn<QString>("way");
    QTest::newRow("missing folder") << QStringLiteral("missing folder");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
    QTest::newRow("file too large to write") << QStringLiteral("size limit");
}

void TestIniFile::saveFailureLeavesOldFile()
{
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("skins"));
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + QStringLiteral("/Default.csk");
    const QByteArray old = "[s]\r\nk=1\r\n";
    QVERIFY(writeAll(path, old));

    IniFile file = IniFile::fromBytes(old);
    // A 4096-character value makes the new content larger than the 1024-byte limit set below, so
    // in that row the write fails after it has begun.
    file.writeString(QStringLiteral("s"), QStringLiteral("k"), QString(4096, u'x'));

    // The limit sits in an optional so that it is set only for its row and can be lifted before
    // the checks, which read files themselves.
    std::optional<FileSizeLimit> limit;
    if (way == QLatin1String("missing folder")) {
        path = dir.filePath(QStringLiteral("nowhere/Default.csk"));
    } else if (way == QLatin1String("folder")) {
        path = folder;
    } else if (way == QLatin1String("read-only")) {
        // Owner read and execute only: the folder can be listed and entered but not written to.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(folder + QStringLiteral("/probe"));
        // Some users can still create files in such a folder. The probe detects that, restores the
        // permissions so QTemporaryDir can remove the folder, and skips the row.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user may write into read-only folders");
        }
    } else {
        limit.emplace(1024);
    }

    QString message;
    try {
        file.save(path);
    } catch (const AppearanceError &error) {
        message = error.message();
    }
    // The limit and the permissions are restored before any check, since a failing QCOMPARE
    // returns at once and would leave a folder that QTemporaryDir cannot empty.
    limit.reset();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(message, QStringLiteral("Unable to write to %1").arg(path));
    // The old file keeps its bytes, and it is the only entry in the folder, so save left no
    // temporary or partial file beside it. Hidden is listed so that dot-files would count too.
    QCOMPARE(readAll(folder + QStringLiteral("/Default.csk")), old);
    QCOMPARE(
        QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Default.csk") });
}

void TestIniFile::saveThroughALinkReplacesWhatItPointsTo()
{
    // Saving through a symbolic link rewrites the target's contents and keeps the link a link to
    // the same target, instead of putting a regular file in its place.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.csk"));
    const QString link = dir.filePath(QStringLiteral("Default.csk"));
    QVERIFY(writeAll(target, "[s]\r\nk=1\r\n"));
    QVERIFY(QFile::link(target, link));
    IniFile file = IniFile::load(link);
    file.writeInteger(QStringLiteral("s"), QStringLiteral("k"), 2);
    file.save(link);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readAll(target), QByteArray("[s]\r\nk=2\r\n"));
}

void TestIniFile::saveRefusesWhatIsNoRegularFile_data()
{
    // Each kind puts something at the save path that is not a regular file, or a link that leads
    // to none.
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << QStringLiteral("pipe");
    QTest::newRow("link to a named pipe") << QStringLiteral("link to pipe");
    QTest::newRow("link to a device") << QStringLiteral("link to device");
    QTest::newRow("link to a folder") << QStringLiteral("link to folder");
    QTest::newRow("dangling link") << QStringLiteral("dangling link");
}

void TestIniFile::saveRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Default.csk"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // The FIFO is made in every row. In the link rows it keeps its own name, and in the pipe row
    // it is renamed onto the save path.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (kind == QLatin1String("pipe"))
        QVERIFY(QFile::rename(pipe, path));
    else if (kind == QLatin1String("link to pipe"))
        QVERIFY(QFile::link(pipe, path));
    else if (kind == QLatin1String("link to device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    else if (kind == QLatin1String("link to folder"))
        QVERIFY(QFile::link(dir.path(), path));
    else
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.csk")), path));
    // The link state and target are recorded first, so the test can check that save changed
    // neither.
    const QFileInfo before(path);
    const QString beforeTarget = before.symLinkTarget();

    IniFile file = IniFile::load(path);
    file.writeInteger(QStringLiteral("s"), QStringLiteral("k"), 1);
    // The message from the failing save must name the path, as in the other failure tests.
    QCOMPARE(
        appearanceErrorText([&] { file.save(path); }), QStringLiteral("Unable to write to %1").arg(path));
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.symLinkTarget(), beforeTarget);
    // Nothing regular may appear where the pipe was or where the dangling link points, and
    // /dev/null must still be no regular file.
    QVERIFY(!QFileInfo(pipe).exists() || !QFileInfo(pipe).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone.csk"))));
    QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
}

// Expands to a main that runs the slots without a GUI application. The .moc include supplies the
// meta-object code for the class declared in this file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
