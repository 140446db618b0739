// X11Frame: _NET_FRAME_EXTENTS read and watched through Qt's xcb connection.
#include "X11Frame.h"

#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

#include "X11Connection.h"

namespace {

// The native window, without creating one as winId() would.
std::optional<xcb_window_t> nativeWindow(const QWindow* window)
{
    // handle() stays null until the platform window exists, so winId() below only ever reads an id
    // that is already there.
    if (!window || !window->handle())
        return std::nullopt;
    return xcb_window_t(window->winId());
}

// Rounds to the nearest whole logical pixel: 37 device pixels at a ratio of 1.25 are 29.6, so 30.
int toLogical(quint32 pixels, qreal ratio)
{
    return int(std::lround(pixels / ratio));
}

} // namespace

std::optional<QMargins> x11FrameExtents(const QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    const auto native = nativeWindow(window);
    if (!connection || !native)
        return std::nullopt;
    const xcb_atom_t atom = x11Atom("_NET_FRAME_EXTENTS");
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    // The length counts 32-bit units, so this asks for four values; the 0 after the connection
    // keeps the property on the window.
    const auto cookie = xcb_get_property(connection, 0, *native, atom, XCB_ATOM_CARDINAL, 0, 4);
    const auto reply = x11Reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A property that was never set still gets a reply, but with type none, so it ends here as
    // "not known" instead of as a frame of zeros. The length test counts bytes (16) and guards the
    // four reads below.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    // Left, right, top, bottom, in device pixels.
    const auto* extents = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const qreal ratio = window->devicePixelRatio();
    // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3: extents of 1, 2, 30, 4
    // become left 1, top 30, right 2, bottom 4 at ratio 1.
    return QMargins(toLogical(extents[0], ratio), toLogical(extents[2], ratio), toLogical(extents[1], ratio),
                    toLogical(extents[3], ratio));
}

bool hasTitleBar(const QMargins& frame)
{
    return frame.top() > frame.bottom();
}

bool isX11FrameExtentsChange(const QByteArray& eventType, const void* message, const QWindow* window)
{
    const auto* change = x11EventAs<xcb_property_notify_event_t>(eventType, message, XCB_PROPERTY_NOTIFY);
    if (!change)
        return false;
    xcb_connection_t* connection = x11Connection();
    const auto native = nativeWindow(window);
    // The notify's state is not looked at, so a deleted property counts as a change too;
    // x11FrameExtents then returns nothing and readFrame keeps the last frame.
    return connection && native && change->window == *native && change->atom == x11Atom("_NET_FRAME_EXTENTS");
}

bool requestX11ClientSize(const QWindow* window, QSize size)
{
    xcb_connection_t* connection = x11Connection();
    const auto native = nativeWindow(window);
    if (!connection || !native)
        return false;
    const qreal ratio = window->devicePixelRatio();
    // The values must follow the order of the mask's bits, width before height. At a ratio of 1.5
    // a logical 300 x 100 is sent as 450 x 150.
    const quint32 values[] = {quint32(std::lround(size.width() * ratio)), quint32(std::lround(size.height() * ratio))};
    xcb_configure_window(connection, *native, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
    // True means the request was sent, not that the window manager granted it. On false,
    // WindowOuterSize::resizeClient falls back to QWidget::resize.
    return true;
}
