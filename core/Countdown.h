// The countdown's state, its loader and its one-second tick rule; reads no clock, owns no timer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ColorText.h"
#include "Cues.h"

namespace tavrin {

class SettingsFile;

// What the main window and its dialogs share for the whole run.
struct CountdownState {
    std::int32_t RemainingSeconds = 0;
    std::int32_t ReminderSeconds = 0;
    bool MinutesMode = false;
    std::string LabelFontColor;    // ColorText of the counting colour
    std::string LabelFontOneColor; // ColorText of the colour after the first reminder
};

// What a load gives the window: which display to show and the text both displays get.
struct LoadedCountdown {
    bool ShowLed = false;
    std::string DisplayText;
};

// Reads the LED choice, the length and the reminder (CountdownKeys.h), in that order, and sets
// RemainingSeconds, ReminderSeconds and MinutesMode. The colours (counting colour, background) are the caller's to apply.
LoadedCountdown LoadCountdown(const SettingsFile& file, CountdownState& state);

// The display of `seconds`: minutes form "mm:ss", else "%.2d" above 10 and "%.1d" otherwise.
std::string FormatDisplay(std::int32_t seconds, bool minutesMode);

// True for "0" and "00:00", the texts at which a countdown has ended.
bool IsEndValue(std::string_view displayText);

// True when the display is at its end value or below it, where counting on would go below zero:
// Start (and a tick that finds it so) reloads the countdown first, and when the reloaded display
// is there again (a configured time of 0 or less) nothing counts.
// An unreadable display gives false: the tick then fails as usual.
bool IsAtOrPastEnd(std::string_view displayText, bool minutesMode);

struct TickOutcome {
    std::string DisplayText;     // the new display; on failure what the tick had set before it
    std::vector<Cue> Cues;       // in the order they play
    bool StopTimer = false;
    std::optional<ColorValue> ReminderColour; // the colour the digits take: LabelFontOneColor's
    bool Failed = false;         // the display could not be read: "设置时间错误。", timer off
};

// One tick: RemainingSeconds goes down by one (wrapping at 32 bits) and the next display is
// derived from the shown one. A minutes field of more than two digits is read up to the ":".
TickOutcome Tick(CountdownState& state, std::string_view displayText);

} // namespace tavrin
