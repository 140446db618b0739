// TickTimer: ticks on CLOCK_BOOTTIME boundaries, each woken by a timerfd armed at its absolute deadline.
#include "TickTimer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include "core/TickSchedule.h"

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kNsPerS = 1'000'000'000;
}

TickTimer::TickTimer(QObject* parent)
    : TickTimer(parent, true)
{
}

TickTimer::TickTimer(QObject* parent, bool useTimerfd)
    : QObject(parent)
{
    // The kernel wakes us at the deadline to the nanosecond and, on CLOCK_BOOTTIME, right after a
    // resume; QTimer waits whole milliseconds on a clock that stops during suspend.
    if (useTimerfd)
        fd_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        notifier_->setEnabled(false);
        connect(notifier_, &QSocketNotifier::activated, this, &TickTimer::onTimerfdReadable);
    } else {
        shot_ = new QTimer(this);
        shot_->setSingleShot(true);
        shot_->setTimerType(Qt::PreciseTimer);
        connect(shot_, &QTimer::timeout, this, &TickTimer::onWake);
    }
}

TickTimer::~TickTimer()
{
    if (fd_ >= 0) {
        delete notifier_; // before the descriptor it watches
        ::close(fd_);
    }
}

std::int64_t TickTimer::nowNs() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::int64_t(ts.tv_sec) * kNsPerS + ts.tv_nsec;
}

void TickTimer::aimAt(std::int64_t deadlineNs)
{
    if (fd_ >= 0) {
        itimerspec wake{};
        if (deadlineNs != kDisarmed) {
            // An all-zero value would disarm: a deadline at or before boot time still has to fire.
            const std::int64_t ns = deadlineNs > 0 ? deadlineNs : 1;
            wake.it_value.tv_sec = time_t(ns / kNsPerS);
            wake.it_value.tv_nsec = long(ns % kNsPerS);
        }
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &wake, nullptr);
        // Disarmed, the descriptor is not even polled: nothing wakes while paused.
        notifier_->setEnabled(deadlineNs != kDisarmed);
        return;
    }
    if (deadlineNs == kDisarmed) {
        shot_->stop();
        return;
    }
    const std::int64_t waitNs = std::max<std::int64_t>(deadlineNs - nowNs(), 0);
    // Round up: a shot that fires early only costs a re-arm, but it must never tick early.
    shot_->start(int((waitNs + kNsPerMs - 1) / kNsPerMs));
}

void TickTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    ++generation_;
    if (!enabled_) {
        aimAt(kDisarmed);
        return;
    }
    startNs_ = nowNs();
    ticksDone_ = 0;
    arm();
}

void TickTimer::setInterval(int ms)
{
    if (ms == intervalMs_)
        return;
    intervalMs_ = ms;
    if (enabled_) {
        ++generation_;
        startNs_ = nowNs();
        ticksDone_ = 0;
        arm();
    }
}

void TickTimer::arm()
{
    if (!enabled_ || intervalMs_ <= 0) {
        aimAt(kDisarmed);
        return;
    }
    const std::int64_t now = nowNs();
    const tavrin::DueTicks due = tavrin::ticksDue(startNs_, intervalMs_ * kNsPerMs, ticksDone_, now);
    // Ticks already due (the clock moved on between the wake-up and here) go out at once: an
    // absolute deadline that has passed fires immediately.
    aimAt(due.Count > 0 ? now : due.NextDeadlineNs);
}

void TickTimer::onTimerfdReadable()
{
    // Drain the expiration count so the descriptor stops being readable; how many ticks are due
    // comes from the clock, not from this count. EAGAIN (re-armed meanwhile) is harmless.
    std::uint64_t expirations = 0;
    while (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
    onWake();
}

void TickTimer::onWake()
{
    if (!enabled_ || intervalMs_ <= 0)
        return;
    const std::uint64_t generation = generation_;
    const tavrin::DueTicks due = tavrin::ticksDue(startNs_, intervalMs_ * kNsPerMs, ticksDone_, nowNs());
    for (std::int64_t i = 0; i < due.Count; ++i) {
        ++ticksDone_;
        emit timeout();
        // The handler disabled the timer or restarted it: the old schedule is over.
        if (generation != generation_)
            return;
    }
    arm();
}
