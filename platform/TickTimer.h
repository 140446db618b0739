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
    void SetInterval(int ms);

signals:
    void Timer();

private:
    void Arm();
    void OnShot();

    QTimer shot_;
    bool enabled_ = false;
    int intervalMs_ = 1000;
    std::int64_t startNs_ = 0;
    std::int64_t ticksDone_ = 0;
};
