// Feeds arbitrary bytes to the bitmap loader. Background pictures come from skin folders people share, so
// a hostile header must be refused or decoded within its bounds, never read past its buffer nor make the
// decoder allocate what the file cannot fill.

#include "appearance/appearanceerror.h"
#include "appearance/bitmaploader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = BitmapLoader::fromData(bytes);
        if (image.isNull() || qint64(image.width()) * image.height() > BitmapLoader::MaxPixels)
            std::abort();
    } catch (const AppearanceError &) {
        // Refusing the picture is the expected answer to most inputs.
    }
    return 0;
}
