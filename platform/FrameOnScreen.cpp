// FrameOnScreen: the client's place from the frame the window manager is expected to draw.
#include "FrameOnScreen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "X11Frame.h"

namespace {

// One axis: the framed span [start - before, start + length + after) moved into [low, high).
int PlacedStart(int start, int length, int before, int after, int low, int high)
{
    start = std::min(start, high - length - after);
    return std::max(start, low + before);
}

std::optional<QMargins> TitledFrame(const QWidget* window)
{
    if (!window || !window->isVisible())
        return std::nullopt;
    const auto frame = X11FrameExtents(window->windowHandle());
    // Without a title bar the window is undecorated for now.
    if (!frame || !HasTitleBar(*frame))
        return std::nullopt;
    return frame;
}

} // namespace

QRect ClientWithFrameWithin(QRect client, const QMargins& frame, const QRect& area)
{
    client.moveLeft(PlacedStart(client.left(), client.width(), frame.left(), frame.right(), area.left(),
                                area.right() + 1));
    client.moveTop(PlacedStart(client.top(), client.height(), frame.top(), frame.bottom(), area.top(),
                               area.bottom() + 1));
    return client;
}

QMargins ExpectedDialogFrame(const QWidget* owner)
{
    if (const auto frame = TitledFrame(owner ? owner->window() : nullptr))
        return *frame;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (const auto frame = TitledFrame(window))
            return *frame;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    return QMargins(0, QFontMetrics(titleFont).height() + 8, 0, 0);
}

void PlaceOnOwner(QWidget* window, const QWidget* owner)
{
    if (!owner || !owner->screen())
        return;
    owner = owner->window();
    // The client's geometry: the window manager puts the client there and its frame around it.
    QRect placed(QPoint(), window->size());
    placed.moveCenter(QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()).center());
    window->setGeometry(ClientWithFrameWithin(placed, ExpectedDialogFrame(owner), owner->screen()->availableGeometry()));
}
