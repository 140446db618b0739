// The program's entry as a function: the program itself and tavrin-bench both run it.
#pragma once

#include <functional>

class MainWindow;

// Builds the application, the cue player and the main window and runs them until the program
// ends; `beforeShow`, when given, is called on the window before it shows. Returns the exit status.
int RunProgram(int argc, char** argv, const std::function<void(MainWindow&)>& beforeShow = {});
