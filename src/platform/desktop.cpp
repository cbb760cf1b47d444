#include "platform/desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QPoint SystemDesktop::pointerPosition() const
{
    return QCursor::pos();
}

QRect SystemDesktop::primaryScreenGeometry() const
{
    // There is no screen for a moment while monitors are reconfigured.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QSize SystemDesktop::largestScreenSize() const
{
    QSize largest;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->availableSize());
    return largest;
}
