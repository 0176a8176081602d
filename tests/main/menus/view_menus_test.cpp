// The View menu and the display buttons, the front-panel level hand-over, and
// the input level sliders, through the main window's own controls.
#include "menus_fixture.h"

#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "link/display_windows.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/controls.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

using Log = std::vector<std::string>;

// Returns true only when item index is checked and both other display items among 1..3 are not, so
// exactly one item is checked.
bool checkedItem(RavazaControl& main, int index)
{
    for (int i = 1; i <= 3; ++i) {
        if (main.ViewDisplayCom(i)->isChecked() != (i == index))
            return false;
    }
    return true;
}

} // namespace

class ViewMenuTest : public MenusTest {};

TEST_F(ViewMenuTest, LevelSliderReadoutsFollowTheLevel)
{
    struct Case {
        int input;  // slider index
        int level;
        const char* readout;
    };
    // Level 192 reads 0dB, and each step is 0.5 dB: 255 gives (255-192)*0.5 = +31.5dB, 96 gives
    // (96-192)*0.5 = -48.0dB, and 201 gives +4.5dB. Zero shows with no sign or decimal.
    const Case cases[] = {
        {0, 193, "+0.5dB"}, {0, 192, "0dB"},    {0, 191, "-0.5dB"},  {1, 255, "+31.5dB"},
        {1, 96, "-48.0dB"}, {1, 201, "+4.5dB"}, {2, 100, "-46.0dB"}, {3, 230, "+19.0dB"},
    };
    RavazaControl& main = mainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Setting 150 first makes the next setValue a real change, even when the slider already
        // stood at c.level, so the change handler runs every time.
        main.LevelSlider(c.input)->setValue(150);
        // Cleared so the check below proves the change handler set it to 5.
        Panel.SettingsSendCountdown = 0;
        main.LevelSlider(c.input)->setValue(c.level);
        EXPECT_EQ(main.GainLabel(c.input)->text().toStdString(), c.readout);
        // Slider index i writes InputLevel(i + 1), because the settings number inputs from 1.
        EXPECT_EQ(Settings.InputLevel(c.input + 1), c.level);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    }
}

TEST_F(ViewMenuTest, DraggingALevelSliderSetsTheLevelOnTheWay)
{
    RavazaControl& main = mainWindow();
    main.LevelSlider(1)->setValue(192);
    // What the level and its readout are at each step of the drag.
    std::vector<std::pair<int, QString>> onTheWay;
    // The original scroll handler is kept and run first inside the wrapper, so each drag step
    // still updates the level before it is recorded.
    const std::function<void()> scroll = main.LevelSlider(1)->onScroll;
    main.LevelSlider(1)->onScroll = [&] {
        scroll();
        onTheWay.emplace_back(Settings.InputLevel(2), main.GainLabel(1)->text());
    };
    // The drag passes 180 and then 170: (180-192)*0.5 = -6.0dB and (170-192)*0.5 = -11.0dB.
    ui::drag(*main.LevelSlider(1), {180, 170});
    const std::vector<std::pair<int, QString>> expected = {{180, QStringLiteral("-6.0dB")},
                                                           {170, QStringLiteral("-11.0dB")}};
    EXPECT_EQ(onTheWay, expected);
    EXPECT_EQ(main.GainLabel(1)->text(), QStringLiteral("-11.0dB"));
}

TEST_F(ViewMenuTest, ZeroButtonsSetTheirSliderToZeroDecibels)
{
    RavazaControl& main = mainWindow();
    main.LevelSlider(1)->setValue(120);
    Panel.SettingsSendCountdown = 0;
    main.ZeroLevel(1)->click();
    EXPECT_EQ(main.LevelSlider(1)->Value(), 192);
    EXPECT_EQ(Settings.InputLevel(2), 192);
    EXPECT_EQ(main.GainLabel(1)->text(), QStringLiteral("0dB"));
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);

    // Already at 0 dB: the slider does not change, so nothing runs.
    Panel.SettingsSendCountdown = 0;
    main.ZeroLevel(1)->click();
    // The countdown staying at 0 shows that a click leaving the slider at 192 sends nothing.
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
}

