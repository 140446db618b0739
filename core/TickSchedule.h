// When the one-second ticks fall due: exact boundaries counted from the moment the timer was enabled.
#pragma once

#include <cstdint>

namespace tavrin {

struct DueTicks {
    std::int64_t Count = 0;           // ticks due now, not yet delivered (0 when early)
    std::int64_t NextDeadlineNs = 0;  // when the tick after those falls due
};

// Tick k (k = 1, 2, ...) is due at startNs + k * intervalNs. Given how many were delivered,
// says how many are due at nowNs and when the next one after them is.
DueTicks ticksDue(std::int64_t startNs, std::int64_t intervalNs, std::int64_t ticksDone, std::int64_t nowNs);

} // namespace tavrin
