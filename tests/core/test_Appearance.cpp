// The appearance keys: their defaults, their order in set.ini, and the window size clamp.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "core/Appearance.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"

using namespace tavrin;

// Checks the appearance settings in two separate parts. fitWindowSize is fed a table of wanted
// sizes and screens, while readAppearance and writeAppearance work on a real set.ini in a
// temporary directory. Reading hands back the stored size unheld, so a height of 99999 comes
// through as it is; only fitWindowSize cuts it down.
TEST(Appearance, WindowSizeIsHeldBetweenTheMinimumAndTheScreen)
{
    constexpr WindowSize Screen{1920, 1050};
    struct Case {
        const char* name;
        WindowSize size;
        // nullopt means no screen is known. The upper bound is then 473 by 149, so 1000 by 1000
        // comes out as exactly that.
        std::optional<WindowSize> screen;
        WindowSize fitted;
    } const cases[] = {
        {"usual", {473, 149}, Screen, {473, 149}},
        {"zero", {0, 0}, Screen, {40, 20}},
        {"just below the minimum", {39, 19}, Screen, {40, 20}},
        {"the minimum", {40, 20}, Screen, {40, 20}},
        {"most negative", {INT_MIN, -300}, Screen, {40, 20}},
        {"the screen", {1920, 1050}, Screen, {1920, 1050}},
        {"beyond the screen", {1921, 99999999}, Screen, {1920, 1050}},
        {"largest", {INT_MAX, INT_MAX}, Screen, {1920, 1050}},
        {"each side alone", {10, 5000}, Screen, {40, 1050}},
        // A screen smaller than the first start's size holds that size too.
        {"small screen", {800, 600}, WindowSize{320, 100}, {320, 100}},
        {"small screen, first start's size", {473, 149}, WindowSize{320, 200}, {320, 149}},
        {"small screen, small size", {300, 90}, WindowSize{320, 100}, {300, 90}},
        {"screen below the minimum", {300, 90}, WindowSize{30, 10}, {40, 20}},
        {"no screen", {1000, 1000}, std::nullopt, {473, 149}},
        {"no screen, small size", {1, 1}, std::nullopt, {40, 20}},
    };
    for (const Case& c : cases) {
        // Each side is held on its own: 10 by 5000 on a 1920 by 1050 screen gives 40 by 1050. The
        // minimum wins over the screen, so 300 by 90 on a 30 by 10 screen gives 40 by 20. There
        // the upper bound lies below the lower one, an order std::clamp does not allow.
        const WindowSize fitted = fitWindowSize(c.size, c.screen);
        EXPECT_EQ(fitted.Width, c.fitted.Width) << c.name;
        EXPECT_EQ(fitted.Height, c.fitted.Height) << c.name;
    }
}

TEST(Appearance, AbsentKeysAndUnconvertedNumbersGiveTheDefaults)
{
    TempDir dir;
    // An empty file and a file whose numbers do not convert must give the same result, so both
    // texts run through the same expectations.
    for (const std::string& text : {std::string(), std::string("[set]\r\nformwidth=abc\r\nformheight=\r\nlabelfontsize=x\r\n")}) {
        TempDir::writeBytes(dir / "set.ini", text);
        const Appearance read = readAppearance(SettingsFile(dir / "set.ini"));
        // The parentheses around the braced size are needed: the preprocessor would otherwise
        // split the macro's arguments at the comma inside the braces.
        EXPECT_EQ(read.Size, (WindowSize{473, 149})) << text;
        EXPECT_EQ(read.FontPoints, 60);
        EXPECT_EQ(read.FontName, "宋体");
        EXPECT_EQ(read.TextColor, "clLime");
        EXPECT_EQ(read.ReminderColor, "clred");
        EXPECT_EQ(read.BackColor, "clBlack");
    }
}

TEST(Appearance, ReadsTheStoredValuesWithTheFontSizeHeld)
{
    TempDir dir;
    // The hexadecimal width is 1*256 + 13*16 + 9 = 473. A font size of 0 converts but is not
    // usable, and reads as the default 60.
    TempDir::writeBytes(dir / "set.ini",
                        "[set]\r\nformwidth=0x1D9\r\nformheight=99999\r\nlabelfontsize=0\r\nlabelfontname=Arial\r\n"
                        "labelfontcolor=garbage\r\nlabelfontonecolor=$00FF0000\r\nbackcolor=clBtnFace\r\n");
    const Appearance read = readAppearance(SettingsFile(dir / "set.ini"));
    EXPECT_EQ(read.Size, (WindowSize{473, 99999})) << "the size is held against the screen, which the window knows";
    EXPECT_EQ(read.FontPoints, 60);
    EXPECT_EQ(read.FontName, "Arial");
    EXPECT_EQ(read.TextColor, "garbage") << "converted where it is applied";
    EXPECT_EQ(read.ReminderColor, "$00FF0000");
    EXPECT_EQ(read.BackColor, "clBtnFace");
}

TEST(Appearance, WritesItsKeysInOneOrderAndReadsThemBack)
{
    TempDir dir;
    // Each value differs from its default, so a key that is lost on the way shows up as the
    // default when read back.
    const Appearance written{{500, 200}, 30, "Arial", "clYellow", "clNavy", "$00C0C0C0"};
    SettingsFile file(dir / "set.ini");
    writeAppearance(file, written);
    // Comparing bytes pins the key order, the section line and the CRLF line ends, which comparing
    // the values read back would not notice.
    EXPECT_EQ(TempDir::readBytes(dir / "set.ini"),
              "[set]\r\nformwidth=500\r\nformheight=200\r\nlabelfontsize=30\r\nlabelfontname=Arial\r\n"
              "labelfontcolor=clYellow\r\nlabelfontonecolor=clNavy\r\nbackcolor=$00C0C0C0\r\n");
    // Reads through the same SettingsFile that was written, so the new values must be visible
    // without opening the file again.
    const Appearance read = readAppearance(file);
    EXPECT_EQ(read.Size, written.Size);
    EXPECT_EQ(read.FontPoints, written.FontPoints);
    EXPECT_EQ(read.FontName, written.FontName);
    EXPECT_EQ(read.TextColor, written.TextColor);
    EXPECT_EQ(read.ReminderColor, written.ReminderColor);
    EXPECT_EQ(read.BackColor, written.BackColor);
}
