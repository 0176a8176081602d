// The main window as the operator meets it after start-up: laid out, the DSP
// setup applied once (so its buttons are armed and every control agrees with
// the settings), the two live displays standing in, the update run replaced by
// a spy, and modal windows run by a script instead of an event loop.
//
// Everything the stand-ins and spies see goes into the main window tests'
// event log (panel_fixture.h), in order.
#ifndef TESTS_MAIN_CONTROLS_CONTROLS_FIXTURE_H
#define TESTS_MAIN_CONTROLS_CONTROLS_FIXTURE_H

#include "panel_fixture.h"

#include "main/control_windows.h"
#include "link/display_windows.h"

#include <functional>
#include <string>
#include <vector>

// The coefficient display: its filter options, its Display Init button and
// its Close and Print buttons.
class ControlsCoefDisplay : public ui::Form, public CoefDisplayLabelling, public LiveDisplayButtons {
    Q_OBJECT
public:
    ControlsCoefDisplay();
    void pressDisplayInit() override;
    ui::OptionGroup& FilterSelectControl() override { return options; }
    void repaintDisplay() override {}
    void setCloseAndPrintEnabled(bool enabled) override;

    ui::OptionGroup options;
    bool closeAndPrintEnabled = true;
};

class ControlsAnalyzer : public ui::Form, public AnalyzerLabelling, public LiveDisplayButtons {
    Q_OBJECT
public:
    ControlsAnalyzer() : ui::Form(kAnalyzerWindow) {}
    void pressMarkerInitButton() override {}
    void setCloseAndPrintEnabled(bool enabled) override;

    bool closeAndPrintEnabled = true;
};

// A control window or signal-path dialog of a later module: a caption of its
// own, its load and unload logged, and its unload giving the main window and
// the displays back as those windows do.
class ControlWindowStandIn : public ui::Form {
    Q_OBJECT
public:
    explicit ControlWindowStandIn(const char* name);
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};

class ControlsTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers control-window stand-ins under these names.
    static void registerControlWindows(std::initializer_list<const char*> names);
    // The events logged since the last call, and the log emptied.
    static std::vector<std::string> takeEvents();
    static ControlsCoefDisplay& coefDisplayWindow();
    static ControlsAnalyzer& analyzerWindow();

    // What the operator does in the next modal window, while it is shown;
    // afterwards the script goes back to closing it untouched. A modal show
    // is logged as "modal <name>, main window shown|hidden".
    std::function<void(ui::Form&)> operatorDoes;
    // The bandwidth the spy says was sent last.
    static inline int16_t sentBandwidth = 0;
};

#endif
