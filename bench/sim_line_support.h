// What the benchmarks against the simulated unit share: the unit's line
// opened the way the panel's connect opens it, and the measured loop that
// counts what the panel put on the line.
#ifndef BENCH_SIM_LINE_SUPPORT_H
#define BENCH_SIM_LINE_SUPPORT_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>

namespace sim {
class SimUnit;
}
namespace ui {
class UiScript;
}

// The unit's line speed, and the bits a byte takes on it (start, 8 data,
// stop): the line time of a run compares across machines where its time
// alone does not.
inline constexpr double kLineBaud = 38400.0;
inline constexpr double kBitsPerByte = 10.0;

// Opens the unit's line as COM2 (the port the settings name), with DTR on,
// the queues cleared and the port marked open. When the line cannot be had
// the benchmark is skipped with an error and false returned.
bool openSimulatedUnitLine(benchmark::State& state, sim::SimUnit& unit);
// Gives the line up again (DisconnectVELQ) and forgets COM2.
void closeSimulatedUnitLine();

struct LineTraffic {
    std::size_t bytes = 0;   // the panel put on the line
    std::size_t packets = 0; // command and data packets the unit received
    std::chrono::steady_clock::duration time{}; // of the steps alone
};

// Runs `step` once per iteration of the benchmark, timing the step alone, and
// counts what it put on the line (the unit's log is cleared before each
// step; it must be clear when called). A link that is closed afterwards, or a
// message box shown by the way, skips the benchmark with `failure`.
LineTraffic measureLineTraffic(benchmark::State& state, sim::SimUnit& unit, const ui::UiScript& script,
                               const char* failure, const std::function<void()>& step);

#endif
