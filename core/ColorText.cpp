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

constexpr ColorValue Sys(std::uint32_t n) { return SystemColorBase | n; }

constexpr std::array<NamedColor, 52> kColors{{
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
    {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
    {"clNone", clNone}, {"clDefault", clDefault},
    {"clScrollBar", Sys(0)}, {"clBackground", Sys(1)}, {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)}, {"clMenu", Sys(4)}, {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)}, {"clMenuText", Sys(7)}, {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)}, {"clActiveBorder", Sys(10)}, {"clInactiveBorder", Sys(11)},
    {"clAppWorkSpace", Sys(12)}, {"clHighlight", Sys(13)}, {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)}, {"clBtnShadow", Sys(16)}, {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)}, {"clInactiveCaptionText", Sys(19)}, {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)}, {"cl3DLight", Sys(22)}, {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)}, {"clHotLight", Sys(26)}, {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)}, {"clMenuHighlight", Sys(29)}, {"clMenuBar", Sys(30)},
}};

} // namespace

ColorValue ColorFromText(std::string_view text)
{
    for (const auto& c : kColors) {
        if (EqualIgnoringAsciiCase(c.name, text)) return c.value;
    }
    return static_cast<ColorValue>(StrToInt(text));
}

std::optional<std::string_view> ColorIdentifier(ColorValue value)
{
    for (const auto& c : kColors) {
        if (c.value == value) return c.name;
    }
    return std::nullopt;
}

std::string ColorToText(ColorValue value)
{
    if (auto name = ColorIdentifier(value)) return std::string(*name);
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(value));
    return buf;
}

} // namespace tavrin
