/*
 * Reads the program's arguments in one pass from first to last into a set of options or a single
 * error line. An argument that is not an option goes through the length parser, which tries plain
 * digits, then the colon form, then units. Options are compared with the program's own first and
 * then with the tables of Qt names, so that a Qt option is passed over together with its value.
 * The first fault ends the pass; what depends on the whole line is checked after it.
 */
#include "core/CommandLine.h"

#include <array>

#include "core/IntText.h"

namespace tavrin {

namespace {

// Qt's own options as QGuiApplication, QApplication and the X11 platform take them, named
// without their dash (Qt takes one dash or two). Those with a value take the next argument
// whatever it is; style, stylesheet and qmljsdebugger also come as "-name=value".
constexpr std::array<std::string_view, 16> kQtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "title", "icon", "name", "visual", "style",
    "stylesheet",
};
constexpr std::array<std::string_view, 5> kQtFlags{"reverse", "widgetcount", "testability", "nograb", "dograb"};
// Matched as prefixes, "=" included: "style=x" is found here, while a bare "style" is in the table
// of options that take the next argument. A bare "qmljsdebugger" is in no table and so is an
// unknown option.
constexpr std::array<std::string_view, 3> kQtOptionsJoinedToValue{"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

template <std::size_t N>
bool startsWithOneOf(std::string_view name, const std::array<std::string_view, N>& prefixes)
{
    for (std::string_view p : prefixes)
        if (name.starts_with(p)) return true;
    return false;
}

// A count of digits, held at a value past every bound so no length overflows; nothing when the
// text is empty or has any other character.
std::optional<std::int64_t> digitCount(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Capping inside the loop rather than returning lets the remaining characters still be
        // checked. The next step gives at most 10,000,000,009, and the callers' multiplication by
        // 60 also fits in 64 bits.
        if (value > 1'000'000'000) value = 1'000'000'000;
    }
    return value;
}

// Seconds ("90"), minutes and two-digit seconds ("25:00") or units ("25m", "90s", "1m30s"), in
// seconds; nothing for text of any other form.
std::optional<std::int64_t> lengthSeconds(std::string_view text)
{
    if (auto seconds = digitCount(text)) return seconds;

    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        const auto minutes = digitCount(text.substr(0, colon));
        const std::string_view secondsText = text.substr(colon + 1);
        const auto seconds = digitCount(secondsText);
        // The seconds need exactly two digits up to 59: "1:30" gives 90, while "1:5", "1:60" and
        // ":30" are refused. The minutes have no limit here; the caller checks the range.
        if (!minutes || secondsText.size() != 2 || !seconds || *seconds > 59) return std::nullopt;
        return *minutes * 60 + *seconds;
    }

    // "1m30s" is split at the "m": 60 goes into the total, "30s" remains and adds 30, giving 90.
    // With "25m" nothing remains and the total is 1500.
    std::int64_t total = 0;
    std::string_view rest = text;
    if (const auto m = rest.find('m'); m != std::string_view::npos) {
        const auto minutes = digitCount(rest.substr(0, m));
        if (!minutes) return std::nullopt;
        total = *minutes * 60;
        rest.remove_prefix(m + 1);
    } else if (rest.empty()) {
        // Without this an empty text would pass both parts and count as a length of 0.
        return std::nullopt;
    }
    if (!rest.empty()) {
        // What follows the minutes must carry its unit, so "1m30" is refused. Seconds are not held
        // to 59 in this form: "1m90s" gives 150.
        if (!rest.ends_with('s')) return std::nullopt;
        const auto seconds = digitCount(rest.substr(0, rest.size() - 1));
        if (!seconds) return std::nullopt;
        total += *seconds;
    }
    return total;
}

std::string quoted(std::string_view text)
{
    return "“" + std::string(text) + "”";
}

std::string errorLine(std::string_view what)
{
    return "tavrin: " + std::string(what);
}

// The error for a text in the place of a length, or nothing when it is a good one.
std::optional<std::string> lengthFault(std::string_view text, std::int64_t& seconds)
{
    // "-5" reads as a length below the range rather than an option no one meant.
    const bool negative = text.size() > 1 && text[0] == '-';
    const auto value = lengthSeconds(negative ? text.substr(1) : text);
    if (!value)
        return errorLine(quoted(text) + " 不是时长：可写秒数（90）、分:秒（25:00）或带单位（25m、90s、1m30s）。");
    // The range is checked on the 64-bit value, so the caller can narrow it to 32 bits without
    // loss. The 99:59 in the message is written out and has to follow kLongestGivenLength, as does
    // the one in the usage text.
    if (negative || *value < 1 || *value > kLongestGivenLength)
        return errorLine("时长 " + quoted(text) + " 超出范围：应在 1 秒至 99:59 之间。");
    seconds = *value;
    return std::nullopt;
}

} // namespace

