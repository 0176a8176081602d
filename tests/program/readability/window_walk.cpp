/*
 * Loads each registered window under one row of the settings spread and hands it to a check, with
 * helpers that name controls, list faults and enumerate the rows. For each window name,
 * walkEveryWindow starts from a reset panel, lays out the main window, stubs processor updates and
 * modal dialogs, sets the stage count, configuration and row, then loads the window, checks it,
 * unloads it and calls forgetWindows. Each window therefore starts from the same state, whatever
 * the previous check did. setServedType matches the name against the filter and equalizer type
 * tables so that the window's stage or equalizer is of its own type.
 */
#include "window_walk.h"

#include "folders.h"
#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "settings_spread.h"
#include "ui/ui_script.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <iterator>
#include <sstream>

namespace {

// The stage or equalizer type whose window this is, so that it is loaded for
// a stage or equalizer of its own type.
void setServedType(const std::string& name)
{
    // Both tables are scanned in full; a name found in neither leaves both types unchanged.
    for (const FilterTypeRow& row : kFilterTypes) {
        if (name == row.windowName)
            Settings.StageFilterType(kSpreadStage) = typeCode(row.type);
    }
    for (const EqualizerTypeRow& row : kEqualizerTypes) {
        if (name == row.windowName)
            Settings.EqualizerType(kSpreadEqualizer) = typeCode(row.type);
    }
}

} // namespace

std::string nameOf(const QWidget* widget)
{
    if (widget == nullptr)
        return "nothing";
    // An unnamed control is named by its class, such as "a QLineEdit".
    if (widget->objectName().isEmpty())
        return std::string("a ") + widget->metaObject()->className();
    return widget->objectName().toStdString();
}

std::string listed(const std::set<std::string>& faults)
{
    std::ostringstream list;
    for (const std::string& fault : faults)
        list << "\n  " << fault;
    return list.str();
}

std::vector<size_t> spreadRowIndexes()
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < std::size(kSpreadRows); ++i)
        indexes.push_back(i);
    return indexes;
}

void walkEveryWindow(size_t spreadRow, const std::function<void(ui::Form& window, const std::string& settings)>& check)
{
    // A handler run by a check may save the working settings in the current
    // folder.
    const WorkFolder work;
    ASSERT_TRUE(work.entered());
    // ASSERT returns from this void function, so an out-of-range row fails before kSpreadRows is
    // indexed.
    ASSERT_LT(spreadRow, std::size(kSpreadRows));
    resetPanelState();
    const std::vector<std::string> names = ui::Windows::registeredNames();
    {
        const SettingsRow& row = kSpreadRows[spreadRow];
        // Mono, stereo and the independent channels name the channels apart.
        const int configuration = static_cast<int>((spreadRow + 1) % 3);
        // The configuration cycles with the row: row 0 gives 1, row 1 gives 2, row 2 gives 0.
        for (const std::string& name : names) {
            const std::string settings = std::string(row.name) + ", configuration " + std::to_string(configuration);
            SCOPED_TRACE(name + ", " + settings);
            resetPanelState();
            useLaidOutMainWindow();
            updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
            ui::UiScript script;
            // A dialog a handler opens is closed at once.
            ui::setModalRunner([](ui::Form&) {});
            Settings.DspStageCount = 4;
            Settings.ChannelConfiguration = static_cast<int16_t>(configuration);
            // Set before the window loads, so that it opens on a stage or equalizer of its own
            // type.
            setServedType(name);
            ui::Windows::get<RavazaControl>();
            ApplyDSPSetup(1);
            applySpreadRow(row);
            Panel.CurrentStage = kSpreadStage;
            Panel.CurrentEqualizer = kSpreadEqualizer;
            ui::Form* window = ui::Windows::load(name);
            // A window that fails to load is recorded as a failure, and the walk goes on to the
            // next name.
            if (window == nullptr) {
                ADD_FAILURE() << name << " does not load";
                continue;
            }
            check(*window, settings);
            ui::Windows::unload(name);
            forgetWindows();
            updateRunStandInForTests() = {};
        }
    }
    resetPanelState();
}
