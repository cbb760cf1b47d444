// Writes a value from arbitrary bytes into a document made of arbitrary bytes, then checks that the document
// reads the value back, before and after a trip through its bytes, and that the trip changes nothing more.
// The format has no escapes, so the value read back is the value with line feeds as spaces, cut to the
// longest value read.

#include "appearance/inifile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Where the value goes: two keys every skin file holds, and a section none holds, spelt in two cases.
const std::array<std::pair<const char16_t *, const char16_t *>, 4> Places = { {
    { u"\u5C3A\u5BF8", u"\u65F6\u949F\u5BBD\u5EA6" },
    { u"\u5C3A\u5BF8", u"\u65F6\u949F\u9AD8\u5EA6" },
    { u"Skin", u"name" },
    { u"SKIN", u"Name" },
} };

QString expectedRead(const QString &value)
{
    QString text = value;
    text.replace(u'\n', u' ');
    if (text.size() > IniFile::MaxValueLength) {
        qsizetype length = IniFile::MaxValueLength;
        if (text[length - 1].isHighSurrogate())
            --length;
        text.truncate(length);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto &place = Places[input.ConsumeIntegralInRange<size_t>(0, Places.size() - 1)];
    const std::string valueBytes = input.ConsumeRandomLengthString();
    const std::vector<char> documentBytes = input.ConsumeRemainingBytes<char>();

    const QString section = QString::fromUtf16(place.first);
    const QString key = QString::fromUtf16(place.second);
    // Decoding replaces what is not UTF-8, so the value is always text that a file can hold.
    const QString value = QString::fromUtf8(valueBytes.data(), qsizetype(valueBytes.size()));
    const QString expected = expectedRead(value);

    IniFile file = IniFile::fromBytes(QByteArray(documentBytes.data(), qsizetype(documentBytes.size())));
    file.writeString(section, key, value);
    check(file.readString(section, key, QString()) == expected);

    const QByteArray written = file.toBytes();
    const IniFile reread = IniFile::fromBytes(written);
    check(reread.readString(section, key, QString()) == expected);
    check(reread.toBytes() == written);
    return 0;
}
