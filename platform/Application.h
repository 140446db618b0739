// The application object: any exception escaping an event handler ends up in the error report.
#pragma once

#include <QApplication>
#include <exception>

#include "MessageBox.h"

class TApplication : public QApplication {
    Q_OBJECT
public:
    // Every window of the program shows its own icon (platform/ProgramIcon).
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error report for the exception being handled (call from a catch block).
void ReportCurrentException();

// Runs `handler`, sending any exception it throws to the error report: the handler stops at
// the failing step and the program goes on. For entry points that bypass notify (direct calls).
template <typename F>
void Guarded(F&& handler)
{
    try {
        handler();
    } catch (...) {
        ReportCurrentException();
    }
}
