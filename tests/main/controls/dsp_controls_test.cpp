// Bandwidth, configuration and stage-count buttons and the DSP Settings menu
// item, pressed as the operator presses them.
#include "controls_fixture.h"

#include "link/device_shadow.h"
#include "main/ravaza_control.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

namespace {

// Adds helpers that put the main window into a chosen DSP setup with a clean log and countdown,
// and that read back the stage-count buttons and the logged events, so each table case starts from
// the same state.
class DspControlsTest : public ControlsTest {
protected:
    // Starts from a setup as the DSP setup leaves it, with nothing logged.
    void startFrom(int16_t configuration, int16_t bandwidth, int16_t stages)
    {
        Settings.ChannelConfiguration = configuration;
        Settings.BandwidthIndex = bandwidth;
        Settings.DspStageCount = stages;
        // The spy's last-sent bandwidth is made to match the starting setup, so it reports the
        // starting bandwidth as the one last sent.
        sentBandwidth = bandwidth;
        const int16_t fit = 0;
        ApplyDSPSetup(fit);
        // The setup run may leave the countdown set; zeroing it means any countdown a test sees
        // afterwards comes from the press under test.
        Panel.SettingsSendCountdown = 0;
        // Discards the events of the setup run itself, so the next takeEvents returns only what
        // the press caused.
        takeEvents();
    }

    // Counts the stage-count buttons 0..7 that are not hidden; button i stands for i + 1 stages
    // (the selected index is checked as stagesAfter - 1), so the count is the largest stage count
    // the current configuration and bandwidth offer.
    static int visibleStageButtons()
    {
        int n = 0;
        for (int i = 0; i <= 7; ++i)
            n += mainWindow().StageButton.button(i)->isHidden() ? 0 : 1;
        return n;
    }

