#include "platform/windowshape.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

/// The X connection when `window` has a native X window and the server has the shape extension.
xcb_connection_t *shapeConnection(const QWidget *window)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    // The offscreen platform answers as an X11 application without a connection.
    xcb_connection_t *connection = x11->connection();
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(connection, &xcb_shape_id);
    return shape && shape->present ? connection : nullptr;
}

// The shape request's fixed part, in 4-byte words; each rectangle takes two more.
constexpr quint32 ShapeRequestHeaderWords = 4;

} // namespace

quint32 rectanglesPerShapeRequest(quint32 maxRequestWords)
{
    if (maxRequestWords <= ShapeRequestHeaderWords + 2)
        return 1;
    return (maxRequestWords - ShapeRequestHeaderWords) / 2;
}

bool NativeWindowShape::setShape(QWidget *window, const QRegion &devicePixels)
{
    xcb_connection_t *connection = shapeConnection(window);
    if (!connection)
        return false;
    // No rectangles at all is a valid shape: nothing of the window shows.
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(size_t(devicePixels.rectCount()));
    for (const QRect &r : devicePixels)
        rectangles.push_back({ qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height()) });
    // The first request sets the shape, the rest add to it; any run of a banded list is banded too.
    const auto id = xcb_window_t(window->winId());
    // The shape extension reads its rectangles' count from the core request length, so a shape never
    // goes as a big request: the core limit counts, not the larger one BIG-REQUESTS offers.
    const size_t batch = rectanglesPerShapeRequest(xcb_get_setup(connection)->maximum_request_length);
    size_t first = 0;
    do {
        const size_t count = std::min(batch, rectangles.size() - first);
        xcb_shape_rectangles(connection, first == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION,
            XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0, quint32(count),
            rectangles.data() + first);
        first += count;
    } while (first < rectangles.size());
    xcb_flush(connection);
    return true;
}

bool NativeWindowShape::clearShape(QWidget *window)
{
    xcb_connection_t *connection = shapeConnection(window);
    if (!connection)
        return false;
    xcb_shape_mask(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xcb_window_t(window->winId()), 0, 0, XCB_NONE);
    xcb_flush(connection);
    return true;
}
