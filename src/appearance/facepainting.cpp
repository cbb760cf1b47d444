#include "appearance/facepainting.h"

#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <iterator>

namespace FacePainting {

namespace {

// Linear blend: t = 0 gives `a`, t = 1 gives `b`.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor(qRound(x.red() + (y.red() - x.red()) * t), qRound(x.green() + (y.green() - x.green()) * t),
        qRound(x.blue() + (y.blue() - x.blue()) * t), qRound(x.alpha() + (y.alpha() - x.alpha()) * t));
}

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

// While it lives, the painter paints in the device's own pixels; logical rectangles are mapped with map().
// Lines and steps placed here stay on whole device pixels at any scale factor.
class DevicePixels
{
public:
    explicit DevicePixels(QPainter &painter)
        : m_painter(painter)
        , m_toDevice(painter.deviceTransform())
    {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.save();
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    }
    ~DevicePixels() { m_painter.restore(); }
    DevicePixels(const DevicePixels &) = delete;
    DevicePixels &operator=(const DevicePixels &) = delete;

    /// The device rectangle of a logical one, each edge on the nearest device pixel boundary.
    QRect map(const QRect &r) const
    {
        const QRectF mapped = m_toDevice.mapRect(QRectF(r));
        return QRect(QPoint(qRound(mapped.left()), qRound(mapped.top())),
            QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
    }
    /// Device pixels per logical pixel.
    qreal scale() const { return qMax(qAbs(m_toDevice.m11()), qAbs(m_toDevice.m12())); }
    /// The width of a one-pixel line: whole device pixels, the same on every side.
    int lineWidth() const { return qMax(1, qRound(scale())); }

private:
    QPainter &m_painter;
    QTransform m_toDevice;
};

// The same bevel in device pixels: `t` pixels wide, along the inside of the device rectangle `r`.
void deviceBevel(QPainter &p, const QRect &r, int t, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width() - t, t), topLeft);
    p.fillRect(QRect(r.left(), r.top(), t, r.height() - t), topLeft);
    p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), bottomRight);
    p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), bottomRight);
}

// One pixel of bevel along the inside of `r`: top and left in `topLeft`, bottom and right in `bottomRight`.
// The top-right and bottom-left corner pixels belong to the bottom-right edge, as in the classic controls.
// At a scale factor the line is a whole number of device pixels, as wide on every side.
void bevel(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const DevicePixels device(p);
    deviceBevel(p, device.map(r), device.lineWidth(), topLeft, bottomRight);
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

// ---------------------------------------------------------------------------------------------------------------
// Textures. Each is one seamless tile painted once per set of colours and then used as a brush.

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

using TilePainter = void (*)(QImage &, const TextureColors &);

// Draws `draw` at the tile and its eight neighbours, so shapes that cross an edge come back on the other
// side.
void wrapped(QPainter &p, const QSize &size, const std::function<void()> &draw)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            p.save();
            p.translate(dx * size.width(), dy * size.height());
            draw();
            p.restore();
        }
    }
}

QPen hairline(const QColor &c, qreal width = 1.0)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Running-bond sun-dried bricks: dark mortar joints under a light top and left edge.
void paintAdobe(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const int brickW = 20;
    const int courseH = 10;
    for (int course = 0; course < 2; ++course) {
        const int y = course * courseH;
        const int shift = course * brickW / 2;
        for (int i = -1; i < 3; ++i) {
            const QRect brick(i * brickW + shift, y, brickW, courseH);
            bevel(p, brick.adjusted(0, 0, -1, -1), c.light, mix(c.base(), c.dark, 0.45));
            p.fillRect(QRect(brick.left(), brick.bottom(), brick.width(), 1), c.dark);
            p.fillRect(QRect(brick.right(), brick.top(), 1, brick.height()), c.dark);
        }
    }
}

