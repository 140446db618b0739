// Placing a new dialog or box on its owner so that its whole frame, title bar included, lies on the screen.
#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>

class QWidget;

// `client` moved as little as needed for it, grown by `frame`, to lie within `area`; where the
// framed window is larger than the area, its top-left corner (title bar and system menu) is kept.
QRect clientWithFrameWithin(QRect client, const QMargins& frame, const QRect& area);

// The font window managers commonly write a title in, and a title bar's height in it: the guess
// where no frame has been reported yet.
QFont titleFont();
int guessedTitleBarHeight();

// The frame a window manager will likely give a new dialog of the program's: the one it gives
// `owner` (or else another window of the program) where it has a title bar, else a guessed
// title bar only, from the title font.
QMargins expectedDialogFrame(const QWidget* owner);

// Places the not yet mapped `window`, a dialog or box of `owner`, centred on it, client area on
// client area, and moved as little as needed for its whole frame to lie on the owner's screen's
// available area. (Qt's own placing guesses the owner's frame, and guesses wrong for a borderless
// or fresh window; it keeps the client on the screen, not the title bar above it.)
void placeOnOwner(QWidget* window, const QWidget* owner);
