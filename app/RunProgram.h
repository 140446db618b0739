// The program's entry as a function: the program itself and the benchmarks' program both run it.
#pragma once

#include <functional>

class MainWindow;

// Builds the application, the cue player and the main window, then runs the event loop; the
// application's exit code. `beforeShow`, when given, is called on the window before it shows.
int RunProgram(int argc, char** argv, const std::function<void(MainWindow&)>& beforeShow = {});
