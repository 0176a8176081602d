/*
 * Runs the chosen benchmarks inside one application on the offscreen platform by default, then
 * calls the caller's clean-up before that application is destroyed.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit)
{
    // The platform must be set before the application is constructed, because Qt picks it there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize strips the benchmark flags it knows, so anything left in argv counts as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}
