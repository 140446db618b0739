// setFrameless: the frame changes on the mapped window, the client area stays where it is.
#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

void setFrameless(QWidget* window, bool frameless)
{
    window = window->window();
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) == frameless)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, frameless);
    // QWidget::setWindowFlags would hide and re-show the window: the window manager then
    // manages it anew, places the old frame's corner where it was (the client moves by the
    // decoration) and Qt loses track of where the window is. Changing the flags of the mapped
    // window only updates its decoration hints, around a client that stays put.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}
