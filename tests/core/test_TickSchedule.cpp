// The one-second tick schedule: which ticks are due at a clock reading, and the next deadline.
#include <gtest/gtest.h>

#include "core/TickSchedule.h"

using namespace tavrin;

namespace {

// Runs ticksDue over a table of clock readings with one start and one period, and compares both
// the ticks still owed and the next deadline.
constexpr std::int64_t kSecond = 1'000'000'000;

TEST(TickSchedule, CountsDueTicksFromTheStart)
{
    // The extra 123 ns keep the start off whole seconds, so deadlines taken from the clock's own
    // seconds instead of from the start would fail.
    const std::int64_t s = 5 * kSecond + 123; // an arbitrary boot-clock reading at enable time
    struct Case {
        const char* name;
        std::int64_t done;
        std::int64_t now;
        std::int64_t due;
        // Follows the larger of elapsed and delivered ticks: with 3 delivered at 2 s, nothing is
        // due and the next deadline is 4 s after the start, not 3 s.
        std::int64_t next;
    } const cases[] = {
        {"at enable", 0, s, 0, s + kSecond},
        {"one nanosecond early", 0, s + kSecond - 1, 0, s + kSecond},
        {"exactly on time", 0, s + kSecond, 1, s + 2 * kSecond},
        {"woken late, next stays on the boundary", 0, s + kSecond + 300'000'000, 1, s + 2 * kSecond},
        {"already delivered", 1, s + kSecond + 500'000'000, 0, s + 2 * kSecond},
        {"stalled loop", 1, s + 4 * kSecond + 700'000'000, 3, s + 5 * kSecond},
        {"a day asleep", 5, s + 86400 * kSecond + 1, 86395, s + 86401 * kSecond},
        {"clock before the start", 0, s - kSecond, 0, s + kSecond},
        {"delivered ahead of the clock", 3, s + 2 * kSecond, 0, s + 4 * kSecond},
    };
    for (const auto& c : cases) {
        DueTicks d = ticksDue(s, kSecond, c.done, c.now);
        EXPECT_EQ(d.Count, c.due) << c.name;
        EXPECT_EQ(d.NextDeadlineNs, c.next) << c.name;
    }
}

} // namespace
