// TickTimer: fresh interval on enable, exact deadlines, catch-up after a suspend, stop on disable.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <thread>
#include <time.h>
#include <vector>

#include "core/Countdown.h"
#include "platform/TickTimer.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

// The timer on a clock the test moves; it records where the wake-up is aimed, and the test
// wakes it itself.
class FakeClockTimer : public TickTimer {
public:
    std::int64_t now = 123'456 * kMs;
    std::int64_t deadline = kDisarmed;
    using TickTimer::onWake;
    bool armed() const { return deadline != kDisarmed; }
    // Time left until the aimed wake-up in ms, -1 when nothing is aimed.
    std::int64_t shotMs() const { return deadline == kDisarmed ? -1 : (deadline - now) / kMs; }
    void fire(std::int64_t advanceMs)
    {
        now += advanceMs * kMs;
        onWake();
    }

protected:
    std::int64_t nowNs() const override { return now; }
    void aimAt(std::int64_t deadlineNs) override { deadline = deadlineNs; }
};

struct TickTimerTest : ::testing::Test {
    FakeClockTimer timer;
    int ticks = 0;
    void SetUp() override
    {
        QObject::connect(&timer, &TickTimer::timeout, [this] { ++ticks; });
    }
};

TEST_F(TickTimerTest, StartsDisabledWithOneSecond)
{
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(timer.shotMs(), -1);
}

TEST_F(TickTimerTest, TicksAtExactSecondsFromTheEnable)
{
    timer.setEnabled(true);
    EXPECT_EQ(timer.shotMs(), 1000);
    timer.fire(1000);
    EXPECT_EQ(ticks, 1);
    // A wake-up 3 ms late aims the next one at the boundary, not a second after the wake-up.
    timer.fire(1003);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.shotMs(), 997);
    // A wake-up that comes early delivers nothing and waits for the rest.
    timer.fire(996);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.shotMs(), 1);
    timer.fire(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TickTimerTest, AimsAtTheExactNanosecondSoNoTickIsEarly)
{
    timer.now += 400'001; // not on a millisecond
    const std::int64_t start = timer.now;
    timer.setEnabled(true);
    EXPECT_EQ(timer.deadline, start + 1000 * kMs);
    // A wake-up a hair before the boundary delivers nothing and keeps the same deadline.
    timer.now = start + 1000 * kMs - 1;
    timer.onWake();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(timer.deadline, start + 1000 * kMs);
    timer.now += 1;
    timer.onWake();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.deadline, start + 2000 * kMs);
}

TEST_F(TickTimerTest, TicksDueTogetherAfterASuspendAreDeliveredAtOnceInOrder)
{
    std::vector<bool> enabledDuringTick;
    QObject::connect(&timer, &TickTimer::timeout, [&] { enabledDuringTick.push_back(timer.enabled()); });
    timer.setEnabled(true);
    timer.fire(1000);
    ASSERT_EQ(ticks, 1);
    // Asleep for a while: the boot-time clock ran on.
    timer.fire(6400);
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(timer.shotMs(), 600);
    EXPECT_EQ(enabledDuringTick, std::vector<bool>(7, true));
    timer.fire(600);
    EXPECT_EQ(ticks, 8);
}

