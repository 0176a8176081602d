// One reset update run (the run every connect ends in) against the simulated
// unit answering at once: every command of the unit and the synthesis of
// every slot, each packet acknowledged before the next goes out. The counters
// give the bytes the panel put on the line per run and the packets, and the
// run's time as a multiple of the time those bytes take on the wire at the
// unit's 38400 baud (10 bits a byte: start, 8 data, stop), which compares
// across machines where the time alone does not.
#include <benchmark/benchmark.h>

#include "link/exchange.h"
#include "link/update_driver.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "sim_line_support.h"
#include "sim_unit.h"
#include "standard_setup.h"
#include "ui/ui_script.h"

#include <chrono>

namespace {

void resetUpdateRun(benchmark::State& state)
{
    sim::SimUnit unit;
    // A failure box is recorded, not shown.
    ui::UiScript script;
    resetToProgramStart();
    resetStageComputation();
    InitSettings();
    useStandardSetup();
    updateRunStandInForTests() = {};
    if (!openSimulatedUnitLine(state, unit))
        return;

    // The first run after the program start differs (the equalizer slots take
    // their synthesis type in it); every run after it is the same.
    UpdateProcessor(1);
    unit.clearLog();

    const LineTraffic traffic =
        measureLineTraffic(state, unit, script, "the link failed during a run", [] { UpdateProcessor(1); });
    const auto bytes = static_cast<double>(traffic.bytes);
    state.counters["bytes_per_run"] = benchmark::Counter(bytes / state.iterations());
    state.counters["packets_per_run"] = benchmark::Counter(static_cast<double>(traffic.packets) / state.iterations());
    state.counters["bytes_per_second"] = benchmark::Counter(bytes, benchmark::Counter::kIsRate);
    const double wireSeconds = bytes * kBitsPerByte / kLineBaud;
    if (wireSeconds > 0)
        state.counters["run_time_per_wire_time"] =
            benchmark::Counter(std::chrono::duration<double>(traffic.time).count() / wireSeconds);

    closeSimulatedUnitLine();
}
BENCHMARK(resetUpdateRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
