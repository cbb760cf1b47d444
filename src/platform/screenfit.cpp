/*
 * Installs itself as an event filter on one window and refits it at every Show event: once right
 * away and once more from the event loop. The other static helpers are pure geometry on
 * rectangles. fitted clamps a frame into an area. beside finds a spot next to an anchor window,
 * and makeRoomBeside shifts the anchor so that spot exists.
 */
#include "platform/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Parented to the window, so it is destroyed with it.
ScreenFit::ScreenFit(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void ScreenFit::keepOnScreen(QWidget *window)
{
    new ScreenFit(window);
}

QRect ScreenFit::fitted(const QRect &geometry, const QSize &minimum, const QRect &available)
{
    // With no usable area the geometry is returned unchanged.
    if (available.isEmpty())
        return geometry;
    // Minimum wins over the area: 800x600 with minimum 700x400 in a 640x480 area becomes 700x480.
    const QSize size = geometry.size().boundedTo(available.size()).expandedTo(minimum);
    const auto within = [](int start, int length, int first, int room) {
        // A window longer than the room keeps its start on the screen.
        return length >= room ? first : qBound(first, start, first + room - length);
    };
    // Start 900, length 640, area from 0 with room 1024: qBound(0, 900, 384) puts it at 384.
    return QRect(QPoint(within(geometry.left(), size.width(), available.left(), available.width()),
                     within(geometry.top(), size.height(), available.top(), available.height())),
        size);
}

QPoint ScreenFit::beside(const QRect &anchor, const QSize &size, const QRect &available)
{
    // QRect::right() is the last pixel inside, hence the +1 to sit just outside.
    const QPoint right(anchor.right() + 1, anchor.top());
    const int left = qBound(available.left(), anchor.left(), available.right() + 1 - size.width());
    for (const QPoint &place :
        { right, QPoint(left, anchor.bottom() + 1), QPoint(left, anchor.top() - size.height()) }) {
        if (available.contains(QRect(place, size)))
            return place;
    }
    return right;
}

QPoint ScreenFit::makeRoomBeside(const QRect &anchor, const QSize &size, const QRect &available)
{
    // Side by side means widths add while the taller one sets the height.
    const QSize pair(anchor.width() + size.width(), qMax(anchor.height(), size.height()));
    if (available.contains(QRect(beside(anchor, size, available), size)) || pair.width() > available.width()
        || pair.height() > available.height())
        return anchor.topLeft();
    // Anchor at x 900, pair 700 wide, area 0 to 1279: qBound(0, 900, 580) moves it to 580.
    return QPoint(qBound(available.left(), anchor.left(), available.right() + 1 - pair.width()),
        qBound(available.top(), anchor.top(), available.bottom() + 1 - pair.height()));
}

void ScreenFit::fit(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    // screenAt returns null when the frame's centre lies off every screen.
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame a window manager adds is kept around the window; a frameless window has none.
    const QMargins margins(window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
        frame.right() - window->geometry().right(), frame.bottom() - window->geometry().bottom());
    // fitted works on the frame, so the minimum is grown by the frame's margins too.
    const QRect place = fitted(frame, window->minimumSize().grownBy(margins), screen->availableGeometry());
    if (place == frame)
        return;
    const QRect client = place.marginsRemoved(margins);
    if (client.size() != window->size())
        window->resize(client.size());
    // move() places a top-level window by its frame, so the frame's top-left is passed.
    window->move(place.topLeft());
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        fit(m_window);
        // A window that places itself as it shows (centred on the screen, say) is fitted once more after.
        QMetaObject::invokeMethod(
            this, [this] { fit(m_window); }, Qt::QueuedConnection);
    }
    // The Show event still reaches the window as usual.
    return QObject::eventFilter(watched, event);
}
