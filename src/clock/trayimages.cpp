#include "clock/trayimages.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

// One palette for all frames, so the resting and the ringing clock read as the same object.
const QColor RimDark(0x1d, 0x3c, 0x6e);
const QColor RimLight(0x3a, 0x6e, 0xb5);
const QColor FaceLight(0xff, 0xff, 0xff);
const QColor FaceShade(0xe3, 0xea, 0xf3);
const QColor Ink(0x1f, 0x29, 0x3a);
const QColor Accent(0xe0, 0x45, 0x2b);
const QColor BellDark(0xb8, 0x2e, 0x1c);
const QColor BellLight(0xf2, 0x6a, 0x4b);
const QColor Motion(0xf0, 0x8c, 0x1a);

// Sizes up to this are drawn with whole-pixel strokes and without the finer details.
constexpr int SmallSize = 24;

int evenPixels(qreal value)
{
    return qMax(2, qRound(value / 2) * 2);
}

/// A round clock face centred at `c` with outer radius `r`. The hands stand at three o'clock and the marks
/// at the quarters, so straight edges fall on whole pixels when `c` does.
void drawFace(QPainter &p, QPointF c, qreal r, int size, const QColor &rimDark, const QColor &rimLight)
{
    const bool small = size <= SmallSize;
    const qreal rim = small ? qMax<qreal>(1.5, r * 0.2) : r * 0.16;

    QLinearGradient rimGradient(c.x(), c.y() - r, c.x(), c.y() + r);
    rimGradient.setColorAt(0, rimLight);
    rimGradient.setColorAt(1, rimDark);
    p.setPen(Qt::NoPen);
    p.setBrush(rimGradient);
    p.drawEllipse(c, r, r);

    const qreal fr = r - rim;
    QRadialGradient faceGradient(c.x() - fr * 0.3, c.y() - fr * 0.4, fr * 1.6);
    faceGradient.setColorAt(0, FaceLight);
    faceGradient.setColorAt(1, FaceShade);
    p.setBrush(faceGradient);
    p.drawEllipse(c, fr, fr);

    p.setBrush(Ink);
    // Quarter marks, reaching from `outer` pixels off the centre `length` pixels inwards.
    if (fr >= 7) {
        const int width = size >= 64 ? 4 : 2;
        const int length = small ? 2 : qRound(fr * 0.2);
        const int outer = qFloor(fr - (small ? 1 : fr * 0.08));
        p.save();
        p.translate(c);
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(-width / 2.0, -outer, width, length));
            p.rotate(90);
        }
        p.restore();
    }
    // Dots for the other hours where there is room for them.
    if (fr >= 14) {
        const qreal d = size / 40.0;
        const qreal at = fr * 0.82;
        for (int i = 0; i < 12; ++i) {
            if (i % 3 == 0)
                continue;
            const qreal a = qDegreesToRadians(30.0 * i);
            p.drawEllipse(c + QPointF(qSin(a), -qCos(a)) * at, d, d);
        }
    }

    const int handW = small ? 2 : evenPixels(size / 13.0);
    const int minuteLen = qRound(fr * (small ? 0.8 : 0.72));
    const int hourLen = qRound(fr * (small ? 0.62 : 0.5));
    p.drawRect(QRectF(c.x() - handW / 2.0, c.y() - minuteLen, handW, minuteLen + handW / 2.0));
    p.drawRect(QRectF(c.x() - handW / 2.0, c.y() - handW / 2.0, hourLen + handW / 2.0, handW));
    if (!small) {
        // A thin second hand gives the larger sizes some life.
        const qreal a = qDegreesToRadians(210.0);
        const QPointF dir(qSin(a), -qCos(a));
        p.setPen(QPen(Accent, qMax<qreal>(1, size / 40.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c - dir * fr * 0.2, c + dir * fr * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(c, size / 22.0, size / 22.0);
    }
}

QPixmap restingFrame(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = size / 2.0 - (size <= SmallSize ? 0.5 : size / 32.0);
    drawFace(p, QPointF(size / 2.0, size / 2.0), r, size, RimDark, RimLight);
    return pixmap;
}

/// Ringing lines fanning out from `bell` towards `angle` (degrees, counter-clockwise from three o'clock).
void drawMotion(QPainter &p, QPointF bell, qreal angle, int arcs, int size)
{
    const bool small = size <= SmallSize;
    p.setPen(QPen(Motion, small ? 1.4 : qMax<qreal>(1.5, size / 24.0), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < arcs; ++i) {
        const qreal rr = size * (0.17 + 0.1 * i);
        const qreal span = small ? 56 : 50;
        p.drawArc(QRectF(bell.x() - rr, bell.y() - rr, 2 * rr, 2 * rr), qRound((angle - span / 2) * 16),
            qRound(span * 16));
    }
    p.setPen(Qt::NoPen);
}

/// The ringing alarm clock leaning `tilt` degrees, with the hammer towards `hammerSide` (-1 or +1) and
/// the given number of ringing lines beside each bell.
QPixmap ringingFrame(int size, qreal tilt, int hammerSide, int arcsLeft, int arcsRight)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool small = size <= SmallSize;

    const qreal s = size;
    const QPointF c(s / 2.0, s * (small ? 0.58 : 0.57));
    const qreal r = s * (small ? 0.33 : 0.3);
    constexpr qreal BellAngle = 42;
    const qreal bellDistance = r * 1.12;

    // Where the bells sit once the clock leans; the lines fan out from there, away from the case.
    const auto bellAt = [&](qreal degrees) {
        const qreal a = qDegreesToRadians(degrees + tilt);
        return c + QPointF(qSin(a), -qCos(a)) * bellDistance;
    };
    drawMotion(p, bellAt(-BellAngle), 90 + BellAngle + 8 - tilt, arcsLeft, size);
    drawMotion(p, bellAt(BellAngle), 90 - BellAngle - 8 - tilt, arcsRight, size);

    p.translate(c);
    p.rotate(tilt);

    // Legs, in the case colour so they show on dark panels too.
    p.setPen(QPen(BellDark, small ? 1.6 : s / 16.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-r * 0.55, r * 0.78), QPointF(-r * 0.82, r * 1.12));
    p.drawLine(QPointF(r * 0.55, r * 0.78), QPointF(r * 0.82, r * 1.12));
    p.setPen(Qt::NoPen);

    // Hammer, leaning towards the bell it strikes.
    p.save();
    p.rotate(hammerSide * 14);
    p.setBrush(Ink);
    const qreal stem = small ? 1.5 : s / 32.0;
    p.drawRect(QRectF(-stem / 2, -r * 1.38, stem, r * 0.5));
    p.drawEllipse(QPointF(0, -r * 1.36), r * 0.15, r * 0.15);
    p.restore();

    // Bells: two domes leaning out over the top of the case.
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.rotate(side * BellAngle);
        QLinearGradient g(0, -r * 1.5, 0, -r * 0.95);
        g.setColorAt(0, BellLight);
        g.setColorAt(1, BellDark);
        p.setBrush(g);
        QPainterPath dome;
        const qreal bw = r * 0.6;
        dome.moveTo(-bw, -r * 0.96);
        dome.cubicTo(-bw, -r * 1.55, bw, -r * 1.55, bw, -r * 0.96);
        dome.closeSubpath();
        p.drawPath(dome);
        p.restore();
    }

    drawFace(p, QPointF(0, 0), r, size, BellDark, BellLight);
    return pixmap;
}

} // namespace

