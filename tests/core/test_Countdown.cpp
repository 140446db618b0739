// The countdown object: sequences of operations with the configured values, and the step each
// operation gives; no clock, no timer, no window.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <stdexcept>

#include "core/Countdown.h"
#include "core/CountdownKeys.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"

using namespace tavrin;

namespace {

// Drives a Countdown through its operations and compares the step each one returns. Harness plays
// the window's part: it holds the configured values, which the countdown fetches through a
// callback, and keeps the running flag that toggle needs. In the scenario tests describe turns
// each step into one line to match against a table. The remaining tests follow whole runs tick by
// tick, load from a real set.ini, and check the functions that work on the display text itself.
constexpr ColorValue Lime = 0x0000FF00; // clLime
constexpr ColorValue Red = 0x000000FF;  // clred

// A step in one line, in the order the window applies it: "run", "stop", "restart"; the cues;
// "led" or "text"; the shown text in quotes; the digit colour; "fault: ..."; "reload"; "time-error".
// "read" leads when the operation read the configured values.
std::string describe(const CountdownStep& step, bool read)
{
    // The parts are added in a fixed order and compared as one string, so moving any block below
    // breaks the expected texts of the scenarios.
    std::vector<std::string> parts;
    if (read) parts.push_back("read");
    switch (step.Timer) {
    // An unchanged timer adds nothing, which is why an ordinary tick is just its text, such as
    // '04:59'.
    case TimerChange::Keep: break;
    case TimerChange::Run: parts.push_back("run"); break;
    case TimerChange::Stop: parts.push_back("stop"); break;
    case TimerChange::Restart: parts.push_back("restart"); break;
    }
    // The cues keep their order in the list, so "cue:end cue:warn" also pins that the end comes
    // first. The name is cut at its first dot, so "warn.wav" becomes "cue:warn".
    for (Cue cue : step.Cues) {
        const std::string file(cueName(cue));
        parts.push_back("cue:" + file.substr(0, file.find('.')));
    }
    // Three states: absent says nothing about the display, while true and false choose between the
    // LED and the text. The inner dereference is what tells the last two apart.
    if (step.ShowLed) parts.push_back(*step.ShowLed ? "led" : "text");
    if (step.Shown) parts.push_back("'" + *step.Shown + "'");
    if (step.DigitColor) {
        // Eight hexadecimal digits and the terminating null fit easily. The digits appear only for
        // a colour other than the two named above, which makes a wrong colour readable in the
        // failure.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(*step.DigitColor));
        parts.push_back(*step.DigitColor == Lime ? "lime" : *step.DigitColor == Red ? "red" : hex);
    }
    if (step.Fault) {
        // An exception pointer gives access to its message only by being thrown again. Anything
        // not derived from std::exception would leave this function.
        try {
            std::rethrow_exception(step.Fault);
        } catch (const std::exception& e) {
            parts.push_back(std::string("fault: ") + e.what());
        }
    }
    // Set apart from the read at the front: a reload that fails after reading gives "read" and a
    // fault but no "reload".
    if (step.Reloaded) parts.push_back("reload");
    if (step.TimeError) parts.push_back("time-error");
    std::string line;
    for (const auto& p : parts) line += (line.empty() ? "" : " ") + p;
    return line;
}

// The configured values as the source hands them in; `failing` makes the next reads throw.
struct Configured {
    CountdownSettings values;
    // No action switches this back, so the reads fail for the rest of the scenario.
    bool failing = false;
    // Counts calls, failed ones included; run compares it before and after an operation to learn
    // whether that operation read the values.
    int reads = 0;
};

// The first six are operations on the countdown and give a step. The others change only what it
// will find later, apart from TextColor and ReminderColor, which hand it a new colour text without
// producing a step.
enum class Op { Load, Start, Pause, Reset, Toggle, Tick, Configure, FailReads, TextColor, ReminderColor };

struct Action {
    Op op;
    int ticks = 1;                // Tick: how many; the last one's step is compared
    CountdownSettings values{};   // Configure
    const char* colorText = "";   // TextColor, ReminderColor
    const char* expected = "";    // the step, as Describe writes it; not compared for Configure and the colours
};

// These helpers fill Action by position, so they depend on the order of its fields: operation,
// ticks, values, colour text, expected line.
Action Do(Op op, const char* expected) { return {op, 1, {}, "", expected}; }
Action ticks(int n, const char* expected) { return {Op::Tick, n, {}, "", expected}; }
Action configure(bool led, std::int32_t length, std::int32_t reminder) { return {Op::Configure, 1, {led, length, reminder}, "", ""}; }
Action setColor(Op which, const char* text) { return {which, 1, {}, text, ""}; }

// Runs the actions against a countdown in the counting colour clLime and the reminder colour
// clred, tracking the timer as the window does. Returns the countdown for a last look.
struct Harness {
    Configured configured;
    // The callback captures this harness by address, so a Harness must not be copied or moved: the
    // copy's countdown would go on reading the first one's values.
    Countdown countdown{[this] {
        // Counted before the throw, so that a failing read still shows as "read".
        ++configured.reads;
        if (configured.failing) throw std::runtime_error("set.ini unreadable");
        return configured.values;
    }};
    bool running = false;

