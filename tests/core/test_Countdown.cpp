// The countdown's loader and tick rule, run tick by tick without any clock.
#include <gtest/gtest.h>

#include <climits>

#include "core/Countdown.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"

using namespace tavrin;

namespace {

class CountdownTest : public ::testing::Test {
protected:
    TempDir dir;
    CountdownState state;

    // Loads from a set.ini holding exactly `lines` in section "set".
    LoadedCountdown Load(const std::string& lines)
    {
        TempDir::WriteBytes(dir / "set.ini", "[set]\r\n" + lines);
        state.LabelFontColor = "clLime";
        state.LabelFontOneColor = "clred";
        return LoadCountdown(SettingsFile(dir / "set.ini"), state);
    }

    struct Run {
        std::vector<std::string> shown;     // the display after each tick
        std::vector<std::vector<Cue>> cues; // the cues of each tick
        int reminderTick = 0;               // 1-based tick that brought the reminder colour
    };

    // Ticks as the running timer would until a tick stops it.
    Run RunToStop(std::string display, int limit = 7000)
    {
        Run run;
        for (int i = 1; i <= limit; ++i) {
            TickOutcome t = Tick(state, display);
            EXPECT_FALSE(t.Failed) << "tick " << i << " from " << display;
            display = t.DisplayText;
            run.shown.push_back(display);
            run.cues.push_back(t.Cues);
            if (t.ReminderColour) {
                EXPECT_EQ(run.reminderTick, 0) << "a second reminder on tick " << i;
                run.reminderTick = i;
            }
            if (t.StopTimer) break;
        }
        return run;
    }
};

} // namespace

TEST_F(CountdownTest, LoadsTheConfiguredTimeInItsForm)
{
    struct Case {
        const char* lines;
        const char* display;
        bool minutes;
        std::int32_t remaining;
        std::int32_t reminder;
        bool led;
    } const cases[] = {
        {"", "60", false, 60, 10, false},
        {"time=\r\noneover=\r\n", "60", false, 60, 10, false},
        {"time=abc\r\noneover=x\r\nshowled=yes\r\n", "60", false, 60, 10, false},
        {"time=60\r\noneover=0\r\nshowled=1\r\n", "60", false, 60, 0, true},
        {"time=61\r\nshowled=2\r\n", "01:01", true, 61, 10, true},
        {"time=300\r\n", "05:00", true, 300, 10, false},
        {"time=3600\r\n", "60:00", true, 3600, 10, false},
        {"time=5999\r\n", "99:59", true, 5999, 10, false},
        {"time=6000\r\n", "100:00", true, 6000, 10, false},
        {"time=0x3D\r\n", "01:01", true, 61, 10, false},
        {"time=11\r\n", "11", false, 11, 10, false},
        {"time=10\r\n", "10", false, 10, 10, false},
        {"time=0\r\n", "0", false, 0, 10, false},
        {"time=-5\r\noneover=-1\r\n", "-5", false, -5, -1, false},
        {"time=-2147483648\r\n", "-2147483648", false, INT32_MIN, 10, false},
        {"time=2147483647\r\n", "35791394:07", true, INT32_MAX, 10, false},
    };
    for (const auto& c : cases) {
        LoadedCountdown loaded = Load(c.lines);
        EXPECT_EQ(loaded.DisplayText, c.display) << c.lines;
        EXPECT_EQ(loaded.ShowLed, c.led) << c.lines;
        EXPECT_EQ(state.MinutesMode, c.minutes) << c.lines;
        EXPECT_EQ(state.RemainingSeconds, c.remaining) << c.lines;
        EXPECT_EQ(state.ReminderSeconds, c.reminder) << c.lines;
    }
}

