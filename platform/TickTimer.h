// The main window's one-second timer: ticks at exact second boundaries on a clock that counts through sleep.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

// Enabled is the countdown's only running/paused state. Enabling a disabled timer starts a
// fresh interval; each tick is a precise single shot aimed at its deadline on CLOCK_BOOTTIME,
// and ticks that fell due together (after a suspend or a stalled loop) are delivered at once,
// in order.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return intervalMs_; }
    // A change while enabled starts a fresh interval; 0 or less gives no ticks.
    void SetInterval(int ms);

signals:
    void Timer();

protected:
    // The clock in nanoseconds; CLOCK_BOOTTIME here, a fake one in tests.
    virtual std::int64_t NowNs() const;
    // What the single shot does when it fires: deliver the due ticks, aim at the next deadline.
    void OnShot();
    const QTimer& Shot() const { return shot_; }

private:
    void Arm();

    QTimer shot_;
    bool enabled_ = false;
    int intervalMs_ = 1000;
    std::int64_t startNs_ = 0;
    std::int64_t ticksDone_ = 0;
    // Changes whenever the schedule restarts or stops, so a handler that does so ends the catch-up.
    std::uint64_t generation_ = 0;
};
