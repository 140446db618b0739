// Long runs of the tick rule: many full countdowns, ticks called directly; the display,
// remainingSeconds and the cues stay in step and memory stays flat. (The whole 99:59 countdown
// runs once, through the window: tests/ui/test_soak_window.cpp.)
#include <gtest/gtest.h>

#include <malloc.h>
#include <string>

#include "core/Countdown.h"
#include "core/CountdownKeys.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"

using namespace tavrin;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsMeasurable = false; // the sanitizer keeps freed blocks in quarantine
#else
constexpr bool kHeapIsMeasurable = true;
#endif

std::size_t heapInUse() { return mallinfo2().uordblks; }

struct CountdownRun {
    int ticks = 0;
    int warnAt = -1; // remainingSeconds when the reminder came
    int endAt = -1;
    int reminderColours = 0;
};

// Counts one loaded countdown down to its end, checking every tick against the count.
CountdownRun countDown(Countdown& countdown)
{
    CountdownRun run;
    while (true) {
        const std::int32_t before = countdown.remainingSeconds();
        const std::string shownBefore = countdown.shown();
        const CountdownStep out = countdown.tick();
        ++run.ticks;
        EXPECT_FALSE(out.TimeError || out.Fault) << shownBefore;
        EXPECT_EQ(countdown.remainingSeconds(), before - 1);
        EXPECT_EQ(countdown.shown(), formatDisplay(countdown.remainingSeconds(), countdown.minutesMode())) << "after " << shownBefore;
        for (Cue cue : out.Cues) {
            if (cue == Cue::Warn) {
                EXPECT_EQ(run.warnAt, -1) << "a second reminder";
                run.warnAt = countdown.remainingSeconds();
            }
            if (cue == Cue::End) {
                EXPECT_EQ(run.endAt, -1) << "a second end";
                run.endAt = countdown.remainingSeconds();
            }
        }
        run.reminderColours += out.DigitColor.has_value();
        if (out.Timer == TimerChange::Stop || run.ticks > 10'000) break;
    }
    EXPECT_TRUE(isEndValue(countdown.shown())) << countdown.shown();
    return run;
}

} // namespace

TEST(Soak, ManyFullCountdownsKeepMemoryFlat)
{
    TempDir dir;
    SettingsFile file(dir / "set.ini");
    Countdown countdown([&] { return readCountdownSettings(file); });
    countdown.setTextColor("clLime");
    countdown.setReminderColor("clred");
    struct Config {
        int time, oneover;
    } const configs[] = {{60, 10}, {61, 10}, {300, 30}, {9, 0}, {125, 125}, {10, 10}};

    std::size_t warmedUp = 0;
    for (int round = 0; round < 60; ++round) {
        const Config& c = configs[round % std::size(configs)];
        file.writeNumber("set", "time", c.time);
        file.writeNumber("set", "oneover", c.oneover);
        countdown.load();
        const CountdownRun run = countDown(countdown);
        EXPECT_EQ(run.ticks, c.time) << "round " << round;
        EXPECT_EQ(run.endAt, 0);
        EXPECT_EQ(run.warnAt, c.oneover < c.time ? c.oneover : -1) << "round " << round;
        if (round == std::size(configs) - 1) warmedUp = heapInUse();
    }
    if (kHeapIsMeasurable) {
        EXPECT_LT(heapInUse(), warmedUp + 64 * 1024) << "memory grew with the countdowns";
    }
}
