// ColorKeyTransparency: the method chosen, the widgets' repaints followed, the shape kept up to date.
#include "ColorKeyTransparency.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include "ColorKeyMask.h"
#include "CompositorWatch.h"
#include "X11Connection.h"
#include "X11Shape.h"

namespace {

const ColorKeyTransparency* find(const QWidget* widget)
{
    return widget->window()->findChild<ColorKeyTransparency*>(QString(), Qt::FindDirectChildrenOnly);
}

QPoint devicePoint(QPoint logical, qreal dpr)
{
    return QPoint(qRound(logical.x() * dpr), qRound(logical.y() * dpr));
}

} // namespace

ColorKeyTransparency& ColorKeyTransparency::of(QWidget* window)
{
    window = window->window();
    auto* found = window->findChild<ColorKeyTransparency*>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new ColorKeyTransparency(window);
}

ColorKeyTransparency::ColorKeyTransparency(QWidget* window) : QObject(window), window_(window)
{
    // The alpha channel comes with the native window; a window made anew for it would be
    // managed anew by the window manager. The window's widgets paint every pixel opaque
    // until the key is painted away.
    if (!window_->testAttribute(Qt::WA_WState_Created))
        window_->setAttribute(Qt::WA_TranslucentBackground);
}

bool ColorKeyTransparency::paintsAway(const QWidget* widget, const QColor& colour)
{
    const ColorKeyTransparency* transparency = find(widget);
    return transparency && transparency->keyedAway(colour);
}

bool ColorKeyTransparency::keyedAway(const QColor& colour) const
{
    return method_ == Method::Blended && colour.rgb() == key_.rgb();
}

void ColorKeyTransparency::setKey(const QColor& key)
{
    const QColor rgb = key.toRgb();
    if (rgb == key_)
        return;
    key_ = rgb;
    if (method_ == Method::Blended)
        repaintAll();
    if (enabled_)
        chooseMethod();
}

void ColorKeyTransparency::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    follow(window_, enabled_);
    if (enabled_)
        QCoreApplication::instance()->installNativeEventFilter(this);
    else
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (!enabled_)
        delete compositor_;
    chooseMethod();
}

WId ColorKeyTransparency::nativeWindow() const
{
    const QWindow* handle = window_->windowHandle();
    return handle && handle->handle() ? handle->winId() : 0;
}

void ColorKeyTransparency::follow(QWidget* widget, bool follow)
{
    const auto apply = [this, follow](QWidget* w) {
        if (follow)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
    };
    apply(widget);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->window() == window_)
            apply(child);
}

void ColorKeyTransparency::repaintAll()
{
    // Each widget for itself: an update of the window alone leaves children Qt takes for
    // opaque as they are.
    window_->update();
    for (QWidget* child : window_->findChildren<QWidget*>())
        if (child->window() == window_)
            child->update();
}

void ColorKeyTransparency::chooseMethod()
{
    const WId native = nativeWindow();
    Method method = Method::None;
    if (enabled_) {
        if (!compositor_ && native && onX11()) {
            compositor_ = new CompositorWatch(native, this);
            connect(compositor_, &CompositorWatch::changed, this, [this] { chooseMethod(); });
        }
        const bool blends = compositor_ && compositor_->running() && windowHasAlphaChannel(native);
        method = blends ? Method::Blended : Method::Shape;
    }
    if (method != method_) {
        // Disabled, the window shows whole and takes the pointer everywhere again.
        if (native && onX11() && method == Method::None)
            clearWindowShape(native, kind_);
        if (method != Method::Blended)
            frameShape_.release();
        // Only blending changes what the widgets paint.
        if ((method == Method::Blended) != (method_ == Method::Blended))
            repaintAll();
        method_ = method;
        drawn_ = {};
        sendWhole_ = true;
    }
    repainted_ = {};
    if (method_ != Method::None) {
        framesIgnoreShape_ = native && framesIgnoreClientShape(native);
        repainted(window_->rect());
    }
}

void ColorKeyTransparency::repainted(const QRegion& region)
{
    if (method_ == Method::None || rendering_)
        return;
    repainted_ += region;
    if (updatePosted_)
        return;
    // After the repaint that is under way: the whole of it is looked at once.
    updatePosted_ = true;
    QMetaObject::invokeMethod(this, [this] {
        updatePosted_ = false;
        updateShape();
    }, Qt::QueuedConnection);
}

