// What the tests of the stage and equalizer windows share: the main window
// laid out (its start-up not run) and shown, the DSP setup applied to it, the
// two live displays standing in (implementing the interfaces the frame and the
// opening use), modal windows run by the test instead of an event loop, the
// update run either recorded (recordUpdateRuns) or real against the simulated
// unit on a pty (connectUnit), and message boxes and help answered by a script.
//
//   class NotchWindowTest : public StageWindowTest {};
//   TEST_F(NotchWindowTest, ...)
//   {
//       useSetup(0, 0, {FilterType::Notch});     // mono, 3.2 kHz, stage 1 a notch
//       recordUpdateRuns();
//       openFilterWindow(1, [&](ui::Form& w) { ... the operator in the modal window ... });
//       auto* window = openedWindow<CtlNotch>();  // after a modeless opening
//       serveCountdown();                          // the poll step's update run
//   }
#ifndef TESTS_PANEL_SUPPORT_STAGE_WINDOW_FIXTURE_H
#define TESTS_PANEL_SUPPORT_STAGE_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include "laid_out_main_window.h"
#include "link/display_windows.h"
#include "main/control_windows.h"
#include "settings/type_table.h"
#include "sim_unit.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The coefficient display: its eight filter options (option i shows stage
// i + 1), its Close and Print buttons, and a log of what was asked of it.
class WindowTestCoefDisplay : public ui::Form, public CoefDisplayLabelling, public LiveDisplayButtons {
    Q_OBJECT
public:
    WindowTestCoefDisplay();
    void pressDisplayInit() override;
    ui::OptionGroup& FilterSelectControl() override { return options; }
    void repaintDisplay() override;
    void setCloseAndPrintEnabled(bool enabled) override { closeAndPrintEnabled = enabled; }

    ui::OptionGroup options;
    bool closeAndPrintEnabled = true;
    // "option <i>" for each option selected, "repaint" for each repaint.
    std::vector<std::string> log;
};

class WindowTestAnalyzer : public ui::Form, public AnalyzerLabelling, public LiveDisplayButtons {
    Q_OBJECT
public:
    WindowTestAnalyzer() : ui::Form(kAnalyzerWindow) {}
    void pressMarkerInitButton() override {}
    void setCloseAndPrintEnabled(bool enabled) override { closeAndPrintEnabled = enabled; }

    bool closeAndPrintEnabled = true;
};

class StageWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The DSP setup the test starts from, applied as the main window applies
    // it (clamped, the main window rebuilt): the channel configuration, the
    // bandwidth index, the filter types of stages 1.. (the stage count is their
    // number) and the equalizer types. Tables the test sets before calling it
    // are clamped with the rest. Update runs asked for meanwhile go where the
    // test sent them (to the unit), and are not kept in updateRuns; the
    // countdown is 0 afterwards.
    void useSetup(int16_t configuration, int16_t bandwidthIndex, std::initializer_list<FilterType> stages,
                  std::initializer_list<EqualizerType> equalizers = {});

    static RavazaControl& mainWindow();
    static WindowTestCoefDisplay& coefDisplay();
    static WindowTestAnalyzer& analyzer();
    // Both displays' Close and Print enabled.
    static bool displayButtonsEnabled();

    // Opens the window of stage `stage`'s filter type (equalizer `eq`'s type)
    // as the stage's (equalizer's) "Control" button does. A modal opening runs
    // `operatorDoes` with the shown window and returns when it is gone (a
    // window the operator left open is unloaded, as its close box would); a
    // modeless one returns at once and the window stays open.
    void openFilterWindow(int16_t stage, std::function<void(ui::Form&)> operatorDoes = {});
    void openEqualizerWindow(int16_t eq, std::function<void(ui::Form&)> operatorDoes = {});
    // Whether the last opening was modal, and the main window's visibility
    // while the modal window was shown.
    bool openedModal() const { return openedModal_; }
    bool mainShownWhileModal() const { return mainShownWhileModal_; }

    // The loaded window of that class, or nullptr.
    template <class W>
    static W* loadedWindow()
    {
        return ui::Windows::findAs<W>();
    }

    // Update runs go to a recorder instead of the unit; their modes in order.
    void recordUpdateRuns();
    std::vector<int16_t> updateRuns;

    // Serves SettingsSendCountdown as the poll step does, tick by tick, until
    // it is 0: the tick that finds 5 runs the update (recorded or real).
    void serveCountdown();

    // The simulated unit on a pty, the link open to it as the connect opens
    // it; update runs real. settleUnit brings it up to date with the setup
    // (everything sent, then the run the poll step would add) and forgets the
    // traffic.
    void connectUnit();
    void settleUnit();
    sim::SimUnit& unit() { return *unit_; }
    // The parameter block the unit was last told to synthesize slot `slot`
    // (1..16) from, if any.
    std::optional<sim::Synthesis> lastSynthesis(int slot) const;
    // Every packet the unit received since the last settle or clearLog, each
    // as its bytes.
    std::vector<sim::Bytes> receivedPackets() const;

    ui::UiScript script;

private:
    void open(std::function<void()> press, std::function<void(ui::Form&)> operatorDoes);

    std::unique_ptr<sim::SimUnit> unit_;
    std::function<void(ui::Form&)> operatorDoes_;
    bool openedModal_ = false;
    bool mainShownWhileModal_ = false;
};

#endif
