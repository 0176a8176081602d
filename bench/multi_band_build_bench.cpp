// One Build of the multiple notch window against the simulated unit answering
// at once: the stage's 1024 taps designed on the PC from its list, then 64
// data packets and 4 store commands, each acknowledged before the next goes
// out. The run's time is given as a multiple of the time its bytes take on
// the wire at the unit's 38400 baud (10 bits a byte), both ways: 64 x 53 + 4 x
// 7 bytes out, a 3-byte acknowledge back for each of the 68 packets, about
// 0.94 s. Against a unit that answers at once the Build should stay well
// below that line time.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "filters/multi_band_window.h"
#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "sim_line_support.h"
#include "sim_unit.h"
#include "standard_setup.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <chrono>

namespace {

constexpr double kAcknowledgeBytes = 3.0;

void multipleNotchBuild(benchmark::State& state)
{
    sim::SimUnit unit;
    ui::UiScript script;
    resetPanelState();
    useLaidOutMainWindow();
    useStandardSetup();
    Settings.StageFilterType(1) = typeCode(FilterType::MultipleNotch);
    Settings.MultiNotchFrequency(1, 1) = 1000;
    Settings.MultiNotchWidth(1, 1) = 21;
    if (!openSimulatedUnitLine(state, unit))
        return;
    // Brings the unit up to date, so that a Build sends only its taps.
    UpdateProcessor(1);
    UpdateProcessor(0);

    Panel.CurrentStage = 1;
    CtlMNotch& window = ui::Windows::get<CtlMNotch>();
    unit.clearLog();

    const LineTraffic traffic = measureLineTraffic(state, unit, script, "the link failed during a Build",
                                                   [&window] { window.SynthButton_Click(); });
    const double builds = static_cast<double>(state.iterations());
    const auto bytes = static_cast<double>(traffic.bytes);
    const auto packets = static_cast<double>(traffic.packets);
    state.counters["bytes_out_per_build"] = benchmark::Counter(bytes / builds);
    state.counters["packets_per_build"] = benchmark::Counter(packets / builds);
    const double wireSeconds = (bytes + kAcknowledgeBytes * packets) * kBitsPerByte / kLineBaud;
    if (wireSeconds > 0)
        state.counters["build_time_per_wire_time"] =
            benchmark::Counter(std::chrono::duration<double>(traffic.time).count() / wireSeconds);

    closeSimulatedUnitLine();
    forgetWindows();
}
BENCHMARK(multipleNotchBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
