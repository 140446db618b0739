// The main window's private controls and countdown, for tests that look inside or set up a state.
#pragma once

#include <QAction>
#include <QMenu>

#include "core/Countdown.h"
#include "platform/LedDisplay.h"
#include "platform/TextDisplay.h"
#include "platform/TickTimer.h"
#include "ui/MainWindow.h"

struct MainWindowParts {
    explicit MainWindowParts(MainWindow& w)
        : textDisplay(w.textDisplay_), ledDisplay(w.ledDisplay_), tickTimer(w.tickTimer_), contextMenu(w.contextMenu_),
          startAction(w.startAction_), pauseAction(w.pauseAction_), resetAction(w.resetAction_),
          editTimeAction(w.editTimeAction_), editFontAction(w.editFontAction_), borderlessAction(w.borderlessAction_),
          transparentAction(w.transparentAction_), menuSeparator(w.menuSeparator_), quitAction(w.quitAction_),
          countdown(w.countdown_), window(w)
    {
    }

    // A new background as the font dialog sets it, without the dialog.
    void setWindowColor(const QColor& color) { window.setWindowColor(color); }

    TextDisplay* textDisplay;
    LedDisplay* ledDisplay;
    TickTimer* tickTimer;
    QMenu* contextMenu;
    QAction* startAction;
    QAction* pauseAction;
    QAction* resetAction;
    QAction* editTimeAction;
    QAction* editFontAction;
    QAction* borderlessAction;
    QAction* transparentAction;
    QAction* menuSeparator;
    QAction* quitAction;
    tavrin::Countdown& countdown;
    MainWindow& window;
};

inline MainWindowParts parts(MainWindow& w)
{
    return MainWindowParts(w);
}
