// Moving a window the least distance onto the screen.
#include "core/WindowPlacement.h"

#include <algorithm>

namespace tavrin {

namespace {

// The start along one axis: `start` moved the least for [start, start + length) to lie in
// [areaStart, areaStart + areaLength), or areaStart where it cannot. Wide arithmetic: a stored
// size or an odd screen may sit near the 32-bit limits.
std::int32_t moveInside(std::int32_t start, std::int32_t length, std::int32_t areaStart, std::int32_t areaLength)
{
    const std::int64_t latest = std::int64_t{areaStart} + areaLength - length;
    if (latest < areaStart)
        return areaStart;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(start, areaStart, latest));
}

} // namespace

ScreenPoint moveInside(ScreenRect window, ScreenRect area)
{
    return {moveInside(window.Left, window.Width, area.Left, area.Width),
            moveInside(window.Top, window.Height, area.Top, area.Height)};
}

ScreenPoint startPosition(ScreenPoint usual, WindowSize stored, ScreenRect area)
{
    if (stored.Width <= area.Width && stored.Height <= area.Height)
        return usual;
    const WindowSize held = fitWindowSize(stored, WindowSize{area.Width, area.Height});
    return moveInside({usual.X, usual.Y, held.Width, held.Height}, area);
}

} // namespace tavrin