// Cell bars: round vertical bars crossed by a flat strap.
void paintAlcatraz(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    const QColor body = mix(c.base(), c.dark, 0.5);
    for (int x = 0; x < size.width(); x += 10) {
        p.fillRect(QRect(x + 3, 0, 1, size.height()), c.light);
        p.fillRect(QRect(x + 4, 0, 2, size.height()), body);
        p.fillRect(QRect(x + 6, 0, 1, size.height()), c.dark);
    }
    const int strap = 14;
    p.fillRect(QRect(0, strap, size.width(), 4), body);
    p.fillRect(QRect(0, strap, size.width(), 1), c.light);
    p.fillRect(QRect(0, strap + 4, size.width(), 1), c.dark);
}

// Southwestern blanket chevrons: a crisp dark zigzag with a light rule under it, a small diamond under each
// peak.
void paintElPaso(QImage &tile, const TextureColors &c)
{
    const int w = tile.width();
    const int h = tile.height();
    const QRgb dark = c.dark.rgba();
    const QRgb edge = mix(c.base(), c.dark, 0.5).rgba();
    const QRgb lit = c.light.rgba();
    const QRgb stone = mix(c.base(), c.dark, 0.55).rgba();
    for (int x = 0; x < w; ++x) {
        const int y = 2 + qMin(x, w - x);
        tile.setPixel(x, y % h, edge);
        tile.setPixel(x, (y + 1) % h, dark);
        tile.setPixel(x, (y + 2) % h, dark);
        tile.setPixel(x, (y + 3) % h, lit);
    }
    const int cy = h - 3;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int d = qAbs(dx) + qAbs(dy);
            if (d > 2)
                continue;
            const int x = (dx + w) % w;
            const int y = (cy + dy + h) % h;
            tile.setPixel(x, y, d == 2 && (dx > 0 || dy > 0) ? lit : stone);
        }
    }
}

// Bamboo canes: rounded stalks with nodes, the nodes of neighbouring canes staggered.
void paintHanoi(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    const int caneW = 12;
    const QColor edge = mix(c.base(), c.dark, 0.7);
    const QColor body = mix(c.base(), c.light, 0.35);
    for (int cane = 0; cane * caneW < size.width(); ++cane) {
        const int x = cane * caneW;
        p.fillRect(QRect(x, 0, 1, size.height()), c.dark);
        p.fillRect(QRect(x + 1, 0, 1, size.height()), edge);
        p.fillRect(QRect(x + 3, 0, 3, size.height()), body);
        p.fillRect(QRect(x + 4, 0, 1, size.height()), c.light);
        p.fillRect(QRect(x + caneW - 2, 0, 1, size.height()), edge);
        const int node = (cane % 2 == 0 ? 6 : size.height() / 2 + 6) % size.height();
        p.fillRect(QRect(x + 1, node, caneW - 2, 1), c.dark);
        p.fillRect(QRect(x + 1, node + 1, caneW - 2, 1), c.light);
        p.fillRect(QRect(x + 1, node - 1, caneW - 2, 1), edge);
    }
}

// Parquet of bricks: squares of three bricks, alternately laid across and along.
void paintHarvard(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const int square = tile.width() / 2;
    const int brick = square / 3;
    const QColor lower = mix(c.base(), c.dark, 0.35);
    for (int sy = 0; sy < 2; ++sy) {
        for (int sx = 0; sx < 2; ++sx) {
            const bool across = (sx + sy) % 2 == 0;
            for (int i = 0; i < 3; ++i) {
                const QRect b = across ? QRect(sx * square, sy * square + i * brick, square, brick)
                                       : QRect(sx * square + i * brick, sy * square, brick, square);
                bevel(p, b.adjusted(0, 0, -1, -1), c.light, lower);
                p.fillRect(QRect(b.left(), b.bottom(), b.width(), 1), c.dark);
                p.fillRect(QRect(b.right(), b.top(), 1, b.height()), c.dark);
            }
        }
    }
}

