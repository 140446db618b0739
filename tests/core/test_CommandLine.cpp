// The command line: arguments to options, or to the exact line that names the fault.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommandLine.h"

using namespace tavrin;

namespace {

// What the arguments come to: the options read ("length 90, reminder 10", "help", "nothing"), or
// the error line.
struct Case {
    // The program's own name is not among the arguments. The views point at string literals, so
    // they stay valid as long as the table does.
    std::vector<std::string_view> arguments;
    std::string outcome;
};

// Objects at namespace scope in one file are initialised in the order they are defined. Both
// message endings must therefore stand above kCases, whose initialiser uses them through the
// helpers below.
const std::string kNotALength = " 不是时长：可写秒数（90）、分:秒（25:00）或带单位（25m、90s、1m30s）。";
// Used for text that reads as a length but falls outside 1 to 5999 seconds: "99m60s" is 99*60 + 60
// = 6000, one too many. A number too long for any integer type also belongs here.
const std::string kOutOfRange = " 超出范围：应在 1 秒至 99:59 之间。";

// For text in none of the accepted forms. After a colon the seconds need two digits below 60, so
// "1:60" fails here, while "1m90s" is fine and gives 60 + 90 = 150.
std::string notALength(std::string_view text) { return "tavrin: “" + std::string(text) + "”" + kNotALength; }
std::string outOfRange(std::string_view text) { return "tavrin: 时长 “" + std::string(text) + "”" + kOutOfRange; }
// Quotes the whole argument, so "--help=1" is reported with its "=1" and "-hV" is not split into
// two options.
std::string unknown(std::string_view option) { return "tavrin: 未知选项 “" + std::string(option) + "”。"; }
std::string noValue(std::string_view option) { return "tavrin: 选项 “" + std::string(option) + "” 缺少值。"; }

// A minus sign does not always mean an option: "-5" is a length out of range, yet "--5" is an
// unknown option. Values swallowed by Qt's options matter too: the 90 after "-name" sets no length
// and the "--help" after "-qwindowtitle" asks for no help, but "-testability" takes no value, so
// the 5 after it is the length.
const Case kCases[] = {
    // No arguments: the window as set.ini has it.
    {{}, "nothing"},
    // Every form of a length, and its bounds: 1 s to 99:59.
    {{"90"}, "length 90"},
    {{"1"}, "length 1"},
    {{"5999"}, "length 5999"},
    {{"0090"}, "length 90"},
    {{"25:00"}, "length 1500"},
    {{"1:30"}, "length 90"},
    {{"0:01"}, "length 1"},
    {{"99:59"}, "length 5999"},
    {{"025:00"}, "length 1500"},
    {{"25m"}, "length 1500"},
    {{"90s"}, "length 90"},
    {{"1m30s"}, "length 90"},
    {{"1m90s"}, "length 150"},
    {{"99m59s"}, "length 5999"},
    {{"0m1s"}, "length 1"},
    {{"0"}, outOfRange("0")},
    {{"6000"}, outOfRange("6000")},
    {{"100:00"}, outOfRange("100:00")},
    {{"0:00"}, outOfRange("0:00")},
    {{"100m"}, outOfRange("100m")},
    {{"99m60s"}, outOfRange("99m60s")},
    {{"0s"}, outOfRange("0s")},
    {{"-5"}, outOfRange("-5")},
    {{"99999999999999999999"}, outOfRange("99999999999999999999")},
    // Text that is no length, and a second length.
    {{"1:60"}, notALength("1:60")},
    {{"1:5"}, notALength("1:5")},
    {{":30"}, notALength(":30")},
    {{"1:"}, notALength("1:")},
    {{"1:00:00"}, notALength("1:00:00")},
    {{"m"}, notALength("m")},
    {{"s"}, notALength("s")},
    {{"ms"}, notALength("ms")},
    {{"m30s"}, notALength("m30s")},
    {{"1ms"}, notALength("1ms")},
    {{"1m30"}, notALength("1m30")},
    {{"30s1m"}, notALength("30s1m")},
    {{"25M"}, notALength("25M")},
    {{"1h"}, notALength("1h")},
    {{"1.5"}, notALength("1.5")},
    {{" 90"}, notALength(" 90")},
    {{"$5A"}, notALength("$5A")},
    {{""}, notALength("")},
    {{"-"}, notALength("-")},
    {{"五分钟"}, notALength("五分钟")},
    {{"90", "30"}, "tavrin: 多余的参数 “30”：只能给出一个时长。"},
    // The reminder: any integer as set.ini's oneover takes it, only with a length, once.
    {{"25m", "--reminder", "60"}, "length 1500, reminder 60"},
    {{"--reminder", "60", "25m"}, "length 1500, reminder 60"},
    {{"25m", "--reminder=60"}, "length 1500, reminder 60"},
    {{"3", "--reminder", "0"}, "length 3, reminder 0"},
    {{"3", "--reminder", "-1"}, "length 3, reminder -1"},
    {{"3", "--reminder", "$10"}, "length 3, reminder 16"},
    {{"3", "--reminder", "9999"}, "length 3, reminder 9999"},
    {{"3", "--reminder", "1m"}, "tavrin: --reminder 的值 “1m” 不是整数。"},
    {{"3", "--reminder", "abc"}, "tavrin: --reminder 的值 “abc” 不是整数。"},
    {{"3", "--reminder="}, "tavrin: --reminder 的值 “” 不是整数。"},
    {{"3", "--reminder", "2147483648"}, "tavrin: --reminder 的值 “2147483648” 不是整数。"},
    {{"3", "--reminder"}, noValue("--reminder")},
    {{"3", "--reminder", "1", "--reminder", "2"}, "tavrin: 选项 “--reminder” 给出了两次。"},
    {{"--reminder", "10"}, "tavrin: 选项 “--reminder” 要与时长一起给出。"},
    {{"3", "-reminder", "10"}, unknown("-reminder")},
    // Help and version: the first that decides wins, over a fault after it but not before it.
    {{"--help"}, "help"},
    {{"-h"}, "help"},
    {{"--version"}, "version"},
    {{"-V"}, "version"},
    {{"--help", "--bogus"}, "help"},
    {{"-V", "-h"}, "version"},
    {{"--bogus", "--help"}, unknown("--bogus")},
    {{"0", "-h"}, outOfRange("0")},
    {{"--help=1"}, unknown("--help=1")},
    {{"-v"}, unknown("-v")},
    {{"-hV"}, unknown("-hV")},
    // Unknown options.
    {{"--length", "90"}, unknown("--length")},
    {{"-x"}, unknown("-x")},
    {{"---"}, unknown("---")},
    {{"--5"}, unknown("--5")},
    {{"-platform=xcb"}, unknown("-platform=xcb")},
    // "--" ends the options: what follows is a length.
    {{"--"}, "nothing"},
    {{"--", "90"}, "length 90"},
    {{"--", "-h"}, notALength("-h")},
    {{"--", "-5"}, outOfRange("-5")},
    // Qt's options pass with their values, which are never lengths or options of ours.
    {{"-platform", "offscreen", "90"}, "length 90"},
    {{"--platform", "xcb"}, "nothing"},
    {{"-display", ":1", "25:00", "-geometry", "200x100+0+0"}, "length 1500"},
    {{"-style", "fusion", "-stylesheet", "a.qss", "-reverse", "-widgetcount"}, "nothing"},
    {{"-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1234"}, "nothing"},
    {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevkeyboard"}, "nothing"},
    {{"-qwindowgeometry", "1x1", "-qwindowtitle", "--help", "-qwindowicon", "i.png"}, "nothing"},
    {{"-session", "1_2", "-name", "90", "-title", "-h", "-icon", "i.png", "-visual", "33"}, "nothing"},
    {{"-nograb", "-dograb", "-testability", "5"}, "length 5"},
    {{"90", "-platform"}, noValue("-platform")},
    {{"--display"}, noValue("--display")},
};

// Flattens a reading to one line, so that a row can state its whole result as text and an option
// set by mistake shows up as an extra part.
std::string outcome(const CommandLineReading& reading)
{
    // A fault hides whatever options were read before it; the rows compare only the message then.
    if (!reading.Error.empty()) return reading.Error;
    const CommandLineOptions& o = reading.Options;
    std::string read;
    // Puts the separator before every part but the first, as in "length 1500, reminder 60".
    auto add = [&read](const std::string& part) { read += (read.empty() ? "" : ", ") + part; };
    if (o.LengthSeconds) add("length " + std::to_string(*o.LengthSeconds));
    // Tests whether a reminder is present, not its value, so a reminder of 0 differs from none at
    // all.
    if (o.ReminderSeconds) add("reminder " + std::to_string(*o.ReminderSeconds));
    // Help and version are both listed when both are set, so the row "-V", "-h" expecting plain
    // "version" proves that reading stops at the first.
    if (o.Help) add("help");
    if (o.Version) add("version");
    return read.empty() ? "nothing" : read;
}

// Brackets around each argument keep an empty one visible in a failure message: "tavrin []"
// against plain "tavrin" for no arguments.
std::string shown(const std::vector<std::string_view>& arguments)
{
    std::string shown = "tavrin";
    for (auto a : arguments) shown += " [" + std::string(a) + "]";
    return shown;
}

} // namespace

TEST(CommandLine, ReadsOptionsOrNamesTheFault)
{
    for (const auto& c : kCases)
        EXPECT_EQ(outcome(readCommandLine(c.arguments)), c.outcome) << shown(c.arguments);
}

// The platform counts as chosen only through the option itself. "-platformtheme" merely begins
// alike, and "-platform" as another option's value does not count.
TEST(CommandLine, TellsWhetherThePlatformIsTheUsers)
{
    const struct {
        std::vector<std::string_view> arguments;
        bool chosen;
    } rows[] = {
        {{}, false},
        {{"-platform", "xcb"}, true},
        {{"90", "--platform", "offscreen"}, true},
        {{"-platformtheme", "gtk3"}, false},
        {{"-qwindowtitle", "-platform"}, false}, // a title, not the option
        {{"--", "90"}, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(readCommandLine(r.arguments).Options.PlatformChosen, r.chosen) << shown(r.arguments);
}
