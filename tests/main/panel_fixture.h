// A clean panel for each test: factory settings, no window loaded, nothing
// installed in the connection and update hooks, message boxes answered by a
// script, and a temporary current folder. Stand-ins for the windows of later
// modules (control windows, signal-path dialogs, the two live displays) record
// what the main window and the DSP setup do to them in one event log.
#ifndef TESTS_MAIN_PANEL_FIXTURE_H
#define TESTS_MAIN_PANEL_FIXTURE_H

#include <gtest/gtest.h>

#include "folders.h"
#include "laid_out_main_window.h"
#include "stand_in_window.h"
#include "link/display_windows.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <functional>
#include <string>
#include <vector>

// What happened to the stand-in windows and spies, in order.
std::vector<std::string>& eventLog();

// The coefficient display as the labelling sees it.
class StandInCoefDisplay : public ui::Form, public CoefDisplayLabelling {
    Q_OBJECT
public:
    StandInCoefDisplay();
    void pressDisplayInit() override;
    ui::OptionGroup& FilterSelectControl() override { return options; }
    void repaintDisplay() override;

    ui::OptionGroup options;
};

class StandInAnalyzer : public ui::Form, public AnalyzerLabelling {
    Q_OBJECT
public:
    StandInAnalyzer() : ui::Form(kAnalyzerWindow) {}
    void pressMarkerInitButton() override;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window with its whole start-up (instead of the laid-out one,
    // useLaidOutMainWindow()). Its start-up connects through connectStandIn
    // instead of the connection module (nothing when it is empty).
    static void useRealMainWindow();
    static std::function<void()> connectStandIn;
    // Registers stand-ins for the named windows.
    static void registerStandIns(std::initializer_list<const char*> names);
    static void registerDisplays();
    static RavazaControl& mainWindow() { return ui::Windows::get<RavazaControl>(); }
    static StandInCoefDisplay* coefDisplay();

    // A folder standing for the program's own, holding the executable's path.
    QString programFolder() const { return folders_.programFolder(); }
    QString workFolder() const { return folders_.workFolder(); }

    ui::UiScript script;

private:
    ProgramFolders folders_;
};

#endif
