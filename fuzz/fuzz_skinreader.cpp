// Feeds arbitrary bytes to the skin reader, writes the look back into the same document and checks that
// reading the result gives the same look and that writing it once more changes nothing.

#include "appearance/inifile.h"
#include "appearance/skinfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    IniFile file = IniFile::fromBytes(bytes);
    const ClockAppearance look = readSkin(file);

    writeSkin(file, look);
    const QByteArray written = file.toBytes();
    IniFile reread = IniFile::fromBytes(written);
    check(readSkin(reread) == look);

    writeSkin(reread, look);
    check(reread.toBytes() == written);
    return 0;
}
