// The input shape of the window manager's frame around a see-through client, for window managers that leave their frames whole.
#pragma once

#include <QPoint>
#include <QRegion>
#include <QWindow>

// Whether the window manager running on the screen of the native window `client` leaves its
// frames whole whatever the client's shapes: the frame then takes the pointer over the client's
// see-through part, and a client with a bounding shape loses the frame's title bar. mutter does
// (GNOME's window manager; it marks its check window with _MUTTER_VERSION).
bool framesIgnoreClientShape(WId client);

// Under such a window manager, the client gives the frame the input shape the window manager
// would: the frame's own strips (title bar, borders) and the client's region, moved to where the
// client lies in the frame. A frame that already has an input shape of another's is left alone.
// Without an X server nothing is done.
class FrameInputShape {
public:
    // The frame around `client` takes the pointer on its strips and on `region` (the client's
    // native pixels) only. A new frame (the client moved to another) is taken up here.
    void set(WId client, const QRegion& region);
    // Adds `add` to the client's part and takes `remove` from it.
    void change(const QRegion& add, const QRegion& remove);
    // The frame takes the pointer everywhere again. To be called before the frame goes.
    void release();

private:
    WId frame_ = 0; // the frame whose input shape is ours
    QPoint clientAt_; // where the client lies in it
};