    // Sets values and colours but does not load, which lets a scenario tick while the display is
    // still empty.
    explicit Harness(CountdownSettings values)
    {
        configured.values = values;
        countdown.setTextColor("clLime");
        countdown.setReminderColor("clred");
    }

    // Passes one operation on. Only the six that give a step arrive here, since run handles the
    // others itself, so the default case stands for Tick.
    CountdownStep perform(const Action& a)
    {
        switch (a.op) {
        case Op::Load: return countdown.load();
        case Op::Start: return countdown.start();
        case Op::Pause: return countdown.pause();
        case Op::Reset: return countdown.reset();
        // The countdown is told whether the timer runs. A wrong flag here would turn a "run" into
        // a "stop" in the scenarios.
        case Op::Toggle: return countdown.toggle(running);
        default: return countdown.tick();
        }
    }

    void run(const std::vector<Action>& actions, const std::string& name)
    {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const Action& a = actions[i];
            switch (a.op) {
            // The continue belongs to the loop over the actions, so these cases skip both the
            // operation and the comparison.
            case Op::Configure: configured.values = a.values; continue;
            case Op::FailReads: configured.failing = true; continue;
            case Op::TextColor: countdown.setTextColor(a.colorText); continue;
            case Op::ReminderColor: countdown.setReminderColor(a.colorText); continue;
            default: break;
            }
            // Overwritten on each tick, so only the last step is compared: of 49 ticks, the first
            // 48 may show anything.
            std::string got;
            for (int t = 0; t < a.ticks; ++t) {
                const int readsBefore = configured.reads;
                const CountdownStep step = perform(a);
                // Follows the timer as the step orders it; with Keep neither line applies and the
                // flag stays as it was.
                if (step.Timer == TimerChange::Stop) running = false;
                if (step.Timer == TimerChange::Run || step.Timer == TimerChange::Restart) running = true;
                got = describe(step, configured.reads != readsBefore);
            }
            // Actions are numbered from 1 in the message, and those that give no step are counted
            // too.
            EXPECT_EQ(got, a.expected) << name << ", action " << i + 1;
        }
    }
};

struct Scenario {
    const char* name;
    CountdownSettings configured; // LED, length, reminder
    std::vector<Action> actions;
};

} // namespace

