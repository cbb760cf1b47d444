#include "appearance/facepainting.h"

#include "appearance/paintprimitives.h"
#include "appearance/texturetiles.h"

#include <QFontMetrics>
#include <QPainter>

namespace FacePainting {

namespace {

// The shades of the frame styles. They come from the frame colour, so a tinted frame colour gives a tinted
// bevel; the panel colour `face` softens the inner light edge of the two-pixel buttons, as the classic
// buttons do, and keeps a flat line from vanishing into the panel.
struct Shades
{
    QColor highlight;
    QColor light;
    QColor mid;
    QColor shadow;
    QColor darkShadow;
    QColor flat;
};

Shades shadesFor(const QColor &color, const QColor &face)
{
    Shades s;
    // lighter() alone leaves black black, so pull every highlight a little towards white as well.
    s.highlight = mix(color.lighter(160), Qt::white, 0.25);
    s.shadow = color.darker(150);
    s.darkShadow = color.darker(240);
    s.mid = mix(color, s.shadow, 0.5);
    s.light = mix(face, s.highlight, 0.5);
    // A flat line in (nearly) the panel's own colour would vanish; draw it in the shadow shade then.
    const QColor a = color.toRgb();
    const QColor b = face.toRgb();
    const int distance = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    s.flat = distance < 24 ? s.shadow : color;
    return s;
}

// Two bevels, the second just inside the first, in device pixels so they neither overlap nor leave a gap.
void doubleBevel(QPainter &p, const QRect &r, const QColor &outerTopLeft, const QColor &outerBottomRight,
    const QColor &innerTopLeft, const QColor &innerBottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const DevicePixels device(p);
    const QRect outer = device.map(r);
    const int t = device.lineWidth();
    deviceBevel(p, outer, t, outerTopLeft, outerBottomRight);
    deviceBevel(p, outer.adjusted(t, t, -t, -t), t, innerTopLeft, innerBottomRight);
}

void outline(QPainter &p, const QRect &r, const QColor &c)
{
    bevel(p, r, c, c);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

int frameStyleWidth(FrameStyle style)
{
    switch (style) {
    case FrameStyle::None:
        return 0;
    case FrameStyle::Flat:
    case FrameStyle::Lowered:
    case FrameStyle::Raised:
    case FrameStyle::Status:
    case FrameStyle::Popup:
        return 1;
    case FrameStyle::Groove:
    case FrameStyle::Bump:
    case FrameStyle::ButtonDown:
    case FrameStyle::ButtonUp:
    case FrameStyle::FlatBold:
    case FrameStyle::FlatRounded:
        return 2;
    }
    return 0;
}

void drawFrameLine(
    QPainter &painter, const QRect &rect, FrameStyle style, const QColor &color, const QColor &face)
{
    if (style == FrameStyle::None || rect.width() <= 0 || rect.height() <= 0)
        return;
    const Shades s = shadesFor(color, face);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (style) {
    case FrameStyle::None:
        break;
    case FrameStyle::Flat:
        outline(painter, rect, s.flat);
        break;
    case FrameStyle::Groove:
        doubleBevel(painter, rect, s.shadow, s.highlight, s.highlight, s.shadow);
        break;
    case FrameStyle::Bump:
        doubleBevel(painter, rect, s.highlight, s.shadow, s.shadow, s.highlight);
        break;
    case FrameStyle::Lowered:
        bevel(painter, rect, s.shadow, s.highlight);
        break;
    case FrameStyle::ButtonDown:
        doubleBevel(painter, rect, s.shadow, s.highlight, s.darkShadow, s.light);
        break;
    case FrameStyle::Raised:
        bevel(painter, rect, s.highlight, s.shadow);
        break;
    case FrameStyle::ButtonUp:
        doubleBevel(painter, rect, s.light, s.darkShadow, s.highlight, s.shadow);
        break;
    case FrameStyle::Status:
        bevel(painter, rect, s.mid, s.highlight);
        break;
    case FrameStyle::Popup:
        bevel(painter, rect, s.highlight, s.mid);
        break;
    case FrameStyle::FlatBold:
        doubleBevel(painter, rect, s.flat, s.flat, s.flat, s.flat);
        break;
    case FrameStyle::FlatRounded: {
        // A one-pixel line whose corners bend inside the two-pixel margin the style reserves.
        painter.setRenderHint(QPainter::Antialiasing);
        const DevicePixels device(painter);
        const QRect r = device.map(rect);
        const int t = device.lineWidth();
        painter.setPen(QPen(s.flat, t));
        painter.setBrush(Qt::NoBrush);
        painter.setClipRect(r, Qt::IntersectClip);
        const qreal half = t / 2.0;
        painter.drawRoundedRect(
            QRectF(r).adjusted(half, half, -half, -half), 3.0 * device.scale(), 3.0 * device.scale());
        break;
    }
    }
    painter.restore();
}

void drawGradient(
    QPainter &painter, const QRect &rect, GradientDirection direction, const QColor &begin, const QColor &end)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Each line gets the colour of its distance from the nearest edge, so the edges are exactly `begin` and
    // the centre line (both centre lines of an even size) exactly `end`.
    auto colorAt = [&](int distance, int maxDistance) {
        return maxDistance <= 0 ? begin : mix(begin, end, qreal(distance) / maxDistance);
    };
    // Every device pixel gets its own step, so a large or scaled face shows no bands.
    const DevicePixels device(painter);
    const QRect target = device.map(rect);
    const int w = target.width();
    const int h = target.height();
    if (w <= 0 || h <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (direction) {
    case GradientDirection::VerticalCenter:
    case GradientDirection::HorizontalCenter: {
        // One line of colours, repeated across the rectangle as a brush.
        const bool alongX = direction == GradientDirection::VerticalCenter;
        const int length = alongX ? w : h;
        const int maxDistance = (length - 1) / 2;
        QImage strip(alongX ? QSize(w, 1) : QSize(1, h), QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < length; ++i) {
            const QRgb value = qPremultiply(colorAt(qMin(i, length - 1 - i), maxDistance).rgba());
            strip.setPixel(alongX ? i : 0, alongX ? 0 : i, value);
        }
        painter.setBrushOrigin(target.topLeft());
        painter.fillRect(target, QBrush(strip));
        break;
    }
    case GradientDirection::SquareBox: {
        const int maxDistance = qMin((w - 1) / 2, (h - 1) / 2);
        for (int d = 0; d <= maxDistance; ++d) {
            const QRect ring = target.adjusted(d, d, -d, -d);
            const QColor c = colorAt(d, maxDistance);
            if (d == maxDistance) {
                painter.fillRect(ring, c);
                break;
            }
            painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), c);
            painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), c);
            painter.fillRect(QRect(ring.left(), ring.top() + 1, 1, ring.height() - 2), c);
            painter.fillRect(QRect(ring.right(), ring.top() + 1, 1, ring.height() - 2), c);
        }
        break;
    }
    }
}

