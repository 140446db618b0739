// Whether a compositing manager runs on the X screen, told at once when one starts or stops.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWindow>
#include <cstdint>

// A compositing manager owns the selection _NET_WM_CM_Sn of the screen n it composites; the X
// server reports every change of that ownership. Without an X server nothing ever runs.
class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches the screen that the native window `window` is on.
    CompositorWatch(WId window, QObject* parent);
    ~CompositorWatch() override;

    bool running() const { return running_; }

signals:
    void changed(bool running);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool watching_ = false;
    bool running_ = false;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0;
    std::uint8_t selectionNotify_ = 0; // the X event code of the selection owner notices
};