// Each line can be followed by hand. With 61 seconds and a reminder at 10, the ticks 1 + 1 + 49
// leave 10 and bring the warning, and 10 more reach 00:00. The minutes form chosen at the load
// stays below a minute, so 00:59 is not shown as 59. A tick that finds the end value reloads and
// counts in the same step, so a configured 60 appears as 59.
TEST(CountdownSteps, CommandsAndTicks)
{
    const Scenario scenarios[] = {
        {"load shows the length in its form",
         {false, 300, 10},
         {Do(Op::Load, "read text '05:00' lime reload"), Do(Op::Start, "run cue:start"), ticks(1, "'04:59'")}},
        {"the LED choice comes with each reload",
         {true, 45, 10},
         {Do(Op::Load, "read led '45' lime reload"), configure(false, 45, 10), Do(Op::Reset, "read stop text '45' lime reload")}},
        {"pause and toggle only run or stop the timer",
         {false, 15, 5},
         {Do(Op::Load, "read text '15' lime reload"), Do(Op::Toggle, "run"), ticks(4, "'11'"), Do(Op::Toggle, "stop"),
          Do(Op::Toggle, "run"), Do(Op::Pause, "stop"), Do(Op::Start, "run cue:start"), ticks(6, "cue:warn '5' red")}},
        {"the reminder cue and colour, then the end",
         {false, 12, 10},
         {Do(Op::Load, "read text '12' lime reload"), Do(Op::Start, "run cue:start"), ticks(1, "'11'"),
          ticks(1, "cue:warn '10' red"), ticks(1, "'9'"), ticks(9, "stop cue:end '0'")}},
        {"a reminder at 0 cuts the end cue off",
         {false, 2, 0},
         {Do(Op::Load, "read text '2' lime reload"), Do(Op::Start, "run cue:start"), ticks(2, "stop cue:end cue:warn '0' red")}},
        {"the minutes form ends at 00:00",
         {false, 61, 10},
         {Do(Op::Load, "read text '01:01' lime reload"), ticks(1, "'01:00'"), ticks(1, "'00:59'"), ticks(49, "cue:warn '00:10' red"),
          ticks(10, "stop cue:end '00:00'")}},
        {"reset stops, reloads and brings the counting colour back",
         {false, 12, 10},
         {Do(Op::Load, "read text '12' lime reload"), Do(Op::Start, "run cue:start"), ticks(2, "cue:warn '10' red"),
          Do(Op::Reset, "read stop text '12' lime reload")}},
        {"start after the end runs the configured time again on a fresh second",
         {false, 3, 10},
         {Do(Op::Load, "read text '3' lime reload"), Do(Op::Start, "run cue:start"), ticks(3, "stop cue:end '0'"),
          configure(false, 300, 10), Do(Op::Start, "read restart cue:start text '05:00' lime reload"), ticks(1, "'04:59'")}},
        {"the double-click on the end value restarts with the start cue",
         {true, 2, 10},
         {Do(Op::Load, "read led '2' lime reload"), Do(Op::Toggle, "run"), ticks(2, "stop cue:end '0'"),
          Do(Op::Toggle, "read restart cue:start led '2' lime reload"), ticks(1, "'1'")}},
        {"a tick that finds the end reloads and counts on",
         {false, 0, 10},
         {Do(Op::Load, "read text '0' lime reload"), configure(false, 60, 10), ticks(1, "read text '59' lime reload")}},
        {"nothing to count: the reload shows it and the timer stops",
         {false, 0, 10},
         {Do(Op::Load, "read text '0' lime reload"), Do(Op::Start, "read stop cue:start text '0' lime reload"),
          Do(Op::Toggle, "read stop cue:start text '0' lime reload"), ticks(1, "read stop text '0' lime reload")}},
        {"below the end: start reloads, the double-click only runs the timer",
         {false, -5, 10},
         {Do(Op::Load, "read text '-5' lime reload"), Do(Op::Start, "read stop cue:start text '-5' lime reload"),
          Do(Op::Toggle, "run"), configure(false, 5, 10), ticks(1, "read text '4' lime reload")}},
        {"a reminder at or above the length never comes",
         {false, 3, 3},
         {Do(Op::Load, "read text '3' lime reload"), ticks(3, "stop cue:end '0'")}},
        {"a negative reminder never comes",
         {false, 3, -1},
         {Do(Op::Load, "read text '3' lime reload"), ticks(3, "stop cue:end '0'")}},
    };
    for (const Scenario& s : scenarios) {
        // A new harness for each scenario, so that no display, colour or failing read carries over
        // into the next one.
        Harness h(s.configured);
        h.run(s.actions, s.name);
    }
}

