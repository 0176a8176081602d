// Common start for the stage computation tests: factory defaults, then the
// values the DSP setup derives for the given bandwidth, so a stage can be
// computed without the main window.
#ifndef TESTS_STAGES_STAGE_FIXTURE_H
#define TESTS_STAGES_STAGE_FIXTURE_H

#include "panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"

#include <gtest/gtest.h>

class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        deriveDspSetup(7200.0f);
    }

    void TearDown() override
    {
        resetStageComputation();
        resetToProgramStart();
    }

    // What the DSP setup leaves for one block per stage.
    static void deriveDspSetup(float sampleFrequency)
    {
        Settings.SampleFrequency = sampleFrequency;
        Settings.DspStageCount = 4;
        for (int stage = 1; stage <= 4; ++stage)
            Settings.StageMaxTaps(stage) = 1024;
        for (int slot = 1; slot <= 8; ++slot)
            Device.SlotLength(slot) = 1024.0f;
        Device.SlotLength(9) = 246.0f;
        Device.SlotLength(10) = 246.0f;
    }
};

#endif
