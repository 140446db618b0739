// The program's command line: its own options read, Qt's own options (-platform, -display, ...)
// stepped over with their values for QApplication to take; the usage text and the error lines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// The longest countdown a length may ask for: 99:59.
inline constexpr std::int32_t kLongestGivenLength = 99 * 60 + 59;

struct CommandLineOptions {
    // LENGTH, in seconds, 1 to kLongestGivenLength: the countdown for this run.
    std::optional<std::int32_t> LengthSeconds;
    // --reminder SECONDS (or --reminder=SECONDS), only with a length: any integer the stored
    // reminder (readReminderSeconds) takes, by the same integer rule (IntText.h); as there, one
    // below 0 or at or above the length never fires.
    std::optional<std::int32_t> ReminderSeconds;
    bool Help = false;    // -h, --help
    bool Version = false; // -V, --version
    // Qt's -platform (or --platform) was given: the platform is the user's choice.
    bool PlatformChosen = false;
};

struct CommandLineReading {
    CommandLineOptions Options;
    // Empty when the arguments are good; else the one line (no line end) that names the argument
    // at fault, and Options is to be ignored.
    std::string Error;
};

// The arguments after the program's name, read from first to last. The first of --help, --version
// or a fault decides: "tavrin --help --bogus" shows the usage, "tavrin --bogus --help" the fault.
// "--" ends the options: what follows is a length. LENGTH is seconds ("90"), minutes and two-digit
// seconds ("25:00", "1:30") or units ("25m", "90s", "1m30s").
CommandLineReading readCommandLine(std::span<const std::string_view> arguments);

// What --help prints, ending in a line end.
std::string_view usageText();

// The line after an error line that points to --help (no line end).
std::string_view helpHint();

} // namespace tavrin
