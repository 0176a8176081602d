// Channel labelling of the main window and the coefficient display, and the
// coefficient display following the active stage window.
#include "panel_fixture.h"
#include "main/channel_labels.h"

#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// SetUp registers the display windows and builds the main window, so every test starts with both
// available to LabelChannelControls.
class ChannelLabelsTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        registerDisplays();
        mainWindow();
    }

    // Labelling reads only these two settings. Some captions are left as they were, so the result
    // can depend on the previous call.
    static void label(int16_t configuration, int16_t stages)
    {
        Settings.ChannelConfiguration = configuration;
        Settings.DspStageCount = stages;
        LabelChannelControls();
    }
};

// Index 0 of framesShown is StageFrame(1), while index 0 of optionsShown is option 0.
struct LabelCase {
    int16_t configuration, stages;
    std::array<bool, 4> framesShown;  // StageFrame(1..4)
    std::array<bool, 4> optionsShown;  // FilterSelectControl(0..3)
};

TEST_F(ChannelLabelsTest, VisibilityFollowsConfigurationAndStageCount)
{
    // In configuration 1 with one stage, only frame 1 shows, but options 0 and 2 both show, the
    // left and right copies of filter 1. In configuration 2 with one stage, frames 1 and 3 show.
    // With two stages, both stereo configurations show all four options.
    const LabelCase cases[] = {
        {0, 3, {true, true, true, false}, {true, true, true, false}},
        {0, 4, {true, true, true, true}, {true, true, true, true}},
        {0, 1, {true, false, false, false}, {true, false, false, false}},
        {1, 1, {true, false, false, false}, {true, false, true, false}},
        {2, 1, {true, false, true, false}, {true, false, true, false}},
        {1, 2, {true, true, false, false}, {true, true, true, true}},
        {2, 2, {true, true, true, true}, {true, true, true, true}},
    };
    RavazaControl& w = mainWindow();
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.configuration) + " with " + std::to_string(c.stages));
        label(c.configuration, c.stages);
        StandInCoefDisplay* display = coefDisplay();
        ASSERT_NE(display, nullptr);
        for (int i = 0; i <= 3; ++i) {
            EXPECT_EQ(!w.StageFrame(i + 1)->isHidden(), c.framesShown[static_cast<size_t>(i)]) << "frame " << i + 1;
            EXPECT_EQ(!display->options.button(i)->isHidden(), c.optionsShown[static_cast<size_t>(i)]) << "option " << i;
        }
        // Labelling never hides options 4..7, whatever the configuration.
        for (int i = 4; i <= 7; ++i)
            EXPECT_FALSE(display->options.button(i)->isHidden()) << "option " << i << " is not touched";
        // Frames 5..8 stay hidden in every case here.
        for (int i = 5; i <= 8; ++i)
            EXPECT_TRUE(w.StageFrame(i)->isHidden()) << "frame " << i;
        EXPECT_FALSE(w.EqFrame(1)->isHidden());
        // Only stereo independent has a second equalizer frame. Bargraph4 shows for either stereo
        // configuration.
        EXPECT_EQ(!w.EqFrame(2)->isHidden(), c.configuration == 2);
        EXPECT_EQ(!w.Bargraph4->isHidden(), c.configuration != 0);
    }
}

