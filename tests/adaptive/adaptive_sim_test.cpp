// What the adaptive window's controls make the next update run send to the
// simulated unit.
#include "update_fixture.h"

#include "adaptive/adaptive_window.h"
#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"

namespace {

class AdaptiveSimTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        useLaidOutMainWindow();
        ui::Windows::get<RavazaControl>();
        Settings.OneChFilterSize(1) = 119;
        Settings.OneChThreshold(1) = -10;
        settle();
    }

    // The window of stage 1, loaded hidden; its load sends nothing new.
    Ctl1CH& window()
    {
        Panel.CurrentStage = 1;
        Ctl1CH& w = ui::Windows::get<Ctl1CH>();
        UpdateProcessor(0);
        EXPECT_TRUE(sends().empty()) << describe();
        unit.clearLog();
        return w;
    }
};

TEST_F(AdaptiveSimTest, SizeStepOver120SendsTheNewLengthAndRestart)
{
    // At 119 taps the unit takes the length tap by tap, with block code 3.
    ASSERT_EQ(Device.DevFilterLength(1), 118);
    ASSERT_EQ(Device.DevAdaptBlockCode(1), 3);
    Ctl1CH& w = window();
    w.HScroll1->setValue(120);
    ASSERT_EQ(Settings.OneChFilterSize(1), 128);
    ASSERT_EQ(Panel.SettingsSendCountdown, 7);
    UpdateProcessor(0);
    // From 128 up in units of 4 taps (block code 0); the slots are set unused
    // before they are re-initialised, and slot 1's filter is restarted.
    EXPECT_EQ(valueOf(51) >> 8, 31) << describe();
    EXPECT_EQ(valueOf(56) >> 11, 0) << describe();
    EXPECT_EQ(valueOf(56) & 0x7FF, Settings.OneChAdaptRate(1)) << describe();
    ASSERT_FALSE(positionsOf(85).empty());
    ASSERT_FALSE(positionsOf(86).empty());
    EXPECT_EQ(sends().at(positionsOf(85).front()).value, 0x7FFF) << describe();
    EXPECT_EQ(sends().at(positionsOf(86).front()).value, 0x7FFF) << describe();
    EXPECT_EQ(valueOf(89), 0x0080) << describe();
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, 0);
    EXPECT_EQ(Settings.StageClearRequest(1), 0);
}

TEST_F(AdaptiveSimTest, ThresholdSendsItsWord)
{
    Ctl1CH& w = window();
    w.Threshold_Scroll->setValue(20);
    ASSERT_EQ(Settings.OneChThreshold(1), -20);
    UpdateProcessor(0);
    EXPECT_EQ(commands(), (std::vector<Send>{{false, 66, 3277}})) << describe();
}

} // namespace
