// The one-second tick schedule on a fake clock: exact boundaries, late wakes, suspends.
#include <gtest/gtest.h>

#include <functional>

#include "core/Countdown.h"
#include "core/TickSchedule.h"

using namespace tavrin;

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(TickSchedule, CountsDueTicksFromTheStart)
{
    const std::int64_t s = 5 * kSecond + 123; // an arbitrary boot-clock reading at enable time
    struct Case {
        const char* name;
        std::int64_t done;
        std::int64_t now;
        std::int64_t due;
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
        DueTicks d = TicksDue(s, kSecond, c.done, c.now);
        EXPECT_EQ(d.Count, c.due) << c.name;
        EXPECT_EQ(d.NextDeadlineNs, c.next) << c.name;
    }
}

// A timer on a fake boot clock: it sleeps until each deadline, wakes `lateNs` after it, and
// while the machine is suspended no wake happens until it resumes (the clock runs on).
class FakeTimer {
public:
    struct Suspend {
        std::int64_t fromNs;
        std::int64_t toNs;
    };

    FakeTimer(std::int64_t lateNs, std::vector<Suspend> suspends) : late_(lateNs), suspends_(std::move(suspends)) {}

    // Delivers ticks to onTick(tickNumber, wakeNs) until it returns false or `untilNs` passes.
    // Returns the wake times at which each delivered tick ran.
    std::vector<std::int64_t> Run(std::int64_t untilNs, const std::function<bool(std::int64_t)>& onTick)
    {
        std::vector<std::int64_t> wakes;
        const std::int64_t start = 0;
        std::int64_t done = 0;
        std::int64_t deadline = TicksDue(start, kSecond, done, start).NextDeadlineNs;
        while (deadline <= untilNs) {
            std::int64_t wake = deadline + late_;
            for (const auto& s : suspends_) {
                if (wake >= s.fromNs && wake < s.toNs) wake = s.toNs;
            }
            DueTicks due = TicksDue(start, kSecond, done, wake);
            for (std::int64_t i = 0; i < due.Count; ++i) {
                ++done;
                wakes.push_back(wake);
                if (!onTick(done)) return wakes;
            }
            deadline = due.NextDeadlineNs;
        }
        return wakes;
    }

private:
    std::int64_t late_;
    std::vector<Suspend> suspends_;
};

// A 60-second countdown with the reminder at 10, driven by the fake timer.
struct Countdown60 {
    CountdownState state{.RemainingSeconds = 60, .ReminderSeconds = 10, .MinutesMode = false,
                         .LabelFontColor = "clLime", .LabelFontOneColor = "clred"};
    std::string display = "60";
    std::vector<std::string> shown;
    std::vector<Cue> cues;
    bool reminded = false;

    bool operator()(std::int64_t)
    {
        TickOutcome t = Tick(state, display);
        display = t.DisplayText;
        shown.push_back(display);
        cues.insert(cues.end(), t.Cues.begin(), t.Cues.end());
        reminded = reminded || t.ReminderColour;
        return !t.StopTimer;
    }
};

} // namespace

TEST(TickSchedule, LateWakesDoNotDrift)
{
    FakeTimer timer(3'000'000, {});
    Countdown60 c;
    std::vector<std::int64_t> wakes = timer.Run(100 * kSecond, std::ref(c));
    ASSERT_EQ(wakes.size(), 60u);
    for (std::size_t k = 0; k < wakes.size(); ++k) {
        EXPECT_EQ(wakes[k], static_cast<std::int64_t>(k + 1) * kSecond + 3'000'000) << "tick " << k + 1;
    }
    EXPECT_EQ(c.display, "0");
}

TEST(TickSchedule, ASuspendMidCountdownCatchesUpAtOnce)
{
    FakeTimer timer(0, {{20 * kSecond + 500'000'000, 45 * kSecond + 300'000'000}});
    Countdown60 c;
    std::vector<std::int64_t> wakes = timer.Run(100 * kSecond, std::ref(c));
    ASSERT_EQ(wakes.size(), 60u);
    // Ticks 21 to 45 all ran at the moment of resume, in order.
    for (int k = 21; k <= 45; ++k) EXPECT_EQ(wakes[k - 1], 45 * kSecond + 300'000'000) << k;
    EXPECT_EQ(c.shown[44], "15");
    // After the catch-up the ticks fall on the second boundaries again.
    EXPECT_EQ(wakes[45], 46 * kSecond);
    EXPECT_EQ(wakes[59], 60 * kSecond);
    EXPECT_EQ(c.cues, (std::vector<Cue>{Cue::Warn, Cue::End}));
    EXPECT_EQ(c.state.RemainingSeconds, 0);
}

TEST(TickSchedule, ASuspendAcrossTheReminderGivesItsCueAndColour)
{
    FakeTimer timer(0, {{45 * kSecond + 500'000'000, 52 * kSecond + 200'000'000}});
    Countdown60 c;
    std::vector<std::int64_t> wakes = timer.Run(52 * kSecond + 200'000'000, std::ref(c));
    ASSERT_EQ(wakes.size(), 52u);
    EXPECT_EQ(c.display, "8");
    EXPECT_EQ(c.state.RemainingSeconds, 8);
    EXPECT_TRUE(c.reminded);
    EXPECT_EQ(c.cues, std::vector<Cue>{Cue::Warn});
}

TEST(TickSchedule, ASuspendAcrossTheEndStopsAtTheEnd)
{
    struct Case {
        std::int32_t reminder;
        std::vector<Cue> cues; // all cues of the run, in order
    } const cases[] = {
        {10, {Cue::Warn, Cue::End}},
        {0, {Cue::End, Cue::Warn}}, // the last due tick's cue is the one heard
    };
    for (const auto& cs : cases) {
        FakeTimer timer(0, {{55 * kSecond + 500'000'000, 600 * kSecond}});
        Countdown60 c;
        c.state.ReminderSeconds = cs.reminder;
        std::vector<std::int64_t> wakes = timer.Run(700 * kSecond, std::ref(c));
        ASSERT_EQ(wakes.size(), 60u) << "no tick after the one that stopped the timer";
        EXPECT_EQ(wakes.back(), 600 * kSecond);
        EXPECT_EQ(c.display, "0");
        EXPECT_EQ(c.state.RemainingSeconds, 0);
        EXPECT_EQ(c.cues, cs.cues);
    }
}
