// Colour identifiers and the "$" form, both ways.
#include <gtest/gtest.h>

#include <set>

#include "core/ColorText.h"
#include "core/IntText.h"

using namespace tavrin;

TEST(ColorText, TextsGiveTheirColours)
{
    struct Case {
        const char* text;
        ColorValue value;
    } const cases[] = {
        {"clLime", 0x0000FF00},  {"CLLIME", 0x0000FF00},     {"clred", 0x000000FF},
        {"clBlack", 0x00000000}, {"clMedGray", 0x00A4A0A0},  {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000}, {"clScrollBar", 0xFF000000}, {"clInfoBk", 0xFF000018},
        {"clHotLight", 0xFF00001A}, {"clMenuBar", 0xFF00001E}, {"cl3DDkShadow", 0xFF000015},
        {"$0000FF", 0x000000FF}, {"$00FF8000", 0x00FF8000},  {"255", 0x000000FF},
        {"-1", 0xFFFFFFFF},      {"0x00FF00", 0x0000FF00},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorFromText(c.text), c.value) << c.text;
}

TEST(ColorText, ANameThatIsNoIdentifierFailsAsAnInteger)
{
    for (const char* text : {"lime", "", "clLime ", "cl Lime", "#00FF00"}) {
        try {
            ColorFromText(text);
            ADD_FAILURE() << text;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(ColorText, ColoursGiveTheirIdentifierOrEightUpperCaseDigits)
{
    struct Case {
        ColorValue value;
        const char* text;
    } const cases[] = {
        {0x0000FF00, "clLime"},    {0x000000FF, "clRed"},    {0x00FF8000, "$00FF8000"},
        {0x00000001, "$00000001"}, {0xFF000019, "$FF000019"}, {0xFF00001F, "$FF00001F"},
        {0x1FFFFFFF, "clNone"},    {0xFF000014, "clBtnHighlight"}, {0xABCDEF12, "$ABCDEF12"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToText(c.value), c.text) << std::hex << c.value;
}

TEST(ColorText, AllFiftyTwoIdentifiersAreDistinctAndRoundTrip)
{
    std::set<ColorValue> values;
    std::set<std::string> names;
    for (std::uint32_t v : {0x00000000u, 0x00000080u, 0x00008000u, 0x00008080u, 0x00800000u, 0x00800080u,
                            0x00808000u, 0x00808080u, 0x00C0C0C0u, 0x000000FFu, 0x0000FF00u, 0x0000FFFFu,
                            0x00FF0000u, 0x00FF00FFu, 0x00FFFF00u, 0x00FFFFFFu, 0x00C0DCC0u, 0x00F0CAA6u,
                            0x00F0FBFFu, 0x00A4A0A0u, 0x1FFFFFFFu, 0x20000000u}) {
        values.insert(v);
    }
    for (std::uint32_t n = 0; n <= 30; ++n) {
        if (n != 25) values.insert(SystemColorBase | n);
    }
    ASSERT_EQ(values.size(), 52u);
    for (ColorValue v : values) {
        auto name = ColorIdentifier(v);
        ASSERT_TRUE(name) << std::hex << v;
        names.emplace(*name);
        EXPECT_EQ(ColorFromText(*name), v) << *name;
        EXPECT_EQ(ColorToText(v), *name);
    }
    EXPECT_EQ(names.size(), 52u);
    EXPECT_FALSE(ColorIdentifier(SystemColorBase | 25));
}