// Perforated sheet: staggered round holes, shadowed at the top-left rim and lit at the bottom-right one.
void paintHoles(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal r = 2.6;
    const QList<QPointF> centres = { QPointF(tile.width() * 0.25, tile.height() * 0.25),
        QPointF(tile.width() * 0.75, tile.height() * 0.75) };
    for (const QPointF &centre : centres) {
        const QRectF hole(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        p.setPen(Qt::NoPen);
        p.setBrush(mix(c.base(), c.dark, 0.45));
        p.drawEllipse(hole);
        p.setBrush(Qt::NoBrush);
        p.setPen(hairline(c.dark, 1.0));
        p.drawArc(hole.adjusted(0.5, 0.5, -0.5, -0.5), 45 * 16, 180 * 16);
        p.setPen(hairline(c.light, 1.0));
        p.drawArc(hole.adjusted(-0.3, -0.3, 0.3, 0.3), 225 * 16, 180 * 16);
    }
}

QPainterPath starPath(const QPointF &centre, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 8; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = M_PI / 4 * i - M_PI / 2;
        const QPointF point = centre + QPointF(qCos(angle) * radius, qSin(angle) * radius);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Walk of fame: embossed four-pointed stars, large and small in turn.
void paintHollywood(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal w = tile.width();
    const qreal h = tile.height();
    const QPainterPath big = starPath(QPointF(w * 0.25, h * 0.25), 6.0, 2.0);
    const QPainterPath small = starPath(QPointF(w * 0.75, h * 0.75), 4.0, 1.4);
    p.setPen(Qt::NoPen);
    for (const QPainterPath &star : { big, small }) {
        p.setBrush(c.light);
        p.drawPath(star.translated(0.7, 0.9));
        p.setBrush(mix(c.base(), c.dark, 0.9));
        p.drawPath(star);
    }
}

// Ocean scales: rows of overlapping concentric half-rings, each row covering the lower half of the one above.
void paintHonolulu(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal radius = tile.width() / 2.0;
    const qreal rowStep = radius / 2.0;
    const QColor ring = mix(c.base(), c.dark, 0.75);
    p.setClipRect(tile.rect());
    for (int row = -4; row * rowStep < tile.height() + 2 * radius; ++row) {
        const qreal y = row * rowStep;
        const qreal shift = (row % 2 != 0) ? radius : 0.0;
        for (int i = -1; i <= 2; ++i) {
            const QPointF centre(i * 2 * radius + shift, y);
            p.setPen(hairline(c.light, 1.0));
            p.setBrush(c.normal);
            p.drawEllipse(centre, radius - 0.5, radius - 0.5);
            p.setBrush(Qt::NoBrush);
            p.setPen(hairline(c.dark, 1.0));
            p.drawEllipse(centre, radius - 1.5, radius - 1.5);
            p.setPen(hairline(ring, 1.0));
            for (qreal r = radius - 5.0; r > 1.5; r -= 3.5)
                p.drawEllipse(centre, r, r);
        }
    }
    p.setClipping(false);
}

// Tartan check: translucent dark bands both ways, darker where they cross, a light pinstripe in the wide
// ones.
void paintLondon(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const int w = tile.width();
    const int h = tile.height();
    QColor band = c.dark;
    band.setAlphaF(0.4);
    p.fillRect(QRect(0, 3, w, 7), band);
    p.fillRect(QRect(3, 0, 7, h), band);
    QColor narrow = c.dark;
    narrow.setAlphaF(0.3);
    p.fillRect(QRect(0, 16, w, 2), narrow);
    p.fillRect(QRect(16, 0, 2, h), narrow);
    QColor pin = c.light;
    pin.setAlphaF(0.8);
    p.fillRect(QRect(0, 6, w, 1), pin);
    p.fillRect(QRect(6, 0, 1, h), pin);
}

// Tower windows: a regular grid of small recessed windows.
void paintManhattan(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    for (int y = 0; y < size.height(); y += 9) {
        for (int x = 0; x < size.width(); x += 7) {
            const QRect window(x + 2, y + 2, 4, 6);
            p.fillRect(window, mix(c.base(), c.dark, 0.35));
            bevel(p, window, c.dark, c.light);
        }
    }
}

// Garden trellis: a lattice of diagonal laths, each with a light edge.
void paintMinsk(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal w = size.width();
    const qreal h = size.height();
    wrapped(p, size, [&] {
        p.setPen(hairline(c.dark, 1.3));
        p.drawLine(QPointF(0, 0), QPointF(w, h));
        p.drawLine(QPointF(w, 0), QPointF(0, h));
        p.setPen(hairline(c.light, 1.0));
        p.drawLine(QPointF(0, 1.4), QPointF(w, h + 1.4));
        p.drawLine(QPointF(w, 1.4), QPointF(0, h + 1.4));
    });
}

// Wrought-iron rings: overlapping circles that meet in four-petalled flowers, engraved with a light edge.
void paintOrleans(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal r = w / 2.0;
    p.setBrush(Qt::NoBrush);
    wrapped(p, size, [&] {
        for (const QPointF &centre : { QPointF(0, 0), QPointF(w / 2, h / 2) }) {
            p.setPen(hairline(c.light, 1.0));
            p.drawEllipse(centre + QPointF(0.7, 0.7), r, r);
            p.setPen(hairline(c.dark, 1.1));
            p.drawEllipse(centre, r, r);
        }
    });
}

// Awning stripes: crisp diagonal bands with a light edge.
void paintOshawa(QImage &tile, const TextureColors &c)
{
    const QSize size = tile.size();
    const QRgb dark = c.dark.rgba();
    const QRgb edge = c.light.rgba();
    const QRgb soft = mix(c.base(), c.dark, 0.4).rgba();
    const int period = size.width();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int k = (x + y) % period;
            if (k < 3)
                tile.setPixel(x, y, k == 1 ? dark : soft);
            else if (k == 3)
                tile.setPixel(x, y, edge);
        }
    }
}

