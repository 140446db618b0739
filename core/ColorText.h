// Colours as stored: a 32-bit ColorValue and its text form ("clLime" or "$00FF8000").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// Low byte red, then green, then blue; FF0000nn is system colour nn,
// 1FFFFFFF is clNone and 20000000 is clDefault.
using ColorValue = std::uint32_t;

inline constexpr ColorValue clNone = 0x1FFFFFFF;
inline constexpr ColorValue clDefault = 0x20000000;
inline constexpr ColorValue SystemColorBase = 0xFF000000;

// An identifier (matched without regard to case) gives its value; any other text goes
// through the integer text conversion and may throw ConvertError.
ColorValue colorFromText(std::string_view text);

// The identifier of the value when it has one, else "$" and eight upper-case hex digits.
std::string colorToText(ColorValue value);

// The identifier spelt as in the table ("clLime"), or nothing.
std::optional<std::string_view> colorIdentifier(ColorValue value);

} // namespace tavrin