TEST_F(ChannelLabelsTest, CaptionsByConfiguration)
{
    struct Case {
        int16_t configuration;
        QStringList eqFrames, stageFrames, inLabels, outLabels, options;
    };
    const Case cases[] = {
        {0,
         {"Equalizer", "Not Available"},
         {"Filter 1", "Filter 2", "Filter 3", "Filter 4", "Filter 5", "Filter 6", "Filter 7", "Filter 8"},
         {"Pri", "Ref", "Ref2", "Ref3"},
         {"Out", " "},
         {"Filter 1", "Filter 2", "Filter 3", "Filter 4", "Filter 5", "Filter 6", "Filter 7", "Filter 8"}},
        {1,
         {"Left/Right EQ", "Not Available"},
         {"Left/Right Filt 1", "Left/Right Filt 2", "Left/Right Filt 3", "Left/Right Filt 4", "Not Available",
          "Not Available", "Not Available", "Not Available"},
         {"Left", "Right", "LRef", "RRef"},
         {"Left", "Right"},
         {"Left Filter 1", "Left Filter 2", "Right Filter 1", "Right Filter 2", "Filter 5", "Filter 6", "Filter 7",
          "Filter 8"}},
        // Stereo independent leaves frames 5..8 and options 4..7 as they were (here: mono's).
        {2,
         {"Left Equalizer", "Right Equalizer"},
         {"Left Filter 1", "Left Filter 2", "Right Filter 1", "Right Filter 2", "Filter 5", "Filter 6", "Filter 7",
          "Filter 8"},
         {"Left", "Right", "LRef", "RRef"},
         {"Left", "Right"},
         {"Left Filter 1", "Left Filter 2", "Right Filter 1", "Right Filter 2", "Filter 5", "Filter 6", "Filter 7",
          "Filter 8"}},
    };
    RavazaControl& w = mainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration);
        // Labelling as mono first gives each case the same starting captions, since stereo
        // independent keeps frames 5..8 and options 4..7 as they were.
        label(0, 2);
        label(c.configuration, 2);
        QStringList eqFrames, stageFrames, inLabels, outLabels, options;
        for (int i = 1; i <= 2; ++i)
            eqFrames << w.EqFrame(i)->title();
        for (int i = 1; i <= 8; ++i)
            stageFrames << w.StageFrame(i)->title();
        for (QLabel* l : {w.LeftInLabel, w.RightInLabel, w.LRefInLabel, w.RRefInLabel})
            inLabels << l->text();
        for (QLabel* l : {w.LeftOutLabel, w.RightOutLabel})
            outLabels << l->text();
        for (int i = 0; i <= 7; ++i)
            options << coefDisplay()->options.button(i)->text();
        EXPECT_EQ(eqFrames, c.eqFrames);
        EXPECT_EQ(stageFrames, c.stageFrames);
        EXPECT_EQ(inLabels, c.inLabels);
        EXPECT_EQ(outLabels, c.outLabels);
        EXPECT_EQ(options, c.options);
    }
    // After stereo linked, stereo independent keeps "Not Available" on frames 5..8.
    label(1, 2);
    label(2, 2);
    EXPECT_EQ(w.StageFrame(5)->title(), "Not Available");
}

TEST_F(ChannelLabelsTest, BothDisplaysStartOverFirst)
{
    // The log is cleared, so the first three entries can only come from this labelling.
    eventLog().clear();
    label(2, 1);
    ASSERT_GE(eventLog().size(), 3U);
    EXPECT_EQ(std::vector<std::string>(eventLog().begin(), eventLog().begin() + 3),
              (std::vector<std::string>{"SpecDisp MarkerInit", "CoefDisp DisplayInit", "CoefDisp option 0"}));
    // Starting both displays over must not make either one visible.
    EXPECT_FALSE(ui::Windows::find(kCoefDisplayWindow)->isVisible());
    EXPECT_FALSE(ui::Windows::find(kAnalyzerWindow)->isVisible());
}

TEST_F(ChannelLabelsTest, WithoutDisplayWindowsOnlyTheMainWindowIsLabelled)
{
    // With both display windows unregistered, labelling must still caption the main window, and
    // following the active stage must not load the coefficient display.
    ui::Windows::unregisterWindow(kCoefDisplayWindow);
    ui::Windows::unregisterWindow(kAnalyzerWindow);
    label(1, 1);
    EXPECT_EQ(mainWindow().EqFrame(1)->title(), "Left/Right EQ");
    EXPECT_FALSE(ui::Windows::isLoaded(kCoefDisplayWindow));
    Panel.CurrentStage = 2;
    ShowStageInCoefDisplay();
    EXPECT_FALSE(ui::Windows::isLoaded(kCoefDisplayWindow));
}

TEST_F(ChannelLabelsTest, CoefficientDisplayFollowsTheActiveStage)
{
    label(0, 4);
    eventLog().clear();

    // Stage 1's option is already selected (Display Init chose it): nothing happens.
    Panel.CurrentStage = 1;
    ShowStageInCoefDisplay();
    EXPECT_TRUE(eventLog().empty());

    Panel.CurrentStage = 3;
    ShowStageInCoefDisplay();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"CoefDisp option 2", "CoefDisp repaint"}));
    EXPECT_EQ(coefDisplay()->options.selected(), 2);

    eventLog().clear();
    // Asking again with the same stage changes nothing, so no repaint is logged.
    ShowStageInCoefDisplay();
    EXPECT_TRUE(eventLog().empty());
}

} // namespace
