/*
 * Clamps a point size to the range that can be drawn, and finds the closest entry in a fixed
 * ascending table.
 */
#include "core/FontPoints.h"

#include <array>
#include <cstdint>

namespace tavrin {

namespace {

constexpr std::array<int, 20> kListed{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 30, 36, 72};

std::int64_t distance(int a, int b)
{
    // Widened before subtracting, since 8 minus the lowest int would overflow an int.
    const std::int64_t d = std::int64_t{a} - b;
    return d < 0 ? -d : d;
}

} // namespace

int fitFontPoints(int points)
{
    if (points < 1)
        return DefaultFontPoints;
    return points > MaximumFontPoints ? MaximumFontPoints : points;
}

std::span<const int> listedFontPoints()
{
    return kListed;
}

std::size_t nearestListedFontPoints(int points)
{
    std::size_t nearest = 0;
    // The strict comparison keeps the earlier entry on a tie: 21 is 1 away from both 20 and 22 and
    // gives index 12, the 20.
    for (std::size_t i = 1; i < kListed.size(); ++i)
        if (distance(kListed[i], points) < distance(kListed[nearest], points))
            nearest = i;
    return nearest;
}

} // namespace tavrin
