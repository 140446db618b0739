// Colour identifiers and the "$" form, both ways.
#include <gtest/gtest.h>

#include <set>

#include "core/ColorText.h"
#include "core/IntText.h"

using namespace tavrin;

// Checks the conversion between colour texts and 32-bit colour values in both directions.
// colorFromText takes an identifier in any letter case or else an integer, while colorToText gives
// the identifier in its one spelling or a "$" form. The two are therefore not exact inverses:
// "clred" reads as 0x000000FF, which is written as "clRed". The last test runs a full table
// through both and through colorIdentifier.
TEST(ColorText, TextsGiveTheirColours)
{
    struct Case {
        const char* text;
        // Red sits in the lowest byte and blue in the third: clRed is 0x000000FF and clBlue
        // 0x00FF0000. A value copied from the usual RRGGBB order would have red and blue swapped.
        ColorValue value;
    } const cases[] = {
        {"clLime", 0x0000FF00},  {"CLLIME", 0x0000FF00},     {"clred", 0x000000FF},
        {"clBlack", 0x00000000}, {"clMedGray", 0x00A4A0A0},  {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000}, {"clScrollBar", 0xFF000000}, {"clInfoBk", 0xFF000018},
        {"clHotLight", 0xFF00001A}, {"clMenuBar", 0xFF00001E}, {"cl3DDkShadow", 0xFF000015},
        {"$0000FF", 0x000000FF}, {"$00FF8000", 0x00FF8000},  {"255", 0x000000FF},
        {"-1", 0xFFFFFFFF},      {"0x00FF00", 0x0000FF00},
    };
    // Integers may be decimal, "$" or "0x" hexadecimal, or negative; "-1" keeps its 32 bits and
    // becomes 0xFFFFFFFF.
    for (const auto& c : cases) EXPECT_EQ(colorFromText(c.text), c.value) << c.text;
}

TEST(ColorText, ANameThatIsNoIdentifierFailsAsAnInteger)
{
    // Spaces are neither trimmed nor skipped, so "clLime " is no identifier, and it is no integer
    // either.
    for (const char* text : {"lime", "", "clLime ", "cl Lime", "#00FF00"}) {
        try {
            colorFromText(text);
            // Reached only when nothing was thrown; without it a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << text;
        } catch (const ConvertError& e) {
            // The message quotes the text unchanged, so an empty text gives two quotes with
            // nothing between them.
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
    // The "$" form is padded to eight digits, so 1 becomes "$00000001". The std::hex affects only
    // the value printed on a failure.
    for (const auto& c : cases) EXPECT_EQ(colorToText(c.value), c.text) << std::hex << c.value;
}

// Every identifier with its value, written out here rather than derived, so that a wrong or
// swapped value in the program's table fails in one direction or the other.
TEST(ColorText, AllFiftyTwoIdentifiersGiveTheirValueAndBack)
{
    struct Case {
        const char* name;
        ColorValue value;
    } const cases[] = {
        {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
        {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
        {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
        {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
        {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
        {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
        {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
        {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
        {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001}, {"clActiveCaption", 0xFF000002},
        {"clInactiveCaption", 0xFF000003}, {"clMenu", 0xFF000004}, {"clWindow", 0xFF000005},
        {"clWindowFrame", 0xFF000006}, {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
        {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A}, {"clInactiveBorder", 0xFF00000B},
        {"clAppWorkSpace", 0xFF00000C}, {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
        {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
        {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013}, {"clBtnHighlight", 0xFF000014},
        {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016}, {"clInfoText", 0xFF000017},
        {"clInfoBk", 0xFF000018}, {"clHotLight", 0xFF00001A}, {"clGradientActiveCaption", 0xFF00001B},
        {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D}, {"clMenuBar", 0xFF00001E},
    };
    // The sets drop duplicates, so their final sizes show that this table itself repeats neither a
    // value nor a name.
    std::set<ColorValue> values;
    std::set<std::string> names;
    for (const auto& c : cases) {
        values.insert(c.value);
        names.emplace(c.name);
        EXPECT_EQ(colorFromText(c.name), c.value) << c.name;
        const auto name = colorIdentifier(c.value);
        // An assertion rather than an expectation, because the next line dereferences the optional
        // and must not do so when it is empty.
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(*name, c.name);
        EXPECT_EQ(colorToText(c.value), c.name);
    }
    EXPECT_EQ(values.size(), 52u);
    EXPECT_EQ(names.size(), 52u);
    // 25 is 0x19, the one gap in the run of system colours between clInfoBk at 0x18 and clHotLight
    // at 0x1A. It must have no identifier and fall back to digits.
    EXPECT_FALSE(colorIdentifier(SystemColorBase | 25));
    EXPECT_EQ(colorToText(SystemColorBase | 25), "$FF000019");
}
