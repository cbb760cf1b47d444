#pragma once

#include <QImage>
#include <QString>

/// Loads background pictures. Pictures are Windows bitmap files; anything else is refused.
class BitmapLoader
{
public:
    /// The largest picture accepted, in pixels; a header that claims more is refused before allocating.
    static constexpr qint64 MaxPixels = 64LL * 1024 * 1024;

    /// Throws AppearanceError "Cannot open file <path>" when the file cannot be opened and
    /// "Bitmap image is not valid" when it is not a valid bitmap.
    static QImage load(const QString &path);
    /// The same for bitmap bytes already in memory.
    static QImage fromData(const QByteArray &data);
};
