// The DSP Settings dialog: the stage options offered for the pending choice,
// the oversize indicator, Apply pressing the right button of the main window
// (or none), and Cancel.
#include "signal_path_fixture.h"

#include "signal_path/dsp_setup_dialog.h"
#include "link/update_driver.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class DspSetupDialogTest : public SignalPathTest {
protected:
    static std::vector<int> visibleStageOptions(DSPSetup& d)
    {
        std::vector<int> shown;
        for (int i = 0; i <= 7; ++i) {
            if (d.StageButton.button(i)->isVisibleTo(&d))
                shown.push_back(i);
        }
        return shown;
    }
};

TEST_F(DspSetupDialogTest, StageOptionsFollowThePendingBandwidthAndConfiguration)
{
    // One click in a case: which option group, and which button index in it.
    struct Click {
        enum Kind { Bandwidth, Configuration, Stages } kind;
        int index;
    };
    // A case starts from bandwidth, configuration and stages passed to start(), then applies its
    // clicks in order. It expects the visible stage options and the pending stage count.
    struct Case {
        const char* name;
        int16_t bandwidth, configuration, stages;
        std::vector<Click> clicks;
        std::vector<int> visible;
        int16_t pending;
    };
    // Example: "16 kHz chosen with four mono stages pending" starts at bandwidth 2, mono, 4
    // stages. Clicking bandwidth 5 leaves options 0 to 2 and lowers the pending count to 3. "Back
    // to the current setup" shows the count stays at 3 after returning to bandwidth 2; it is not
    // restored to 4.
    const Case cases[] = {
        {"stereo at 16 kHz opens with option 2 only", 5, 1, 1, {}, {0}, 1},
        {"mono at 6.5 kHz, four stages", 2, 0, 4, {}, {0, 1, 2, 3}, 4},
        {"16 kHz chosen with four mono stages pending", 2, 0, 4, {{Click::Bandwidth, 5}}, {0, 1, 2}, 3},
        {"stereo linked chosen from mono at 6.5 kHz", 2, 0, 4, {{Click::Configuration, 1}}, {0, 1, 2, 3}, 2},
        {"stereo at 11 kHz", 2, 0, 4, {{Click::Configuration, 2}, {Click::Bandwidth, 4}}, {0, 1}, 2},
        {"stereo at 8.0 kHz offers more than it allows", 2, 0, 1,
         {{Click::Configuration, 1}, {Click::Bandwidth, 3}, {Click::Stages, 2}}, {0, 1, 2}, 3},
        {"back to the current setup", 2, 0, 4, {{Click::Bandwidth, 5}, {Click::Bandwidth, 2}}, {0, 1, 2, 3}, 3},
        {"the current stereo setup", 0, 2, 2, {{Click::Configuration, 0}, {Click::Configuration, 2}}, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own setup, so no case depends on the one before.
        start(c.bandwidth, c.configuration, c.stages);
        auto& d = load<DSPSetup>();
        for (const Click& click : c.clicks) {
            ui::OptionGroup& group = click.kind == Click::Bandwidth       ? d.BWButton
                                     : click.kind == Click::Configuration ? d.ConfigButton
                                                                          : d.StageButton;
            group.button(click.index)->click();
        }
        EXPECT_EQ(visibleStageOptions(d), c.visible);
        EXPECT_EQ(d.PendingStageCount, c.pending);
        // The selected stage option is always the pending count minus one.
        EXPECT_EQ(d.StageButton.selected(), c.pending - 1);
        EXPECT_FALSE(d.OversizeIndicator->isVisibleTo(&d));
        // Nothing is applied while the choice is pending.
        EXPECT_EQ(Settings.BandwidthIndex, c.bandwidth);
        EXPECT_EQ(Settings.ChannelConfiguration, c.configuration);
        EXPECT_EQ(Settings.DspStageCount, c.stages);
        // Unloading makes the next case's load build a fresh dialog from its own start values.
        ui::Windows::unload(DSPSetup::kFormName);
    }
}

TEST_F(DspSetupDialogTest, OversizeIndicatorOnlyWhileTheCurrentSetupIsPending)
{
    start(0, 0, 2);
    // Stage 2 is marked oversized before the load. The indicator shows only while the pending
    // choice equals the current 0/0/2 setup: bandwidth 1 hides it, bandwidth 0 brings it back, and
    // configuration 2 hides it again.
    Device.StageOversize(2) = 1;
    auto& d = load<DSPSetup>();
    EXPECT_EQ(d.OversizeIndicator->text(), "Oversized Filters");
    EXPECT_TRUE(d.OversizeIndicator->isVisibleTo(&d));
    d.BWButton.button(1)->click();
    EXPECT_FALSE(d.OversizeIndicator->isVisibleTo(&d));
    d.BWButton.button(0)->click();
    EXPECT_TRUE(d.OversizeIndicator->isVisibleTo(&d));
    d.ConfigButton.button(2)->click();
    EXPECT_FALSE(d.OversizeIndicator->isVisibleTo(&d));
}

TEST_F(DspSetupDialogTest, ApplyPressesTheMainWindowsBandwidthOrStageButtonOrNothing)
{
    struct Case {
        const char* name;
        int bandwidth, configuration, stageOption;  // -1: not clicked
        // The bandwidth button's handler sends the whole setup at once; the
        // stage button's only sets the countdown.
        bool setupApplied;
        bool stagesChanged;
    };
    // "same values clicked" picks bandwidth 0, configuration 0 and option 1 (two stages), which
    // equals start(0, 0, 2), so nothing is applied. With bandwidth and stage count both changed,
    // only the bandwidth path runs, which is why stagesChanged stays false.
    const Case cases[] = {
        {"nothing changed", -1, -1, -1, false, false},
        {"same values clicked", 0, 0, 1, false, false},
        {"stage count only", -1, -1, 0, false, true},
        {"bandwidth", 3, -1, -1, true, false},
        {"bandwidth and stage count", 3, -1, 0, true, false},
        {"configuration", -1, 2, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(0, 0, 2);
        Panel.SettingsSendCountdown = 0;
        int16_t bandwidth = 0, configuration = 0, stages = 2;
        // Acts as the operator of the modal dialog. It records the pending values just before
        // Accept, and these become the expected Settings and main-window selections.
        operatorDoes = [&](ui::Form& window) {
            auto& d = static_cast<DSPSetup&>(window);
            if (c.bandwidth >= 0)
                d.BWButton.button(c.bandwidth)->click();
            if (c.configuration >= 0)
                d.ConfigButton.button(c.configuration)->click();
            if (c.stageOption >= 0)
                d.StageButton.button(c.stageOption)->click();
            bandwidth = d.PendingBandwidth;
            configuration = d.PendingConfiguration;
            stages = d.PendingStageCount;
            d.AcceptButton->click();
        };
        modalShown.clear();
        main->DSPChangeCom->trigger();
        EXPECT_EQ(modalShown, std::vector<std::string>{"DSPSetup"});
        // Accepting both closes and unloads the dialog.
        EXPECT_FALSE(ui::Windows::isLoaded(DSPSetup::kFormName));
        EXPECT_EQ(Settings.BandwidthIndex, bandwidth);
        EXPECT_EQ(Settings.ChannelConfiguration, configuration);
        EXPECT_EQ(Settings.DspStageCount, stages);
        // Commands go out only when the bandwidth handler sends the whole setup.
        EXPECT_EQ(!commands().empty(), c.setupApplied);
        // (The setup's rebuild reloads the high-pass dialogs, whose loads set
        // the countdown too.)
        EXPECT_EQ(Panel.SettingsSendCountdown == 5, c.stagesChanged || c.setupApplied);
        // The main window's own option groups end up selecting what was applied.
        EXPECT_EQ(main->BWButton.selected(), bandwidth);
        EXPECT_EQ(main->StageButton.selected(), stages - 1);
        if (c.setupApplied) {
            EXPECT_EQ(sentBandwidthIndex(), bandwidth);
        }
    }
}

TEST_F(DspSetupDialogTest, CancelEscAndTheCloseBoxChangeNothing)
{
    start(0, 0, 2);
    // The same three pending changes are dismissed three ways, and each way must leave Settings,
    // the commands and the countdown as they were.
    for (const char* how : {"Cancel", "Esc", "close box"}) {
        SCOPED_TRACE(how);
        Panel.SettingsSendCountdown = 0;
        operatorDoes = [&](ui::Form& window) {
            auto& d = static_cast<DSPSetup&>(window);
            d.BWButton.button(4)->click();
            d.ConfigButton.button(1)->click();
            d.StageButton.button(0)->click();
            if (std::string(how) == "Cancel")
                d.CancelButton->click();
            else if (std::string(how) == "Esc")
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        };
        main->DSPChangeCom->trigger();
        EXPECT_FALSE(ui::Windows::isLoaded(DSPSetup::kFormName));
        EXPECT_EQ(Settings.BandwidthIndex, 0);
        EXPECT_EQ(Settings.ChannelConfiguration, 0);
        EXPECT_EQ(Settings.DspStageCount, 2);
        EXPECT_TRUE(commands().empty());
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        // Runs the deferred deletions the dismissal posted before the next dismissal method is
        // tried.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