// A step keeps what was done before the failure. With the colour "verde" the text '01:01' is still
// shown, but neither colour nor "reload" follows. With a bad reminder colour the cue and '11'
// remain and the timer stops. A failing load gives no "stop", unlike a failing tick, start or
// reset.
TEST(CountdownSteps, FailuresStopAtTheirStep)
{
    const Scenario scenarios[] = {
        {"a failing read at load shows nothing",
         {false, 60, 10},
         {Do(Op::FailReads, ""), Do(Op::Load, "read fault: set.ini unreadable")}},
        {"a failing read at the end's reload stops the ticks",
         {false, 1, 10},
         {Do(Op::Load, "read text '1' lime reload"), ticks(1, "stop cue:end '0'"), Do(Op::FailReads, ""),
          ticks(1, "read stop fault: set.ini unreadable"), Do(Op::Start, "read stop cue:start fault: set.ini unreadable"),
          Do(Op::Toggle, "read stop cue:start fault: set.ini unreadable"), Do(Op::Reset, "read stop fault: set.ini unreadable")}},
        {"a counting colour that does not convert fails the reload after the display",
         {false, 61, 10},
         {setColor(Op::TextColor, "verde"), Do(Op::Load, "read text '01:01' fault: 'verde' is not a valid integer value"),
          Do(Op::Start, "run cue:start"), ticks(1, "'01:00'")}},
        {"the same at the end's reload, by a tick and by Start",
         {false, 2, 10},
         {Do(Op::Load, "read text '2' lime reload"), ticks(2, "stop cue:end '0'"), setColor(Op::TextColor, "verde"),
          ticks(1, "read stop text '2' fault: 'verde' is not a valid integer value"), ticks(2, "stop cue:end '0'"),
          Do(Op::Start, "read stop cue:start text '2' fault: 'verde' is not a valid integer value")}},
        {"a bad reminder colour fails the reminder tick after its cue",
         {false, 12, 11},
         {setColor(Op::ReminderColor, "lime"), Do(Op::Load, "read text '12' lime reload"), Do(Op::Start, "run cue:start"),
          ticks(1, "stop cue:warn '11' time-error"), Do(Op::Start, "run cue:start"), ticks(1, "'10'")}},
        {"a tick before any load cannot read the empty display",
         {false, 60, 10},
         {Do(Op::Start, "run cue:start"), ticks(1, "stop time-error"), Do(Op::Toggle, "run")}},
    };
    for (const Scenario& s : scenarios) {
        Harness h(s.configured);
        h.run(s.actions, s.name);
    }
}

// The largest length is 35791394*60 + 7 = 2147483647 seconds, hence '35791394:07'. For 6001
// seconds, 2 + 5989 ticks leave the 10 at which the reminder comes.
TEST(CountdownSteps, ValuesOutsideTheUsualRange)
{
    const Scenario scenarios[] = {
        {"6000 s and more: a minutes field of three digits",
         {false, 6001, 10},
         {Do(Op::Load, "read text '100:01' lime reload"), ticks(1, "'100:00'"), ticks(1, "'99:59'"), ticks(5989, "cue:warn '00:10' red"),
          ticks(10, "stop cue:end '00:00'")}},
        {"the largest length counts in minutes",
         {false, INT32_MAX, 10},
         {Do(Op::Load, "read text '35791394:07' lime reload"), ticks(1, "'35791394:06'")}},
        {"the lowest length is below the end",
         {false, INT32_MIN, 10},
         {Do(Op::Load, "read text '-2147483648' lime reload"), Do(Op::Start, "read stop cue:start text '-2147483648' lime reload")}},
        {"the reminder compares the whole 32-bit count",
         {false, INT32_MAX, INT32_MAX - 1},
         {Do(Op::Load, "read text '35791394:07' lime reload"), ticks(1, "cue:warn '35791394:06' red")}},
    };
    for (const Scenario& s : scenarios) {
        Harness h(s.configured);
        h.run(s.actions, s.name);
    }
}