TEST_F(ViewMenuTest, SpectrumAnalyzerFromTheMenuPresetsTheSourcesAndTheButtonKeepsThem)
{
    struct Case {
        const char* name;
        int16_t configuration;
        bool fromMenu;
        bool hideControls;
        int16_t blue;  // expected
        int16_t yellow;
    };
    // From the menu, the sources are preset by channel configuration: blue 3 for mono (0), blue 4
    // for either stereo (1, 2), and yellow 0. The button keeps the stored blue 7 and yellow 2.
    // Either way the averager mode ends at 1.
    const Case cases[] = {
        {"menu, mono", 0, true, false, 3, 0},
        {"menu, stereo linked", 1, true, false, 4, 0},
        {"menu, stereo independent", 2, true, true, 4, 0},
        {"button, stereo keeps", 1, false, false, 7, 2},
        {"button, mono keeps", 0, false, true, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cleanUpWindows();
        resetPanelForTest();
        registerDisplays();
        RavazaControl& main = mainWindow();
        Settings.ChannelConfiguration = c.configuration;
        Settings.YellowSignalSelect = 2;
        Settings.BlueSignalSelect = 7;
        Settings.AveragerMode = 4;
        // Loading the analyzer here sets hideControls on the same instance that the choice then
        // shows. The expected log line follows that flag.
        dynamic_cast<StandInAnalyzer&>(*ui::Windows::load(kAnalyzerWindow)).hideControls = c.hideControls;
        // The coefficient display is shown first, so the check below proves that choosing the
        // analyzer hides it.
        ui::Windows::load(kCoefDisplayWindow)->show();
        standInLog().clear();

        if (c.fromMenu)
            main.ViewDisplayCom(2)->trigger();
        else
            main.Command1->click();

        // The log order is the averager button, then control visibility, then yellow before blue.
        const Log expected = {
            "AveragerModeButton Exponential",
            c.hideControls ? "averages controls hidden" : "averages controls shown",
            "yellow " + std::to_string(c.yellow),
            "blue " + std::to_string(c.blue),
        };
        EXPECT_EQ(standInLog(), expected);
        EXPECT_EQ(Settings.YellowSignalSelect, c.yellow);
        EXPECT_EQ(Settings.BlueSignalSelect, c.blue);
        EXPECT_EQ(Settings.AveragerMode, 1);
        EXPECT_TRUE(analyzer()->isVisible());
        EXPECT_FALSE(coefDisplay()->isVisible());
        EXPECT_EQ(Panel.DisplayMode, 2);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_TRUE(checkedItem(main, 2));
    }
}

TEST_F(ViewMenuTest, AnalyzerAlreadyShownKeepsItsAveragingAndSources)
{
    registerDisplays();
    RavazaControl& main = mainWindow();
    Settings.ChannelConfiguration = 1;
    main.ViewDisplayCom(2)->trigger();
    Settings.AveragerMode = 4;
    Settings.YellowSignalSelect = 5;
    Settings.BlueSignalSelect = 6;
    // These are reset after the first trigger, so each choice in the loop has to set them again.
    Panel.DisplayMode = 0;
    Panel.SettingsSendCountdown = 0;
    standInLog().clear();

    // The menu item and the button run in turn on the same shown analyzer. Neither one presets
    // anything again.
    for (const std::function<void()>& choose : std::vector<std::function<void()>>{
             [&] { main.ViewDisplayCom(2)->trigger(); }, [&] { main.Command1->click(); }}) {
        choose();
        EXPECT_TRUE(standInLog().empty());
        EXPECT_EQ(Settings.AveragerMode, 4);
        EXPECT_EQ(Settings.YellowSignalSelect, 5);
        EXPECT_EQ(Settings.BlueSignalSelect, 6);
        EXPECT_EQ(Panel.DisplayMode, 2);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_TRUE(checkedItem(main, 2));
    }
}

TEST_F(ViewMenuTest, CoefficientDisplayFromTheMenuAndTheButton)
{
    for (bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "menu" : "button");
        cleanUpWindows();
        resetPanelForTest();
        registerDisplays();
        RavazaControl& main = mainWindow();
        // The analyzer is shown first, so the coefficient display has to take its place.
        main.ViewDisplayCom(2)->trigger();
        Settings.AnalyzerRunFlag = 0;
        Settings.AveragerClear = 0;
        Panel.SettingsSendCountdown = 0;

        if (fromMenu)
            main.ViewDisplayCom(1)->trigger();
        else
            main.Command2->click();

        ASSERT_NE(coefDisplay(), nullptr);
        EXPECT_TRUE(coefDisplay()->isVisible());
        EXPECT_FALSE(analyzer()->isVisible());
        EXPECT_EQ(Panel.DisplayMode, 1);
        // Both flags go from 0 to 1 when the coefficient display is chosen.
        EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
        EXPECT_EQ(Settings.AveragerClear, 1);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_TRUE(checkedItem(main, 1));
    }
}

