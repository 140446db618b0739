// The font size rule and the size list's nearest row.
#include <gtest/gtest.h>

#include <climits>

#include "core/FontPoints.h"

using namespace tavrin;

// Table checks, run to both ends of int, for the size that is drawn and for the size list's row
// nearest to it.
TEST(FontPoints, SizesAreHeldToWhatCanBeDrawn)
{
    struct Case {
        int points, fitted;
    } const cases[] = {
        {INT_MIN, 60}, {-20, 60}, {0, 60}, {1, 1}, {8, 8}, {60, 60}, {999, 999}, {1000, 1000}, {1001, 1000}, {INT_MAX, 1000},
    };
    // Below 1 the result is 60, not the nearest limit; above 1000 it is held at 1000.
    for (const Case& c : cases)
        EXPECT_EQ(fitFontPoints(c.points), c.fitted) << c.points;
}

TEST(FontPoints, NearestListedSize)
{
    // A tie goes to the smaller size: 54 lies midway between 36 and 72 and gives 36, while 55
    // gives 72.
    struct Case {
        int points, listed;
    } const cases[] = {
        {INT_MIN, 8}, {0, 8}, {8, 8}, {21, 20}, {23, 22}, {33, 30}, {34, 36}, {54, 36}, {55, 72}, {60, 72}, {1000, 72}, {INT_MAX, 72},
    };
    const auto listed = listedFontPoints();
    ASSERT_EQ(listed.size(), 20u);
    for (const Case& c : cases)
        EXPECT_EQ(listed[nearestListedFontPoints(c.points)], c.listed) << c.points;
}
