// FrameInputShape: the frame found from the window tree, its input shape sent on Qt's connection.
#include "FrameInputShape.h"

#include <QRect>
#include <cstdlib>
#include <optional>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "X11Connection.h"
#include "X11Shape.h"

namespace {

// The client's place is kept relative to the frame, because the frame's input shape is given in
// the frame's own coordinates.
struct ClientInFrame {
    xcb_window_t root;
    xcb_window_t frame; // the client's parent; the root when it has no frame
    QRect client;       // in the frame
    QSize frameSize;
};

std::optional<ClientInFrame> clientInFrame(xcb_connection_t* c, xcb_window_t client)
{
    const auto tree = x11Reply(xcb_query_tree_reply(c, xcb_query_tree(c, client), nullptr));
    const auto geometry = x11Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    if (!tree || !geometry)
        return std::nullopt;
    // Fails when the client has no parent to measure; the caller then gets no place at all.
    const auto frame = x11Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, tree->parent), nullptr));
    if (!frame)
        return std::nullopt;
    // The server reports a window's position relative to its parent, so x and y already are the
    // client's place in the frame.
    return ClientInFrame{tree->root, tree->parent, QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                         QSize(frame->width, frame->height)};
}

// Whether nobody has given `window` an input shape: the server reports its plain rectangle.
bool inputShapeIsWhole(xcb_connection_t* c, xcb_window_t window, QSize size)
{
    const auto reply = x11Reply(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr));
    // No answer, an empty shape or several rectangles all count as somebody else's shape, so in
    // doubt the frame is left alone.
    if (!reply || xcb_shape_get_rectangles_rectangles_length(reply.get()) != 1)
        return false;
    const xcb_rectangle_t r = *xcb_shape_get_rectangles_rectangles(reply.get());
    return r.x == 0 && r.y == 0 && r.width == size.width() && r.height == size.height();
}

} // namespace

bool framesIgnoreClientShape(WId client)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    const auto tree = x11Reply(xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(client)), nullptr));
    const xcb_atom_t checkAtom = x11Atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t mutterAtom = x11Atom("_MUTTER_VERSION");
    if (!tree || checkAtom == XCB_ATOM_NONE || mutterAtom == XCB_ATOM_NONE)
        return false;
    const auto check = x11Reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, tree->root, checkAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!check || check->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(check.get()) != 4)
        return false;
    const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    // Asks for zero bytes of the value: the type alone tells whether the property exists, since a
    // missing one comes back with type None.
    const auto version = x11Reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, wm, mutterAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return version && version->type != XCB_ATOM_NONE;
}

void FrameInputShape::set(WId client, const QRegion& region)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    const auto place = clientInFrame(c, xcb_window_t(client));
    if (!place || place->frame == place->root) {
        // The frame is gone, and our shape with it.
        frame_ = 0;
        return;
    }
    // For a frame already taken up the wholeness test is skipped: the shape on it is ours and
    // would fail the test.
    if (WId(place->frame) != frame_) {
        release();
        // release() has left frame_ at 0, so after this return change() and release() do nothing,
        // and the next set() tries the frame again.
        if (!inputShapeIsWhole(c, place->frame, place->frameSize))
            return;
        frame_ = place->frame;
    }
    // change() reuses this offset without asking the server, so a client that moves within its
    // frame needs a new set() first.
    clientAt_ = place->client.topLeft();
    // With an 800x630 frame and an 800x600 client at (0, 30), the strips are the top 800x30, and
    // the client's pixel (10, 5) is added as (10, 35).
    const QRegion strips = QRegion(QRect(QPoint(), place->frameSize)) - place->client;
    setWindowShape(frame_, ShapeKind::Input, strips + region.translated(clientAt_));
}

void FrameInputShape::change(const QRegion& add, const QRegion& remove)
{
    if (frame_)
        changeWindowShape(frame_, ShapeKind::Input, add.translated(clientAt_), remove.translated(clientAt_));
}

void FrameInputShape::release()
{
    if (!frame_)
        return;
    // An empty mask removes the input shape. The checked request hands an error to
    // xcb_request_check here instead of the event queue, and waits until the server has dealt with
    // it.
    if (xcb_connection_t* c = x11Connection()) {
        // The window manager may have destroyed the frame already: nothing is left to undo then.
        const auto cookie = xcb_shape_mask_checked(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, xcb_window_t(frame_), 0, 0, XCB_NONE);
        std::free(xcb_request_check(c, cookie));
    }
    frame_ = 0;
}
