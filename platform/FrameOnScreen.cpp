// FrameOnScreen: the client's place from the frame the window manager is expected to draw.
#include "FrameOnScreen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "X11Frame.h"
#include "core/WindowPlacement.h"

namespace {

std::optional<QMargins> titledFrame(const QWidget* window)
{
    if (!window || !window->isVisible())
        return std::nullopt;
    const auto frame = x11FrameExtents(window->windowHandle());
    // Without a title bar the window is undecorated for now.
    if (!frame || !hasTitleBar(*frame))
        return std::nullopt;
    return frame;
}

} // namespace

QRect clientWithFrameWithin(QRect client, const QMargins& frame, const QRect& area)
{
    const QRect framed = client.marginsAdded(frame);
    const tavrin::ScreenPoint at = tavrin::moveInside({framed.x(), framed.y(), framed.width(), framed.height()},
                                                      {area.x(), area.y(), area.width(), area.height()});
    client.moveTopLeft(QPoint(at.X + frame.left(), at.Y + frame.top()));
    return client;
}

QFont titleFont()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

int guessedTitleBarHeight()
{
    return QFontMetrics(titleFont()).height() + 8;
}

QMargins expectedDialogFrame(const QWidget* owner)
{
    if (const auto frame = titledFrame(owner ? owner->window() : nullptr))
        return *frame;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (const auto frame = titledFrame(window))
            return *frame;
    return QMargins(0, guessedTitleBarHeight(), 0, 0);
}

void placeOnOwner(QWidget* window, const QWidget* owner)
{
    if (!owner || !owner->screen())
        return;
    owner = owner->window();
    // The client's geometry: the window manager puts the client there and its frame around it.
    QRect placed(QPoint(), window->size());
    placed.moveCenter(QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()).center());
    window->setGeometry(clientWithFrameWithin(placed, expectedDialogFrame(owner), owner->screen()->availableGeometry()));
}
