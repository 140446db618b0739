// WindowOuterSize: the frame as last reported while framed, and a size that waits for it.
#include "WindowOuterSize.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "X11Connection.h"
#include "X11Frame.h"

WindowOuterSize& WindowOuterSize::Of(QWidget* window)
{
    window = window->window();
    auto* found = window->findChild<WindowOuterSize*>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new WindowOuterSize(window);
}

WindowOuterSize::WindowOuterSize(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
    if (OnX11())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowOuterSize::~WindowOuterSize()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

QSize WindowOuterSize::OuterSize() const
{
    if (wanted_)
        return *wanted_;
    if (clientFilledFrame_)
        return window_->size();
    return window_->size().grownBy(frame_.value_or(QMargins()));
}

void WindowOuterSize::SetOuterSize(QSize outer)
{
    wanted_ = outer;
    ResizeClient(outer);
    ApplyWanted();
}

void WindowOuterSize::ReadFrame()
{
    // Borderless, the window manager reports no frame; the framed window's size keeps the last one.
    if (window_->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const auto reported = ReportedFrame();
    if (!reported)
        return;
    // (Elsewhere the frame is the one Qt knows, with no window manager's undecoration to tell.)
    undecoratedByManager_ = OnX11() && !HasTitleBar(*reported);
    if (undecoratedByManager_)
        return;
    frame_ = reported;
    NoteClientSize();
    ApplyWanted();
}

bool WindowOuterSize::Decorated() const
{
    return !window_->windowFlags().testFlag(Qt::FramelessWindowHint) && !undecoratedByManager_;
}

void WindowOuterSize::NoteClientSize()
{
    if (Decorated()) {
        decoratedClient_ = window_->size();
        clientFilledFrame_ = false;
    } else if (frame_ && window_->size() == decoratedClient_.grownBy(*frame_)) {
        // The window manager kept the frame's place and gave it to the client (mutter does).
        clientFilledFrame_ = true;
    }
}

std::optional<QMargins> WindowOuterSize::ReportedFrame() const
{
    const QWindow* handle = window_->windowHandle();
    if (OnX11())
        return X11FrameExtents(handle);
    // Elsewhere Qt knows the frame, once it is there.
    if (!handle || handle->frameMargins().isNull())
        return std::nullopt;
    return handle->frameMargins();
}

void WindowOuterSize::ApplyWanted()
{
    if (!wanted_ || !frame_)
        return;
    const QSize outer = *wanted_;
    wanted_.reset();
    ResizeClient(outer.shrunkBy(*frame_).expandedTo(QSize(1, 1)));
}

void WindowOuterSize::ResizeClient(QSize client)
{
    clientSet_ = client;
    if (!window_->isVisible() || !RequestX11ClientSize(window_->windowHandle(), client))
        window_->resize(client);
}

bool WindowOuterSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            NoteClientSize();
            ReadFrame();
            break;
        case QEvent::Resize:
            // A size the user or the window manager gave the window replaces the one asked for.
            if (wanted_ && window_->size() != clientSet_)
                wanted_.reset();
            NoteClientSize();
            [[fallthrough]];
        case QEvent::Move:
            if (!OnX11())
                ReadFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowOuterSize::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (IsX11FrameExtentsChange(eventType, message, window_->windowHandle()))
        ReadFrame();
    return false;
}
