// TTimer: fresh interval on enable, exact deadlines, catch-up after a suspend, stop on disable.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <vector>

#include "platform/TickTimer.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

// The timer on a clock the test moves; the test fires the shot itself.
class FakeClockTimer : public TTimer {
public:
    std::int64_t now = 123'456 * kMs;
    using TTimer::OnShot;
    int ShotMs() const { return Shot().isActive() ? Shot().interval() : -1; }
    void Fire(std::int64_t advanceMs)
    {
        now += advanceMs * kMs;
        OnShot();
    }

protected:
    std::int64_t NowNs() const override { return now; }
};

struct TickTimerTest : ::testing::Test {
    FakeClockTimer timer;
    int ticks = 0;
    void SetUp() override
    {
        QObject::connect(&timer, &TTimer::Timer, [this] { ++ticks; });
    }
};

TEST_F(TickTimerTest, StartsDisabledWithOneSecond)
{
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_EQ(timer.ShotMs(), -1);
}

TEST_F(TickTimerTest, TicksAtExactSecondsFromTheEnable)
{
    timer.SetEnabled(true);
    EXPECT_EQ(timer.ShotMs(), 1000);
    timer.Fire(1000);
    EXPECT_EQ(ticks, 1);
    // A shot 3 ms late aims the next one at the boundary, not a second after the shot.
    timer.Fire(1003);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.ShotMs(), 997);
    // A shot that wakes early delivers nothing and waits for the rest.
    timer.Fire(996);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.ShotMs(), 1);
    timer.Fire(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TickTimerTest, SubMillisecondWaitsRoundUpSoNoTickIsEarly)
{
    timer.now += 400'000; // not on a millisecond
    timer.SetEnabled(true);
    timer.now += 999 * kMs + 500'000;
    timer.OnShot();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(timer.ShotMs(), 1);
}

TEST_F(TickTimerTest, TicksDueTogetherAfterASuspendAreDeliveredAtOnceInOrder)
{
    std::vector<bool> enabledDuringTick;
    QObject::connect(&timer, &TTimer::Timer, [&] { enabledDuringTick.push_back(timer.Enabled()); });
    timer.SetEnabled(true);
    timer.Fire(1000);
    ASSERT_EQ(ticks, 1);
    // Asleep for a while: the boot-time clock ran on.
    timer.Fire(6400);
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(timer.ShotMs(), 600);
    EXPECT_EQ(enabledDuringTick, std::vector<bool>(7, true));
    timer.Fire(600);
    EXPECT_EQ(ticks, 8);
}

TEST_F(TickTimerTest, AHandlerThatDisablesEndsTheCatchUp)
{
    // The end of the countdown falls inside the ticks missed while asleep.
    QObject::connect(&timer, &TTimer::Timer, [&] {
        if (ticks == 3)
            timer.SetEnabled(false);
    });
    timer.SetEnabled(true);
    timer.Fire(10'000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.ShotMs(), -1);
}

TEST_F(TickTimerTest, DisableStopsAndEnableStartsAFreshInterval)
{
    timer.SetEnabled(true);
    timer.Fire(1000);
    timer.now += 700 * kMs;
    timer.SetEnabled(false);
    EXPECT_EQ(timer.ShotMs(), -1);
    // A stray shot while disabled does nothing.
    timer.Fire(5000);
    EXPECT_EQ(ticks, 1);

    timer.SetEnabled(true);
    EXPECT_EQ(timer.ShotMs(), 1000);
    timer.Fire(999);
    EXPECT_EQ(ticks, 1);
    timer.Fire(1);
    EXPECT_EQ(ticks, 2);
    // Enabling an enabled timer changes nothing.
    timer.now += 300 * kMs;
    timer.SetEnabled(true);
    timer.Fire(700);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TickTimerTest, ANewIntervalWhileEnabledRestartsTheCount)
{
    timer.SetEnabled(true);
    timer.now += 800 * kMs;
    timer.SetInterval(500);
    EXPECT_EQ(timer.ShotMs(), 500);
    timer.Fire(500);
    EXPECT_EQ(ticks, 1);
    timer.SetInterval(0);
    timer.Fire(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.ShotMs(), -1);
}

TEST(TickTimerRealClock, TicksArriveOnTheRealClockAndNeverEarly)
{
    TTimer timer;
    timer.SetInterval(40);
    int ticks = 0;
    QObject::connect(&timer, &TTimer::Timer, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, 2000));
    EXPECT_GE(clock.elapsed(), 200);
    timer.SetEnabled(false);
    const int atDisable = ticks;
    QTest::qWait(100);
    EXPECT_EQ(ticks, atDisable);
}

} // namespace
