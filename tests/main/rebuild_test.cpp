// The main window's rebuild from the settings: captions, enabled states, the
// stage buttons' shape by filter type, range repair, the control windows it
// loads hidden, and the return to the state without a live display.
#include "panel_fixture.h"

#include "link/link_indicators.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/geometry.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace {

class RebuildTest : public PanelTest {
protected:
    // Every stage is set to Lowpass and both equalizers to TwentyBandGraphic, so by default no
    // stage shows adaptive buttons and every test starts from known types.
    void SetUp() override
    {
        PanelTest::SetUp();
        for (int s = 1; s <= 4; ++s)
            Settings.StageFilterType(s) = typeCode(FilterType::Lowpass);
        for (int e = 1; e <= 2; ++e)
            Settings.EqualizerType(e) = typeCode(EqualizerType::TwentyBandGraphic);
    }

    // Collects nine captions in a fixed order: the four stage buttons, the two equalizer buttons,
    // then input HPF, output HPF and AGC. The expected vectors follow this order.
    static std::vector<QString> switchCaptions(RavazaControl& w)
    {
        std::vector<QString> captions;
        for (int s = 1; s <= 4; ++s)
            captions.push_back(w.FilterOutButton(s)->text());
        for (int e = 1; e <= 2; ++e)
            captions.push_back(w.EqInOutButton(e)->text());
        for (QPushButton* b : {w.InputHPFButton, w.OutputHPFButton, w.AGCButton})
            captions.push_back(b->text());
        return captions;
    }
};