TEST_F(TickTimerTest, AHandlerThatDisablesEndsTheCatchUp)
{
    // The end of the countdown falls inside the ticks missed while asleep.
    QObject::connect(&timer, &TickTimer::timeout, [&] {
        if (ticks == 3)
            timer.setEnabled(false);
    });
    timer.setEnabled(true);
    timer.fire(10'000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.shotMs(), -1);
}

TEST_F(TickTimerTest, DisableStopsAndEnableStartsAFreshInterval)
{
    timer.setEnabled(true);
    timer.fire(1000);
    timer.now += 700 * kMs;
    timer.setEnabled(false);
    EXPECT_EQ(timer.shotMs(), -1);
    // A stray wake-up while disabled does nothing.
    timer.fire(5000);
    EXPECT_EQ(ticks, 1);

    timer.setEnabled(true);
    EXPECT_EQ(timer.shotMs(), 1000);
    timer.fire(999);
    EXPECT_EQ(ticks, 1);
    timer.fire(1);
    EXPECT_EQ(ticks, 2);
    // Enabling an enabled timer changes nothing.
    timer.now += 300 * kMs;
    timer.setEnabled(true);
    timer.fire(700);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TickTimerTest, ANewIntervalWhileEnabledRestartsTheCount)
{
    timer.setEnabled(true);
    timer.now += 800 * kMs;
    timer.setInterval(500);
    EXPECT_EQ(timer.shotMs(), 500);
    timer.fire(500);
    EXPECT_EQ(ticks, 1);
    timer.setInterval(0);
    timer.fire(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.shotMs(), -1);
}

constexpr std::int64_t kSecond = 1000 * kMs;

using namespace tavrin;

// A 60-second countdown (core/Countdown) on the timer's ticks, with its reminder at 10 or as the
// case sets it; a tick that says stop disables the timer. Notes the clock (from the enable) at each tick.
struct Countdown60 {
    FakeClockTimer& timer;
    std::int64_t startNs = timer.now;
    std::int32_t reminder = 10;
    Countdown countdown{[this] { return CountdownSettings{false, 60, reminder}; }};
    std::vector<std::string> shown;
    std::vector<std::int64_t> wakes;
    std::vector<Cue> cues;
    bool reminded = false;

    explicit Countdown60(FakeClockTimer& t, std::int32_t reminderAt = 10) : timer(t), reminder(reminderAt)
    {
        countdown.setTextColor("clLime");
        countdown.setReminderColor("clred");
        countdown.load();
        QObject::connect(&timer, &TickTimer::timeout, [this] {
            const CountdownStep step = countdown.tick();
            shown.push_back(countdown.shown());
            wakes.push_back(timer.now - startNs);
            cues.insert(cues.end(), step.Cues.begin(), step.Cues.end());
            reminded = reminded || step.DigitColor;
            if (step.Timer == TimerChange::Stop)
                timer.setEnabled(false);
        });
    }

    struct Suspend {
        std::int64_t fromNs;
        std::int64_t toNs;
    };

    // Enables the timer and wakes it `lateNs` after each deadline it aims at, up to `untilNs`
    // after the enable; while the machine is suspended no wake happens until it resumes.
    void run(std::int64_t untilNs, std::int64_t lateNs, const std::vector<Suspend>& suspends = {})
    {
        timer.setEnabled(true);
        while (timer.armed() && timer.deadline - startNs <= untilNs) {
            std::int64_t wake = timer.deadline - startNs + lateNs;
            for (const auto& s : suspends) {
                if (wake >= s.fromNs && wake < s.toNs)
                    wake = s.toNs;
            }
            timer.now = startNs + wake;
            timer.onWake();
        }
    }
};

TEST(TickTimerCountdown, LateWakesDoNotDrift)
{
    FakeClockTimer timer;
    Countdown60 c(timer);
    c.run(100 * kSecond, 3 * kMs);
    ASSERT_EQ(c.wakes.size(), 60u);
    for (std::size_t k = 0; k < c.wakes.size(); ++k) {
        EXPECT_EQ(c.wakes[k], static_cast<std::int64_t>(k + 1) * kSecond + 3 * kMs) << "tick " << k + 1;
    }
    EXPECT_EQ(c.countdown.shown(), "0");
}

TEST(TickTimerCountdown, ASuspendMidCountdownCatchesUpAtOnce)
{
    FakeClockTimer timer;
    Countdown60 c(timer);
    c.run(100 * kSecond, 0, {{20 * kSecond + 500 * kMs, 45 * kSecond + 300 * kMs}});
    ASSERT_EQ(c.wakes.size(), 60u);
    // Ticks 21 to 45 all ran at the moment of resume, in order.
    for (int k = 21; k <= 45; ++k)
        EXPECT_EQ(c.wakes[k - 1], 45 * kSecond + 300 * kMs) << k;
    EXPECT_EQ(c.shown[44], "15");
    // After the catch-up the ticks fall on the second boundaries again.
    EXPECT_EQ(c.wakes[45], 46 * kSecond);
    EXPECT_EQ(c.wakes[59], 60 * kSecond);
    EXPECT_EQ(c.cues, (std::vector<Cue>{Cue::Warn, Cue::End}));
    EXPECT_EQ(c.countdown.remainingSeconds(), 0);
}

TEST(TickTimerCountdown, ASuspendAcrossTheReminderGivesItsCueAndColour)
{
    FakeClockTimer timer;
    Countdown60 c(timer);
    c.run(52 * kSecond + 200 * kMs, 0, {{45 * kSecond + 500 * kMs, 52 * kSecond + 200 * kMs}});
    ASSERT_EQ(c.wakes.size(), 52u);
    EXPECT_EQ(c.countdown.shown(), "8");
    EXPECT_EQ(c.countdown.remainingSeconds(), 8);
    EXPECT_TRUE(c.reminded);
    EXPECT_EQ(c.cues, std::vector<Cue>{Cue::Warn});
}

TEST(TickTimerCountdown, ASuspendAcrossTheEndStopsAtTheEnd)
{
    struct Case {
        std::int32_t reminder;
        std::vector<Cue> cues; // all cues of the run, in order
    } const cases[] = {
        {10, {Cue::Warn, Cue::End}},
        {0, {Cue::End, Cue::Warn}}, // the last due tick's cue is the one heard
    };
    for (const auto& cs : cases) {
        FakeClockTimer timer;
        Countdown60 c(timer, cs.reminder);
        c.run(700 * kSecond, 0, {{55 * kSecond + 500 * kMs, 600 * kSecond}});
        ASSERT_EQ(c.wakes.size(), 60u) << "no tick after the one that stopped the timer";
        EXPECT_EQ(c.wakes.back(), 600 * kSecond);
        EXPECT_FALSE(timer.enabled());
        EXPECT_EQ(c.countdown.shown(), "0");
        EXPECT_EQ(c.countdown.remainingSeconds(), 0);
        EXPECT_EQ(c.cues, cs.cues);
    }
}

std::int64_t bootNs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The real clock, through the timerfd or through the QTimer kept for kernels without one.
class RealClockTimer : public TickTimer {
public:
    explicit RealClockTimer(bool useTimerfd) : TickTimer(nullptr, useTimerfd) {}
    using TickTimer::usesTimerfd;
};

struct TickTimerRealClock : ::testing::TestWithParam<bool> {
    RealClockTimer timer{GetParam()};
    std::vector<std::int64_t> stamps; // CLOCK_BOOTTIME at each tick
    void SetUp() override
    {
        EXPECT_EQ(timer.usesTimerfd(), GetParam());
        QObject::connect(&timer, &TickTimer::timeout, [this] { stamps.push_back(bootNs()); });
    }
    // Tick k is due start + k intervals after the enable; none may come before its boundary.
    void expectNoneEarly(std::int64_t enabledAfter, int intervalMs) const
    {
        for (std::size_t k = 0; k < stamps.size(); ++k)
            EXPECT_GE(stamps[k], enabledAfter + std::int64_t(k + 1) * intervalMs * kMs) << "tick " << k + 1;
    }
};

// Timings here are lower bounds only (a tick is never early), so a loaded machine cannot fail them.
TEST_P(TickTimerRealClock, TicksArriveInOrderOnTheirBoundariesAndStopWhenDisabled)
{
    timer.setInterval(50);
    const std::int64_t before = bootNs();
    timer.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stamps.size() >= 5; }, 10'000));
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
    expectNoneEarly(before, 50);
    timer.setEnabled(false);
    const std::size_t atDisable = stamps.size();
    QTest::qWait(200);
    EXPECT_EQ(stamps.size(), atDisable);
}

TEST_P(TickTimerRealClock, TicksMissedWhileTheLoopStalledComeTogetherInOrder)
{
    timer.setInterval(100);
    const std::int64_t before = bootNs();
    timer.setEnabled(true);
    // Nothing can be delivered while the event loop is blocked; three boundaries pass meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    const std::int64_t stallEnd = bootNs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stamps.size() >= 4; }, 10'000));
    timer.setEnabled(false);
    ASSERT_GE(stamps.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_GE(stamps[k], stallEnd) << "tick " << k + 1;
    expectNoneEarly(before, 100);
}

INSTANTIATE_TEST_SUITE_P(, TickTimerRealClock, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Timerfd" : "QTimerFallback"; });

} // namespace
