#include "core/Countdown.h"

#include <cstdio>
#include <utility>

#include "core/IntText.h"

namespace tavrin {

namespace {

// Counts are 32-bit and a decrement below the lowest value wraps to the highest; it is done
// unsigned so that the wrap is defined behaviour rather than signed overflow.
std::int32_t minusOne(std::int32_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - 1u);
}

std::string twoDigits(std::int32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", v);
    return buf;
}

struct MinutesField {
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
};

// Minutes and seconds of the minutes form. Up to two minute digits the fields sit at fixed
// positions; a longer minutes field (6000 s and more) is read up to the ":".
std::optional<MinutesField> readMinutesForm(std::string_view text)
{
    std::size_t colon = text.find(':');
    std::string_view minutes;
    std::string_view seconds;
    if (colon != std::string_view::npos && colon > 2) {
        minutes = text.substr(0, colon);
        seconds = text.substr(colon + 1, 2);
    } else {
        minutes = text.substr(0, 2);
        seconds = text.size() > 3 ? text.substr(3, 2) : std::string_view{};
    }
    auto m = tryStrToInt(minutes);
    auto s = tryStrToInt(seconds);
    if (!m || !s) return std::nullopt;
    return MinutesField{*m, *s};
}

std::optional<std::int32_t> readSecondsForm(std::string_view text)
{
    return tryStrToInt(text.substr(0, 2));
}

} // namespace

Countdown::Countdown(CountdownSource source) : source_(std::move(source)) {}

bool Countdown::reload(CountdownStep& step)
{
    CountdownSettings settings;
    try {
        settings = source_();
    } catch (...) {
        step.Fault = std::current_exception();
        return false;
    }
    showLed_ = settings.ShowLed;
    remaining_ = settings.LengthSeconds;
    reminder_ = settings.ReminderSeconds;
    minutesMode_ = remaining_ > 60;
    shown_ = formatDisplay(remaining_, minutesMode_);
    step.ShowLed = showLed_;
    step.Shown = shown_;
    // Back to the counting colour; a text that does not convert fails the reload after the display.
    try {
        step.DigitColor = colorFromText(textColor_);
    } catch (...) {
        step.Fault = std::current_exception();
        return false;
    }
    step.Reloaded = true;
    return true;
}

bool Countdown::atOrPastEnd() const
{
    return isAtOrPastEnd(shown_, minutesMode_);
}

void Countdown::runFromConfiguredTime(CountdownStep& step)
{
    step.Timer = TimerChange::Stop;
    if (!reload(step)) return;
    // A configured time of 0 or less is already at its end: it is shown and nothing counts.
    if (!atOrPastEnd()) step.Timer = TimerChange::Restart;
}

CountdownStep Countdown::load()
{
    CountdownStep step;
    reload(step);
    return step;
}

CountdownStep Countdown::start()
{
    CountdownStep step;
    step.Cues.push_back(Cue::Start);
    // An ended countdown starts over at once, as the double-click restarts it.
    if (atOrPastEnd())
        runFromConfiguredTime(step);
    else
        step.Timer = TimerChange::Run;
    return step;
}

CountdownStep Countdown::pause()
{
    CountdownStep step;
    step.Timer = TimerChange::Stop;
    return step;
}

CountdownStep Countdown::reset()
{
    CountdownStep step;
    step.Timer = TimerChange::Stop;
    reload(step);
    return step;
}

CountdownStep Countdown::toggle(bool running)
{
    CountdownStep step;
    if (!isEndValue(shown_)) {
        step.Timer = running ? TimerChange::Stop : TimerChange::Run;
        return step;
    }
    step.Cues.push_back(Cue::Start);
    runFromConfiguredTime(step);
    return step;
}

CountdownStep Countdown::tick()
{
    CountdownStep step;
    if (atOrPastEnd()) {
        // Stopped on a failure too: every following tick would fail the same way and pile up reports.
        if (!reload(step) || atOrPastEnd()) {
            step.Timer = TimerChange::Stop;
            return step;
        }
    }

    remaining_ = minusOne(remaining_);
    const std::optional<std::string> next = oneSecondOff(shown_, minutesMode_);
    if (!next) {
        step.TimeError = true;
        step.Timer = TimerChange::Stop;
        return step;
    }
    shown_ = *next;
    step.Shown = shown_;
    if (isEndValue(shown_)) {
        step.Cues.push_back(Cue::End);
        step.Timer = TimerChange::Stop;
    }

    // After the end test, so with a reminder at 0 the reminder cue cuts the end cue off.
    if (remaining_ == reminder_) {
        step.Cues.push_back(Cue::Warn);
        // The reminder colour must be a colour; a bad text fails here like an unreadable display.
        try {
            step.DigitColor = colorFromText(reminderColor_);
        } catch (const ConvertError&) {
            step.TimeError = true;
            step.Timer = TimerChange::Stop;
        }
    }
    return step;
}

std::string formatDisplay(std::int32_t seconds, bool minutesMode)
{
    if (minutesMode) return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
    // "%.2d" above 10 and "%.1d" otherwise both come out as the plain decimal number.
    return std::to_string(seconds);
}

bool isEndValue(std::string_view displayText)
{
    return displayText == "0" || displayText == "00:00";
}

bool isAtOrPastEnd(std::string_view displayText, bool minutesMode)
{
    if (minutesMode) {
        auto field = readMinutesForm(displayText);
        return field && std::int64_t{field->minutes} * 60 + field->seconds <= 0;
    }
    auto n = readSecondsForm(displayText);
    return n && *n <= 0;
}

std::optional<std::string> oneSecondOff(std::string_view displayText, bool minutesMode)
{
    if (minutesMode) {
        auto field = readMinutesForm(displayText);
        if (!field) return std::nullopt;
        std::int32_t m = field->minutes;
        std::int32_t s = minusOne(field->seconds);
        if (s < 0) {
            m = minusOne(m);
            s = 59;
        }
        return twoDigits(m) + ":" + twoDigits(s);
    }
    auto n = readSecondsForm(displayText);
    if (!n) return std::nullopt;
    return std::to_string(minusOne(*n));
}

} // namespace tavrin
