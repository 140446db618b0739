// The font dialog's style names ("常规", "斜体", "粗体", "粗斜体") and the styles they stand for.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tavrin {

struct FontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// The four names in the order the style list shows them.
std::span<const std::string_view> fontStyleNames();

// The name of a style, or the empty text for a style the table has no name for
// (anything underlined or struck out).
std::string_view fontStyleName(const FontStyle& style);

// The style a name stands for; nothing for any text that is not exactly one of the four names.
std::optional<FontStyle> fontStyleFromName(std::string_view name);

} // namespace tavrin