TEST_F(CountdownTest, CountsDownWithReminderAndEnd)
{
    struct Case {
        const char* lines;
        std::vector<std::string> first; // the first displays
        int ticks;                      // the tick that stops the timer
        int reminderTick;               // 0: none
        std::vector<Cue> lastCues;
    } const cases[] = {
        {"time=60\r\noneover=10\r\n", {"59", "58"}, 60, 50, {Cue::End}},
        {"time=61\r\noneover=10\r\n", {"01:00", "00:59", "00:58"}, 61, 51, {Cue::End}},
        {"time=300\r\noneover=10\r\n", {"04:59", "04:58"}, 300, 290, {Cue::End}},
        {"time=3600\r\noneover=10\r\n", {"59:59"}, 3600, 3590, {Cue::End}},
        {"time=5999\r\noneover=10\r\n", {"99:58"}, 5999, 5989, {Cue::End}},
        {"time=6001\r\noneover=10\r\n", {"100:00", "99:59", "99:58"}, 6001, 5991, {Cue::End}},
        {"time=11\r\noneover=10\r\n", {"10", "9"}, 11, 1, {Cue::End}},
        {"time=60\r\noneover=0\r\n", {"59"}, 60, 60, {Cue::End, Cue::Warn}},
        {"time=1\r\noneover=0\r\n", {"0"}, 1, 1, {Cue::End, Cue::Warn}},
        {"time=60\r\noneover=60\r\n", {"59"}, 60, 0, {Cue::End}},
        {"time=60\r\noneover=-1\r\n", {"59"}, 60, 0, {Cue::End}},
    };
    for (const auto& c : cases) {
        const std::string start = Load(c.lines).DisplayText;
        const std::int32_t loaded = state.RemainingSeconds;
        Run run = RunToStop(start);
        ASSERT_EQ(static_cast<int>(run.shown.size()), c.ticks) << c.lines;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(run.shown[i], c.first[i]) << c.lines;
        EXPECT_TRUE(IsEndValue(run.shown.back())) << c.lines;
        EXPECT_EQ(run.reminderTick, c.reminderTick) << c.lines;
        EXPECT_EQ(run.cues.back(), c.lastCues) << c.lines;
        for (int i = 0; i + 1 < c.ticks; ++i) {
            // Display and RemainingSeconds stay in step; only the reminder tick plays before the end.
            EXPECT_EQ(run.shown[i], FormatDisplay(loaded - i - 1, state.MinutesMode)) << c.lines << " tick " << i + 1;
            const std::vector<Cue> expected = i + 1 == c.reminderTick ? std::vector<Cue>{Cue::Warn} : std::vector<Cue>{};
            EXPECT_EQ(run.cues[i], expected) << c.lines << " tick " << i + 1;
        }
        EXPECT_EQ(state.RemainingSeconds, 0) << c.lines;
    }
}

TEST_F(CountdownTest, TheReminderComesOnTheTickThatShowsIt)
{
    Load("time=60\r\noneover=10\r\n");
    Run run = RunToStop("60");
    EXPECT_EQ(run.shown[run.reminderTick - 1], "10");
    Load("time=300\r\noneover=10\r\n");
    run = RunToStop("05:00");
    EXPECT_EQ(run.shown[run.reminderTick - 1], "00:10");
}

TEST(CountdownRules, AnEndValueOrBelowNeedsAReloadFirst)
{
    struct Case {
        const char* display;
        bool minutes;
        bool reload;
    } const cases[] = {
        {"0", false, true},      {"-1", false, true},   {"-59", false, true}, {"-2147483648", false, true},
        {"00:00", true, true},   {"-1:30", true, true}, {"-2147483648:00", true, true},
        {"1", false, false},     {"60", false, false},  {"00:01", true, false}, {"100:00", true, false},
        {"abc", false, false},   {"", false, false},    {"ab:cd", true, false}, // unreadable: the tick fails instead
    };
    for (const auto& c : cases) EXPECT_EQ(IsAtOrPastEnd(c.display, c.minutes), c.reload) << c.display;
    EXPECT_TRUE(IsEndValue("0"));
    EXPECT_TRUE(IsEndValue("00:00"));
    EXPECT_FALSE(IsEndValue("-1"));
    EXPECT_FALSE(IsEndValue("000:00"));
}