TEST_F(ViewMenuTest, DisplaysOffSetsTheStatusCodeFromTheLink)
{
    struct Case {
        int16_t portOpen;
        // A reference to the named status constants is enough, because they outlive the loop.
        const QString& status;
    };
    // PortOpen -1 gives kStatusLinkUp, and 0 gives kStatusPortClosed.
    const Case cases[] = {{-1, kStatusLinkUp}, {0, kStatusPortClosed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portOpen);
        cleanUpWindows();
        resetPanelForTest();
        registerDisplays();
        RavazaControl& main = mainWindow();
        // The coefficient display is shown first, so "displays off" has something to hide.
        main.Command2->click();
        Link.PortOpen = c.portOpen;
        // A marker value, so the check proves the choice overwrote the tag.
        LinkIndicators.IconTimerTag = QStringLiteral("x");
        Settings.AnalyzerRunFlag = 0;
        Settings.AveragerClear = 0;
        Panel.SettingsSendCountdown = 0;

        main.ViewDisplayCom(3)->trigger();

        EXPECT_EQ(LinkIndicators.IconTimerTag, c.status);
        EXPECT_FALSE(coefDisplay()->isVisible());
        // Hiding the analyzer touched it: it is loaded now, hidden.
        ASSERT_NE(analyzer(), nullptr);
        EXPECT_FALSE(analyzer()->isVisible());
        EXPECT_EQ(Panel.DisplayMode, 0);
        EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
        EXPECT_EQ(Settings.AveragerClear, 1);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_TRUE(checkedItem(main, 3));
    }
}

TEST_F(ViewMenuTest, ChoosingADisplayThatIsNotThereStillSetsTheModes)
{
    // Neither display registered (the fresh start registers the panel's own).
    for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow})
        ui::Windows::unregisterWindow(name);
    RavazaControl& main = mainWindow();
    Settings.ChannelConfiguration = 2;
    // With neither window registered, the presets still apply: configuration 2 gives blue 4,
    // yellow 0 and averager mode 1.
    main.ViewDisplayCom(2)->trigger();
    EXPECT_EQ(Panel.DisplayMode, 2);
    EXPECT_EQ(Settings.AveragerMode, 1);
    EXPECT_EQ(Settings.BlueSignalSelect, 4);
    EXPECT_EQ(Settings.YellowSignalSelect, 0);
    main.Command2->click();
    EXPECT_EQ(Panel.DisplayMode, 1);
    // The script counts nothing unscripted for the missing windows.
    EXPECT_EQ(script.unscripted(), 0);
}

TEST_F(ViewMenuTest, PanelLevelControlsHandOverAndBackSendingTheLevelsEachTime)
{
    RavazaControl& main = mainWindow();
    Settings.PanelLevelControlsEnabled = 0;
    // Slider 2 is recorded before and compared after: the hand-over touches only inputs 0 and 1.
    const bool slider2Enabled = main.LevelSlider(2)->isEnabled();

    // The first trigger hands the levels to the panel (1), and the second hands them back (0).
    for (int16_t expected : {1, 0}) {
        SCOPED_TRACE(expected);
        // Each pass marks all four levels as sent at 192. Afterwards they read kShadowReset, so
        // every toggle clears the record of what was sent.
        for (int input = 1; input <= 4; ++input)
            DeviceShadow.SentInputLevel(input) = 192;
        Panel.SettingsSendCountdown = 0;

        main.PanelEnableCom->trigger();

        const bool panelOwns = expected == 1;
        EXPECT_EQ(Settings.PanelLevelControlsEnabled, expected);
        EXPECT_EQ(main.PanelEnableCom->isChecked(), panelOwns);
        for (int i = 0; i <= 1; ++i) {
            // While the panel owns the levels, sliders 0 and 1 and their zero buttons are disabled
            // and their gain labels hidden.
            EXPECT_EQ(main.LevelSlider(i)->isEnabled(), !panelOwns);
            EXPECT_EQ(main.ZeroLevel(i)->isEnabled(), !panelOwns);
            EXPECT_EQ(main.GainLabel(i)->isHidden(), panelOwns);
        }
        EXPECT_EQ(main.LevelSlider(2)->isEnabled(), slider2Enabled);
        for (int input = 1; input <= 4; ++input)
            EXPECT_EQ(DeviceShadow.SentInputLevel(input), kShadowReset);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    }
}

TEST_F(ViewMenuTest, PanelFlagKeepsOnlyItsLowestBit)
{
    // A flag stored as -1 (True) counts as on: the item turns it off.
    Settings.PanelLevelControlsEnabled = -1;
    mainWindow().PanelEnableCom->trigger();
    // -1 has its lowest bit set, so the trigger clears it to 0.
    EXPECT_EQ(Settings.PanelLevelControlsEnabled, 0);
    Settings.PanelLevelControlsEnabled = 2;
    mainWindow().PanelEnableCom->trigger();
    // 2 has its lowest bit clear, so the trigger turns the flag on as 1.
    EXPECT_EQ(Settings.PanelLevelControlsEnabled, 1);
}
