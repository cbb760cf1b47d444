#include "appearance/texturetiles.h"

#include "appearance/clockappearance.h"
#include "appearance/paintprimitives.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <iterator>

namespace FacePainting {

namespace {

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

} // namespace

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

} // namespace FacePainting
