// The main window's switches: each toggles from its caption, writes its
// setting and marks the stages where a filter stage is concerned; the
// processor bypass; Freeze and Adapt; Clear and Clear All.
#include "controls_fixture.h"

#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"

#include <QPushButton>

#include <array>
#include <functional>

namespace {

// SetUp switches the processor and adaptation on before rebuilding the window, so the bypass reads
// "Processor In" and the Freeze buttons start enabled, then clears the marks the rebuild left.
class StageSwitchesTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Settings.ProcessorIn = 1;
        Settings.AdaptEnabled = 1;
        mainWindow().ConfigRavazaControl();
        resetMarks();
    }

    // Clears the stage marks and the countdown, so each press's own marks and countdown can be
    // told apart from the previous one's.
    static void resetMarks()
    {
        Synthesis.StageChanged = PerStage{};
        Panel.SettingsSendCountdown = 0;
    }
    // True only when all four stages carry -1; a partial marking makes both this and noStageMarked
    // false, which is why the tests check both.
    static bool stagesMarked()
    {
        for (int s = 1; s <= 4; ++s)
            if (Synthesis.StageChanged(s) != -1)
                return false;
        return true;
    }
    static bool noStageMarked() { return Synthesis.StageChanged == PerStage{}; }
    // The four stages' clear requests as one value, so a single comparison checks all of them at
    // once.
    static std::array<int16_t, 4> clearRequests()
    {
        return {Settings.StageClearRequest(1), Settings.StageClearRequest(2), Settings.StageClearRequest(3),
                Settings.StageClearRequest(4)};
    }
};

// The button and its setting are reached through functions, so one table can cover per-stage
// entries and single fields alike; inValue is what switching in writes, -1 for a filter stage and
// 1 for every other switch.
struct ToggleCase {
    const char* what;
    std::function<QPushButton*(RavazaControl&)> button;
    std::function<int16_t&()> setting;
    const char* inCaption;
    const char* outCaption;
    int16_t inValue;
    bool marksStages;
};

TEST_F(StageSwitchesTest, EachSwitchTogglesFromItsCaption)
{
    const ToggleCase cases[] = {
        {"stage 3", [](RavazaControl& w) { return w.FilterOutButton(3); }, []() -> int16_t& { return Settings.StageFilterIn(3); },
         "Filter In", "Filter Out", -1, true},
        {"equalizer 2", [](RavazaControl& w) { return w.EqInOutButton(2); }, []() -> int16_t& { return Settings.EqualizerIn(2); },
         "Equalizer In", "Equalizer Out", 1, true},
        {"input high-pass", [](RavazaControl& w) { return w.InputHPFButton; }, []() -> int16_t& { return Settings.InputHpfIn; },
         "&IHPF In", "&IHPF Out", 1, false},
        {"output high-pass", [](RavazaControl& w) { return w.OutputHPFButton; }, []() -> int16_t& { return Settings.OutputHpfIn; },
         "&OHPF In", "&OHPF Out", 1, false},
        {"limiter", [](RavazaControl& w) { return w.LimiterButton; }, []() -> int16_t& { return Settings.LimiterIn; },
         "&Limiter In", "&Limiter Out", 1, false},
        {"AGC", [](RavazaControl& w) { return w.AGCButton; }, []() -> int16_t& { return Settings.AgcIn; },
         "A&GC In", "A&GC Out", 1, false},
    };
    RavazaControl& w = mainWindow();
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.what);
        QPushButton& button = *c.button(w);
        // The caption decides, not the setting: "In" with the setting out.
        button.setText(QLatin1String(c.inCaption));
        c.setting() = 0;
        resetMarks();
        button.click();
        EXPECT_EQ(button.text(), c.outCaption);
        EXPECT_EQ(c.setting(), 0);
        EXPECT_EQ(stagesMarked(), c.marksStages);
        EXPECT_EQ(noStageMarked(), !c.marksStages);
        // Every switch sets the countdown to 5, including those that leave the stage marks
        // untouched.
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);

        resetMarks();
        button.click();
        EXPECT_EQ(button.text(), c.inCaption);
        EXPECT_EQ(c.setting(), c.inValue);
        EXPECT_EQ(stagesMarked(), c.marksStages);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);

        // Any caption but the in caption counts as out; a press from another
        // window works on a disabled button too.
        button.setText(QStringLiteral("something else"));
        button.setEnabled(false);
        ui::press(button);
        EXPECT_EQ(button.text(), c.inCaption);
        EXPECT_EQ(c.setting(), c.inValue);
        button.setEnabled(true);
    }
}

