// The installed font families, by the names that find them: fontconfig's foundry suffix comes off.
#include <gtest/gtest.h>

#include "platform/InstalledFonts.h"

// Checks familyWithoutFoundry on fixed names, then applies it to the machine's own font list to
// show that no suffix is left there.
TEST(InstalledFonts, TheFoundryComesOffTheFamilyName)
{
    struct Case {
        const char* row;
        const char* family;
        // Only one bracketed part at the very end comes off, so "Odd [x] [urw]" gives "Odd [x]".
        const char* expected;
    } const cases[] = {
        {"a foundry", "C059 [urw]", "C059"},
        {"a foundry after a name with spaces", "Nimbus Sans Narrow [UKWN]", "Nimbus Sans Narrow"},
        {"no foundry", "Noto Sans CJK SC", "Noto Sans CJK SC"},
        {"brackets inside the name stay", "Odd [x] Face", "Odd [x] Face"},
        {"only the last bracket is the foundry", "Odd [x] [urw]", "Odd [x]"},
        {"a Chinese name", "文泉驿微米黑 [wqy]", "文泉驿微米黑"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(familyWithoutFoundry(QString::fromUtf8(c.family)), QString::fromUtf8(c.expected)) << c.row;
}

TEST(InstalledFonts, EachFamilyIsListedOnceByItsName)
{
    const QStringList families = installedFontFamilies();
    // An empty list would pass the loop without a single check.
    ASSERT_FALSE(families.isEmpty());
    // Removing suffixes can make two names equal, as with "C059 [urw]" and "C059", so repeats are
    // looked for afterwards.
    QStringList seen;
    for (const QString& family : families) {
        EXPECT_EQ(familyWithoutFoundry(family), family) << family.toStdString();
        EXPECT_FALSE(seen.contains(family)) << "listed twice: " << family.toStdString();
        seen << family;
    }
}
