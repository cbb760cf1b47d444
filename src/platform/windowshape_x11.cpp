#include "windowshape.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

bool NativeWindowShape::setShape(QWidget *window, const QRegion &devicePixels)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    xcb_connection_t *connection = x11->connection();
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present)
        return false;
    const auto id = xcb_window_t(window->winId());
    if (devicePixels.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(size_t(devicePixels.rectCount()));
        for (const QRect &r : devicePixels) {
            rectangles.push_back({ qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height()) });
        }
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
            id, 0, 0, quint32(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
    return true;
}
