// The window manager's frame around a top-level window, straight from the X server.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QSize>
#include <optional>

class QWindow;

// `window`'s _NET_FRAME_EXTENTS as the window manager last set them, in logical pixels; nothing
// while it has set none (no window manager, or not yet) or when the window has no native one.
std::optional<QMargins> x11FrameExtents(const QWindow* window);

// Whether `frame` has a title bar. Window managers draw it at the top; a frame whose top is no
// thicker than its bottom is a bare border or nothing, what one leaves when it takes the
// decoration away itself (openbox's Un/Decorate), or draws none.
bool hasTitleBar(const QMargins& frame);

// Whether a native event of type `eventType` tells that `window`'s _NET_FRAME_EXTENTS changed.
bool isX11FrameExtentsChange(const QByteArray& eventType, const void* message, const QWindow* window);

// Asks for a new client size of a mapped window and nothing else: the window manager keeps the
// frame where it is. (A resize through Qt also sends the position Qt believes the window has,
// which lags behind the window manager's placing for a while after mapping.)
bool requestX11ClientSize(const QWindow* window, QSize size);
