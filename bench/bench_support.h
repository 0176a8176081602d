// The main() of the benchmarks that need widgets.
#ifndef BENCH_BENCH_SUPPORT_H
#define BENCH_BENCH_SUPPORT_H

#include <functional>

// Runs the benchmarks named on the command line inside an application on the
// offscreen platform (unless QT_QPA_PLATFORM names another). An unrecognized
// argument ends the program with 1 before any runs. `beforeQuit` runs after
// the benchmarks while the application still stands (windows left loaded are
// unloaded there). Returns main()'s result.
int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {});

#endif