void drawTexture(QPainter &painter, const QRect &rect, const QString &textureName, const QColor &dark,
    const QColor &light, const QColor &normal, bool sharp)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const DevicePixels device(painter);
    const QRect target = device.map(rect);
    const QImage tile = cachedTile(
        FillType::canonicalName(textureName), TextureColors { dark, light, normal, sharp }, device.scale());
    if (tile.isNull()) {
        painter.fillRect(target, normal);
        return;
    }
    // The pattern starts at the layer's corner, wherever the layer sits in the window.
    painter.setBrushOrigin(target.topLeft());
    painter.fillRect(target, QBrush(tile));
}

namespace {

constexpr int CloseButtonSize = 12;
constexpr int CloseButtonInset = 7;

QRect titleBarRect(const QRect &windowRect)
{
    return QRect(windowRect.left() + 1, windowRect.top() + 1, windowRect.width() - 2, TitleBarHeight);
}

} // namespace

QRect closeButtonRect(const QRect &windowRect)
{
    const QRect bar = titleBarRect(windowRect);
    // Centred on the bar above its one-pixel bottom rule.
    const int top = bar.top() + (TitleBarHeight - 1 - CloseButtonSize) / 2;
    return QRect(bar.left() + CloseButtonInset, top, CloseButtonSize, CloseButtonSize);
}

void drawSkinnedFrame(QPainter &painter, const QRect &rect, const QColor &frameColor, bool titleBar,
    const QString &caption, bool closeHovered)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    outline(painter, rect, frameColor);

    if (titleBar && rect.width() > 2 && rect.height() > 2) {
        const QRect bar = titleBarRect(rect).intersected(rect.adjusted(1, 1, -1, -1));
        painter.setClipRect(bar);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0.0, QColor(0xF7, 0xF7, 0xF7));
        fill.setColorAt(1.0, QColor(0xE4, 0xE4, 0xE4));
        painter.fillRect(bar, fill);
        painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), QColor(0xFD, 0xFD, 0xFD));
        painter.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), QColor(0xC6, 0xC6, 0xC6));

        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF button = QRectF(closeButtonRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
        if (closeHovered) {
            painter.setPen(QPen(QColor(0xE0, 0x44, 0x3E), 1.0));
            painter.setBrush(QColor(0xFF, 0x5F, 0x57));
        } else {
            painter.setPen(QPen(QColor(0xB8, 0xB8, 0xB8), 1.0));
            painter.setBrush(QColor(0xD6, 0xD6, 0xD6));
        }
        painter.drawEllipse(button);
        const QPointF c = button.center();
        const qreal arm = 2.6;
        QPen cross(closeHovered ? QColor(0x7A, 0x10, 0x0C) : QColor(0x8E, 0x8E, 0x8E), 1.3);
        cross.setCapStyle(Qt::RoundCap);
        painter.setPen(cross);
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));

        if (!caption.isEmpty()) {
            QFont font = painter.font();
            font.setPixelSize(12);
            painter.setFont(font);
            // Centred on the whole bar, but kept clear of the button on both sides.
            const int reserve = CloseButtonInset + CloseButtonSize + 6;
            const QRect textRect(
                bar.left() + reserve, bar.top(), bar.width() - 2 * reserve, bar.height() - 1);
            if (textRect.width() > 0) {
                const QString shown
                    = QFontMetrics(font).elidedText(caption, Qt::ElideRight, textRect.width());
                painter.setPen(QColor(0x4D, 0x4D, 0x4D));
                painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
            }
        }
    }
    painter.restore();
}

} // namespace FacePainting
