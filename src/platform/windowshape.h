#pragma once

#include <QtGlobal>

class QRegion;
class QWidget;

/// Cuts a top-level window to a shape given in the window's device pixels. At a fractional scale factor
/// a shape in logical pixels (QWidget::setMask) cannot follow the edges of text drawn at device resolution.
class WindowShape
{
public:
    virtual ~WindowShape() = default;
    /// Cuts `window`'s native window to the region; an empty region leaves nothing visible. False when the
    /// window system cannot take one (no native window yet, or no support), and the caller then uses setMask.
    virtual bool setShape(QWidget *window, const QRegion &devicePixels) = 0;
    /// Shows the whole window again. False as for setShape().
    virtual bool clearShape(QWidget *window) = 0;
};

/// How many rectangles one shape request may carry when the server takes requests of at most
/// `maxRequestWords` 4-byte words: a larger shape goes in several requests, as a request over the limit
/// ends the connection.
quint32 rectanglesPerShapeRequest(quint32 maxRequestWords);

/// The window system's own shapes where the platform has them.
class NativeWindowShape : public WindowShape
{
public:
    bool setShape(QWidget *window, const QRegion &devicePixels) override;
    bool clearShape(QWidget *window) override;
};
