#include "core/TickSchedule.h"

#include <algorithm>

namespace tavrin {

DueTicks ticksDue(std::int64_t startNs, std::int64_t intervalNs, std::int64_t ticksDone, std::int64_t nowNs)
{
    if (intervalNs <= 0) intervalNs = 1;
    ticksDone = std::max<std::int64_t>(ticksDone, 0);
    // Ticks whose deadline has passed, counted from the start so that no lateness accumulates.
    std::int64_t elapsed = nowNs - startNs;
    std::int64_t passed = elapsed > 0 ? elapsed / intervalNs : 0;
    DueTicks due;
    due.Count = std::max<std::int64_t>(passed - ticksDone, 0);
    due.NextDeadlineNs = startNs + (ticksDone + due.Count + 1) * intervalNs;
    return due;
}

} // namespace tavrin
