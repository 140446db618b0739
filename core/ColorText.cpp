/*
 * Converts between colour values and text through one table of names that is searched in both
 * directions. Reading tries the names first and hands the rest to the integer conversion; writing
 * uses the name when the value has one and hex digits otherwise.
 */
#include "core/ColorText.h"

#include <array>
#include <cstdio>

#include "core/AsciiCase.h"
#include "core/IntText.h"

namespace tavrin {

namespace {

struct NamedColor {
    std::string_view name;
    ColorValue value;
};

constexpr ColorValue sys(std::uint32_t n) { return SystemColorBase | n; }

// The size must equal the number of entries: a larger one would add entries with an empty name and
// value 0, and an empty text would then match as black. There is no entry for sys(25), so FF000019
// is written as "$FF000019".
constexpr std::array<NamedColor, 52> kColors{{
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
    {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
    {"clNone", clNone}, {"clDefault", clDefault},
    {"clScrollBar", sys(0)}, {"clBackground", sys(1)}, {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)}, {"clMenu", sys(4)}, {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)}, {"clMenuText", sys(7)}, {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)}, {"clActiveBorder", sys(10)}, {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)}, {"clHighlight", sys(13)}, {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)}, {"clBtnShadow", sys(16)}, {"clGrayText", sys(17)},
    {"clBtnText", sys(18)}, {"clInactiveCaptionText", sys(19)}, {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)}, {"cl3DLight", sys(22)}, {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)}, {"clHotLight", sys(26)}, {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)}, {"clMenuHighlight", sys(29)}, {"clMenuBar", sys(30)},
}};

} // namespace

ColorValue colorFromText(std::string_view text)
{
    for (const auto& c : kColors) {
        if (equalIgnoringAsciiCase(c.name, text)) return c.value;
    }
    // The cast keeps the low 32 bits, so a negative result becomes its unsigned pattern: -1 gives
    // FFFFFFFF.
    return static_cast<ColorValue>(strToInt(text));
}

// The returned view points into the constant table, so it stays valid for the whole run.
std::optional<std::string_view> colorIdentifier(ColorValue value)
{
    for (const auto& c : kColors) {
        if (c.value == value) return c.name;
    }
    return std::nullopt;
}

std::string colorToText(ColorValue value)
{
    if (auto name = colorIdentifier(value)) return std::string(*name);
    // "$", eight digits and the terminating null take 10 of the 16 bytes.
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(value));
    return buf;
}

} // namespace tavrin