// Each count and display stays in step over whole runs, and the reminder comes on the tick that shows it.
TEST(CountdownSteps, CountsDownWithReminderAndEnd)
{
    struct Case {
        // A reminder that is neither negative nor at or above the length comes on tick length
        // minus reminder: 61 and 10 give 51.
        std::int32_t length, reminder;
        std::vector<std::string> first; // the first displays
        int ticks;                      // the tick that stops the timer
        int reminderTick;               // 0: none
        const char* reminderShown;
        std::vector<Cue> lastCues;
    } const cases[] = {
        {60, 10, {"59", "58"}, 60, 50, "10", {Cue::End}},
        {61, 10, {"01:00", "00:59", "00:58"}, 61, 51, "00:10", {Cue::End}},
        {300, 10, {"04:59", "04:58"}, 300, 290, "00:10", {Cue::End}},
        {3600, 10, {"59:59"}, 3600, 3590, "00:10", {Cue::End}},
        {5999, 10, {"99:58"}, 5999, 5989, "00:10", {Cue::End}},
        {6001, 10, {"100:00", "99:59", "99:58"}, 6001, 5991, "00:10", {Cue::End}},
        {11, 10, {"10", "9"}, 11, 1, "10", {Cue::End}},
        {60, 0, {"59"}, 60, 60, "0", {Cue::End, Cue::Warn}},
        {1, 0, {"0"}, 1, 1, "0", {Cue::End, Cue::Warn}},
        {60, 60, {"59"}, 60, 0, "", {Cue::End}},
        {60, -1, {"59"}, 60, 0, "", {Cue::End}},
    };
    for (const auto& c : cases) {
        // Adds length and reminder, such as "61/10", to every failure reported in this round.
        SCOPED_TRACE(std::to_string(c.length) + "/" + std::to_string(c.reminder));
        Countdown countdown([&] { return CountdownSettings{false, c.length, c.reminder}; });
        countdown.setTextColor("clLime");
        countdown.setReminderColor("clred");
        // A tick works from the shown text, so the first one would fail without this load. Its
        // step, with the counting colour, is dropped and does not count as a reminder below.
        countdown.load();
        std::vector<std::string> shown;
        std::vector<std::vector<Cue>> cues;
        int reminderTick = 0;
        // The limit lies above the longest run of 6001 ticks. A countdown that never stops thus
        // ends the loop and fails the count check instead of hanging.
        for (int i = 1; i <= 7000; ++i) {
            const CountdownStep step = countdown.tick();
            // Ends the whole test at the first failed step, since every later display would follow
            // from it.
            ASSERT_FALSE(step.TimeError || step.Fault) << "tick " << i;
            ASSERT_EQ(step.Shown, countdown.shown());
            shown.push_back(countdown.shown());
            cues.push_back(step.Cues);
            // Display and count stay in step.
            EXPECT_EQ(countdown.shown(), formatDisplay(countdown.remainingSeconds(), countdown.minutesMode())) << "tick " << i;
            if (step.DigitColor) {
                // Still 0 unless a reminder has already come, so a second colour change within one
                // run is reported.
                EXPECT_EQ(reminderTick, 0) << "a second reminder on tick " << i;
                EXPECT_EQ(*step.DigitColor, Red);
                reminderTick = i;
            }
            // Must leave here, because one more tick would find the end value, reload and begin a
            // new run.
            if (step.Timer == TimerChange::Stop) break;
        }
        // Must stop the test on a mismatch: the checks below use these tick numbers as indexes
        // into shown and cues.
        ASSERT_EQ(static_cast<int>(shown.size()), c.ticks);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(shown[i], c.first[i]);
        EXPECT_TRUE(isEndValue(shown.back()));
        EXPECT_EQ(reminderTick, c.reminderTick);
        if (reminderTick) {
            // Ticks count from 1 and the vector from 0, so tick 51 is found at index 50.
            EXPECT_EQ(shown[reminderTick - 1], c.reminderShown);
        }
        EXPECT_EQ(cues.back(), c.lastCues);
        // Only the reminder tick plays before the end.
        for (int i = 0; i + 1 < c.ticks; ++i) {
            // The loop ends one tick early because the last tick's cues were compared above. That
            // covers a reminder at 0, which falls on the same tick as the end.
            const std::vector<Cue> expected = i + 1 == c.reminderTick ? std::vector<Cue>{Cue::Warn} : std::vector<Cue>{};
            EXPECT_EQ(cues[i], expected) << "tick " << i + 1;
        }
        EXPECT_EQ(countdown.remainingSeconds(), 0);
    }
}