// Harlequin: diamonds in two tones, lit from the top-left along their edges.
void paintPhiladelphia(QImage &tile, const TextureColors &c)
{
    const QSize size = tile.size();
    const int n = size.width();
    const QRgb tone = mix(c.base(), c.dark, 0.3).rgba();
    const QRgb lit = c.light.rgba();
    const QRgb shade = mix(c.base(), c.dark, 0.8).rgba();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int u = x + y;
            const int v = x - y + 2 * n;
            if ((u / n + v / n) % 2 == 1)
                tile.setPixel(x, y, tone);
            if (u % n == 0)
                tile.setPixel(x, y, shade);
            else if (v % n == 0)
                tile.setPixel(x, y, lit);
        }
    }
}

// Tread plate: raised lozenges, each pair at right angles.
void paintPittsburg(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath lozenge;
    lozenge.addRoundedRect(QRectF(-3.6, -1.5, 7.2, 3.0), 1.5, 1.5);
    struct Bump
    {
        QPointF at;
        qreal angle;
    };
    const Bump bumps[] = { { QPointF(w * 0.25, h * 0.25), 45 }, { QPointF(w * 0.75, h * 0.75), 45 },
        { QPointF(w * 0.75, h * 0.25), -45 }, { QPointF(w * 0.25, h * 0.75), -45 } };
    p.setPen(Qt::NoPen);
    wrapped(p, size, [&] {
        for (const Bump &bump : bumps) {
            QTransform t;
            t.translate(bump.at.x(), bump.at.y());
            t.rotate(bump.angle);
            const QPainterPath shape = t.map(lozenge);
            // Lit from straight above, so both orientations of lozenge catch the light alike.
            p.setBrush(c.dark);
            p.drawPath(shape.translated(0, 1.0));
            p.setBrush(c.light);
            p.drawPath(shape.translated(0, -0.7));
            p.setBrush(mix(c.base(), c.light, 0.4));
            p.drawPath(shape);
        }
    });
}

