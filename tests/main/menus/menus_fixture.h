// The main window with its controls and menus, none of its start-up run, in a
// temporary current folder with factory settings; boxes, file dialogs and help
// go to a script. Stand-ins for the two live displays (and other later
// windows) record what the menus do to them.
#ifndef TESTS_MAIN_MENUS_MENUS_FIXTURE_H
#define TESTS_MAIN_MENUS_MENUS_FIXTURE_H

#include <gtest/gtest.h>

#include "folders.h"
#include "laid_out_main_window.h"
#include "stand_in_window.h"
#include "main/view_menus.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <string>
#include <vector>

// What the stand-ins saw, in order.
std::vector<std::string>& standInLog();

// The spectrum analyzer as the View menu sets it up.
class StandInAnalyzer : public ui::Form, public AnalyzerViewControls {
    Q_OBJECT
public:
    StandInAnalyzer();
    void setAveragerModeCaption(const QString& caption) override;
    bool hideControlsChecked() const override { return hideControls; }
    void setAveragesControlsVisible(bool visible) override;
    void selectYellowSignal(int16_t index) override;
    void selectBlueSignal(int16_t index) override;

    bool hideControls = false;
};

// Puts the panel's process-wide state back to a fresh start with factory
// settings, no window loaded and nothing installed in the hooks; the main
// window registered laid out.
void resetPanelForTest();
// The same after a fresh start made elsewhere (the link fixture's): the
// stand-ins' log emptied, the main window registered laid out.
void prepareMenusPanel();
// Forgets the stand-ins and windows of a test.
void cleanUpWindows();

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static RavazaControl& mainWindow() { return ui::Windows::get<RavazaControl>(); }
    static void registerDisplays();
    static void registerStandIn(const char* name);
    static StandInAnalyzer* analyzer();
    static ui::Form* coefDisplay();

    QString programFolder() const { return folders_.programFolder(); }
    QString workFolder() const { return folders_.workFolder(); }

    ui::UiScript script;

private:
    ProgramFolders folders_;
};

#endif