// What the window does on each tick: reload first when the display is at its end or below,
// then stop if the reloaded value is itself there, else count the tick.
TEST_F(CountdownTest, StartAfterTheEndRunsTheConfiguredTimeAgain)
{
    struct Case {
        const char* lines;
        const char* ended;     // the display Start finds
        const char* afterTick; // "" when the tick only stops the timer
    } const cases[] = {
        {"time=60\r\n", "0", "59"},
        {"time=300\r\n", "00:00", "04:59"},
        {"time=5\r\n", "-3", "4"},
        {"time=0\r\n", "0", ""},
        {"time=-5\r\n", "-5", ""},
        {"time=-2147483648\r\n", "-2147483648", ""},
    };
    for (const auto& c : cases) {
        Load(c.lines);
        std::string display = c.ended;
        ASSERT_TRUE(IsAtOrPastEnd(display, state.MinutesMode)) << c.lines;
        display = LoadCountdown(SettingsFile(dir / "set.ini"), state).DisplayText;
        if (IsAtOrPastEnd(display, state.MinutesMode)) {
            EXPECT_STREQ(c.afterTick, "") << c.lines;
            continue;
        }
        TickOutcome t = Tick(state, display);
        EXPECT_EQ(t.DisplayText, c.afterTick) << c.lines;
        EXPECT_TRUE(t.Cues.empty()) << c.lines;
        EXPECT_FALSE(t.StopTimer) << c.lines;
    }
}

TEST(CountdownRules, AnUnreadableDisplayFailsTheTick)
{
    struct Case {
        bool minutes;
        const char* display;
    } const cases[] = {
        {false, "abc"}, {false, ""},   {false, "a5"},   {true, "ab:cd"}, {true, "05"},
        {true, "5:00"}, {true, ":5"},  {true, "05:g0"}, {true, "100"},   {true, "100:"},
    };
    for (const auto& c : cases) {
        CountdownState state{.RemainingSeconds = 7, .ReminderSeconds = 6, .MinutesMode = c.minutes,
                             .LabelFontColor = "clLime", .LabelFontOneColor = "clred"};
        TickOutcome t = Tick(state, c.display);
        EXPECT_TRUE(t.Failed) << c.display;
        EXPECT_TRUE(t.StopTimer) << c.display;
        EXPECT_TRUE(t.Cues.empty()) << c.display;
        EXPECT_FALSE(t.ReminderColour) << c.display;
        EXPECT_EQ(t.DisplayText, c.display);
        EXPECT_EQ(state.RemainingSeconds, 6) << c.display; // the decrease comes before the guarded part
    }
}

TEST(CountdownRules, ABadReminderColourFailsOnTheReminderTickAfterItsCue)
{
    CountdownState state{.RemainingSeconds = 11, .ReminderSeconds = 10, .MinutesMode = false,
                         .LabelFontColor = "clLime", .LabelFontOneColor = "lime"};
    TickOutcome t = Tick(state, "11");
    EXPECT_EQ(t.DisplayText, "10");
    EXPECT_EQ(t.Cues, std::vector<Cue>{Cue::Warn});
    EXPECT_TRUE(t.Failed);
    EXPECT_TRUE(t.StopTimer);
    EXPECT_FALSE(t.ReminderColour);

    t = Tick(state, "10"); // off the reminder the bad colour is never looked at
    EXPECT_FALSE(t.Failed);
}

TEST(CountdownRules, ThirtyTwoBitValuesWrapWithoutFault)
{
    CountdownState state{.RemainingSeconds = INT32_MIN, .ReminderSeconds = INT32_MAX, .MinutesMode = false,
                         .LabelFontColor = "clLime", .LabelFontOneColor = "clred"};
    TickOutcome t = Tick(state, "-2147483648");
    EXPECT_EQ(state.RemainingSeconds, INT32_MAX);
    EXPECT_EQ(t.DisplayText, "-3"); // the seconds form reads its first two characters
    EXPECT_TRUE(t.ReminderColour);
    EXPECT_EQ(t.ReminderColour, ColorValue(0x000000FF)) << "clred, parsed once for the window";

    state.MinutesMode = true;
    t = Tick(state, "-2147483648:00");
    EXPECT_EQ(t.DisplayText, "2147483647:59");
    EXPECT_EQ(FormatDisplay(INT32_MIN, true), "-35791394:-08");
    EXPECT_EQ(FormatDisplay(INT32_MIN, false), "-2147483648");
}
