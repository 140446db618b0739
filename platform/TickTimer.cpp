// TTimer: ticks on CLOCK_BOOTTIME boundaries, each aimed at by a precise single shot.
#include "TickTimer.h"

#include <time.h>

#include "core/TickSchedule.h"

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
}

TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    shot_.setSingleShot(true);
    shot_.setTimerType(Qt::PreciseTimer);
    connect(&shot_, &QTimer::timeout, this, &TTimer::OnShot);
}

std::int64_t TTimer::NowNs() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    ++generation_;
    if (!enabled_) {
        shot_.stop();
        return;
    }
    startNs_ = NowNs();
    ticksDone_ = 0;
    Arm();
}

void TTimer::SetInterval(int ms)
{
    if (ms == intervalMs_)
        return;
    intervalMs_ = ms;
    if (enabled_) {
        ++generation_;
        startNs_ = NowNs();
        ticksDone_ = 0;
        Arm();
    }
}

void TTimer::Arm()
{
    if (!enabled_ || intervalMs_ <= 0) {
        shot_.stop();
        return;
    }
    const std::int64_t now = NowNs();
    const tavrin::DueTicks due = tavrin::TicksDue(startNs_, intervalMs_ * kNsPerMs, ticksDone_, now);
    // Ticks already due (the clock jumped between the shot and here) go out at once.
    const std::int64_t waitNs = due.Count > 0 ? 0 : due.NextDeadlineNs - now;
    // Round up: a shot that fires early only costs a re-arm, but it must never tick early.
    shot_.start(int((waitNs + kNsPerMs - 1) / kNsPerMs));
}

void TTimer::OnShot()
{
    if (!enabled_ || intervalMs_ <= 0)
        return;
    const std::uint64_t generation = generation_;
    const tavrin::DueTicks due = tavrin::TicksDue(startNs_, intervalMs_ * kNsPerMs, ticksDone_, NowNs());
    for (std::int64_t i = 0; i < due.Count; ++i) {
        ++ticksDone_;
        emit Timer();
        // The handler disabled the timer or restarted it: the old schedule is over.
        if (generation != generation_)
            return;
    }
    Arm();
}
