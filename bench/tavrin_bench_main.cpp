// tavrin-bench: the program with the benchmarks' hooks installed on its window before it shows.
#include "BenchHooks.h"
#include "app/Program.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv, [](MainWindow& window) { InstallBenchHooks(&window); });
}
