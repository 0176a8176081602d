// One Build of the multiple notch window against the simulated unit answering
// at once: the stage's 1024 taps designed on the PC from its list, then 64
// data packets and 4 store commands, each acknowledged before the next goes
// out. The run's time is given as a multiple of the time its bytes take on
// the wire at the unit's 38400 baud (10 bits a byte), both ways: 64 x 53 + 4 x
// 7 bytes out, a 3-byte acknowledge back for each of the 68 packets, about
// 0.94 s. Against a unit that answers at once the Build should stay well
// below that line time.
#include <benchmark/benchmark.h>

#include "core/library.h"
#include "filters/multi_band_window.h"
#include "laid_out_main_window.h"
#include "link/device_shadow.h"
#include "link/exchange.h"
#include "link/update_driver.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "sim_unit.h"
#include "standard_setup.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>

namespace {

constexpr double kLineBaud = 38400.0;
constexpr double kBitsPerByte = 10.0;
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
    // Brings the unit up to date, so that a Build sends only its taps.
    UpdateProcessor(1);
    UpdateProcessor(0);

    Panel.CurrentStage = 1;
    CtlMNotch& window = ui::Windows::get<CtlMNotch>();
    unit.clearLog();

    size_t bytes = 0;
    size_t packets = 0;
    std::chrono::steady_clock::duration buildTime{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.SynthButton_Click();
        buildTime += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        bytes += unit.received().size();
        packets += unit.traffic().size();
        unit.clearLog();
        state.ResumeTiming();
    }
    if (Link.PortOpen != -1 || !script.messageBoxes().empty())
        state.SkipWithError("the link failed during a Build");
    const double builds = static_cast<double>(state.iterations());
    state.counters["bytes_out_per_build"] = benchmark::Counter(static_cast<double>(bytes) / builds);
    state.counters["packets_per_build"] = benchmark::Counter(static_cast<double>(packets) / builds);
    const double wireSeconds =
        (static_cast<double>(bytes) + kAcknowledgeBytes * static_cast<double>(packets)) * kBitsPerByte / kLineBaud;
    if (wireSeconds > 0)
        state.counters["build_time_per_wire_time"] =
            benchmark::Counter(std::chrono::duration<double>(buildTime).count() / wireSeconds);

    DisconnectVELQ();
    unsetenv("COM2");
    forgetWindows();
}
BENCHMARK(multipleNotchBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