TEST_F(RebuildTest, ProcessorOutDisablesEverySwitchAndShowsOutKeepingTheSettings)
{
    RavazaControl& w = mainWindow();
    // Any nonzero flag counts as In: -1 and 1 both show "Filter In" once the processor is in.
    Settings.StageFilterIn(1) = -1;
    Settings.StageFilterIn(2) = 0;
    Settings.StageFilterIn(3) = 1;
    Settings.StageFilterIn(4) = 0;
    Settings.EqualizerIn(1) = 1;
    Settings.EqualizerIn(2) = 0;
    Settings.InputHpfIn = 1;
    Settings.OutputHpfIn = 0;
    Settings.AgcIn = 1;
    Settings.LimiterIn = 1;

    // With the processor out, every switch shows Out and is disabled, but the stored flags stay as
    // they were.
    Settings.ProcessorIn = 0;
    w.ConfigRavazaControl();
    EXPECT_EQ(w.ProcessBypassButton->text(), "&Processor Out");
    EXPECT_EQ(switchCaptions(w), (std::vector<QString>{"Filter Out", "Filter Out", "Filter Out", "Filter Out",
                                                       "Equalizer Out", "Equalizer Out", "&IHPF Out", "&OHPF Out",
                                                       "A&GC Out"}));
    for (int s = 1; s <= 4; ++s)
        EXPECT_FALSE(w.FilterOutButton(s)->isEnabled());
    for (QPushButton* b : {w.EqInOutButton(1), w.EqInOutButton(2), w.InputHPFButton, w.OutputHPFButton, w.AGCButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(Settings.StageFilterIn(1), -1);
    EXPECT_EQ(Settings.AgcIn, 1);
    // The limiter is not a processor switch.
    EXPECT_EQ(w.LimiterButton->text(), "&Limiter In");

    Settings.ProcessorIn = 1;
    w.ConfigRavazaControl();
    EXPECT_EQ(w.ProcessBypassButton->text(), "&Processor In");
    EXPECT_EQ(switchCaptions(w), (std::vector<QString>{"Filter In", "Filter Out", "Filter In", "Filter Out",
                                                       "Equalizer In", "Equalizer Out", "&IHPF In", "&OHPF Out",
                                                       "A&GC In"}));
    for (QPushButton* b : {w.FilterOutButton(2), w.EqInOutButton(2), w.OutputHPFButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(RebuildTest, FreezeButtonsFollowAdaptation)
{
    RavazaControl& w = mainWindow();
    // With adaptation enabled, a nonzero freeze flag (-1 or 1) shows "Adapt" and zero shows
    // "Freeze". With adaptation disabled, all four show "Freeze" and are disabled.
    Settings.StageFreeze(1) = -1;
    Settings.StageFreeze(2) = 0;
    Settings.StageFreeze(3) = 1;
    Settings.StageFreeze(4) = 0;

    Settings.AdaptEnabled = 0;
    w.ConfigRavazaControl();
    EXPECT_EQ(w.AdaptFreezeButton->text(), "&Adapt Disabled");
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(w.FreezeButton(s)->text(), "Freeze") << s;
        EXPECT_FALSE(w.FreezeButton(s)->isEnabled()) << s;
    }

    Settings.AdaptEnabled = 1;
    w.ConfigRavazaControl();
    EXPECT_EQ(w.AdaptFreezeButton->text(), "&Adapt Enabled");
    const char* expected[] = {"Adapt", "Freeze", "Adapt", "Freeze"};
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(w.FreezeButton(s)->text(), expected[s - 1]) << s;
        EXPECT_TRUE(w.FreezeButton(s)->isEnabled()) << s;
    }
}

TEST_F(RebuildTest, StageButtonsTakeTheShapeOfTheFilterType)
{
    struct Case {
        int16_t type;
        bool adaptiveButtons;
        int16_t storedAfter;
    };
    const int16_t twoChannelAdaptive = typeCode(FilterType::TwoChannelAdaptive);
    // Types 0..16 are kept. 17 and -3 fall outside that range, are stored back as
    // TwoChannelAdaptive and get the adaptive buttons.
    const Case cases[] = {
        {twoChannelAdaptive, true, twoChannelAdaptive},
        {typeCode(FilterType::OneChannelAdaptive), true, typeCode(FilterType::OneChannelAdaptive)},
        {typeCode(FilterType::Lowpass), false, typeCode(FilterType::Lowpass)},
        {typeCode(FilterType::SpectralInverse), false, typeCode(FilterType::SpectralInverse)},
        {typeCode(FilterType::CompressorExpander), false, typeCode(FilterType::CompressorExpander)},
        {17, true, twoChannelAdaptive},
        {-3, true, twoChannelAdaptive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RavazaControl& w = mainWindow();
        Settings.StageFilterType(2) = c.type;
        w.ConfigRavazaControl();
        EXPECT_EQ(!w.StageClear(2)->isHidden(), c.adaptiveButtons);
        EXPECT_EQ(!w.FreezeButton(2)->isHidden(), c.adaptiveButtons);
        // Without Clear and Freeze the In/Out button also covers their row.
        EXPECT_EQ(w.FilterOutButton(2)->geometry(),
                  c.adaptiveButtons ? ui::twipsRect(120, 840, 1455, 255) : ui::twipsRect(120, 960, 1455, 375));
        EXPECT_EQ(Settings.StageFilterType(2), c.storedAfter);
        // On this rebuild, an out-of-range type leaves the combo at -1 even though the stored type
        // has already been repaired.
        EXPECT_EQ(w.FilterCombo(2)->currentIndex(), c.type >= 0 && c.type <= 16 ? c.type : -1);
        EXPECT_TRUE(w.FilterCombo(2)->isEnabled());
        // A stored type outside the list shows as 2CH Adaptive from the next rebuild on.
        w.ConfigRavazaControl();
        EXPECT_EQ(w.FilterCombo(2)->currentIndex(), c.storedAfter);
    }
}

TEST_F(RebuildTest, TypeCombosAreSelectedWhileDisabled)
{
    RavazaControl& w = mainWindow();
    std::vector<std::string> seen;
    for (int s = 1; s <= 4; ++s) {
        // Each listener records the new index and whether its combo was enabled at that moment. Eq
        // 1 has no listener, so its change is not seen.
        QObject::connect(w.FilterCombo(s), &QComboBox::currentIndexChanged, &w, [&seen, &w, s](int index) {
            seen.push_back("filter " + std::to_string(s) + " " + std::to_string(index) +
                           (w.FilterCombo(s)->isEnabled() ? " enabled" : " disabled"));
        });
    }
    QObject::connect(w.EQCombo(2), &QComboBox::currentIndexChanged, &w, [&seen, &w](int index) {
        seen.push_back("eq 2 " + std::to_string(index) + (w.EQCombo(2)->isEnabled() ? " enabled" : " disabled"));
    });
    Settings.StageFilterType(3) = typeCode(FilterType::Notch);
    Settings.EqualizerType(2) = typeCode(EqualizerType::DualParametric);
    w.ConfigRavazaControl();
    // Lowpass is index 2, Notch is 7 and DualParametric is 2. Every change arrives while its combo
    // is disabled, in stage order, with equalizer 2 last.
    EXPECT_EQ(seen, (std::vector<std::string>{"filter 1 2 disabled", "filter 2 2 disabled", "filter 3 7 disabled",
                                              "filter 4 2 disabled", "eq 2 2 disabled"}));
}

TEST_F(RebuildTest, RangeRepair)
{
    struct Case {
        int16_t configuration, bandwidth, configurationAfter, bandwidthAfter;
    };
    // Configuration 3 or -1 together with bandwidth 6 or -1 are both reset to 0. The pairs 2/5 and
    // 1/0 are kept unchanged.
    for (const Case& c : {Case{3, 6, 0, 0}, Case{-1, -1, 0, 0}, Case{2, 5, 2, 5}, Case{1, 0, 1, 0}}) {
        Settings.ChannelConfiguration = c.configuration;
        Settings.BandwidthIndex = c.bandwidth;
        mainWindow().ConfigRavazaControl();
        EXPECT_EQ(Settings.ChannelConfiguration, c.configurationAfter) << c.configuration;
        EXPECT_EQ(Settings.BandwidthIndex, c.bandwidthAfter) << c.bandwidth;
    }
}

TEST_F(RebuildTest, LevelSlidersTakeTheStoredLevelsWithinTheirRange)
{
    RavazaControl& w = mainWindow();
    std::vector<std::string> changes;
    for (int i = 0; i <= 3; ++i) {
        // Records slider index and value on every change, in the order the rebuild makes them.
        w.LevelSlider(i)->onChange = [&changes, &w, i] {
            changes.push_back(std::to_string(i) + ":" + std::to_string(w.LevelSlider(i)->Value()));
        };
    }
    Settings.InputLevel(1) = 200;
    Settings.InputLevel(2) = 20;    // below the range: moves to its end, a second change
    Settings.InputLevel(3) = 300;   // above it
    // The top of the range: a slider not yet set stands where no level is, so
    // this is a change too and writes the gain label.
    Settings.InputLevel(4) = 255;
    w.ConfigRavazaControl();
    // All four raw levels are set first, and only then are 20 and 300 moved into the range, giving
    // 96 and 255.
    EXPECT_EQ(changes, (std::vector<std::string>{"0:200", "1:20", "2:300", "3:255", "1:96", "2:255"}));
    // Set again, the same levels are no change at all.
    changes.clear();
    // These values equal what the sliders already hold, so the rebuild changes nothing.
    Settings.InputLevel(2) = 96;
    Settings.InputLevel(3) = 255;
    w.ConfigRavazaControl();
    EXPECT_TRUE(changes.empty());
    // The range runs from 255 as Min to 96 as Max, so the slider is inverted.
    EXPECT_EQ(w.LevelSlider(0)->Min(), 255);
    EXPECT_EQ(w.LevelSlider(0)->Max(), 96);
}

TEST_F(RebuildTest, ControlWindowsOfTheTypesAreLoadedHiddenAndUnloaded)
{
    registerStandIns({"Ctl2CH", "Ctl1CH", "CtlLPF", "CtlNotch", "CtlEq", "CtlLCE_EQ", "IHPFSetup", "OHPFSetup"});
    Settings.StageFilterType(1) = typeCode(FilterType::OneChannelAdaptive);
    Settings.StageFilterType(2) = typeCode(FilterType::Lowpass);
    Settings.StageFilterType(3) = typeCode(FilterType::Notch);
    Settings.StageFilterType(4) = typeCode(FilterType::TwoChannelAdaptive);
    Settings.EqualizerType(1) = typeCode(EqualizerType::TwentyBandGraphic);
    Settings.EqualizerType(2) = typeCode(EqualizerType::CompressorExpander);
    RavazaControl& w = mainWindow();
    eventLog().clear();

    w.ConfigRavazaControl();
    // Input HPF and output HPF load first with stage 0 eq 0, then stages 1..4, then equalizers
    // 1..2. Each window is unloaded right after it loads. The stage and equalizer counters advance
    // before each load and end at 4 and 2.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{
                              "load IHPFSetup stage 0 eq 0", "unload IHPFSetup", "load OHPFSetup stage 0 eq 0",
                              "unload OHPFSetup", "load Ctl1CH stage 1 eq 0", "unload Ctl1CH",
                              "load CtlLPF stage 2 eq 0", "unload CtlLPF", "load CtlNotch stage 3 eq 0",
                              "unload CtlNotch", "load Ctl2CH stage 4 eq 0", "unload Ctl2CH",
                              "load CtlEq stage 4 eq 1", "unload CtlEq", "load CtlLCE_EQ stage 4 eq 2",
                              "unload CtlLCE_EQ"}));
    EXPECT_EQ(Panel.CurrentStage, 4);
    EXPECT_EQ(Panel.CurrentEqualizer, 2);
    for (const char* name : {"Ctl1CH", "CtlLPF", "CtlNotch", "Ctl2CH", "CtlEq", "CtlLCE_EQ", "IHPFSetup"})
        EXPECT_FALSE(ui::Windows::isLoaded(name)) << name;
}

TEST_F(RebuildTest, AnOpenAdaptiveWindowStaysOpenAnOpenFilterWindowCloses)
{
    registerStandIns({"Ctl1CH", "CtlLPF"});
    Settings.StageFilterType(1) = typeCode(FilterType::OneChannelAdaptive);
    Settings.StageFilterType(2) = typeCode(FilterType::Lowpass);
    Settings.StageFilterType(3) = typeCode(FilterType::Notch);  // no window stands in for these
    Settings.StageFilterType(4) = typeCode(FilterType::Notch);
    RavazaControl& w = mainWindow();
    ui::Windows::load("Ctl1CH")->show();
    ui::Windows::load("CtlLPF")->show();
    eventLog().clear();

    w.ConfigRavazaControl();
    EXPECT_TRUE(ui::Windows::isLoaded("Ctl1CH"));
    EXPECT_TRUE(ui::Windows::find("Ctl1CH")->isVisible());
    EXPECT_FALSE(ui::Windows::isLoaded("CtlLPF"));
    // The adaptive window is kept and logs nothing, while the filter window is unloaded. Neither
    // one is loaded again.
    EXPECT_EQ(eventLog(), std::vector<std::string>{"unload CtlLPF"});
}

TEST_F(RebuildTest, RestoreHidesTheDisplaysAndShowsTheLinkState)
{
    registerDisplays();
    RavazaControl& w = mainWindow();
    for (int16_t portOpen : {int16_t{-1}, int16_t{0}}) {
        // Each pass shows the analyzer again and checks item 2 rather than item 3, so the restore
        // has to undo both.
        ui::Windows::load(kAnalyzerWindow)->show();
        w.ViewDisplayCom(2)->setChecked(true);
        w.ViewDisplayCom(3)->setChecked(false);
        Panel.DisplayMode = 2;
        Link.PortOpen = portOpen;

        w.RestoreRavazaControl();
        EXPECT_EQ(Panel.DisplayMode, 0);
        ASSERT_TRUE(ui::Windows::isLoaded(kAnalyzerWindow));
        ASSERT_TRUE(ui::Windows::isLoaded(kCoefDisplayWindow));  // loaded hidden by the hide
        EXPECT_FALSE(ui::Windows::find(kAnalyzerWindow)->isVisible());
        EXPECT_FALSE(ui::Windows::find(kCoefDisplayWindow)->isVisible());
        EXPECT_FALSE(w.ViewDisplayCom(1)->isChecked());
        EXPECT_FALSE(w.ViewDisplayCom(2)->isChecked());
        EXPECT_TRUE(w.ViewDisplayCom(3)->isChecked());
        // A nonzero PortOpen (-1) gives "1", and 0 gives "2".
        EXPECT_EQ(LinkIndicators.IconTimerTag, portOpen ? "1" : "2");
    }
}

} // namespace
