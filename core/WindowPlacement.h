// Where the window opens on the screen: its usual place, or, when its size had to be held to the
// screen, the nearest place where all of it is on the screen.
#pragma once

#include <cstdint>

#include "core/Appearance.h"

namespace tavrin {

// A point on the screen in pixels: a window's top-left is its frame's top-left.
struct ScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// A rectangle on the screen in pixels.
struct ScreenRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The top-left that moves `window` the least distance for all of it to lie inside `area`. Along
// an axis where `window` is larger than `area`, it starts at `area`'s left or top edge.
ScreenPoint moveInside(ScreenRect window, ScreenRect area);

// Where a window opens whose stored outer size is `stored`, `area` being the screen's available
// area: at `usual`, unless the stored size is larger than `area` along a side; then the window,
// held to its fitWindowSize size, moved by moveInside onto `area`.
ScreenPoint startPosition(ScreenPoint usual, WindowSize stored, ScreenRect area);

} // namespace tavrin
