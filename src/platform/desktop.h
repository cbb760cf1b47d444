#pragma once

#include <QPoint>
#include <QRect>

/// The pointer and the primary screen as the clock sees them.
class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual QPoint pointerPosition() const = 0;
    /// The primary screen's full geometry, not its work area.
    virtual QRect primaryScreenGeometry() const = 0;
    /// The largest available width and the largest available height over all screens; empty while there
    /// is no screen.
    virtual QSize largestScreenSize() const = 0;
};

/// The part of a screen given in logical pixels that whole device pixels cover at `ratio` device pixels
/// per logical pixel. Where the screen's size is no whole number of logical pixels its logical geometry is
/// rounded, and a window at its rounded edge would stand a device pixel past it: this rounds inward.
QRect insideDevicePixels(const QRect &logical, qreal ratio);

class SystemDesktop : public Desktop
{
public:
    QPoint pointerPosition() const override;
    QRect primaryScreenGeometry() const override;
    QSize largestScreenSize() const override;
};
