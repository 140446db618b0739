// The integer text conversion: what converts, to what, and the exact failure message.
#include <gtest/gtest.h>

#include "core/ErrorText.h"
#include "core/IntText.h"

using namespace tavrin;

namespace {

// Checks integer text conversion through both entry points: strToInt, which throws ConvertError,
// and tryStrToInt, which gives nullopt. They run over the same tables of good and bad texts, so
// they have to agree. The last test covers errorReportText, which finishes a message for display.
struct Good {
    const char* text;
    std::int32_t value;
};

// Hex digits fill 32 bits and are then taken as signed, so $FFFFFFFF is -1 and its negation 1;
// negating $80000000 wraps back to INT32_MIN.
const Good kGood[] = {
    {"0", 0},
    {"473", 473},
    {"+473", 473},
    {"-473", -473},
    {"  \t 12", 12},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"00000000002147483647", 2147483647},
    {"$1D9", 473},
    {"$1d9", 473},
    {"x1D9", 473},
    {"X1D9", 473},
    {"0x1D9", 473},
    {"0X1d9", 473},
    {"-$10", -16},
    {"+0x10", 16},
    {" -x1", -1},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"-$80000000", INT32_MIN},
    {"-$FFFFFFFF", 1},
    {"$0000FF", 0xFF},
    {"$00FF8000", 0x00FF8000},
};

// Blanks may lead but not trail. Hex takes at most eight digits, leading zeros included, so
// $00000000F fails although its value is small.
const char* const kBad[] = {
    "", " ", "abc", "lime", "12abc", "12 ", "1.5", "+", "-", "--1", "+-1", "- 1",
    "2147483648", "-2147483649", "99999999999", "$", "0x", "x", "$-1", "$123456789", "$00000000F",
    "0x1G", "$ 1", "1e3", "٣", "\xEF\xBC\x91",
};

} // namespace

TEST(IntText, ConvertsEveryAcceptedForm)
{
    for (const auto& c : kGood) {
        EXPECT_EQ(strToInt(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(tryStrToInt(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(IntText, RejectsWithTheExactMessage)
{
    for (const char* text : kBad) {
        EXPECT_EQ(tryStrToInt(text), std::nullopt) << "'" << text << "'";
        try {
            strToInt(text);
            ADD_FAILURE() << "'" << text << "' converted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(ErrorText, AddsAFullStopWhenTheLastCharacterSortsAfterIt)
{
    // In code order '/' comes just after '.', so it gets a full stop; '-', '!' and ')' come before
    // it and do not. An empty message stays empty.
    struct Case {
        const char* message;
        const char* shown;
    } const cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"Unable to write to /x/set.ini", "Unable to write to /x/set.ini."},
        {"done.", "done."},
        {"what!", "what!"},
        {"(a)", "(a)"},
        {"a-", "a-"},
        {"a/", "a/."},
        {"设置时间错误。", "设置时间错误。."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(errorReportText(c.message), c.shown) << c.message;
}