// Wind-combed sand: long, shallow ripples with a few grains scattered by a fixed sequence.
void paintSahara(QImage &tile, const TextureColors &c)
{
    QPainter p(&tile);
    const QSize size = tile.size();
    p.setRenderHint(QPainter::Antialiasing, !c.sharp);
    const qreal w = size.width();
    const qreal h = size.height();
    const int ripples = 2;
    wrapped(p, size, [&] {
        for (int i = 0; i < ripples; ++i) {
            const qreal base = h * (i + 0.5) / ripples;
            const qreal phase = i * M_PI * 0.7;
            QPainterPath ripple;
            for (int x = 0; x <= int(w); ++x) {
                const qreal y = base + 2.2 * qSin(2 * M_PI * x / w + phase) + 0.8 * qSin(4 * M_PI * x / w);
                if (x == 0)
                    ripple.moveTo(x, y);
                else
                    ripple.lineTo(x, y);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(hairline(mix(c.base(), c.dark, 0.9), 1.0));
            p.drawPath(ripple);
            p.setPen(hairline(c.light, 1.0));
            p.drawPath(ripple.translated(0, 1.1));
        }
    });
    // A small linear congruential sequence with a fixed seed: the same grains on every run.
    quint32 state = 0x5A4A7Au;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor grain = mix(c.base(), c.dark, 0.5);
    for (int i = 0; i < 14; ++i) {
        const int x = int(next() % quint32(size.width()));
        const int y = int(next() % quint32(size.height()));
        p.fillRect(QRect(x, y, 1, 1), i % 3 == 0 ? c.light : grain);
    }
}

struct TextureKind
{
    QSize tile;
    TilePainter paint;
};

// The painters in the order of FillType::textureNames().
const TextureKind TextureKinds[] = {
    { QSize(40, 20), paintAdobe },
    { QSize(10, 40), paintAlcatraz },
    { QSize(12, 14), paintElPaso },
    { QSize(24, 36), paintHanoi },
    { QSize(36, 36), paintHarvard },
    { QSize(12, 12), paintHoles },
    { QSize(26, 26), paintHollywood },
    { QSize(24, 12), paintHonolulu },
    { QSize(24, 24), paintLondon },
    { QSize(7, 9), paintManhattan },
    { QSize(12, 12), paintMinsk },
    { QSize(18, 18), paintOrleans },
    { QSize(10, 10), paintOshawa },
    { QSize(16, 16), paintPhiladelphia },
    { QSize(20, 20), paintPittsburg },
    { QSize(40, 16), paintSahara },
};
static_assert(std::size(TextureKinds) == FillType::TextureCount, "one painter for each texture name");

const TextureKind *textureKind(const QString &name)
{
    const qsizetype index = FillType::textureNames().indexOf(name);
    return index < 0 ? nullptr : &TextureKinds[index];
}

QImage makeTile(const TextureKind &kind, const TextureColors &colors)
{
    QImage tile(kind.tile, QImage::Format_ARGB32_Premultiplied);
    tile.fill(colors.normal);
    kind.paint(tile, colors);
    return tile;
}

// The tile for `scale` device pixels per logical pixel. The tile is repeated until its device size is a whole
// number of pixels, so the pattern repeats without a seam, and is then scaled as a block of three by three
// tiles whose centre is kept, so the scaling filter sees the neighbours a seamless pattern has.
QImage deviceTile(const QImage &tile, qreal scale, bool sharp)
{
    if (qFuzzyCompare(scale, 1.0))
        return tile;
    auto whole = [scale](int length) { return qAbs(length * scale - qRound(length * scale)) < 0.01; };
    int repeat = 1;
    while (repeat < 8 && !(whole(repeat * tile.width()) && whole(repeat * tile.height())))
        ++repeat;
    const QSize block = tile.size() * repeat;
    QImage around(block * 3, tile.format());
    {
        QPainter p(&around);
        p.fillRect(around.rect(), QBrush(tile));
    }
    const QSize device(qMax(1, qRound(block.width() * scale)), qMax(1, qRound(block.height() * scale)));
    const bool integral = qFuzzyCompare(scale, qreal(qRound(scale)));
    const QImage scaled = around.scaled(device * 3, Qt::IgnoreAspectRatio,
        integral || sharp ? Qt::FastTransformation : Qt::SmoothTransformation);
    return scaled.copy(QRect(QPoint(device.width(), device.height()), device));
}

// The clock repaints its background whenever the look changes; a tile per name, colours and scale keeps that
// cheap.
QImage cachedTile(const QString &name, const TextureColors &colors, qreal scale)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    const QString key = name + QLatin1Char('/') + QString::number(colors.dark.rgba(), 16) + QLatin1Char('/')
        + QString::number(colors.light.rgba(), 16) + QLatin1Char('/')
        + QString::number(colors.normal.rgba(), 16) + QLatin1Char('/') + QString::number(scale)
        + (colors.sharp ? QStringLiteral("/sharp") : QString());
    QMutexLocker locker(&mutex);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const TextureKind *kind = textureKind(name);
    if (!kind)
        return {};
    if (cache.size() >= 64)
        cache.clear();
    const QImage tile = deviceTile(makeTile(*kind, colors), scale, colors.sharp);
    cache.insert(key, tile);
    return tile;
}

