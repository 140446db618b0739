// The application object: Qt's own words in Chinese, and any exception escaping an event
// handler ends up in the error report.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <exception>

#include "MessageBox.h"

class Application : public QApplication {
    Q_OBJECT
public:
    // Loads Qt's Simplified Chinese catalogue whatever the locale, as every text of the program
    // is Chinese: standard buttons say 确定 and 取消, the colour picker and a text field's menu are
    // Chinese. The program's own texts do not go through it. Without the catalogue Qt stays English.
    // Every window of the program shows its own icon (platform/ProgramIcon).
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtWords_;
};

// Shows the error report for the exception being handled (call from a catch block).
void reportCurrentException();

// Runs `handler`, sending any exception it throws to the error report: the handler stops at
// the failing step and the program goes on. For entry points that bypass notify (direct calls).
template <typename F>
void guarded(F&& handler)
{
    try {
        handler();
    } catch (...) {
        reportCurrentException();
    }
}

// The slot to connect a window's handler with: runs `handler` on `receiver` through Guarded.
// Handlers never guard themselves; whoever calls one does, a connection through this and an
// event override or a constructor through Guarded.
template <typename T, typename... Args>
auto guardedSlot(T* receiver, void (T::*handler)(Args...))
{
    return [receiver, handler](Args... args) { guarded([&] { (receiver->*handler)(args...); }); };
}
