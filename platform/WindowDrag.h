// Dragging a top-level window by a press on any of its controls, as its title bar would.
#pragma once

class QMouseEvent;
class QWidget;

// Call on every mouse move over a control of `window`. With the left button held, the window
// is first moved by the pointer's motion since the press, so the grabbed point stays under the
// pointer, and the move is then handed to the window manager. Where the window manager refuses
// or there is none, every later move of that press moves the window here instead.
// Returns whether the window is being dragged.
bool dragWindow(QWidget* window, const QMouseEvent& event);
