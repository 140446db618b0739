// The program's entry as a function: the program itself and the benchmarks' program both run it.
#pragma once

#include <functional>

class MainWindow;

// Reads the command line (core/CommandLine.h) first: the usage or the version goes to standard
// output (status 0) and a bad argument to standard error (status 2), with no display and no
// settings touched. Otherwise builds the application, the cue player and the main window, then
// runs the event loop; the application's exit code. `beforeShow`, when given, is called on the
// window before it shows.
int runProgram(int argc, char** argv, const std::function<void(MainWindow&)>& beforeShow = {});
