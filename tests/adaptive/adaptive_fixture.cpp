#include "adaptive_fixture.h"

#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"

void AdaptiveWindowTest::SetUp()
{
    resetPanelState();
    useLaidOutMainWindow();
    updateRunStandInForTests().UpdateProcessor = [this](int16_t mode) { runs.push_back(mode); };
    SettingsModel& S = Settings;
    S.BandwidthIndex = 0;
    S.ChannelConfiguration = 0;
    S.DspStageCount = 4;
    S.ProcessorIn = 1;
    S.AdaptEnabled = 1;
    for (int16_t stage = 1; stage <= 4; ++stage) {
        S.StageFilterType(stage) = stage == 4 ? int16_t{0} : int16_t{1};
        S.OneChFilterSize(stage) = 1000;
        S.TwoChFilterSize(stage) = 1000;
        S.OneChPredictionSpan(stage) = 9;
        S.TwoChDelay(stage) = 9;
        S.OneChAdaptRate(stage) = 64;
        S.TwoChAdaptRate(stage) = 64;
        S.OneChThreshold(stage) = -20;
        S.TwoChThreshold(stage) = -20;
    }
    mainWindow();
    applySetup();
}

void AdaptiveWindowTest::TearDown()
{
    forgetWindows();
    updateRunStandInForTests() = {};
}

void AdaptiveWindowTest::applySetup()
{
    ApplyDSPSetup(1);
    // Cleared after the setup, so runs and send state show only what the test itself causes.
    runs.clear();
    clearSendState();
}

void AdaptiveWindowTest::Panel_CurrentStage(int16_t stage)
{
    Panel.CurrentStage = stage;
}

void AdaptiveWindowTest::clearSendState()
{
    Panel.SettingsSendCountdown = 0;
    UpdateRun.CoefDisplayResetPending = 0;
    for (int16_t stage = 1; stage <= 4; ++stage) {
        Settings.StageClearRequest(stage) = 0;
        Synthesis.StageChanged(stage) = 0;
    }
}
