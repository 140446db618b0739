// A length given for the run: what a reload gets in place of the configured values, and when the
// configured ones rule again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Countdown.h"
#include "core/GivenLength.h"

using namespace tavrin;

// Shows how a length given for the run stands in for the configured one. The first test merges it
// over fixed settings with over(); the second puts that call inside the loader that Countdown runs
// on load() and reset(), so forget() shows at the next reset.
TEST(GivenLength, StandsInForTheConfiguredLengthUntilForgotten)
{
    const CountdownSettings configured{.ShowLed = true, .LengthSeconds = 60, .ReminderSeconds = 10};
    struct Row {
        const char* name;
        GivenLength given;
        bool forget;
        std::int32_t length, reminder;
    } rows[] = {
        {"nothing given", {}, false, 60, 10},
        {"a length: the configured reminder", {3, std::nullopt}, false, 3, 10},
        {"a length and a reminder", {3, 1}, false, 3, 1},
        {"a reminder past the length is kept as given", {3, 30}, false, 3, 30},
        {"forgotten after a save", {3, 1}, true, 60, 10},
    };
    for (Row& r : rows) {
        if (r.forget) r.given.forget();
        const CountdownSettings got = r.given.over(configured);
        EXPECT_EQ(got.LengthSeconds, r.length) << r.name;
        EXPECT_EQ(got.ReminderSeconds, r.reminder) << r.name;
        EXPECT_TRUE(got.ShowLed) << r.name << ": the display stays the configured one";
        // The given rows use 3, so a length of 60 can only be the configured one, and holds() must
        // then be false.
        EXPECT_EQ(r.given.holds(), r.length != 60) << r.name;
    }
}

TEST(GivenLength, EveryReloadOfTheCountdownTakesIt)
{
    GivenLength given(90, std::nullopt);
    // Counts loader runs: one load() and two resets make 3, and tick() adds none. The given 90
    // seconds show as 01:30, the saved 5 as a bare 5.
    int reads = 0;
    Countdown countdown([&] {
        ++reads;
        return given.over({.ShowLed = false, .LengthSeconds = 5, .ReminderSeconds = 2});
    });
    EXPECT_EQ(countdown.load().Shown, std::optional<std::string>("01:30"));
    countdown.tick();
    EXPECT_EQ(countdown.shown(), "01:29");
    EXPECT_EQ(countdown.reset().Shown, std::optional<std::string>("01:30")) << "a reset goes back to the given length";
    given.forget();
    EXPECT_EQ(countdown.reset().Shown, std::optional<std::string>("5")) << "the saved values rule after a save";
    EXPECT_EQ(reads, 3) << "the configured values are still read at each reload";
}
