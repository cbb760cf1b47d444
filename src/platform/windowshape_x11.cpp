#include "platform/windowshape.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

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

} // namespace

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
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
        xcb_window_t(window->winId()), 0, 0, quint32(rectangles.size()), rectangles.data());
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
