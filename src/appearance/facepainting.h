#pragma once

#include "appearance/clockappearance.h"

#include <QImage>
#include <QRect>

class QPainter;

/// Drawing of the parts of a clock face. Everything here paints into a QPainter and keeps no state,
/// so the clock window, the preview and the tests draw the same pixels.
namespace FacePainting {

/// Width in pixels that one frame line of the given style takes from each side.
int frameStyleWidth(FrameStyle style);

/// Draws one frame line of the panel along the inside of `rect`, with `color` as the frame colour and
/// `face` as the panel colour (for the light and dark shades of the 3D styles).
void drawFrameLine(
    QPainter &painter, const QRect &rect, FrameStyle style, const QColor &color, const QColor &face);

/// Two-colour gradient: `begin` at the edges, `end` at the centre line (or centre of the box).
void drawGradient(QPainter &painter, const QRect &rect, GradientDirection direction, const QColor &begin,
    const QColor &end);

/// One of the sixteen named textures (canonical name), drawn from `dark` and `light` over `normal`; `sharp`
/// draws whole pixels only, so no edge blends into `normal` (a key colour that is cut away).
void drawTexture(QPainter &painter, const QRect &rect, const QString &textureName, const QColor &dark,
    const QColor &light, const QColor &normal, bool sharp = false);

/// The skinned frame: a 1-pixel line in `frameColor` around `rect` and, when `titleBar` is set, a title bar
/// of TitleBarHeight pixels with the caption and a close button.
void drawSkinnedFrame(QPainter &painter, const QRect &rect, const QColor &frameColor, bool titleBar,
    const QString &caption, bool closeHovered);

/// Where the close button of the title bar sits within a window rectangle.
QRect closeButtonRect(const QRect &windowRect);

} // namespace FacePainting
