/*
 * Implements the colour blend and the one-pixel bevel. bevel() opens a DevicePixels guard, which
 * switches the painter to device pixels until it goes out of scope. It then hands the mapped
 * rectangle and a whole-pixel line width to deviceBevel().
 */
#include "appearance/paintprimitives.h"

#include <QPaintDevice>

namespace FacePainting {

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    // Each channel, alpha included, moves t of the way: reds of 0 and 200 at t = 0.25 give 50.
    return QColor(qRound(x.red() + (y.red() - x.red()) * t), qRound(x.green() + (y.green() - x.green()) * t),
        qRound(x.blue() + (y.blue() - x.blue()) * t), qRound(x.alpha() + (y.alpha() - x.alpha()) * t));
}

void deviceBevel(QPainter &p, const QRect &r, int t, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width() - t, t), topLeft);
    p.fillRect(QRect(r.left(), r.top(), t, r.height() - t), topLeft);
    // The bottom and right strips come last and span the full width and height, so they cover the
    // corners the first two strips stop short of.
    p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), bottomRight);
    p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), bottomRight);
}

void bevel(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const DevicePixels device(p);
    deviceBevel(p, device.map(r), device.lineWidth(), topLeft, bottomRight);
}

} // namespace FacePainting
