// Scripts and observes the program for the benchmarks and the smoke tests: built into tavrin-bench only.
#pragma once

class QWidget;

// Reads the environment once; with no TAVRIN_BENCH_* variable it does nothing else.
//   TAVRIN_BENCH_FIRST_FRAME=1  prints "first-frame <CLOCK_MONOTONIC ns>" once the first frame is painted
//   TAVRIN_BENCH_RUN=a,@ms,b    after the first frame, invokes the main window's slots a, b, ... in order,
//                               waiting ms where "@ms" stands
//   TAVRIN_BENCH_LOG=path       appends "start", "tick" and "paint" lines with CLOCK_BOOTTIME ns
//   TAVRIN_BENCH_REPEAT=n       restarts an ended countdown n times, one second after its end
// Call before the window is shown.
void scriptAndObserve(QWidget* form);
