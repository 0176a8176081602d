// The maximum filter size dialog: what it offers a stage, and what OK and
// Cancel store.
#include <gtest/gtest.h>

#include "adaptive/fs_adjust.h"
#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "panel_state.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/ui_script.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QCoreApplication>

#include "../core/qstring_print.h"

#include <vector>

namespace {

// In mono the cases fit four blocks less those taken by earlier stages: stage 1 may reach four,
// stage 2 three, and stage 3 after a stage at two blocks only one, so only Keep is shown.
TEST(MaxSizeOffer, OptionsByChannelAndBlocksTaken)
{
    struct Case {
        const char* name;
        int16_t configuration;
        int16_t stage;
        // One entry per slot, counting the blocks a stage holds beyond its first: 1 is two blocks,
        // 3 is four.
        std::array<int16_t, 4> oversize;
        int16_t blockSize;
        std::vector<const char*> captions;  // options 0.. shown, in order; the rest hidden
        // The index of the option matching the current maximum; options below it read Reduce and
        // those above Increase.
        int16_t kept;
    };
    const Case cases[] = {
        // Stages after this one are not counted: stage 2 of four may grow to
        // three blocks.
        {"mono stage 2 of four", 0, 2, {0, 0, 0, 0}, 1024,
         {"Keep Maximum Size at 1024 taps", "Increase Maximum Size to 2048 taps", "Increase Maximum Size to 3072 taps"},
         0},
        {"stereo stage 1, one block", 1, 1, {0, 0, 0, 0}, 1024,
         {"Keep Maximum Size at 1024 taps", "Increase Maximum Size to 2048 taps"}, 0},
        {"stereo stage at two blocks", 2, 1, {1, 1, 0, 0}, 1024,
         {"Reduce Maximum Size to 1024 taps", "Keep Maximum Size at 2048 taps"}, 1},
        {"16 kHz blocks", 0, 1, {0, 0, 0, 0}, 480,
         {"Keep Maximum Size at 480 taps", "Increase Maximum Size to 960 taps", "Increase Maximum Size to 1440 taps",
          "Increase Maximum Size to 1920 taps"},
         0},
        // The right channel's second stage reads entries 1 and 3.
        {"stereo stage 4", 2, 4, {0, 0, 1, 1}, 752,
         {"Reduce Maximum Size to 752 taps", "Keep Maximum Size at 1504 taps"}, 1},
        {"mono stage 3 after a two-block stage", 0, 3, {1, 0, 0, 0}, 1024, {"Keep Maximum Size at 1024 taps"}, 0},
        {"mono stage at four blocks", 0, 1, {3, 0, 0, 0}, 1024,
         {"Reduce Maximum Size to 1024 taps", "Reduce Maximum Size to 2048 taps", "Reduce Maximum Size to 3072 taps",
          "Keep Maximum Size at 4096 taps"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaxSizeOffer offer = maxSizeOffer(c.configuration, c.stage, c.oversize, c.blockSize);
        EXPECT_EQ(offer.kept, c.kept);
        // All eight entries are filled: entry k is k + 1 blocks, so 480 gives 480 up to 3840, and
        // entries past the shown ones are hidden with an empty caption.
        for (size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(offer.sizes[k], static_cast<int16_t>((k + 1) * c.blockSize));
            const bool shown = k < c.captions.size();
            EXPECT_EQ(offer.shown[k], shown) << k;
            EXPECT_EQ(offer.captions[k], shown ? QString::fromLatin1(c.captions[k]) : QString()) << k;
        }
    }
}

// The dialog over a DSP setup applied on the laid-out main window; the update
// runs it asks for are counted, not made.
class FSAdjustTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        useLaidOutMainWindow();
        updateRunStandInForTests().UpdateProcessor = [this](int16_t mode) { runs.push_back(mode); };
        SettingsModel& S = Settings;
        S.BandwidthIndex = 0;
        S.ChannelConfiguration = 0;
        S.DspStageCount = 2;
        // Two one-channel stages, stage 2 at 1000 taps under a maximum of 1024.
        S.StageFilterType(1) = 1;
        S.StageFilterType(2) = 1;
        S.OneChFilterSize(1) = 1024;
        S.OneChFilterSize(2) = 1000;
        ui::Windows::get<RavazaControl>();
        // The setup is applied with the main window loaded; runs and the countdown are then
        // cleared so each test sees only its own effects.
        ApplyDSPSetup(1);
        runs.clear();
        Panel.SettingsSendCountdown = 0;
        // Stage 2 is the stage whose offer the dialog shows.
        Panel.CurrentStage = 2;
    }
    void TearDown() override
    {
        forgetWindows();
        updateRunStandInForTests() = {};
    }

    static FSAdjust& dialog() { return ui::Windows::get<FSAdjust>(); }

    std::vector<int16_t> runs;
    ui::UiScript script;
};

TEST_F(FSAdjustTest, LoadShowsTheOfferOfTheCurrentStage)
{
    FSAdjust& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Adjust Maximum Filter Size");
    // Stage 2 at 1000 under a 1024 maximum keeps option 0 and may grow to three blocks, as in the
    // mono cases above.
    EXPECT_EQ(d.KeptChoice, 0);
    EXPECT_EQ(d.AdjustChoice.selected(), 0);
    EXPECT_EQ(d.AdjustChoice.button(0)->text(), "Keep Maximum Size at 1024 taps");
    EXPECT_EQ(d.AdjustChoice.button(2)->text(), "Increase Maximum Size to 3072 taps");
    // The hidden fourth option keeps its unset caption "Option1".
    EXPECT_FALSE(d.AdjustChoice.button(3)->isVisibleTo(&d));
    EXPECT_EQ(d.AdjustChoice.button(3)->text(), "Option1");
    // Entry 7 is eight blocks of 1024.
    EXPECT_EQ(d.MaxSizeChoices[7], 8192);
}

TEST_F(FSAdjustTest, OkOnAnotherOptionAppliesTheSetupOnceAndRestoresStageAndMode)
{
    Panel.DisplayMode = 1;
    FSAdjust& d = dialog();
    d.AdjustChoice.select(1);
    int16_t modeDuringSetup = -1;
    // Replaced so the display mode is recorded while the setup runs.
    updateRunStandInForTests().UpdateProcessor = [&](int16_t mode) {
        runs.push_back(mode);
        modeDuringSetup = Panel.DisplayMode;
    };
    ui::press(*d.Command1);

    // One setup run with mode 2; the display mode is 0 during it and back to 1 after.
    EXPECT_EQ(runs, std::vector<int16_t>{2});
    EXPECT_EQ(modeDuringSetup, 0);
    EXPECT_EQ(Panel.DisplayMode, 1);
    // The rebuild walks CurrentStage through every stage.
    EXPECT_EQ(Panel.CurrentStage, 2);
    // The stage's size follows its new maximum from 1000 to 2048, one block over.
    EXPECT_EQ(Settings.OneChFilterSize(2), 2048);
    EXPECT_EQ(Settings.StageMaxFilterSize(2), 2048);
    EXPECT_EQ(Device.StageOversize(2), 1);
    EXPECT_FALSE(ui::Windows::isLoaded(FSAdjust::kFormName));
    EXPECT_EQ(script.messageBoxes().size(), 0u);
}

TEST_F(FSAdjustTest, OkOnTheKeptOptionSetsTheMaximumAsASizeChange)
{
    // OK on option 0 runs no setup but raises the size from 1000 to the kept maximum 1024, with
    // the same clear request, countdown of 7 and display reset as a slider change.
    ui::press(*dialog().Command1);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(Settings.OneChFilterSize(2), 1024);
    EXPECT_EQ(Settings.StageClearRequest(2), -1);
    EXPECT_EQ(Settings.StageClearRequest(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 7);
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, -1);
    EXPECT_NE(Synthesis.StageChanged(1), 0);

    // Kept again at the size it already has: nothing to send.
    Settings.StageClearRequest(2) = 0;
    Panel.SettingsSendCountdown = 0;
    UpdateRun.CoefDisplayResetPending = 0;
    ui::press(*dialog().Command1);
    EXPECT_EQ(Settings.StageClearRequest(2), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, 0);
}

TEST_F(FSAdjustTest, TwoChannelStageStoresItsOwnSize)
{
    // Type 0 makes stage 2 a two-channel stage; only its two-channel size is written.
    Settings.StageFilterType(2) = 0;
    Settings.TwoChFilterSize(2) = 500;
    FSAdjust& d = dialog();
    d.AdjustChoice.select(0);
    ui::press(*d.Command1);
    EXPECT_EQ(Settings.TwoChFilterSize(2), 1024);
    EXPECT_EQ(Settings.OneChFilterSize(2), 1000);
}

TEST_F(FSAdjustTest, CancelEscAndCloseBoxStoreNothing)
{
    const auto keyPress = [](QWidget& w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &press);
    };
    // Cancel, Esc and the close box, each on a fresh dialog with option 2 chosen.
    const std::vector<std::function<void(FSAdjust&)>> closings = {
        [](FSAdjust& d) { ui::press(*d.Command2); },
        [&](FSAdjust& d) { keyPress(d, Qt::Key_Escape); },
        [](FSAdjust& d) { d.close(); },
    };
    for (size_t i = 0; i < closings.size(); ++i) {
        SCOPED_TRACE(i);
        FSAdjust& d = dialog();
        d.show();
        d.AdjustChoice.select(2);
        closings[i](d);
        EXPECT_FALSE(ui::Windows::isLoaded(FSAdjust::kFormName));
        EXPECT_EQ(Settings.OneChFilterSize(2), 1000);
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        EXPECT_TRUE(runs.empty());
    }
}

TEST_F(FSAdjustTest, EnterPressesOk)
{
    // Enter with no option changed presses OK on option 0, so the size goes to 1024.
    FSAdjust& d = dialog();
    d.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &press);
    EXPECT_FALSE(ui::Windows::isLoaded(FSAdjust::kFormName));
    EXPECT_EQ(Settings.OneChFilterSize(2), 1024);
}

} // namespace
