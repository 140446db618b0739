// tavrin-bench: the program, scripted and observed through the TAVRIN_BENCH_* variables.
#include "app/RunProgram.h"
#include "bench/ScriptAndObserve.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv)
{
    return runProgram(argc, argv, [](MainWindow& window) { scriptAndObserve(&window); });
}
