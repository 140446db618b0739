// The shape requests of the X Shape extension, sent on Qt's own connection to the server.
#include "X11Shape.h"

#include <cstdlib>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "X11Connection.h"

namespace {

xcb_shape_kind_t xcbKind(ShapeKind kind)
{
    return kind == ShapeKind::Input ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
}

// Only queues the request; the callers flush, so that several changes can go out together. An
// empty region sends zero rectangles, which is still a valid request.
void send(xcb_connection_t* c, xcb_shape_op_t op, WId window, ShapeKind kind, const QRegion& region)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(region.rectCount()));
    // X rectangles hold 16-bit numbers, so positions must lie within -32768 to 32767 and sizes
    // within 65535.
    for (const QRect& r : region)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // A QRegion's rectangles come in bands, sorted by y, then x: the server need not sort them.
    xcb_shape_rectangles(c, op, xcbKind(kind), XCB_CLIP_ORDERING_UNSORTED, xcb_window_t(window), 0, 0,
                         uint32_t(rects.size()), rects.data());
}

} // namespace

void setWindowShape(WId window, ShapeKind kind, const QRegion& region)
{
    if (xcb_connection_t* c = x11Connection()) {
        // Replaces the whole shape of this kind. An empty region leaves the window with an empty
        // shape, which is not the same as having none: clearWindowShape does that.
        send(c, XCB_SHAPE_SO_SET, window, kind, region);
        xcb_flush(c);
    }
}

void changeWindowShape(WId window, ShapeKind kind, const QRegion& add, const QRegion& remove)
{
    xcb_connection_t* c = x11Connection();
    if (!c || (add.isEmpty() && remove.isEmpty()))
        return;
    if (!add.isEmpty())
        send(c, XCB_SHAPE_SO_UNION, window, kind, add);
    // The server handles the requests in order, so an area in both regions ends up removed: adding
    // x 0 to 9 and removing x 5 to 9 leaves 0 to 4.
    if (!remove.isEmpty())
        send(c, XCB_SHAPE_SO_SUBTRACT, window, kind, remove);
    xcb_flush(c);
}

void clearWindowShape(WId window, ShapeKind kind)
{
    if (xcb_connection_t* c = x11Connection()) {
        // Setting the mask to none drops the shape, and the window gets its default full rectangle
        // back, which then follows its size again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, xcbKind(kind), xcb_window_t(window), 0, 0, XCB_NONE);
        xcb_flush(c);
    }
}

bool windowHasAlphaChannel(WId window)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    const auto geometry = x11Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), nullptr));
    // Judged by depth alone: 32 bits leave room for alpha beside 24 of colour. A failed request
    // gives a null reply and so false.
    return geometry && geometry->depth == 32;
}

bool isX11ConfigureNotify(const QByteArray& eventType, const void* message, WId window)
{
    // One a window manager sent tells the place on the screen.
    const auto* configure = x11EventAs<xcb_configure_notify_event_t>(eventType, message, XCB_CONFIGURE_NOTIFY);
    return configure && configure->window == xcb_window_t(window);
}

std::optional<QPoint> x11PlaceInParent(WId window)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return std::nullopt;
    const auto geometry = x11Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), nullptr));
    if (!geometry)
        return std::nullopt;
    // The position is relative to the parent window and in device pixels. Inside a window
    // manager's frame it is the offset within that frame, such as (1, 30), and not the place on
    // the screen.
    return QPoint(geometry->x, geometry->y);
}