    // Order is ignored because the DSP setup run logs other events around the one looked for.
    static bool logged(const std::vector<std::string>& events, const std::string& event)
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

// Says which option group a case presses, so one table can cover both kinds of press.
enum Group { Bandwidth, Configuration };

// One press and its expected outcome: configuration 0, 1 and 2 are mono, stereo linked and stereo
// independent, and bandwidth index 5 is the 16 kHz one, as the case names tell.
struct LimitCase {
    const char* what;
    int16_t configuration, bandwidth, stages;
    Group pressed;
    int index;
    int16_t stagesAfter;
    int visibleButtons;
    const char* update;  // the run the DSP setup starts
};

// Worked case "mono to 16 kHz": mono, bandwidth 3, four stages; pressing bandwidth button 5 cuts
// the count to 3, selects button 2, leaves three buttons visible and logs "UpdateProcessor 1".
// Configuration presses log "UpdateProcessor 2" instead, and only they leave the shadow's
// processor switch at kShadowReset.
TEST_F(DspControlsTest, StageCountIsCutToWhatConfigurationAndBandwidthAllow)
{
    const LimitCase cases[] = {
        {"mono to 16 kHz", 0, 3, 4, Bandwidth, 5, 3, 3, "UpdateProcessor 1"},
        {"mono back from 16 kHz keeps 3", 0, 5, 3, Bandwidth, 3, 3, 4, "UpdateProcessor 1"},
        {"stereo linked to 16 kHz", 1, 3, 2, Bandwidth, 5, 1, 1, "UpdateProcessor 1"},
        {"stereo independent back from 16 kHz keeps 1", 2, 5, 1, Bandwidth, 0, 1, 2, "UpdateProcessor 1"},
        {"mono to stereo linked", 0, 3, 4, Configuration, 1, 2, 2, "UpdateProcessor 2"},
        {"mono at 16 kHz to stereo independent", 0, 5, 3, Configuration, 2, 1, 1, "UpdateProcessor 2"},
        {"stereo independent to mono", 2, 3, 2, Configuration, 0, 2, 4, "UpdateProcessor 2"},
        {"stereo linked to mono", 1, 3, 2, Configuration, 0, 2, 4, "UpdateProcessor 2"},
        {"stereo independent to stereo linked", 2, 2, 2, Configuration, 1, 2, 2, "UpdateProcessor 2"},
    };
    RavazaControl& w = mainWindow();
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rebuilds its own start, because the previous case left a different setup and
        // a full log behind.
        startFrom(c.configuration, c.bandwidth, c.stages);
        ui::OptionGroup& group = c.pressed == Bandwidth ? w.BWButton : w.ConfigButton;
        group.button(c.index)->click();

        EXPECT_EQ(Settings.DspStageCount, c.stagesAfter);
        EXPECT_EQ(w.StageButton.selected(), c.stagesAfter - 1);
        EXPECT_EQ(visibleStageButtons(), c.visibleButtons);
        EXPECT_TRUE(logged(takeEvents(), c.update));
        EXPECT_TRUE(DspSetup.DspButtonsArmed);
        EXPECT_EQ(DeviceShadow.SentProcessorIn, c.pressed == Configuration ? kShadowReset : int16_t{0});
        // startFrom leaves the device shadow alone, so without this reset the next bandwidth case
        // would still see the last configuration case's kShadowReset.
        DeviceShadow.SentProcessorIn = 0;
    }
}

TEST_F(DspControlsTest, ANewBandwidthClearsTheFrequencyCurves)
{
    startFrom(0, 3, 2);
    // Both curves get non-zero entries first, so the zeros checked below can only come from the
    // bandwidth change from 3 to 2.
    Settings.MultiNotchFrequency(1, 3) = 800;
    Settings.HiResCurve(2, 10) = -12;
    mainWindow().BWButton.button(2)->click();
    EXPECT_EQ(Settings.BandwidthIndex, 2);
    EXPECT_EQ(Settings.MultiNotchFrequency(1, 3), 0);
    EXPECT_EQ(Settings.HiResCurve(2, 10), 0.0f);
}

TEST_F(DspControlsTest, DisarmedButtonsChangeNothing)
{
    startFrom(0, 3, 3);
    RavazaControl& w = mainWindow();
    // Disarming stops all three groups: no setting changes, nothing is sent and nothing is logged,
    // whichever group is clicked.
    DspSetup.DspButtonsArmed = false;
    w.BWButton.button(5)->click();
    w.ConfigButton.button(1)->click();
    w.StageButton.button(0)->click();
    EXPECT_EQ(Settings.BandwidthIndex, 3);
    EXPECT_EQ(Settings.ChannelConfiguration, 0);
    EXPECT_EQ(Settings.DspStageCount, 3);
    EXPECT_EQ(DeviceShadow.SentProcessorIn, 0);
    EXPECT_TRUE(takeEvents().empty());

    // Armed again, the DSP Settings dialog's way of pressing a button that is
    // already selected (unselected, then selected) takes effect.
    DspSetup.DspButtonsArmed = true;
    w.BWButton.clearAll();
    w.BWButton.select(3);
    // This re-selection of the current bandwidth logs "UpdateProcessor 2", not the
    // "UpdateProcessor 1" a bandwidth click starts in the table above.
    EXPECT_TRUE(logged(takeEvents(), "UpdateProcessor 2"));
}

TEST_F(DspControlsTest, LinkedToIndependentKeepsTheStagesAndSendsAtOnce)
{
    startFrom(1, 3, 2);
    // Stages 1 and 3 are given multiple-notch types, and stage 1 a notch frequency, to show that
    // the switch to independent keeps per-stage data and redraws the combos.
    Settings.StageFilterType(1) = typeCode(FilterType::MultipleNotch);
    Settings.MultiNotchFrequency(1, 1) = 500;
    Settings.StageFilterType(3) = typeCode(FilterType::MultipleNotch);
    RavazaControl& w = mainWindow();
    w.ConfigButton.button(2)->click();

    EXPECT_EQ(Settings.ChannelConfiguration, 2);
    EXPECT_EQ(Settings.DspStageCount, 2);
    EXPECT_EQ(Settings.MultiNotchFrequency(1, 1), 500);
    EXPECT_EQ(DeviceShadow.SentProcessorIn, kShadowReset);
    // Relabelled (the displays start over), rebuilt, and sent what changed -
    // no DSP setup run.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"CoefDisp DisplayInit", "UpdateProcessor 0"}));
    // In independent stereo the stage frames are titled per channel: stage 1 is the left channel's
    // first filter and stage 3 the right channel's first.
    EXPECT_EQ(w.StageFrame(1)->title(), "Left Filter 1");
    EXPECT_EQ(w.StageFrame(3)->title(), "Right Filter 1");
    // Row 8 is the multiple-notch type's code (the chooser's row 8 gives that type), so the combo
    // shows the type set on stage 3 before the switch.
    EXPECT_EQ(w.FilterCombo(3)->currentIndex(), 8);
}

TEST_F(DspControlsTest, StageCountRelabelsAndLeavesTheSendToThePollStep)
{
    startFrom(0, 3, 3);
    // Stage marks are cleared so that the four -1 marks checked below come from this press alone.
    Synthesis.StageChanged = PerStage{};
    RavazaControl& w = mainWindow();
    // Button 1 is the two-stage button, so frame 2 stays shown and frame 3 hides; the press only
    // sets the countdown to 5 and restarts the coefficient display, and no update run is logged.
    w.StageButton.button(1)->click();

    EXPECT_EQ(Settings.DspStageCount, 2);
    EXPECT_FALSE(w.StageFrame(2)->isHidden());
    EXPECT_TRUE(w.StageFrame(3)->isHidden());
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(Synthesis.StageChanged(s), -1) << s;
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"CoefDisp DisplayInit"}));
}

TEST_F(DspControlsTest, DspSettingsMenuOpensItsDialogModalWhateverTheDisplay)
{
    RavazaControl& w = mainWindow();
    // No such dialog in the program: nothing happens.
    ui::Windows::unregisterWindow("DSPSetup");
    w.DSPChangeCom->trigger();
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_TRUE(w.isVisible());

    registerControlWindows({"DSPSetup"});
    // A display mode other than the one the fixture starts with; the dialog still opens modal with
    // the main window left shown.
    Panel.DisplayMode = 2;
    w.DSPChangeCom->trigger();
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"load DSPSetup", "modal DSPSetup, main window shown"}));
}

} // namespace
