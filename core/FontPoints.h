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
int FitFontPoints(int points);

// The font dialog's size list, smallest first.
std::span<const int> ListedFontPoints();

// The position in ListedFontPoints of the size nearest to `points`; the smaller on a tie.
std::size_t NearestListedFontPoints(int points);

} // namespace tavrin
