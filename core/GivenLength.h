// A length (and maybe a first reminder) given for this run, in place of the configured ones until
// the user saves new ones; set.ini itself is never changed by it.
#pragma once

#include <cstdint>
#include <optional>

#include "Countdown.h"

namespace tavrin {

class GivenLength {
public:
    GivenLength() = default;
    GivenLength(std::int32_t lengthSeconds, std::optional<std::int32_t> reminderSeconds)
        : length_(lengthSeconds), reminder_(reminderSeconds)
    {
    }

    // True while a given length stands in for the configured one.
    bool holds() const { return length_.has_value(); }

    // The configured values with the given ones in their place while they hold; the LED choice,
    // and the reminder when none was given, stay the configured ones.
    CountdownSettings over(CountdownSettings configured) const
    {
        if (!length_) return configured;
        configured.LengthSeconds = *length_;
        if (reminder_) configured.ReminderSeconds = *reminder_;
        return configured;
    }

    // New configured values were saved: from now on they rule.
    void forget()
    {
        length_.reset();
        reminder_.reset();
    }

private:
    std::optional<std::int32_t> length_;
    std::optional<std::int32_t> reminder_;
};

} // namespace tavrin
