// The X server's shapes of a native window: what of it is shown (bounding) and what takes the pointer (input).
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRegion>
#include <QWindow>
#include <optional>

enum class ShapeKind { Bounding, Input };

// Replaces the `kind` shape of the native window `window` with `region`, in native pixels; an
// empty region leaves nothing of the window shown, or nothing taking the pointer.
void setWindowShape(WId window, ShapeKind kind, const QRegion& region);
// Adds `add` to the shape and takes `remove` from it: only what changed goes to the server.
void changeWindowShape(WId window, ShapeKind kind, const QRegion& add, const QRegion& remove);
// Gives the window its plain rectangle back.
void clearWindowShape(WId window, ShapeKind kind);

// Whether the native window was made with an alpha channel (a 32-bit visual), which a
// compositing manager blends with what is below it.
bool windowHasAlphaChannel(WId window);

// Whether a native event of type `eventType` tells that the native window `window` was moved or
// resized, on the screen or inside its parent (the window manager's frame).
bool isX11ConfigureNotify(const QByteArray& eventType, const void* message, WId window);
// Where the native window `window` lies inside its parent; nothing without an X server.
std::optional<QPoint> x11PlaceInParent(WId window);
