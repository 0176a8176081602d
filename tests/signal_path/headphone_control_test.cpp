// The headphone monitor dialog: its source lists, codes the lists cannot
// show, "Enable Panel Controls" from the dialog and from the main window's
// Settings item, the load, the opener, and what reaches the unit.
#include "signal_path_fixture.h"

#include "signal_path/headphone_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class HeadphoneControlTest : public SignalPathTest {
protected:
    // The labels that turn grey (128, 128, 128) while "Enable Panel Controls" is checked.
    static std::vector<QLabel*> greyedLabels(HeadphoneControl& d)
    {
        return {d.LeftAmpLabel,       d.RightAmpLabel,    d.SelectLabel,       d.VolumeScrollLabel,
                d.VolumeLabel,        d.BalanceScrollLabel, d.BalanceLeftLabel, d.BalanceRightLabel};
    }
    // The controls disabled while the box is checked. CloseButton is not among them and stays
    // enabled.
    static std::vector<QWidget*> panelOwnedControls(HeadphoneControl& d)
    {
        return {d.LeftAmpCombo, d.RightAmpCombo, d.VolumeScroll, d.BalanceScroll, d.Command1, d.ZeroButton,
                d.SignalSelect.button(0), d.SignalSelect.button(1), d.SignalSelect.button(2)};
    }
};

TEST_F(HeadphoneControlTest, ListsFollowTheConfigurationAndStageCount)
{
    // Mono grows by one entry per stage (11, then 12). The stereo configurations have 14 entries
    // at one stage and 16 at two.
    const struct {
        int16_t configuration;
        int16_t stages;
        int count;
        const char* last;
    } cases[] = {{0, 1, 11, "Filter  1 Output"},
                 {0, 2, 12, "Filter  2 Output"},
                 {1, 1, 14, "Right Filt  1 Output"},
                 {2, 2, 16, "Right Filt  2 Output"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.configuration) + "/" + std::to_string(c.stages));
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.stages;
        auto& d = load<HeadphoneControl>();
        // Both source lists are built alike, so count and last entry are checked on each.
        for (QComboBox* list : {d.LeftAmpCombo, d.RightAmpCombo}) {
            ASSERT_EQ(list->count(), c.count);
            EXPECT_EQ(list->itemText(c.count - 1), c.last);
        }
        const bool mono = c.configuration == 0;
        EXPECT_EQ(d.LeftAmpCombo->itemText(0), mono ? "Pri In (Pre-Delay)" : "Left In (Pre-Delay)");
        EXPECT_EQ(d.LeftAmpCombo->itemText(4), mono ? "Pri In (Post-Delay)" : "Left In (Post-Delay)");
        // Mono and stereo lists differ by index. In mono, index 9 is the line output and index 10
        // the first filter; in stereo those indices hold the right EQ output and the left line
        // output.
        EXPECT_EQ(d.LeftAmpCombo->itemText(9), mono ? "Line Output" : "Right EQ Output");
        EXPECT_EQ(d.LeftAmpCombo->itemText(10), mono ? "Filter  1 Output" : "Left Line Output");
        // Unloading lets the next case's load rebuild the lists for its configuration and stage
        // count.
        ui::Windows::unload(HeadphoneControl::kFormName);
    }
}

