// One reset update run (the run every connect ends in) against the simulated
// unit answering at once: every command of the unit and the synthesis of
// every slot, each packet acknowledged before the next goes out. The counters
// give the bytes the panel put on the line per run and the packets, and the
// run's time as a multiple of the time those bytes take on the wire at the
// unit's 38400 baud (10 bits a byte: start, 8 data, stop), which compares
// across machines where the time alone does not.
#include <benchmark/benchmark.h>

#include "link/device_shadow.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/update_driver.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "sim_unit.h"
#include "standard_setup.h"
#include "ui/ui_script.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr double kLineBaud = 38400.0;
constexpr double kBitsPerByte = 10.0;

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

    setenv("COM2", unit.devicePath().c_str(), 1);
    Settings.LocalPortIndex = 2;
    Link.PortId = velq::lib().OpenComm("COM2", 4096, 4096);
    int16_t dtrOn = -1;
    if (Link.PortId < 0 || SetComPortState(dtrOn) != -1) {
        state.SkipWithError("cannot open the simulated unit's line");
        return;
    }
    exchange::clearQueues();
    Link.PortOpen = -1;

    // The first run after the program start differs (the equalizer slots take
    // their synthesis type in it); every run after it is the same.
    UpdateProcessor(1);
    unit.clearLog();

    size_t bytes = 0;
    size_t packets = 0;
    std::chrono::steady_clock::duration runTime{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        UpdateProcessor(1);
        runTime += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        bytes += unit.received().size();
        packets += unit.traffic().size();
        unit.clearLog();
        state.ResumeTiming();
    }
    if (Link.PortOpen != -1 || !script.messageBoxes().empty())
        state.SkipWithError("the link failed during a run");
    state.counters["bytes_per_run"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
    state.counters["packets_per_run"] = benchmark::Counter(static_cast<double>(packets) / state.iterations());
    state.counters["bytes_per_second"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
    const double wireSeconds = static_cast<double>(bytes) * kBitsPerByte / kLineBaud;
    if (wireSeconds > 0)
        state.counters["run_time_per_wire_time"] =
            benchmark::Counter(std::chrono::duration<double>(runTime).count() / wireSeconds);

    DisconnectVELQ();
    unsetenv("COM2");
}
BENCHMARK(resetUpdateRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
