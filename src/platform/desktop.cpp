#include "platform/desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

QPoint SystemDesktop::pointerPosition() const
{
    return QCursor::pos();
}

QRect insideDevicePixels(const QRect &logical, qreal ratio)
{
    if (ratio <= 0 || qFuzzyCompare(ratio, qreal(qRound(ratio))))
        return logical;
    // A left or top edge rounded either way still lies on the screen; the right and bottom edges are
    // taken back to the whole device pixel inside them, and to the logical pixel inside that.
    auto inside = [ratio](int start, int length) {
        const qreal deviceEnd = std::floor((start + length) * ratio + 0.01);
        return int(std::floor(deviceEnd / ratio + 0.01)) - start;
    };
    return QRect(logical.left(), logical.top(), inside(logical.left(), logical.width()),
        inside(logical.top(), logical.height()));
}

QRect SystemDesktop::primaryScreenGeometry() const
{
    // There is no screen for a moment while monitors are reconfigured.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? insideDevicePixels(screen->geometry(), screen->devicePixelRatio()) : QRect();
}

QSize SystemDesktop::largestScreenSize() const
{
    QSize largest;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->availableSize());
    return largest;
}
