// Opening a stage's or equalizer's control window and the signal-path
// dialogs: the caption suffixes, modal or modeless by the display state, and
// what a window's unload gives back.
#include "controls_fixture.h"
#include "focus_mark.h"

#include "main/dsp_controls.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

class ControlWindowsTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        registerControlWindows({"CtlLPF", "CtlSIF", "CtlEDGE", "CtlLCE_EQ", "AGCSetup", "LimiterSetup", "IHPFSetup",
                                "OHPFSetup"});
    }

    static QString captionOf(const char* name)
    {
        ui::Form* window = ui::Windows::find(name);
        // An empty string stands for a window that is not loaded.
        return window != nullptr ? window->windowTitle() : QString();
    }
    static bool displayButtonsEnabled()
    {
        // True only when both displays have Close and Print enabled.
        return coefDisplayWindow().closeAndPrintEnabled && analyzerWindow().closeAndPrintEnabled;
    }
    static void activate(QWidget& window)
    {
        // Waiting for activation makes the later focus checks see the main window's real focus.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

struct SuffixCase {
    int16_t stage;
    int16_t configuration;
    const char* suffix;
};

TEST_F(ControlWindowsTest, FilterCaptionSuffixes)
{
    // The number follows two spaces. Configuration 1 marks only stages 1 and 2 as left/right. In
    // configuration 2, stages 3 and 4 become right filters 1 and 2, that is stage minus two.
    const SuffixCase cases[] = {
        {1, 0, " (Filter  1)"},
        {2, 0, " (Filter  2)"},
        {4, 0, " (Filter  4)"},
        {1, 1, " (Left/Right Filter  1)"},
        {2, 1, " (Left/Right Filter  2)"},
        {3, 1, " (Filter  3)"},
        {2, 2, " (Left Filter  2)"},
        {3, 2, " (Right Filter  1)"},
        {4, 2, " (Right Filter  2)"},
    };
    for (const SuffixCase& c : cases)
        EXPECT_EQ(filterCaptionSuffix(c.stage, c.configuration), c.suffix) << c.stage << " " << c.configuration;
}

TEST_F(ControlWindowsTest, EqualizerCaptionSuffixes)
{
    // In configuration 1 only equalizer 1 is left/right; equalizer 2 stays mono.
    const SuffixCase cases[] = {
        {1, 0, " (Mono Equalizer)"},    {2, 0, " (Mono Equalizer)"},  {1, 1, " (Left/Right Equalizer)"},
        {2, 1, " (Mono Equalizer)"},    {1, 2, " (Left Equalizer)"},  {2, 2, " (Right Equalizer)"},
    };
    for (const SuffixCase& c : cases)
        EXPECT_EQ(equalizerCaptionSuffix(c.stage, c.configuration), c.suffix) << c.stage << " " << c.configuration;
}

TEST_F(ControlWindowsTest, WithoutADisplayTheWindowOpensModalAndLoadedAfresh)
{
    RavazaControl& w = mainWindow();
    // The default display mode opens the window modal, and the main window stays shown while it
    // runs.
    Settings.StageFilterType(2) = typeCode(FilterType::Lowpass);
    w.StageControlButton(2)->click();
    EXPECT_EQ(Panel.CurrentStage, 2);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"load CtlLPF", "modal CtlLPF, main window shown"}));
    EXPECT_EQ(captionOf("CtlLPF"), "Caption of CtlLPF (Filter  2)");

    // Still loaded (hidden): opened again, it is unloaded and loaded anew, and
    // its caption has one suffix.
    Settings.ChannelConfiguration = 2;
    Settings.StageFilterType(4) = typeCode(FilterType::Lowpass);
    w.StageControlButton(4)->click();
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"unload CtlLPF", "load CtlLPF", "modal CtlLPF, main window shown"}));
    EXPECT_EQ(captionOf("CtlLPF"), "Caption of CtlLPF (Right Filter  2)");
}

