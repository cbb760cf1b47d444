#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The sixteen named textures, each one seamless tile painted once per set of colours and then used as a
// brush.
namespace FacePainting {

struct TextureColors
{
    QColor dark;
    QColor light;
    QColor normal;
    // Over a key colour that is cut away: whole pixels only, and shades taken between the light and dark
    // colours rather than from the key, so that nothing tinted by the key survives the cut.
    bool sharp = false;
    QColor base() const { return sharp ? light : normal; }
};

/// The tile of the texture `name` (a canonical name) in `colors`, for `scale` device pixels per logical
/// pixel; a null image for a name that is no texture.
QImage cachedTile(const QString &name, const TextureColors &colors, qreal scale);

} // namespace FacePainting