void ColorKeyTransparency::updateShape()
{
    const QRect area = repainted_.boundingRect() & window_->rect();
    repainted_ = {};
    if (method_ == Method::None)
        return;
    const qreal dpr = window_->devicePixelRatioF();
    QRegion drawn = drawn_ & QRect(QPoint(), window_->size() * dpr);
    if (!area.isEmpty()) {
        const QImage shot = pixels(area);
        const QPoint at = devicePoint(area.topLeft(), dpr);
        drawn -= QRect(at, shot.size());
        drawn += drawnRegion(shot, key_).translated(at);
    }

    // Not Qt's window mask: Qt would clip the widgets' repaints to it, and send all of it each time.
    const WId native = nativeWindow();
    if (native && onX11()) {
        const ShapeKind kind = wantedKind();
        if (sendWhole_ || kind != kind_)
            setWindowShape(native, kind, drawn);
        else
            changeWindowShape(native, kind, drawn - drawn_, drawn_ - drawn);
        if (kind != kind_)
            clearWindowShape(native, kind_);
        followInFrame(native, drawn, sendWhole_ || kind != kind_);
        kind_ = kind;
        sendWhole_ = false;
    }
    drawn_ = std::move(drawn);
}

void ColorKeyTransparency::followInFrame(WId native, const QRegion& drawn, bool whole)
{
    if (method_ != Method::Blended || !framed() || !framesIgnoreShape_)
        frameShape_.release();
    else if (whole)
        frameShape_.set(native, drawn);
    else
        frameShape_.change(drawn - drawn_, drawn_ - drawn);
}

bool ColorKeyTransparency::framed() const
{
    return !window_->windowFlags().testFlag(Qt::FramelessWindowHint);
}

ShapeKind ColorKeyTransparency::wantedKind() const
{
    // Blended in a frame, the bounding shape too, which window managers build their frame's
    // shape from: without it, some compositing ones give the frame the pointer over the
    // client's see-through part. Without a frame the input shape alone: xfwm4 does not take a
    // shaped client's frame away. A frame that ignores the client's shapes is given its input
    // shape instead (followInFrame), and the bounding shape would cost it its title bar.
    const bool bounding = framed() && !framesIgnoreShape_;
    return method_ == Method::Shape || bounding ? ShapeKind::Bounding : ShapeKind::Input;
}

void ColorKeyTransparency::frameChanging(bool frameless)
{
    if (frameless)
        frameShape_.release();
    // The bounding shape goes before the window manager is asked to take the frame away.
    if (!frameless || method_ != Method::Blended || kind_ == ShapeKind::Input)
        return;
    if (const WId native = nativeWindow(); native && onX11()) {
        setWindowShape(native, ShapeKind::Input, drawn_);
        clearWindowShape(native, ShapeKind::Bounding);
    }
    kind_ = ShapeKind::Input;
}

QImage ColorKeyTransparency::pixels(const QRect& area)
{
    const qreal dpr = window_->devicePixelRatioF();
    const QRect device(devicePoint(area.topLeft(), dpr), area.size() * dpr);
    // The repaints have just gone to the backing store: reading them there costs no painting.
    QBackingStore* store = window_->backingStore();
    QPaintDevice* painted = store ? store->paintDevice() : nullptr;
    if (painted && painted->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(painted);
        if (image->depth() == 32 && image->rect().contains(device))
            return QImage(image->constScanLine(device.y()) + device.x() * 4, device.width(), device.height(),
                          image->bytesPerLine(), image->format());
    }
    const bool blended = method_ == Method::Blended;
    QImage image(device.size(), blended ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // What no widget paints shows the desktop.
    image.fill(blended ? QColor(Qt::transparent) : key_);
    rendering_ = true;
    window_->render(&image, QPoint(), QRegion(area),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    rendering_ = false;
    return image;
}

bool ColorKeyTransparency::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (auto* widget = qobject_cast<QWidget*>(watched))
            repainted(static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window_, QPoint())));
        break;
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()); child && !child->isWindow())
            follow(child, true);
        break;
    case QEvent::Resize:
        if (watched == window_) {
            // A frame given its shape by us has grown or shrunk with the window: laid out anew.
            if (framesIgnoreShape_)
                sendWhole_ = true;
            repainted(window_->rect());
        }
        break;
    case QEvent::WinIdChange:
        // A new native window has none of the old one's shape, and perhaps another visual.
        if (watched == window_) {
            sendWhole_ = true;
            placeInFrame_.reset();
            frameShape_.release();
            chooseMethod();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ColorKeyTransparency::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // The client moved inside its frame: the frame came, went or changed. Some window managers
    // build the frame's own input shape from the client's only when that changes, and keep
    // one laid out for the old frame; sent again, the shape is taken up with the new frame.
    // Qt may fold the server's notice of the move into the window manager's synthetic one
    // that follows: the place is asked for.
    const WId native = nativeWindow();
    if (!native || method_ == Method::None || !isX11ConfigureNotify(eventType, message, native))
        return false;
    if (const auto place = x11PlaceInParent(native); place && place != placeInFrame_) {
        placeInFrame_ = place;
        // Perhaps another window manager's frame.
        framesIgnoreShape_ = framesIgnoreClientShape(native);
        resendShape();
    }
    // Left for Qt to see as well.
    return false;
}

void ColorKeyTransparency::resendShape()
{
    if (method_ == Method::None)
        return;
    sendWhole_ = true;
    repainted(QRegion());
}
