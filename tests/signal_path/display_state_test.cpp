// The dialogs beside a live display: the load asks whether one is shown
// without loading one, the unload gives the main window and the displays'
// Close and Print back (not the DSP Settings dialog's), and the openers open
// modeless while a display is shown.
#include "signal_path_fixture.h"

#include "signal_path/path_correction.h"
#include "link/display_windows.h"
#include "main/control_windows.h"
#include "settings/panel_state.h"

#include <QPushButton>

namespace {

class LiveDisplayStandIn : public ui::Form, public LiveDisplayButtons {
public:
    explicit LiveDisplayStandIn(const char* name) : ui::Form(name) {}
    void setCloseAndPrintEnabled(bool enabled) override { closeAndPrintEnabled = enabled; }
    bool closeAndPrintEnabled = true;
};

const char* const kDialogs[] = {"IHPFSetup",      "OHPFSetup",        "LimiterSetup", "AGCSetup",
                                "PathCorrection", "HeadphoneControl", "DSPSetup"};

class DisplayStateTest : public SignalPathTest {
protected:
    void SetUp() override
    {
        SignalPathTest::SetUp();
        for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow})
            ui::Windows::registerWindow(name, [name] { return new LiveDisplayStandIn(name); });
    }

    static LiveDisplayStandIn& display(const char* name)
    {
        return *dynamic_cast<LiveDisplayStandIn*>(ui::Windows::load(name));
    }

    // The analyzer shown, the main window put aside and the displays' buttons
    // disabled, as an opener leaves them.
    void besideTheAnalyzer()
    {
        display(kAnalyzerWindow).show();
        Panel.DisplayMode = 2;
        main->hide();
        setLiveDisplayButtonsEnabled(false);
    }
};

TEST_F(DisplayStateTest, LoadAsksWhetherADisplayIsShownWithoutLoadingOne)
{
    start();
    // The setup's labelling loaded both displays hidden.
    for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow})
        ui::Windows::unload(name);
    for (const char* name : kDialogs) {
        SCOPED_TRACE(name);
        ASSERT_NE(ui::Windows::load(name), nullptr);
        EXPECT_FALSE(ui::Windows::isLoaded(kAnalyzerWindow));
        EXPECT_FALSE(ui::Windows::isLoaded(kCoefDisplayWindow));
        ui::Windows::unload(name);
    }
}

TEST_F(DisplayStateTest, UnloadBesideADisplayGivesTheMainWindowAndTheDisplayButtonsBack)
{
    start();
    for (const char* name : kDialogs) {
        SCOPED_TRACE(name);
        besideTheAnalyzer();
        ASSERT_NE(ui::Windows::load(name), nullptr);
        ui::Windows::unload(name);
        const bool restores = std::string(name) != "DSPSetup";
        EXPECT_EQ(main->isVisible(), restores);
        EXPECT_EQ(display(kAnalyzerWindow).closeAndPrintEnabled, restores);
        EXPECT_EQ(display(kCoefDisplayWindow).closeAndPrintEnabled, restores);
    }
}

TEST_F(DisplayStateTest, PathDelayButtonOpensModelessBesideADisplay)
{
    start();
    display(kAnalyzerWindow).show();
    Panel.DisplayMode = 2;
    main->show();
    main->Command20->click();
    EXPECT_TRUE(modalShown.empty());
    auto* dialog = ui::Windows::findAs<PathCorrection>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(display(kAnalyzerWindow).closeAndPrintEnabled);
    dialog->OKButton->click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(display(kAnalyzerWindow).closeAndPrintEnabled);
}

} // namespace
