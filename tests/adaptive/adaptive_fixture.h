// The adaptive windows over a DSP setup applied on the laid-out main window,
// mono at 7200 Hz. The update runs the setup asks for are counted, not made.
#ifndef TESTS_ADAPTIVE_ADAPTIVE_FIXTURE_H
#define TESTS_ADAPTIVE_ADAPTIVE_FIXTURE_H

#include <gtest/gtest.h>

#include "adaptive/adaptive_window.h"
#include "laid_out_main_window.h"
#include "ui/ui_script.h"

#include <cstdint>
#include <vector>

class AdaptiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Applies the DSP setup with the fit, as the dialogs do, and forgets the
    // countdown and the runs it caused.
    void applySetup();
    // Loads (hidden) the window of the stage's type for the stage.
    template <class W>
    W& load(int16_t stage)
    {
        Panel_CurrentStage(stage);
        return ui::Windows::get<W>();
    }
    static void Panel_CurrentStage(int16_t stage);
    // A fresh load of the window for the stage, the send state cleared after it.
    template <class W>
    W& reload(int16_t stage)
    {
        ui::Windows::unload(W::kFormName);
        W& w = load<W>(stage);
        clearSendState();
        return w;
    }
    static void clearSendState();
    static RavazaControl& mainWindow() { return ui::Windows::get<RavazaControl>(); }

    std::vector<int16_t> runs;
    ui::UiScript script;
};

#endif