TEST_F(StageSwitchesTest, BypassKeepsEverySwitchAndLeavingItShowsThemAgain)
{
    RavazaControl& w = mainWindow();
    // The switches are given a mix of in and out states, so leaving the bypass can be checked to
    // restore each one from its setting and not from a fixed caption.
    Settings.StageFilterIn = PerStage{};
    Settings.StageFilterIn(2) = -1;
    Settings.EqualizerIn(1) = 0;
    Settings.EqualizerIn(2) = 1;
    Settings.InputHpfIn = 1;
    Settings.OutputHpfIn = 0;
    Settings.AgcIn = 1;
    Settings.LimiterIn = 1;
    Settings.StageFreeze = PerStage{};
    Settings.StageFreeze(2) = -1;
    w.ConfigRavazaControl();
    // Kept to show that the bypass leaves the limiter's caption and enabled state alone.
    const QString limiter = w.LimiterButton->text();
    // Stage 2 alone has a freeze flag of -1, which reads "Adapt"; the others, at 0, read "Freeze".
    const QString freezeCaptions[] = {"Freeze", "Adapt", "Freeze", "Freeze"};

    // The nine switches the bypass governs: the four filter stages, both equalizers, both
    // high-pass filters and the AGC; the limiter is not among them.
    const auto switches = [&w] {
        std::vector<QPushButton*> all;
        for (int s = 1; s <= 4; ++s)
            all.push_back(w.FilterOutButton(s));
        all.push_back(w.EqInOutButton(1));
        all.push_back(w.EqInOutButton(2));
        all.push_back(w.InputHPFButton);
        all.push_back(w.OutputHPFButton);
        all.push_back(w.AGCButton);
        return all;
    };
    const auto captions = [&] {
        std::vector<QString> all;
        for (QPushButton* b : switches())
            all.push_back(b->text());
        return all;
    };

    // Bypass forces every governed caption to Out and disables the button, yet the settings below
    // keep their values, so nothing is lost when it is left.
    w.ProcessBypassButton->click();
    EXPECT_EQ(w.ProcessBypassButton->text(), "&Processor Out");
    EXPECT_EQ(Settings.ProcessorIn, 0);
    EXPECT_TRUE(stagesMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    EXPECT_EQ(captions(), (std::vector<QString>{"Filter Out", "Filter Out", "Filter Out", "Filter Out", "Equalizer Out",
                                                "Equalizer Out", "&IHPF Out", "&OHPF Out", "A&GC Out"}));
    for (QPushButton* b : switches())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(Settings.StageFilterIn(2), -1);
    EXPECT_EQ(Settings.EqualizerIn(2), 1);
    EXPECT_EQ(Settings.InputHpfIn, 1);
    EXPECT_EQ(Settings.AgcIn, 1);
    EXPECT_EQ(w.LimiterButton->text(), limiter);
    EXPECT_TRUE(w.LimiterButton->isEnabled());
    // Freeze and Clear are no switches of the signal path.
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(w.FreezeButton(s)->text(), freezeCaptions[s - 1]) << s;
        EXPECT_TRUE(w.FreezeButton(s)->isEnabled()) << s;
        EXPECT_EQ(w.StageClear(s)->text(), "Clear") << s;
        EXPECT_TRUE(w.StageClear(s)->isEnabled()) << s;
    }

    resetMarks();
    // Leaving the bypass rebuilds the captions from the settings: stage 2, equalizer 2, the input
    // high-pass filter and the AGC were in, and so read In.
    w.ProcessBypassButton->click();
    EXPECT_EQ(w.ProcessBypassButton->text(), "&Processor In");
    EXPECT_EQ(Settings.ProcessorIn, 1);
    EXPECT_TRUE(stagesMarked());
    EXPECT_EQ(captions(), (std::vector<QString>{"Filter Out", "Filter In", "Filter Out", "Filter Out", "Equalizer Out",
                                                "Equalizer In", "&IHPF In", "&OHPF Out", "A&GC In"}));
    for (QPushButton* b : switches())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

struct ToolTipCase {
    std::function<QPushButton*(RavazaControl&)> button;
    const char* toolTip;
};

// Each button's tooltip is checked by object name, so a failure names the button whose text
// differs.
TEST_F(StageSwitchesTest, EveryButtonSaysWhatItDoes)
{
    const ToolTipCase cases[] = {
        {[](RavazaControl& w) { return w.FilterOutButton(1); }, "Place Filter In or Out"},
        {[](RavazaControl& w) { return w.FilterOutButton(4); }, "Place Filter In or Out"},
        {[](RavazaControl& w) { return w.EqInOutButton(1); }, "Set Equalizer In or Out"},
        {[](RavazaControl& w) { return w.EqInOutButton(2); }, "Set Equalizer In or Out"},
        {[](RavazaControl& w) { return w.InputHPFButton; }, "Set Input High Pass Filter In or Out"},
        {[](RavazaControl& w) { return w.OutputHPFButton; }, "Set Output High Pass Filter In or Out"},
        {[](RavazaControl& w) { return w.LimiterButton; }, "Set Limiter In or Out"},
        {[](RavazaControl& w) { return w.AGCButton; }, "Set Automatic Gain Control In or Out"},
        {[](RavazaControl& w) { return w.FreezeButton(1); }, "Set Filter Coeffs to Freeze or Adapt"},
        {[](RavazaControl& w) { return w.FreezeButton(4); }, "Set Filter Coeffs to Freeze or Adapt"},
        {[](RavazaControl& w) { return w.StageClear(1); }, "Clear Adaptive Filter"},
        {[](RavazaControl& w) { return w.StageClear(4); }, "Clear Adaptive Filter"},
        {[](RavazaControl& w) { return w.AdaptFreezeButton; }, "Enable or Disable Adaptive Filters"},
        {[](RavazaControl& w) { return w.FilterClearButton; }, "Clear all Adaptive Filters (Restart Filters)"},
        {[](RavazaControl& w) { return w.ProcessBypassButton; }, "Engage or Disengage all Filters"},
        {[](RavazaControl& w) { return w.AGCSetupButton; }, "Adjust AGC Settings"},
        {[](RavazaControl& w) { return w.LimiterSetupButton; }, "Adjust Limiter Settings"},
        {[](RavazaControl& w) { return w.Command22; }, "Setup IHPF"},
        {[](RavazaControl& w) { return w.Command23; }, "Adjust OHPF Settings"},
    };
    RavazaControl& w = mainWindow();
    for (const ToolTipCase& c : cases) {
        QPushButton& button = *c.button(w);
        EXPECT_EQ(button.toolTip(), c.toolTip) << button.objectName().toStdString();
    }
}

TEST_F(StageSwitchesTest, FreezeAndTheGlobalAdaptSwitch)
{
    RavazaControl& w = mainWindow();
    Settings.StageFreeze = PerStage{};
    // A stored 1 counts as adapting, just as -1 does; stage 1 stays at 0, which is frozen.
    Settings.StageFreeze(3) = 1;  // as the adaptive windows store it
    w.ConfigRavazaControl();
    resetMarks();

    // Stage 1 frozen: a press lets it adapt.
    w.FreezeButton(1)->click();
    // Pressing a frozen stage stores -1 and relabels it "Adapt"; the press marks all stages and
    // sets the countdown.
    EXPECT_EQ(Settings.StageFreeze(1), -1);
    EXPECT_EQ(w.FreezeButton(1)->text(), "Adapt");
    EXPECT_TRUE(stagesMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    // Stage 3 adapting (1): frozen.
    w.FreezeButton(3)->click();
    EXPECT_EQ(Settings.StageFreeze(3), 0);
    EXPECT_EQ(w.FreezeButton(3)->text(), "Freeze");

    // Adaptation disabled: every Freeze button disabled and reading "Freeze",
    // the stages keeping their state.
    resetMarks();
    // Asserted rather than expected, because the presses below only mean something when adaptation
    // starts out enabled, as SetUp leaves it.
    ASSERT_EQ(w.AdaptFreezeButton->text(), "&Adapt Enabled");
    // Disabling adaptation disables every Freeze button and shows "Freeze" on each, but keeps
    // every stage's stored flag, marks no stage, and still sets the countdown to 5.
    w.AdaptFreezeButton->click();
    EXPECT_EQ(w.AdaptFreezeButton->text(), "&Adapt Disabled");
    EXPECT_EQ(Settings.AdaptEnabled, 0);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_FALSE(w.FreezeButton(s)->isEnabled()) << s;
        EXPECT_EQ(w.FreezeButton(s)->text(), "Freeze") << s;
    }
    EXPECT_EQ(Settings.StageFreeze(1), -1);
    EXPECT_TRUE(noStageMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);

    // Enabling again reads the captions back from the stored flags: stage 1 at -1 shows "Adapt",
    // stage 3 at 0 shows "Freeze".
    w.AdaptFreezeButton->click();
    EXPECT_EQ(w.AdaptFreezeButton->text(), "&Adapt Enabled");
    EXPECT_EQ(Settings.AdaptEnabled, 1);
    EXPECT_EQ(w.FreezeButton(1)->text(), "Adapt");
    EXPECT_EQ(w.FreezeButton(3)->text(), "Freeze");
    for (int s = 1; s <= 4; ++s)
        EXPECT_TRUE(w.FreezeButton(s)->isEnabled()) << s;
}

TEST_F(StageSwitchesTest, ClearAllRestartsOnlyTheAdaptiveStages)
{
    RavazaControl& w = mainWindow();
    // Stages 1 and 3 are the adaptive ones, so Clear All is expected to request a clear, -1, on
    // exactly those two.
    const FilterType types[] = {FilterType::TwoChannelAdaptive, FilterType::Lowpass, FilterType::OneChannelAdaptive,
                                FilterType::Notch};
    for (int s = 1; s <= 4; ++s)
        Settings.StageFilterType(s) = typeCode(types[s - 1]);
    // Whatever the stage count.
    Settings.DspStageCount = 1;
    Settings.StageClearRequest = PerStage{};
    w.FilterClearButton->click();
    EXPECT_EQ(clearRequests(), (std::array<int16_t, 4>{-1, 0, -1, 0}));
    EXPECT_TRUE(stagesMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);

    // No adaptive stage: nothing at all.
    for (int s = 1; s <= 4; ++s)
        Settings.StageFilterType(s) = typeCode(FilterType::Notch);
    Settings.StageClearRequest = PerStage{};
    resetMarks();
    // With no adaptive stage, Clear All writes no request, marks nothing and leaves the countdown
    // at 0.
    w.FilterClearButton->click();
    EXPECT_EQ(clearRequests(), (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(noStageMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);

    // One stage's Clear.
    Settings.StageFilterType(2) = typeCode(FilterType::OneChannelAdaptive);
    // The rebuild is needed after the type change, so that stage 2's own Clear button belongs to
    // an adaptive stage before it is clicked.
    w.ConfigRavazaControl();
    w.StageClear(2)->click();
    EXPECT_EQ(Settings.StageClearRequest(2), -1);
    EXPECT_TRUE(stagesMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

} // namespace
