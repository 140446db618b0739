#include "core/Countdown.h"

#include <cstdio>
#include <optional>

#include "core/ColorText.h"
#include "core/CountdownKeys.h"
#include "core/IntText.h"
#include "core/SettingsFile.h"

namespace tavrin {

namespace {

// Counts are 32-bit and a decrement below the lowest value wraps to the highest; it is done
// unsigned so that the wrap is defined behaviour rather than signed overflow.
std::int32_t MinusOne(std::int32_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - 1u);
}

std::string TwoDigits(std::int32_t v)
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
std::optional<MinutesField> ReadMinutesForm(std::string_view text)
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
    auto m = TryStrToInt(minutes);
    auto s = TryStrToInt(seconds);
    if (!m || !s) return std::nullopt;
    return MinutesField{*m, *s};
}

std::optional<std::int32_t> ReadSecondsForm(std::string_view text)
{
    return TryStrToInt(text.substr(0, 2));
}

} // namespace

LoadedCountdown LoadCountdown(const SettingsFile& file, CountdownState& state)
{
    LoadedCountdown loaded;
    loaded.ShowLed = ReadShowLed(file);
    state.RemainingSeconds = ReadLengthSeconds(file);
    state.ReminderSeconds = ReadReminderSeconds(file);
    state.MinutesMode = state.RemainingSeconds > 60;
    loaded.DisplayText = FormatDisplay(state.RemainingSeconds, state.MinutesMode);
    return loaded;
}

std::string FormatDisplay(std::int32_t seconds, bool minutesMode)
{
    if (minutesMode) return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
    // "%.2d" above 10 and "%.1d" otherwise both come out as the plain decimal number.
    return std::to_string(seconds);
}

bool IsEndValue(std::string_view displayText)
{
    return displayText == "0" || displayText == "00:00";
}

bool IsAtOrPastEnd(std::string_view displayText, bool minutesMode)
{
    if (minutesMode) {
        auto field = ReadMinutesForm(displayText);
        return field && std::int64_t{field->minutes} * 60 + field->seconds <= 0;
    }
    auto n = ReadSecondsForm(displayText);
    return n && *n <= 0;
}

TickOutcome Tick(CountdownState& state, std::string_view displayText)
{
    TickOutcome out;
    out.DisplayText = std::string(displayText);
    state.RemainingSeconds = MinusOne(state.RemainingSeconds);

    if (state.MinutesMode) {
        auto field = ReadMinutesForm(displayText);
        if (!field) {
            out.Failed = out.StopTimer = true;
            return out;
        }
        std::int32_t m = field->minutes;
        std::int32_t s = MinusOne(field->seconds);
        if (s < 0) {
            m = MinusOne(m);
            s = 59;
        }
        out.DisplayText = TwoDigits(m) + ":" + TwoDigits(s);
    } else {
        auto n = ReadSecondsForm(displayText);
        if (!n) {
            out.Failed = out.StopTimer = true;
            return out;
        }
        out.DisplayText = std::to_string(MinusOne(*n));
    }
    if (IsEndValue(out.DisplayText)) {
        out.Cues.push_back(Cue::End);
        out.StopTimer = true;
    }

    // After the end test, so with a reminder at 0 the reminder cue cuts the end cue off.
    if (state.RemainingSeconds == state.ReminderSeconds) {
        out.Cues.push_back(Cue::Warn);
        // The reminder colour must be a colour; a bad text fails here like any tick failure.
        try {
            out.ReminderColour = ColorFromText(state.LabelFontOneColor);
        } catch (const ConvertError&) {
            out.Failed = out.StopTimer = true;
        }
    }
    return out;
}

} // namespace tavrin
