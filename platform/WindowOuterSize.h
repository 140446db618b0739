// The outer size of a top-level window: its client area plus the frame the window manager gives it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <optional>

class QWidget;

// A window manager reports the frame some time after the window maps, and reports none, a bare
// border or a stale one while the window is borderless, whether the program or the window
// manager itself (openbox's Un/Decorate) took the decoration away. This keeps the frame last
// reported while the window was decorated, so the outer size stays the decorated window's size
// through borderless spells, moves and drags; a client that the window manager grew into the
// frame's place as the frame went (mutter does) is that size itself. An
// outer size asked for before the frame is known is held and given to the client, less the
// frame, as soon as the frame is reported; a resize by the user or the window manager before
// that wins over it.
class WindowOuterSize : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The bookkeeping of `window`'s top-level window, made on first use and owned by it.
    static WindowOuterSize& of(QWidget* window);
    ~WindowOuterSize() override;

    // The framed window's size: the client plus the frame last reported while decorated, or the
    // size asked for while that is still waiting for the frame. Without a window manager (no
    // decorated frame ever reported) the client's size.
    QSize outerSize() const;
    // Asks for an outer size; until the frame is known the client takes all of it, which is
    // also the final size where no window manager frames the window.
    void setOuterSize(QSize outer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit WindowOuterSize(QWidget* window);
    void readFrame();
    bool decorated() const;
    void noteClientSize();
    std::optional<QMargins> reportedFrame() const;
    void applyWanted();
    void resizeClient(QSize client);

    QWidget* window_;
    std::optional<QMargins> frame_; // last reported while the window was decorated
    bool undecoratedByManager_ = false; // the window manager reports a frame without a title bar
    QSize decoratedClient_;            // the client's size while last decorated
    bool clientFilledFrame_ = false;   // undecorated, the client grew into the frame's place
    std::optional<QSize> wanted_; // an outer size waiting for the frame
    QSize clientSet_;             // the client size this object last gave the window
};
