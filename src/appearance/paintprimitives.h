#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QTransform>

// The small steps the face's parts and the textures are both drawn with.
namespace FacePainting {

// Linear blend: t = 0 gives `a`, t = 1 gives `b`.
QColor mix(const QColor &a, const QColor &b, qreal t);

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
void deviceBevel(QPainter &p, const QRect &r, int t, const QColor &topLeft, const QColor &bottomRight);

// One pixel of bevel along the inside of `r`: top and left in `topLeft`, bottom and right in `bottomRight`.
// The top-right and bottom-left corner pixels belong to the bottom-right edge, as in the classic controls.
// At a scale factor the line is a whole number of device pixels, as wide on every side.
void bevel(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight);

} // namespace FacePainting
