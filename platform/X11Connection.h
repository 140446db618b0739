// Qt's own connection to the X server, the one way the platform helpers reach it and read its events.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct xcb_connection_t;

// Qt's connection to the X server; none offscreen or on another platform.
xcb_connection_t* x11Connection();

// Whether the program talks to an X server (the X11 helpers do nothing otherwise).
bool onX11();

// The atom named `name` on Qt's connection, asked of the server once; none without an X server.
std::uint32_t x11Atom(const char* name);

// The native event `message` of type `eventType` when it is an X event of `code`, whether the
// server made it or a client sent it (a window manager telling the place on the screen); else null.
const void* x11EventOfCode(const QByteArray& eventType, const void* message, std::uint8_t code);

// The same, read as the xcb event struct that `code` names.
template <typename Event>
const Event* x11EventAs(const QByteArray& eventType, const void* message, std::uint8_t code)
{
    return static_cast<const Event*>(x11EventOfCode(eventType, message, code));
}

// An xcb reply (null when the request failed), freed as it goes out of scope.
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
X11Reply<Reply> x11Reply(Reply* reply)
{
    return X11Reply<Reply>(reply, &std::free);
}