CommandLineReading readCommandLine(std::span<const std::string_view> arguments)
{
    CommandLineReading reading;
    CommandLineOptions& options = reading.Options;
    // Returns a copy of the reading with the error set; options read before the fault remain in
    // it.
    auto fail = [&reading](std::string line) {
        reading.Error = std::move(line);
        return reading;
    };
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A dash followed by a digit goes to the length parser, which reports "-5" as out of
        // range. A lone "-" is no option either and fails there as not being a length.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-'
            && !(argument[1] >= '0' && argument[1] <= '9');

        if (!isOption) {
            std::int64_t seconds = 0;
            if (auto fault = lengthFault(argument, seconds)) return fail(*fault);
            // Tested after the text itself, so a second argument that is no length is reported as
            // such rather than as a surplus one.
            if (options.LengthSeconds)
                return fail(errorLine("多余的参数 " + quoted(argument) + "：只能给出一个时长。"));
            options.LengthSeconds = static_cast<std::int32_t>(seconds);
            continue;
        }

        if (argument == "--") {
            // Options are no longer recognised from here on, so a second "--" is read as a length
            // and refused.
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            options.Help = true;
            // Returns at once, so later arguments are not examined and the check that a reminder
            // comes with a length is skipped.
            return reading;
        } else if (argument == "-V" || argument == "--version") {
            options.Version = true;
            return reading;
        } else if (argument == "--reminder" || argument.starts_with("--reminder=")) {
            if (options.ReminderSeconds)
                return fail(errorLine("选项 “--reminder” 给出了两次。"));
            std::string_view value;
            if (argument.starts_with("--reminder=")) {
                value = argument.substr(argument.find('=') + 1);
            } else if (i + 1 < arguments.size()) {
                // Takes the next argument whatever it looks like, so a negative number can be
                // given. Advancing the index keeps the loop from reading it again as a length.
                value = arguments[++i];
            } else {
                return fail(errorLine("选项 “--reminder” 缺少值。"));
            }
            const auto reminder = tryStrToInt(value);
            if (!reminder) return fail(errorLine("--reminder 的值 " + quoted(value) + " 不是整数。"));
            options.ReminderSeconds = *reminder;
        } else {
            // Only one or two dashes are removed; a third stays in the name, which then matches no
            // table.
            const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
            if (isOneOf(name, kQtOptionsWithValue)) {
                if (i + 1 >= arguments.size())
                    return fail(errorLine("选项 " + quoted(argument) + " 缺少值。"));
                options.PlatformChosen = options.PlatformChosen || name == "platform";
                // Steps over the value unread; otherwise the 90 in "-title 90" would be taken as
                // the countdown's length.
                ++i;
            } else if (!isOneOf(name, kQtFlags) && !startsWithOneOf(name, kQtOptionsJoinedToValue)) {
                return fail(errorLine("未知选项 " + quoted(argument) + "。"));
            }
        }
    }

    // Waits until the loop is done because the reminder may come before the length, as in
    // "--reminder 10 90".
    if (options.ReminderSeconds && !options.LengthSeconds)
        return fail(errorLine("选项 “--reminder” 要与时长一起给出。"));
    return reading;
}

// A view of a string literal, valid for the whole run. The forms and options it lists are not
// derived from the parser, so a change there has to be repeated here.
std::string_view usageText()
{
    return "用法：tavrin [时长 [--reminder 秒数]]\n"
           "总在最前的倒计时窗口。不带参数时按 set.ini 的设置打开。\n"
           "\n"
           "  时长                 立即开始这么长的倒计时，只用于本次运行，不写入 set.ini：\n"
           "                       秒数（90）、分:秒（25:00、1:30）或带单位（25m、90s、1m30s），\n"
           "                       1 秒至 99:59\n"
           "  --reminder 秒数      本次运行的第一次提醒：剩余这么多秒时提醒（不给出时用 set.ini 的）\n"
           "  -h, --help           显示此帮助并退出\n"
           "  -V, --version        显示名称和版本并退出\n"
           "\n"
           "Qt 的选项（如 -platform、-display）照常可用。\n"
           "退出状态：0 正常；2 参数有误。\n";
}

std::string_view helpHint()
{
    return "用 “tavrin --help” 查看用法。";
}

} // namespace tavrin
