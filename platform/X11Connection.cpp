// X11Connection: Qt's native X11 interface, and the X event code without its sent-by-a-client bit.
#include "X11Connection.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool onX11()
{
    return x11Connection() != nullptr;
}

const void* x11EventOfCode(const QByteArray& eventType, const void* message, std::uint8_t code)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    return (event->response_type & 0x7f) == code ? event : nullptr;
}
