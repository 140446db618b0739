// The main window's one-second timer: ticks at exact second boundaries on a clock that counts through sleep.
#pragma once

#include <QObject>
#include <cstdint>

class QSocketNotifier;
class QTimer;

// enabled() is the countdown's only running/paused state. Enabling a disabled timer starts a
// fresh interval; each tick is aimed at its absolute deadline on CLOCK_BOOTTIME (a timerfd, or a
// precise single shot where the kernel has none), and ticks that fell due together (after a
// suspend or a stalled loop) are delivered at once, in order.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return intervalMs_; }
    // A change while enabled starts a fresh interval; 0 or less gives no ticks.
    void setInterval(int ms);

signals:
    void timeout();

protected:
    static constexpr std::int64_t kDisarmed = -1;

    // Without the timerfd (useTimerfd false, or the kernel refused one) a precise QTimer waits instead.
    TickTimer(QObject* parent, bool useTimerfd);

    // The clock in nanoseconds; CLOCK_BOOTTIME here, a fake one in tests.
    virtual std::int64_t nowNs() const;
    // Wakes onWake at deadlineNs on nowNs's clock, or never for kDisarmed. Tests on a fake clock
    // override both and record the deadline.
    virtual void aimAt(std::int64_t deadlineNs);
    // What the wake-up does: deliver the due ticks, aim at the next deadline.
    void onWake();
    bool usesTimerfd() const { return fd_ >= 0; }

private:
    void arm();
    void onTimerfdReadable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* shot_ = nullptr;
    bool enabled_ = false;
    int intervalMs_ = 1000;
    std::int64_t startNs_ = 0;
    std::int64_t ticksDone_ = 0;
    // Changes whenever the schedule restarts or stops, so a handler that does so ends the catch-up.
    std::uint64_t generation_ = 0;
};