TEST_F(HeadphoneControlTest, ChoiceStoresItsCodeAndCodesTheListsCannotShowAreLimited)
{
    Settings.ChannelConfiguration = 0;
    Settings.DspStageCount = 1;
    const struct {
        int16_t left, right;
        int16_t shownLeft, shownRight;
    } cases[] = {{9, -7, 6, -4}, {-4, 6, -4, 6}, {3, 0, 3, 0}, {32767, -32768, 6, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
        Settings.HeadphoneLeftSource = c.left;
        Settings.HeadphoneRightSource = c.right;
        auto& d = load<HeadphoneControl>();
        // The load writes the limited code back into Settings, not just into the combo.
        EXPECT_EQ(Settings.HeadphoneLeftSource, c.shownLeft);
        EXPECT_EQ(Settings.HeadphoneRightSource, c.shownRight);
        EXPECT_EQ(d.LeftAmpCombo->currentIndex(), c.shownLeft + 4);
        EXPECT_EQ(d.RightAmpCombo->currentIndex(), c.shownRight + 4);
        ui::Windows::unload(HeadphoneControl::kFormName);
    }

    auto& d = load<HeadphoneControl>();
    Panel.SettingsSendCountdown = 0;
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice. So the
    // signal is emitted by hand, and index 9 stores code 5 (9 - 4).
    d.LeftAmpCombo->setCurrentIndex(9);
    emit d.LeftAmpCombo->activated(9);
    EXPECT_EQ(Settings.HeadphoneLeftSource, 5);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(HeadphoneControlTest, EnablePanelControlsGreysAndDisablesAndSetsBothFlags)
{
    start();
    Settings.PanelHeadphoneEnabled = 0;
    Settings.PanelHeadphoneEnabled2 = 0;
    auto& d = load<HeadphoneControl>();
    EXPECT_FALSE(d.ControlEnable->isChecked());
    // The normal label colour is taken before any toggle. The ASSERT_NE makes sure grey differs
    // from it, so the colour checks below can tell the two states apart.
    const QColor normal = d.LeftAmpLabel->palette().color(QPalette::WindowText);
    ASSERT_NE(normal, QColor(128, 128, 128));

    // The first click checks the box and the second unchecks it. Both flags, the menu item, the
    // label colours and the enabled states follow each time.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Panel.SettingsSendCountdown = 0;
        d.ControlEnable->click();
        EXPECT_EQ(d.ControlEnable->isChecked(), on);
        EXPECT_EQ(Settings.PanelHeadphoneEnabled, on ? 1 : 0);
        EXPECT_EQ(Settings.PanelHeadphoneEnabled2, on ? 1 : 0);
        EXPECT_EQ(main->PanelHeadphoneEnableCom->isChecked(), on);
        for (QLabel* label : greyedLabels(d))
            EXPECT_EQ(label->palette().color(QPalette::WindowText), on ? QColor(128, 128, 128) : normal)
                << label->objectName().toStdString();
        for (QWidget* w : panelOwnedControls(d))
            EXPECT_EQ(w->isEnabled(), !on) << w->objectName().toStdString();
        EXPECT_TRUE(d.CloseButton->isEnabled());
        // Each toggle sets the countdown to 5.
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    }
}

TEST_F(HeadphoneControlTest, LoadChecksTheBoxWhenEitherFlagIsSetAndMakesThemEqual)
{
    const struct {
        int16_t first, second;
        bool checked;
    } cases[] = {{1, 0, true}, {0, 1, true}, {1, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        Settings.PanelHeadphoneEnabled = c.first;
        Settings.PanelHeadphoneEnabled2 = c.second;
        Settings.HeadphoneMute = 1;
        // An unchecked box runs no handler, which leaves the menu item alone.
        main->PanelHeadphoneEnableCom->setChecked(false);
        auto& d = load<HeadphoneControl>();
        EXPECT_EQ(d.ControlEnable->isChecked(), c.checked);
        EXPECT_EQ(Settings.PanelHeadphoneEnabled, c.checked ? 1 : 0);
        EXPECT_EQ(Settings.PanelHeadphoneEnabled2, c.checked ? 1 : 0);
        EXPECT_EQ(main->PanelHeadphoneEnableCom->isChecked(), c.checked);
        // HeadphoneMute was set to 1 before every load, and each load clears it.
        EXPECT_EQ(Settings.HeadphoneMute, 0);
        ui::Windows::unload(HeadphoneControl::kFormName);
    }
}

TEST_F(HeadphoneControlTest, LoadLimitsVolumeBalanceAndListenTo)
{
    const struct {
        int16_t volume, balance, listenTo;
        int16_t shownVolume, shownBalance, shownListenTo;
        const char* label;
    } cases[] = {{192, 0, 0, 192, 0, 0, "0dB"},
                 {300, 61, 5, 255, 60, 2, "+31.5dB"},
                 {10, -100, -3, 96, -60, 0, "-48.0dB"},
                 {191, -5, 1, 191, -5, 1, "-0.5dB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Settings.HeadphoneVolume = c.volume;
        Settings.HeadphoneBalance = c.balance;
        Settings.HeadphoneListenTo = c.listenTo;
        auto& d = load<HeadphoneControl>();
        EXPECT_EQ(Settings.HeadphoneVolume, c.shownVolume);
        EXPECT_EQ(Settings.HeadphoneBalance, c.shownBalance);
        EXPECT_EQ(Settings.HeadphoneListenTo, c.shownListenTo);
        EXPECT_EQ(d.VolumeLabel->text(), c.label);
        EXPECT_EQ(d.SignalSelect.selected(), c.shownListenTo);
        ui::Windows::unload(HeadphoneControl::kFormName);
    }

    // Both flags are cleared so the panel-owned controls are enabled and the clicks below take
    // effect.
    Settings.PanelHeadphoneEnabled = 0;
    Settings.PanelHeadphoneEnabled2 = 0;
    auto& d = load<HeadphoneControl>();
    d.BalanceScroll->setValue(40);
    // Command1 resets the balance to 0, and ZeroButton below resets the volume to 192 (0dB).
    d.Command1->click();
    EXPECT_EQ(Settings.HeadphoneBalance, 0);
    d.VolumeScroll->setValue(230);
    d.ZeroButton->click();
    EXPECT_EQ(Settings.HeadphoneVolume, 192);
    EXPECT_EQ(d.VolumeLabel->text(), "0dB");
    d.SignalSelect.button(2)->click();
    EXPECT_EQ(Settings.HeadphoneListenTo, 2);
}

TEST_F(HeadphoneControlTest, SettingsItemWorksThroughTheDialogAndLeavesItHidden)
{
    start();
    Settings.PanelHeadphoneEnabled = 0;
    Settings.PanelHeadphoneEnabled2 = 0;
    ASSERT_FALSE(ui::Windows::isLoaded(HeadphoneControl::kFormName));

    // The Settings item loads the dialog hidden and toggles its check box, so the dialog's handler
    // sets both flags and disables the controls.
    main->PanelHeadphoneEnableCom->trigger();
    auto* d = ui::Windows::findAs<HeadphoneControl>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->ControlEnable->isChecked());
    EXPECT_EQ(Settings.PanelHeadphoneEnabled, 1);
    EXPECT_EQ(Settings.PanelHeadphoneEnabled2, 1);
    EXPECT_TRUE(main->PanelHeadphoneEnableCom->isChecked());
    EXPECT_FALSE(d->LeftAmpCombo->isEnabled());

    main->PanelHeadphoneEnableCom->trigger();
    // The second trigger reuses the same hidden dialog instead of loading another one.
    EXPECT_EQ(ui::Windows::findAs<HeadphoneControl>(), d);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->ControlEnable->isChecked());
    EXPECT_EQ(Settings.PanelHeadphoneEnabled, 0);
    EXPECT_EQ(Settings.PanelHeadphoneEnabled2, 0);
    EXPECT_FALSE(main->PanelHeadphoneEnableCom->isChecked());
    EXPECT_TRUE(d->LeftAmpCombo->isEnabled());
    // Neither trigger shows a modal dialog.
    EXPECT_TRUE(modalShown.empty());
}

TEST_F(HeadphoneControlTest, HeadphonesButtonLoadsTheDialogAfreshForThePresentSetup)
{
    start(0, 0, 1);
    Settings.PanelHeadphoneEnabled = 0;
    Settings.PanelHeadphoneEnabled2 = 0;
    // Left loaded hidden by the Settings item in mono, where code 5 is the
    // line output.
    main->PanelHeadphoneEnableCom->trigger();
    // Mono with one stage gives 11 entries. Code 5 is index 9, the line output.
    ASSERT_EQ(ui::Windows::findAs<HeadphoneControl>()->LeftAmpCombo->count(), 11);
    Settings.HeadphoneLeftSource = 5;
    // The configuration changes to stereo while the old dialog stays loaded. The button must
    // rebuild the dialog for the new setup, where index 9 of 14 entries is "Right EQ Output".
    start(0, 1, 1);
    ASSERT_TRUE(ui::Windows::isLoaded(HeadphoneControl::kFormName));

    operatorDoes = [](ui::Form& window) {
        auto& d = static_cast<HeadphoneControl&>(window);
        EXPECT_EQ(d.LeftAmpCombo->count(), 14);
        EXPECT_EQ(d.LeftAmpCombo->currentText(), "Right EQ Output");
        // The check box as the Settings item left it.
        EXPECT_TRUE(d.ControlEnable->isChecked());
        d.CloseButton->click();
    };
    main->Command21->click();
    EXPECT_EQ(modalShown, std::vector<std::string>{"HeadphoneControl"});
    // Closing the modal dialog unloads it, including the instance the Settings item had left
    // loaded.
    EXPECT_FALSE(ui::Windows::isLoaded(HeadphoneControl::kFormName));
}

TEST_F(HeadphoneControlTest, VolumeBalanceAndListenToResendOnlyThePanelFlags)
{
    Settings.PanelHeadphoneEnabled = 0;
    Settings.PanelHeadphoneEnabled2 = 0;
    start();
    auto& d = load<HeadphoneControl>();
    // Loading the dialog sends nothing.
    EXPECT_EQ(sendChanges(), std::vector<Sent>{});
    // Command 129's value carries 16 whenever PanelLevelControlsEnabled is set. Volume, balance
    // and listen-to each resend only this command.
    const int flags = Settings.PanelLevelControlsEnabled != 0 ? 16 : 0;
    d.VolumeScroll->setValue(200);
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{129, flags}}));
    d.BalanceScroll->setValue(-20);
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{129, flags}}));
    d.SignalSelect.button(1)->click();
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{129, flags}}));
    // The sources are stored and go nowhere.
    d.LeftAmpCombo->setCurrentIndex(9);
    emit d.LeftAmpCombo->activated(9);
    EXPECT_EQ(sendChanges(), std::vector<Sent>{});
    d.ControlEnable->click();
    // Checking the box adds 32 and 64 to the same command's value.
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{129, flags + 32 + 64}}));
}

} // namespace
