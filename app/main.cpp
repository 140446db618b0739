// Program entry.
#include "app/RunProgram.h"

// Passes the arguments to runProgram with no beforeShow hook; its result is the exit status.
int main(int argc, char** argv)
{
    return runProgram(argc, argv);
}
