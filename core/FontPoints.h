// Font sizes in points: the rule that holds a stored or typed size to one that can be drawn, and
// the sizes the font dialog lists.
#pragma once

#include <cstddef>
#include <span>

namespace tavrin {

inline constexpr int DefaultFontPoints = 60;
inline constexpr int MaximumFontPoints = 1000;

// Below 1 the default (60), above 1000 that maximum, else the size itself; applied at start-up and
// to the font dialog's size, so that what is drawn is what is saved.
int fitFontPoints(int points);

// The font dialog's size list, smallest first.
std::span<const int> listedFontPoints();

// The position in listedFontPoints of the size nearest to `points`; the smaller on a tie.
std::size_t nearestListedFontPoints(int points);

} // namespace tavrin
