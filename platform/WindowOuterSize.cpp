// WindowOuterSize: the frame as last reported while framed, and a size that waits for it.
#include "WindowOuterSize.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "X11Connection.h"
#include "X11Frame.h"

WindowOuterSize& WindowOuterSize::of(QWidget* window)
{
    window = window->window();
    auto* found = window->findChild<WindowOuterSize*>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new WindowOuterSize(window);
}

WindowOuterSize::WindowOuterSize(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
    if (onX11())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowOuterSize::~WindowOuterSize()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

QSize WindowOuterSize::outerSize() const
{
    if (wanted_)
        return *wanted_;
    if (clientFilledFrame_)
        return window_->size();
    return window_->size().grownBy(frame_.value_or(QMargins()));
}

void WindowOuterSize::setOuterSize(QSize outer)
{
    wanted_ = outer;
    resizeClient(outer);
    applyWanted();
}

void WindowOuterSize::readFrame()
{
    // Borderless, the window manager reports no frame; the framed window's size keeps the last one.
    if (window_->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const auto reported = reportedFrame();
    if (!reported)
        return;
    // (Elsewhere the frame is the one Qt knows, with no window manager's undecoration to tell.)
    undecoratedByManager_ = onX11() && !hasTitleBar(*reported);
    if (undecoratedByManager_)
        return;
    frame_ = reported;
    noteClientSize();
    applyWanted();
}

bool WindowOuterSize::decorated() const
{
    return !window_->windowFlags().testFlag(Qt::FramelessWindowHint) && !undecoratedByManager_;
}

void WindowOuterSize::noteClientSize()
{
    if (decorated()) {
        decoratedClient_ = window_->size();
        clientFilledFrame_ = false;
    } else if (frame_ && window_->size() == decoratedClient_.grownBy(*frame_)) {
        // The window manager kept the frame's place and gave it to the client (mutter does).
        clientFilledFrame_ = true;
    }
}

std::optional<QMargins> WindowOuterSize::reportedFrame() const
{
    const QWindow* handle = window_->windowHandle();
    if (onX11())
        return x11FrameExtents(handle);
    // Elsewhere Qt knows the frame, once it is there.
    if (!handle || handle->frameMargins().isNull())
        return std::nullopt;
    return handle->frameMargins();
}

void WindowOuterSize::applyWanted()
{
    if (!wanted_ || !frame_)
        return;
    const QSize outer = *wanted_;
    wanted_.reset();
    resizeClient(outer.shrunkBy(*frame_).expandedTo(QSize(1, 1)));
}

void WindowOuterSize::resizeClient(QSize client)
{
    clientSet_ = client;
    if (!window_->isVisible() || !requestX11ClientSize(window_->windowHandle(), client))
        window_->resize(client);
}

bool WindowOuterSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            noteClientSize();
            readFrame();
            break;
        case QEvent::Resize:
            // A size the user or the window manager gave the window replaces the one asked for.
            if (wanted_ && window_->size() != clientSet_)
                wanted_.reset();
            noteClientSize();
            [[fallthrough]];
        case QEvent::Move:
            if (!onX11())
                readFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowOuterSize::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (isX11FrameExtentsChange(eventType, message, window_->windowHandle()))
        readFrame();
    return false;
}
