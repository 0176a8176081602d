/*
 * Opens the simulated unit's line the way the panel's connect does, runs a measured loop over it
 * and gives it up again. A run opens first, then measures, then closes, since the loop counts on
 * the link left open.
 */
#include "sim_line_support.h"

#include "core/library.h"
#include "link/exchange.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "sim_unit.h"
#include "ui/ui_script.h"

#include <cstdint>
#include <cstdlib>

bool openSimulatedUnitLine(benchmark::State& state, sim::SimUnit& unit)
{
    setenv("COM2", unit.devicePath().c_str(), 1);
    Settings.LocalPortIndex = 2;
    Link.PortId = velq::lib().OpenComm("COM2", 4096, 4096);
    int16_t dtrOn = -1;
    // Only -1 from SetComPortState counts as the line being had.
    if (Link.PortId < 0 || SetComPortState(dtrOn) != -1) {
        state.SkipWithError("cannot open the simulated unit's line");
        return false;
    }
    exchange::clearQueues();
    // The loop later reads a `PortOpen` other than -1 as the link failing during a step.
    Link.PortOpen = -1;
    return true;
}

void closeSimulatedUnitLine()
{
    DisconnectVELQ();
    unsetenv("COM2");
}

LineTraffic measureLineTraffic(benchmark::State& state, sim::SimUnit& unit, const ui::UiScript& script,
                               const char* failure, const std::function<void()>& step)
{
    LineTraffic traffic;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        traffic.time += std::chrono::steady_clock::now() - start;
        // Counting and clearing the log stay outside both the benchmark's timing and
        // `traffic.time`, so each step starts on an empty log.
        state.PauseTiming();
        traffic.bytes += unit.received().size();
        traffic.packets += unit.traffic().size();
        unit.clearLog();
        state.ResumeTiming();
    }
    if (Link.PortOpen != -1 || !script.messageBoxes().empty())
        state.SkipWithError(failure);
    return traffic;
}
