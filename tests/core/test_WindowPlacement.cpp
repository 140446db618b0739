// Where the window opens: its usual place, or moved onto the screen when its size was held to it.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "core/WindowPlacement.h"

using namespace tavrin;

namespace tavrin {
// Checks two placement functions with tables: moveInside, which shifts a rectangle into an area,
// and startPosition, which keeps the usual place unless the stored size exceeds the area.
// Rectangles are written as left, top, width, height. PrintTo sits in namespace tavrin so that
// gtest finds it by argument-dependent lookup and a failed comparison prints coordinates.
void PrintTo(const ScreenPoint& point, std::ostream* out)
{
    *out << point.X << "," << point.Y;
}
} // namespace tavrin

TEST(WindowPlacement, MoveInsideMovesTheLeastDistance)
{
    constexpr ScreenRect Screen{0, 0, 800, 600};
    // Ends at 30 + 570 = 600 like Screen, so only the top edge differs.
    constexpr ScreenRect BelowAPanel{0, 30, 800, 570};
    struct Case {
        const char* name;
        ScreenRect window;
        ScreenRect area;
        // A window at 400 that is 473 wide ends at 873, 73 beyond the screen, so x drops to 327.
        // In the rows near the limits, left plus width no longer fits in an int.
        ScreenPoint moved;
    } const cases[] = {
        {"inside stays", {290, 10, 473, 149}, Screen, {290, 10}},
        {"touching every edge stays", {0, 0, 800, 600}, Screen, {0, 0}},
        {"beyond the right edge", {290, -1, 800, 600}, Screen, {0, 0}},
        {"beyond the right edge by a little", {400, 100, 473, 149}, Screen, {327, 100}},
        {"above the top", {290, -1, 473, 149}, Screen, {290, 0}},
        {"left of and below the screen", {-50, 500, 473, 149}, Screen, {0, 451}},
        {"under a panel", {290, -1, 473, 149}, BelowAPanel, {290, 30}},
        {"an area off the origin", {0, 0, 100, 100}, {1920, -200, 1280, 1024}, {1920, 0}},
        {"larger than the area starts at its edges", {290, -1, 900, 700}, Screen, {0, 0}},
        {"far off, near the limits", {INT_MAX - 10, INT_MIN + 10, 473, 149}, Screen, {327, 0}},
        {"large area near the limits", {0, 0, 473, 149}, {INT_MAX - 1000, 0, 1000, 600}, {INT_MAX - 1000, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveInside(c.window, c.area), c.moved) << c.name;
}

TEST(WindowPlacement, OnlyAWindowHeldToTheScreenLeavesItsUsualPlace)
{
    // The -1 tells the two paths apart: a window that fits comes back at -1, while one held to an
    // area starting at 0 is moved to 0.
    constexpr ScreenPoint Usual{290, -1};
    struct Case {
        const char* name;
        WindowSize stored;
        ScreenRect area;
        // Each axis moves only if it must: at 473 by 3000 the window ends at 290 + 473 = 763, so x
        // stays 290 and only y becomes 0.
        ScreenPoint start;
    } const cases[] = {
        {"fits: the usual place, a pixel above the top", {473, 149}, {0, 0, 1280, 800}, Usual},
        {"fits but reaches beyond the right edge", {1200, 149}, {0, 0, 1280, 800}, Usual},
        {"the screen's size exactly", {800, 600}, {0, 0, 800, 600}, Usual},
        {"wider than the screen", {3000, 149}, {0, 0, 800, 600}, {0, 0}},
        {"wider and taller than the screen", {3000, 3000}, {0, 0, 800, 600}, {0, 0}},
        {"taller than the screen only", {473, 3000}, {0, 0, 800, 600}, {290, 0}},
        {"first start on a small screen", {473, 149}, {0, 0, 320, 200}, {0, 0}},
        {"held under a panel", {3000, 149}, {0, 24, 800, 576}, {0, 24}},
        {"held on a second screen", {3000, 149}, {1280, 0, 1024, 768}, {1280, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startPosition(Usual, c.stored, c.area), c.start) << c.name;
}
