// The fixed frame of the program's dialogs and message boxes: a title and a close box, no more.
#pragma once

class QDialog;

// Gives `dialog` a fixed dialog frame: title and close box without minimise or maximise, and
// its size fixed at the size it first shows with, so a window manager offers neither. Each
// time it shows, the dialog is placed so that its whole frame lies on the screen. Some
// window managers offer minimise whatever a window asks (openbox does), and minimise a dialog
// together with the window it belongs to: the dialog and that window then come straight back,
// since a modal dialog out of sight leaves a window that no longer reacts.
void setFixedDialogFrame(QDialog* dialog);