// The configured values come from set.ini, read afresh at each reload.
TEST(CountdownSteps, LoadsTheConfiguredTimeInItsForm)
{
    TempDir dir;
    struct Case {
        // The lines that follow the "[set]" header. Keys that are absent, empty or not numbers
        // give 60 seconds and a reminder at 10.
        const char* lines;
        const char* display;
        // The minutes form starts above 60: a time of 60 shows as "60" and 61 as "01:01". Negative
        // times stay in the seconds form.
        bool minutes;
        std::int32_t remaining;
        std::int32_t reminder;
        // Any number here other than 0 turns the LED on, so 2 counts as well, while "yes" does not
        // convert and leaves it off.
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
    // One countdown serves all the rows, so each load must replace everything the row before left
    // behind. The settings file is opened anew inside the callback, which makes the rewritten text
    // count.
    Countdown countdown([&] { return readCountdownSettings(SettingsFile(dir / "set.ini")); });
    // Loading converts the counting colour, so it has to be valid. No reminder colour is set
    // because nothing ticks here.
    countdown.setTextColor("clLime");
    for (const auto& c : cases) {
        TempDir::writeBytes(dir / "set.ini", std::string("[set]\r\n") + c.lines);
        const CountdownStep step = countdown.load();
        EXPECT_EQ(step.Shown, c.display) << c.lines;
        // Checks the step and the object separately: the step tells the window what to show, and
        // the object must agree with it afterwards.
        EXPECT_EQ(countdown.shown(), c.display) << c.lines;
        EXPECT_EQ(step.ShowLed, c.led) << c.lines;
        EXPECT_EQ(countdown.showLed(), c.led) << c.lines;
        EXPECT_EQ(countdown.minutesMode(), c.minutes) << c.lines;
        EXPECT_EQ(countdown.remainingSeconds(), c.remaining) << c.lines;
        EXPECT_EQ(countdown.reminderSeconds(), c.reminder) << c.lines;
    }
}

// Separates two questions: whether the display is at or below the end, and whether it is exactly
// an end value. "-1" is past the end without being an end value. Text that cannot be read needs no
// reload.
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
    for (const auto& c : cases) EXPECT_EQ(isAtOrPastEnd(c.display, c.minutes), c.reload) << c.display;
    EXPECT_TRUE(isEndValue("0"));
    EXPECT_TRUE(isEndValue("00:00"));
    EXPECT_FALSE(isEndValue("-1"));
    // Three zeros in the minutes field do not match, although the count would also be 0: the text
    // itself is compared.
    EXPECT_FALSE(isEndValue("000:00"));
}

// Works on the text alone. In the seconds form "-2147483648" is read as "-2", which gives "-3". In
// the minutes form "-2147483648:00" borrows a minute, and the minutes wrap round to 2147483647
// with 59 seconds left.
TEST(CountdownRules, OneSecondOffTheShownText)
{
    struct Case {
        bool minutes;
        const char* display;
        const char* next; // nullptr: unreadable, the tick fails
    } const cases[] = {
        {false, "60", "59"}, {false, "10", "9"}, {false, "1", "0"},
        {false, "-2147483648", "-3"}, // the seconds form reads its first two characters
        {true, "01:00", "00:59"}, {true, "100:00", "99:59"}, {true, "00:01", "00:00"},
        {true, "-2147483648:00", "2147483647:59"},
        {false, "abc", nullptr}, {false, "", nullptr}, {false, "a5", nullptr}, {true, "ab:cd", nullptr}, {true, "05", nullptr},
        {true, "5:00", nullptr}, {true, ":5", nullptr}, {true, "05:g0", nullptr}, {true, "100", nullptr}, {true, "100:", nullptr},
        {true, "0:5", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> next = oneSecondOff(c.display, c.minutes);
        if (c.next) {
            // Compares the content with an optional string, so an unreadable result fails here
            // rather than being dereferenced.
            EXPECT_EQ(next, c.next) << c.display;
        } else {
            EXPECT_FALSE(next) << c.display;
        }
    }
    // Division rounds towards zero, so -2147483648 is -35791394 minutes and -8 seconds, and both
    // fields carry the sign.
    EXPECT_EQ(formatDisplay(INT32_MIN, true), "-35791394:-08");
    EXPECT_EQ(formatDisplay(INT32_MIN, false), "-2147483648");
}
