// The countdown: what it shows, what it was loaded with, and what each command and tick does;
// reads no clock, owns no timer.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ColorText.h"
#include "Cues.h"

namespace tavrin {

// The configured values a reload takes: which display, the length and the first reminder.
struct CountdownSettings {
    bool ShowLed = false;
    std::int32_t LengthSeconds = 60;
    std::int32_t ReminderSeconds = 10;
};

// Called at each reload and only then, so the settings are read afresh each time; what it throws
// is the reload's failure.
using CountdownSource = std::function<CountdownSettings()>;

// Restart stops the timer before the rest of the step and runs it after, on a fresh second.
enum class TimerChange { Keep, Run, Stop, Restart };

// What the window does after one operation, in this order: stop the timer (Stop, Restart), play
// the cues, show the display and the text, colour the digits, report Fault (nothing after it is
// done), share the background after a reload, run the timer (Run, Restart), and last tell of a
// time error.
struct CountdownStep {
    TimerChange Timer = TimerChange::Keep;
    std::vector<Cue> Cues;
    std::optional<bool> ShowLed;          // set by a reload: the LED display rather than the text
    std::optional<std::string> Shown;     // the text both displays get
    std::optional<ColorValue> DigitColor; // the counting colour after a reload, the reminder colour on its tick
    std::exception_ptr Fault;             // a failed reload, or a colour text that does not convert
    bool Reloaded = false;                // the configured values were loaded (and the digit colour converted)
    bool TimeError = false;               // the display could not be counted on: "设置时间错误。"
};

class Countdown {
public:
    explicit Countdown(CountdownSource source);

    // Reloads the configured values and shows them in the counting colour; the timer is left as it is.
    CountdownStep load();
    // Plays the start cue and runs; an ended countdown (at its end value or below) is reloaded
    // first, and stays stopped when the reloaded one is ended too.
    CountdownStep start();
    CountdownStep pause();
    // Stops and reloads.
    CountdownStep reset();
    // The displays' double-click: on the end value ("0", "00:00") a start from the configured
    // time, else the timer flips from `running`.
    CountdownStep toggle(bool running);
    // One second: an ended countdown reloads first (and stops when it is still ended), then one
    // second is counted off the shown text, with the end and reminder cues.
    CountdownStep tick();

    const std::string& shown() const { return shown_; }
    std::int32_t remainingSeconds() const { return remaining_; }
    std::int32_t reminderSeconds() const { return reminder_; }
    bool minutesMode() const { return minutesMode_; }
    bool showLed() const { return showLed_; }

    // The ColorTexts of the digits while counting and from the first reminder on, kept as read
    // (or picked) so that a close writes back the same text; converted only where used.
    const std::string& textColor() const { return textColor_; }
    void setTextColor(std::string colorText) { textColor_ = std::move(colorText); }
    const std::string& reminderColor() const { return reminderColor_; }
    void setReminderColor(std::string colorText) { reminderColor_ = std::move(colorText); }

private:
    // The reload every operation shares; false when it failed (step.Fault is set then).
    bool reload(CountdownStep& step);
    // A reload into a stopped timer that runs only when the reloaded value can be counted.
    void runFromConfiguredTime(CountdownStep& step);
    bool atOrPastEnd() const;

    CountdownSource source_;
    std::string shown_;
    std::int32_t remaining_ = 0;
    std::int32_t reminder_ = 0;
    bool minutesMode_ = false;
    bool showLed_ = false;
    std::string textColor_;
    std::string reminderColor_;
};

// The display of `seconds`: minutes form "mm:ss", else "%.2d" above 10 and "%.1d" otherwise.
std::string formatDisplay(std::int32_t seconds, bool minutesMode);

// True for "0" and "00:00", the texts at which a countdown has ended.
bool isEndValue(std::string_view displayText);

// True when the display is at its end value or below it, where counting on would go below zero.
// An unreadable display gives false: the tick then fails as usual.
bool isAtOrPastEnd(std::string_view displayText, bool minutesMode);

// The display one second after `displayText`, read in its form (a minutes field of more than two
// digits is read up to the ":"); nothing when it cannot be read.
std::optional<std::string> oneSecondOff(std::string_view displayText, bool minutesMode);

} // namespace tavrin
