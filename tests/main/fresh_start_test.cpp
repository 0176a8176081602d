// The tests' fresh start puts back what an earlier test in the same process
// left behind, in every layer and in every form the state takes: inline
// tables, hooks, file-static counters and flags, the window registry, the
// library binding. Each row dirties one piece of state the way a test (or an
// interrupted procedure) leaves it; after one fresh start every row must read
// as at program start again.
#include "panel_state.h"

#include "core/library.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "link/update_driver.h"
#include "main/aux_memory.h"
#include "main/connection.h"
#include "main/report_writer.h"
#include "main/main_state.h"
#include "main/ravaza_control.h"
#include "main/splash.h"
#include "main/type_choosers.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/synthesis.h"
#include "stand_in_window.h"
#include "ui/beep.h"
#include "link/link_busy.h"
#include "ui/busy.h"
#include "ui/error_trap.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// A report writer an earlier test left registered; the fresh start puts the
// report module's own back.
struct : SetupReportWriter {
    bool BuildSetupReport(QString&) override { return true; }
    bool WriteReportToFile(const QString&, const QString&, bool, bool) override { return true; }
} leftoverReportWriter;

constexpr char kLeftOverWindow[] = "FreshStartLeftOver";

int32_t pretendWait(int16_t)
{
    return 0;
}

struct Row {
    const char* state;
    std::function<void()> dirty;
    std::function<bool()> atProgramStart;
};

class FreshStart : public ::testing::Test {
protected:
    void SetUp() override { resetPanelState(); }
    void TearDown() override { resetPanelState(); }

    std::vector<std::string> log;
};

TEST_F(FreshStart, PutsBackWhatAnEarlierTestLeft)
{
    // A hold of the link that was never released, as when a test ends inside
    // a procedure that is waiting in a nested loop.
    alignas(LinkBusy) unsigned char heldLink[sizeof(LinkBusy)];

    const Row rows[] = {
        {"UpdateRun", [] { UpdateRun.CoefDisplayResetPending = -1; },
         [] { return UpdateRun.CoefDisplayResetPending == 0; }},
        {"LiveData",
         [] {
             LiveData.CoefBuffer[8192] = 77;
             LiveData.SpectrumBufferA[0] = 9;
         },
         [] { return LiveData.CoefBuffer[8192] == 0 && LiveData.SpectrumBufferA[0] == 0; }},
        {"SifLabels",
         [] {
             SifLabels.YellowTraceOVLDisplayCaption = QStringLiteral("OVL");
             SifLabels.BlueMarkerLabelColor = Qt::red;
         },
         [] {
             return SifLabels.YellowTraceOVLDisplayCaption == QStringLiteral("Gain") &&
                    SifLabels.BlueMarkerLabelColor == QColor(0, 255, 255);
         }},
        {"chosen types",
         [] {
             ChosenFilterType = 4;
             ChosenEqualizerType = 2;
         },
         [] { return ChosenFilterType == -1 && ChosenEqualizerType == -1; }},
        {"curve-memory chooser",
         [] {
             CurveMemoryKind = 3;
             CurveMemoryMode = kCurveMemoryStore;
             CurveMemoryResult = -1;
         },
         [] { return CurveMemoryKind == 0 && CurveMemoryMode == 0 && CurveMemoryResult == 0; }},
        {"link-busy depth", [&heldLink] { new (heldLink) LinkBusy; },
         [] { return !LinkBusy::active() && LinkBusy::depth() == 0; }},
        {"busy pointer", [] { ui::setBusyPointer(true); },
         [] { return !ui::busyPointer() && QGuiApplication::overrideCursor() == nullptr; }},
        {"beep count", [] { ui::beep(); }, [] { return ui::beepCount() == 0; }},
        {"stage bookkeeping", [] { Synthesis.StageChanged(3) = -1; }, [] { return Synthesis.StageChanged(3) == 0; }},
        {"panel state", [] { Panel.CurrentStage = 2; }, [] { return Panel.CurrentStage == 0; }},
        {"unit status", [] { Unit.FirmwareVersion = QStringLiteral("3.31"); },
         [] { return Unit.FirmwareVersion == QStringLiteral("Unknown"); }},
        {"stand-alone memory", [] { StandAlone.StandAloneMemoryIndex = 5; },
         [] { return StandAlone.StandAloneMemoryIndex == 0; }},
        {"equalizer view", [] { EqualizerViewActive = -1; }, [] { return EqualizerViewActive == 0; }},
        {"settings", [] { Settings.SampleFrequency = 1.0f; }, [] { return Settings.SampleFrequency == 36000.0f; }},
        {"test stand-ins and the report writer",
         [] {
             updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
             connectStandInForTests() = nullptr;
             registerSetupReportWriter(&leftoverReportWriter);
         },
         [] {
             // The fresh start keeps tests off the unit: its connect stands
             // in for nothing.
             return !updateRunStandInForTests().UpdateProcessor && connectStandInForTests() != nullptr &&
                    setupReportWriter() != &leftoverReportWriter;
         }},
        {"end-program hook",
         [] { ui::setEndProgramHook([] {}); },
         [] {
             // The setter hands back what was installed before it; the look
             // puts that back.
             const ui::EndProgramHook end = ui::setEndProgramHook(nullptr);
             ui::setEndProgramHook(end);
             return !end;
         }},
        {"library binding", [] { velq::libraryForTests().WaitHundredths = pretendWait; },
         [] { return velq::lib().WaitHundredths != &pretendWait; }},
        {"window registry",
         [this] {
             ui::Windows::registerWindow(kLeftOverWindow, [this] { return new StandInWindow(kLeftOverWindow, log); });
             ui::Windows::load(kLeftOverWindow);
             ui::Windows::shutDown();
         },
         [] {
             // The panel's own windows, and only those, are registered again.
             return !ui::Windows::isLoaded(kLeftOverWindow) && !ui::Windows::isRegistered(kLeftOverWindow) &&
                    !ui::Windows::shuttingDown() && ui::Windows::isRegistered(VELQStart::kFormName) &&
                    ui::Windows::isRegistered(RavazaControl::kFormName);
         }},
    };

    for (const Row& row : rows)
        row.dirty();
    for (const Row& row : rows) {
        if (row.atProgramStart())
            ADD_FAILURE() << row.state << " did not change";
    }

    resetPanelState();

    for (const Row& row : rows)
        EXPECT_TRUE(row.atProgramStart()) << row.state << " is not back at program start";
}

} // namespace