QList<int> TrayImages::sizes()
{
    return { 16, 22, 24, 32, 48, 64 };
}

QPixmap TrayImages::frame(int index, int size)
{
    // A shake: lean left, upright, lean right, upright, with the ringing shown on the leading side.
    switch (index) {
    case 1:
        return ringingFrame(size, -10, -1, 2, 0);
    case 2:
        return ringingFrame(size, 0, 1, 1, 1);
    case 3:
        return ringingFrame(size, 10, 1, 0, 2);
    case 4:
        return ringingFrame(size, 0, -1, 1, 1);
    default:
        return restingFrame(size);
    }
}

namespace {

/// One frame for any size and scale: the picture drawn for the device size asked for, so a tray of 22
/// pixels at 150 % shows the drawing made for 33 pixels rather than a scaled 48-pixel one. Outside the
/// drawn sizes the nearest drawing is scaled.
class FrameEngine : public QIconEngine
{
public:
    explicit FrameEngine(int index)
        : m_index(index)
    { }

    // QIcon asks with the size in device pixels already; it sets the ratio of the result itself.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        QPixmap pixmap = forDevicePixels(qMin(size.width(), size.height()));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return forDevicePixels(qMin(size.width(), size.height()));
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = forDevicePixels(qRound(qMin(rect.width(), rect.height()) * scale));
        picture.setDevicePixelRatio(scale);
        const QSizeF shown = picture.deviceIndependentSize();
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - shown.width()) / 2,
                                rect.y() + (rect.height() - shown.height()) / 2),
            picture);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : TrayImages::sizes())
            sizes.append(QSize(size, size));
        return sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    QIconEngine *clone() const override { return new FrameEngine(m_index); }
    QString key() const override { return QStringLiteral("TrayFrame"); }

private:
    QPixmap forDevicePixels(int device) const
    {
        device = qMax(1, device);
        const QList<int> drawn = TrayImages::sizes();
        const int nearest = qBound(drawn.first(), device, drawn.last());
        const QPixmap pixmap = TrayImages::frame(m_index, nearest);
        if (nearest == device)
            return pixmap;
        return pixmap.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    int m_index;
};

} // namespace

QList<QIcon> ImageList1()
{
    QList<QIcon> frames;
    for (int index = 0; index <= TrayImages::RingingFrameCount; ++index)
        frames.append(QIcon(new FrameEngine(index)));
    return frames;
}