TEST_F(ControlWindowsTest, BesideADisplayTheMainWindowStepsAsideUntilTheWindowUnloads)
{
    RavazaControl& w = mainWindow();
    // Display mode 2 opens the window modeless: no modal entry is logged, the main window hides
    // and both displays lose Close and Print.
    Panel.DisplayMode = 2;
    Settings.StageFilterType(1) = typeCode(FilterType::Lowpass);
    w.StageControlButton(1)->click();

    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"load CtlLPF"}));
    ui::Form* window = ui::Windows::find("CtlLPF");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(coefDisplayWindow().closeAndPrintEnabled);
    EXPECT_FALSE(analyzerWindow().closeAndPrintEnabled);

    // Opening it again while it is open keeps the main window aside.
    w.StageControlButton(1)->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(displayButtonsEnabled());

    ui::Windows::unload("CtlLPF");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(displayButtonsEnabled());
}

TEST_F(ControlWindowsTest, SpectralInverseWindowAlwaysOpensModalWithTheMainWindow)
{
    RavazaControl& w = mainWindow();
    // Although a display mode is set, the spectral inverse window still runs modal, and the
    // display buttons stay enabled.
    Panel.DisplayMode = 1;
    Settings.StageFilterType(3) = typeCode(FilterType::SpectralInverse);
    w.StageControlButton(3)->click();
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"load CtlSIF", "modal CtlSIF, main window shown"}));
    EXPECT_EQ(captionOf("CtlSIF"), "Caption of CtlSIF (Filter  3)");
    EXPECT_TRUE(displayButtonsEnabled());
}

TEST_F(ControlWindowsTest, EqualizerWindowsByTypeWithTheirSuffix)
{
    RavazaControl& w = mainWindow();
    Settings.ChannelConfiguration = 1;
    Settings.EqualizerType(1) = typeCode(EqualizerType::SpectralGraphic);
    w.EqualizerControlButton(1)->click();
    EXPECT_EQ(Panel.CurrentEqualizer, 1);
    EXPECT_EQ(captionOf("CtlEDGE"), "Caption of CtlEDGE (Left/Right Equalizer)");

    // A code outside the table takes the compressor/expander window, and a
    // display puts the main window aside.
    Panel.DisplayMode = 1;
    // Code 7 is outside the equalizer type table.
    Settings.EqualizerType(2) = 7;
    w.EqualizerControlButton(2)->click();
    EXPECT_EQ(Panel.CurrentEqualizer, 2);
    EXPECT_EQ(captionOf("CtlLCE_EQ"), "Caption of CtlLCE_EQ (Mono Equalizer)");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ControlWindowsTest, AWindowNotBuiltOrATypeWithoutWindowChangesNothing)
{
    RavazaControl& w = mainWindow();
    Panel.DisplayMode = 2;
    // A notch stage, code 17 and code -1 each leave the main window shown and the display buttons
    // enabled, and log no event.
    for (int16_t type : {typeCode(FilterType::Notch), int16_t{17}, int16_t{-1}}) {
        SCOPED_TRACE(type);
        Settings.StageFilterType(1) = type;
        w.StageControlButton(1)->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(displayButtonsEnabled());
        EXPECT_TRUE(takeEvents().empty());
    }
}

struct DialogCase {
    const char* what;
    std::function<QPushButton*(RavazaControl&)> button;
    const char* dialog;
    // Whether a second opening unloads and reloads the dialog, or shows the loaded one again.
    bool loadedAfresh;
};

