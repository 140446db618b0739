// X11Connection: Qt's native X11 interface, and the X event code without its sent-by-a-client bit.
#include "X11Connection.h"

#include <QGuiApplication>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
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

std::uint32_t x11Atom(const char* name)
{
    // The program has one X connection, so each name is looked up once.
    static std::map<std::string, xcb_atom_t, std::less<>> atoms;
    xcb_connection_t* c = x11Connection();
    if (!c)
        return XCB_ATOM_NONE;
    if (const auto known = atoms.find(std::string_view(name)); known != atoms.end())
        return known->second;
    const auto reply = x11Reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    return atoms[name] = reply->atom;
}

const void* x11EventOfCode(const QByteArray& eventType, const void* message, std::uint8_t code)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    return (event->response_type & 0x7f) == code ? event : nullptr;
}
