/*
 * Translates between styles and their names by scanning one small table in either direction, so
 * each pairing is stated once.
 */
#include "FontStyleName.h"

#include <array>

namespace tavrin {

namespace {

struct NamedStyle {
    std::string_view name;
    FontStyle style;
};

// Texts are UTF-8 in memory.
constexpr std::array<NamedStyle, 4> kStyles{{
    {"常规", {}},
    {"斜体", {.Italic = true}},
    {"粗体", {.Bold = true}},
    {"粗斜体", {.Bold = true, .Italic = true}},
}};

// Taken from kStyles so both keep the same order; its static storage keeps the span from
// fontStyleNames valid.
constexpr std::array<std::string_view, 4> kNames{kStyles[0].name, kStyles[1].name, kStyles[2].name,
                                                 kStyles[3].name};

} // namespace

std::span<const std::string_view> fontStyleNames()
{
    return kNames;
}

std::string_view fontStyleName(const FontStyle& style)
{
    // All four flags are compared, so bold with underline matches no row.
    for (const auto& s : kStyles)
        if (s.style == style)
            return s.name;
    return {};
}

std::optional<FontStyle> fontStyleFromName(std::string_view name)
{
    for (const auto& s : kStyles)
        if (s.name == name)
            return s.style;
    return std::nullopt;
}

} // namespace tavrin