TEST_F(ControlWindowsTest, SignalPathDialogButtons)
{
    const DialogCase cases[] = {
        {"AGC Setup", [](RavazaControl& w) { return w.AGCSetupButton; }, "AGCSetup", true},
        {"Limiter Setup", [](RavazaControl& w) { return w.LimiterSetupButton; }, "LimiterSetup", true},
        {"IHPF Setup", [](RavazaControl& w) { return w.Command22; }, "IHPFSetup", false},
        {"OHPF Setup", [](RavazaControl& w) { return w.Command23; }, "OHPFSetup", false},
    };
    RavazaControl& w = mainWindow();
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.dialog;
        // Mode 0 first, so the dialog runs modal and is left loaded but hidden.
        Panel.DisplayMode = 0;
        c.button(w)->click();
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{"load " + name, "modal " + name + ", main window shown"}));
        EXPECT_EQ(captionOf(c.dialog), "Caption of " + QString::fromStdString(name));

        // Opened again (still loaded, hidden) beside a display: modeless, and
        // loaded afresh only where the button says so.
        Panel.DisplayMode = 2;
        c.button(w)->click();
        const std::vector<std::string> again =
            c.loadedAfresh ? std::vector<std::string>{"unload " + name, "load " + name} : std::vector<std::string>{};
        EXPECT_EQ(takeEvents(), again);
        EXPECT_TRUE(ui::Windows::find(c.dialog)->isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(displayButtonsEnabled());

        ui::Windows::unload(c.dialog);
        // The unload's own events are dropped before checking that the main window and the buttons
        // are back.
        takeEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(displayButtonsEnabled());
    }
}

// A clicked button keeps the focus, with its mark, after the window it opened
// has closed: Enter or Space presses that button again, or nothing where the
// main window comes back from beside a display with no control focused; never
// the first tab stop ("Limiter Out", which would switch the limiter).
TEST_F(ControlWindowsTest, EnterOrSpaceAfterAClickedButtonsWindowClosedPressesThatButtonOrNothing)
{
    struct Case {
        const char* what;
        int16_t displayMode;  // 0: the window opens modal; 2: beside a display, the main window aside
        Qt::Key key;
        bool pressesAgain;    // false: the main window holds the focus itself
    };
    const Case cases[] = {
        {"modal window, Enter", 0, Qt::Key_Return, true},
        {"modal window, keypad Enter", 0, Qt::Key_Enter, true},
        {"modal window, Space", 0, Qt::Key_Space, true},
        {"beside a display, Enter", 2, Qt::Key_Return, false},
        {"beside a display, Space", 2, Qt::Key_Space, false},
    };
    RavazaControl& w = mainWindow();
    Settings.StageFilterType(1) = typeCode(FilterType::Lowpass);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel.DisplayMode = c.displayMode;
        // The main window must be active for the mouse click to move focus onto the button.
        activate(w);
        // The key must not reach the limiter switch, so its setting is kept here for comparison.
        const int16_t limiter = Settings.LimiterIn;
        QTest::mouseClick(w.StageControlButton(1), Qt::LeftButton);
        // Beside a display the window stays open modeless, so it is closed by hand. In modal mode
        // the modal runner has already returned.
        if (c.displayMode != 0)
            ui::Windows::unload("CtlLPF");
        activate(w);
        takeEvents();

        QWidget* focus = QApplication::focusWidget();
        if (c.pressesAgain) {
            ASSERT_EQ(focus, w.StageControlButton(1));
            EXPECT_TRUE(drawnWithFocusMark(*w.StageControlButton(1)));
        } else {
            ASSERT_EQ(focus, &w);
        }
        // The key goes to whichever widget holds the focus, the way a real key press would.
        QTest::keyClick(focus, c.key);

        EXPECT_EQ(Settings.LimiterIn, limiter);
        const std::vector<std::string> events = takeEvents();
        if (c.pressesAgain)
            EXPECT_NE(std::find(events.begin(), events.end(), "load CtlLPF"), events.end());
        else
            EXPECT_TRUE(events.empty());
        // Each case starts with CtlLPF unloaded, whether or not the key reopened it.
        if (ui::Windows::isLoaded("CtlLPF"))
            ui::Windows::unload("CtlLPF");
        takeEvents();
    }
}

} // namespace
