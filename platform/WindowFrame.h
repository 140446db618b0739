// Taking a top-level window's frame and title bar away and giving them back.
#pragma once

class QWidget;

// Removes (frameless) or restores the window manager's frame of `window`. The client area
// keeps its place on the screen and its size, so whatever it shows does not move; the other
// window flags (staying on top among them) and a window mask are kept, and the window is not
// hidden on the way.
void setFrameless(QWidget* window, bool frameless);