// ---------------------------------------------------------------------------------------------------------------
// Text

// A small separable box blur of the alpha channel, run twice, which is close enough to a Gaussian for a
// shadow.
void blurAlpha(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    QVector<int> line(qMax(w, h));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = qAlpha(row[x]);
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[qBound(0, x + k, w - 1)];
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = qAlpha(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
            for (int y = 0; y < h; ++y) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[qBound(0, y + k, h - 1)];
                reinterpret_cast<QRgb *>(image.scanLine(y))[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
            }
        }
    }
}

void drawSoftShadow(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, int flags,
    const QPoint &offset, const QColor &color)
{
    const int margin = 4;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Blur only around the text itself: the label can be far larger than its text, and this runs every tick.
    const QRect area = QFontMetrics(font, painter.device())
                           .boundingRect(rect, flags, text)
                           .adjusted(-margin, -margin, margin, margin)
                           .intersected(rect.adjusted(-margin, -margin, margin, margin));
    if (area.isEmpty())
        return;
    QImage mask((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        m.setFont(font);
        m.setPen(Qt::black);
        m.drawText(rect.translated(-area.topLeft()), flags, text);
    }
    blurAlpha(mask, qMax(1, qRound(ratio)));
    {
        QPainter tint(&mask);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(0, 0), area.size()), color);
    }
    painter.drawImage(area.topLeft() + offset, mask);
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

QRect textBounds(const QRect &rect, const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return QRect();
    // The shadow's blur margin and offset, the widest reach of any style; italics may lean a little further.
    const int reach = 6 + QFontMetrics(font).averageCharWidth() / 2;
    return QFontMetrics(font)
        .boundingRect(rect, Qt::AlignCenter | Qt::TextSingleLine, text)
        .adjusted(-reach, -reach, reach, reach);
}

void drawText(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
    const QColor &color, TextStyle style)
{
    if (text.isEmpty())
        return;
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font);
    const QColor highlight(255, 255, 255);
    const QColor shadow(0, 0, 0, 120);
    auto layer = [&](const QPoint &offset, const QColor &c) {
        painter.setPen(c);
        painter.drawText(rect.translated(offset), flags, text);
    };
    switch (style) {
    case TextStyle::Normal:
        break;
    case TextStyle::Raised:
        layer(QPoint(-1, -1), highlight);
        layer(QPoint(1, 1), shadow);
        break;
    case TextStyle::Recessed:
        layer(QPoint(-1, -1), shadow);
        layer(QPoint(1, 1), highlight);
        break;
    case TextStyle::Shadowed:
        drawSoftShadow(painter, rect, text, font, flags, QPoint(2, 2), QColor(0, 0, 0, 150));
        break;
    }
    layer(QPoint(0, 0), color);
    painter.restore();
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
