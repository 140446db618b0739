// dragWindow: the window manager's move where it takes it, our own where it does not.
#include "WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tavrin_drag {

// What one press on the window's controls has done so far. Kept on the window as a child, so
// each window has its own and the state goes with it.
class DragState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    enum class Mode { Idle, WindowManager, OwnMove };

    QPointF pressGlobal;     // where the press went down, in screen coordinates
    ulong pressTime = 0;     // tells one press from the next one at the same spot
    QPoint windowStart;      // the client area's position at the press
    Mode mode = Mode::Idle;
};

DragState& stateOf(QWidget* window)
{
    auto* state = window->findChild<DragState*>(QString(), Qt::FindDirectChildrenOnly);
    return state ? *state : *new DragState(window);
}

} // namespace tavrin_drag

using namespace tavrin_drag;

bool dragWindow(QWidget* window, const QMouseEvent& event)
{
    if (!window || !(event.buttons() & Qt::LeftButton) || event.points().isEmpty())
        return false;
    window = window->window();
    const QEventPoint& point = event.points().constFirst();
    DragState& state = stateOf(window);

    if (state.mode == DragState::Mode::Idle || point.pressTimestamp() != state.pressTime
        || point.globalPressPosition() != state.pressGlobal) {
        state.pressGlobal = point.globalPressPosition();
        state.pressTime = point.pressTimestamp();
        // Client coordinates throughout: the frame's size Qt knows goes stale when the
        // decoration changes on a mapped window.
        state.windowStart = window->geometry().topLeft();
        state.mode = DragState::Mode::Idle;
    }

    const QPoint target = state.windowStart + (point.globalPosition() - state.pressGlobal).toPoint();
    if (window->geometry().topLeft() != target)
        window->setGeometry(QRect(target, window->size()));

    if (state.mode == DragState::Mode::Idle) {
        QWindow* handle = window->windowHandle();
        state.mode = handle && handle->startSystemMove() ? DragState::Mode::WindowManager : DragState::Mode::OwnMove;
        return true;
    }
    // A move that still reaches us after the window manager took over means it has let go
    // (or never moved): from here the window follows the pointer by our own moves, which
    // also puts it back exactly under the pointer: Qt tells the manager the start point from
    // the window's new place, so its move trails by the motion seen before the hand-over.
    state.mode = DragState::Mode::OwnMove;
    return true;
}

#include "WindowDrag.moc"
