// Colour-key transparency of a top-level window: blended with the desktop under a compositing manager, cut out by a window shape without one.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <optional>

#include "FrameInputShape.h"
#include "X11Shape.h"

class CompositorWatch;
class QWidget;

// While enabled, what the window shows in exactly the key colour is not shown: the desktop
// shows through and clicks there go to whatever is below.
//
// Where a compositing manager runs and the window has an alpha channel, the window's widgets
// paint the key away (paintsAway), so that their antialiased edges are blended with the
// desktop, and the window takes the pointer only on its drawn pixels. Without one, the key is
// painted and the window is cut down to the pixels that are not the key. A compositor that
// starts or stops while the window is see-through switches between the two.
//
// Both follow what the window draws: after each repaint the repainted part, and only that part,
// is looked at again where the repaint left it (the backing store), and only what changed
// there goes to the X server. Without an X server
// (offscreen) the drawn pixels are followed all the same but the window is left whole.
class ColorKeyTransparency : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The transparency of `window`'s top-level window, made on first use and owned by it. Made
    // before the native window exists, it asks for the alpha channel that blending needs.
    static ColorKeyTransparency& of(QWidget* window);

    // Whether a widget of a see-through window paints `colour` away: leaves the pixels it
    // would paint in it transparent (CompositionMode_Source) instead, so that the window is
    // blended with the desktop there. True for the key while the window is blended.
    static bool paintsAway(const QWidget* widget, const QColor& colour);

    QColor key() const { return key_; }
    // A new key takes effect at once while enabled.
    void setKey(const QColor& key);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    enum class Method {
        None,    // disabled: the window is shown whole
        Shape,   // the window is cut down to the pixels that are not the key
        Blended, // the key is painted transparent; the pointer goes through it
    };
    Method currentMethod() const { return method_; }
    // The window's pixels that are shown (Shape) or take the pointer (Blended), in device pixels.
    QRegion drawnPixels() const { return drawn_; }

    // To be called just before the window manager's frame is taken away or given back.
    void frameChanging(bool frameless);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit ColorKeyTransparency(QWidget* window);

    bool keyedAway(const QColor& colour) const;
    WId nativeWindow() const; // 0 until the native window exists
    void follow(QWidget* widget, bool follow);
    void chooseMethod();
    void repaintAll();
    void repainted(const QRegion& region);
    void updateShape();
    // The shape that the window's drawn pixels go to, for the method and the frame of now.
    ShapeKind wantedKind() const;
    // Sends the whole shape again, unchanged.
    void resendShape();
    // The frame's input shape follows `drawn`, where the window manager leaves the frame whole.
    void followInFrame(WId native, const QRegion& drawn, bool whole);
    bool framed() const;
    // The window's pixels in `area`, in device pixels, as they were last painted.
    QImage pixels(const QRect& area);

    QWidget* window_;
    QColor key_ = Qt::black;
    bool enabled_ = false;
    Method method_ = Method::None;
    QPointer<CompositorWatch> compositor_;
    QRegion drawn_;     // device pixels, as the X server has them
    ShapeKind kind_ = ShapeKind::Bounding; // the shape drawn_ was last sent to
    QRegion repainted_; // logical pixels repainted since the shape was last brought up to date
    bool sendWhole_ = false; // the server's shape is not drawn_: send it all
    bool updatePosted_ = false;
    bool rendering_ = false;
    std::optional<QPoint> placeInFrame_; // where the window manager last put the client in its frame
    bool framesIgnoreShape_ = false; // the window manager's frames ignore the client's shapes
    FrameInputShape frameShape_;
};
