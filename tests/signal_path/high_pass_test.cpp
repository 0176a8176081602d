// The input and output high-pass dialogs: one table for both, the cutoff by
// slider position and by stored value, the in/out switch through the main
// window's button, and what reaches the unit.
#include "signal_path_fixture.h"

#include "signal_path/signal_path_dialogs.h"
#include "core/numbers.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Describes one of the two dialogs as pointers to members, so every test body below runs unchanged
// for the input and the output filter; the other* members name the twin's settings and main-window
// button so a test can check that they stay untouched.
struct Twin {
    const char* name;
    int16_t SettingsModel::*cutoff;
    int16_t SettingsModel::*in;
    QPushButton* RavazaControl::*mainButton;
    const char* inCaption;
    const char* outCaption;
    // The other twin's settings, which this one must never touch.
    int16_t SettingsModel::*otherCutoff;
    int16_t SettingsModel::*otherIn;
    QPushButton* RavazaControl::*otherButton;
};

const Twin kTwins[] = {
    {"IHPFSetup", &SettingsModel::InputHpfCutoff, &SettingsModel::InputHpfIn, &RavazaControl::InputHPFButton,
     "&IHPF In", "&IHPF Out", &SettingsModel::OutputHpfCutoff, &SettingsModel::OutputHpfIn,
     &RavazaControl::OutputHPFButton},
    {"OHPFSetup", &SettingsModel::OutputHpfCutoff, &SettingsModel::OutputHpfIn, &RavazaControl::OutputHPFButton,
     "&OHPF In", "&OHPF Out", &SettingsModel::InputHpfCutoff, &SettingsModel::InputHpfIn,
     &RavazaControl::InputHPFButton},
};

class HighPassTest : public SignalPathTest {
protected:
    // Loads the dialog named by the twin and casts it; the cast yields null, and the dereference
    // fails, unless the registered window is a HighPassSetup.
    static HighPassSetup& dialog(const Twin& twin)
    {
        return *qobject_cast<HighPassSetup*>(ui::Windows::load(twin.name));
    }
};

TEST_F(HighPassTest, DraggedPositionIsStoredAsTheNearestTenHalvesToEven)
{
    start();
    const struct {
        int position;
        int16_t cutoff;
    } cases[] = {{104, 100}, {105, 100}, {106, 110}, {115, 120}, {125, 120}};
    for (const Twin& twin : kTwins) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(twin.name) + " at " + std::to_string(c.position));
            // Preset to a value no case produces, so a write to the twin's cutoff would show.
            Settings.*twin.otherCutoff = 300;
            HighPassSetup& d = dialog(twin);
            // Cleared so that the expected 5 can only come from the drag.
            Panel.SettingsSendCountdown = 0;
            // The drag passes a position 40 higher first and ends at c.position; only the end
            // position is expected to be stored.
            ui::drag(*d.HScroll1, {c.position + 40, c.position});
            EXPECT_EQ(Settings.*twin.cutoff, c.cutoff);
            EXPECT_EQ(d.CutoffLabel->text(), core::plainNumber(c.cutoff));
            EXPECT_EQ(Panel.SettingsSendCountdown, 5);
            EXPECT_EQ(Settings.*twin.otherCutoff, 300);
            ui::Windows::unload(twin.name);
        }
    }
}

TEST_F(HighPassTest, LoadBringsAStoredCutoffIntoTheSlidersReach)
{
    start();
    const struct {
        int16_t stored;
        int16_t shown;
    } cases[] = {{200, 200}, {50, 100}, {900, 500}, {32767, 500}, {-32768, 100}, {455, 460}};
    for (const Twin& twin : kTwins) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(twin.name) + " stored " + std::to_string(c.stored));
            Settings.*twin.cutoff = c.stored;
            Panel.SettingsSendCountdown = 0;
            HighPassSetup& d = dialog(twin);
            EXPECT_EQ(d.HScroll1->Value(), c.shown);
            EXPECT_EQ(d.HScroll1->Min(), 100);
            EXPECT_EQ(d.HScroll1->Max(), 500);
            EXPECT_EQ(d.CutoffLabel->text(), core::plainNumber(c.shown));
            // The load writes the shown value back to the setting, which also arms the send
            // countdown.
            EXPECT_EQ(Settings.*twin.cutoff, c.shown);
            EXPECT_EQ(Panel.SettingsSendCountdown, 5);
            ui::Windows::unload(twin.name);
        }
    }
}

TEST_F(HighPassTest, DisabledMainButtonGivesADisabledOutButtonWhateverTheSetting)
{
    start();
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        // The setting says In, yet the dialog's button is expected to read Out while the main
        // button is disabled.
        Settings.*twin.in = 1;
        (main->*twin.mainButton)->setEnabled(false);
        HighPassSetup& d = dialog(twin);
        EXPECT_FALSE(d.HPFInOutButton->isEnabled());
        EXPECT_EQ(d.HPFInOutButton->text(), twin.outCaption);
        ui::Windows::unload(twin.name);

        (main->*twin.mainButton)->setEnabled(true);
        HighPassSetup& enabled = dialog(twin);
        EXPECT_TRUE(enabled.HPFInOutButton->isEnabled());
        EXPECT_EQ(enabled.HPFInOutButton->text(), twin.inCaption);
        ui::Windows::unload(twin.name);
    }
}

TEST_F(HighPassTest, TwoPressesRestoreBothCaptionsAndTheSettingAndLeaveTheTwinAlone)
{
    start();
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        HighPassSetup& d = dialog(twin);
        // Captured before the first press so the second press can be checked to restore each of
        // them.
        const int16_t in = Settings.*twin.in;
        const QString caption = d.HPFInOutButton->text();
        const QString mainCaption = (main->*twin.mainButton)->text();
        const int16_t otherIn = Settings.*twin.otherIn;
        const QString otherCaption = (main->*twin.otherButton)->text();

        d.HPFInOutButton->click();
        EXPECT_NE(Settings.*twin.in, in);
        EXPECT_EQ(d.HPFInOutButton->text(), Settings.*twin.in != 0 ? twin.inCaption : twin.outCaption);
        // After a press the main window's button carries the same caption as the dialog's.
        EXPECT_EQ((main->*twin.mainButton)->text(), d.HPFInOutButton->text());

        d.HPFInOutButton->click();
        EXPECT_EQ(Settings.*twin.in, in);
        EXPECT_EQ(d.HPFInOutButton->text(), caption);
        EXPECT_EQ((main->*twin.mainButton)->text(), mainCaption);
        EXPECT_EQ(Settings.*twin.otherIn, otherIn);
        EXPECT_EQ((main->*twin.otherButton)->text(), otherCaption);
        ui::Windows::unload(twin.name);
    }
}

TEST_F(HighPassTest, DraggedInputCutoffSendsBothCutoffs)
{
    start();
    ASSERT_EQ(Settings.OutputHpfCutoff, 200);
    auto& d = load<IHPFSetup>();
    EXPECT_EQ(sendChanges(), std::vector<Sent>{});
    // Ends at 115, which rounds to 120; the unit then receives both cutoffs, the output one
    // unchanged at 200.
    ui::drag(*d.HScroll1, {130, 115});
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{17, 120}, {18, 200}}));

    // The switch goes through the main window's button (whose handler also
    // has the stages' routing recomputed): the switch word, no cutoff.
    ASSERT_NE(Settings.ProcessorIn, 0);
    d.HPFInOutButton->click();
    // Bit 15 for input in, bit 14 for output in, and 0x0FFF below them.
    const int word = (Settings.InputHpfIn != 0 ? 0x8000 : 0) | (Settings.OutputHpfIn != 0 ? 0x4000 : 0) | 0x0FFF;
    std::vector<Sent> switches;
    // Only commands 5, 17 and 18 are kept, so other traffic from the recomputed routing does not
    // count, while a resent cutoff would.
    for (const Sent& s : sendChanges()) {
        if (s.command == 5 || s.command == 17 || s.command == 18)
            switches.push_back(s);
    }
    EXPECT_EQ(switches, (std::vector<Sent>{{5, word}}));
}

TEST_F(HighPassTest, OpenerShowsTheLoadedDialogAsItStandsAndOkUnloads)
{
    start();
    auto& d = load<OHPFSetup>();
    // Loaded and changed before the opener runs, so the check inside operatorDoes tells whether
    // the opener shows this same dialog rather than a freshly loaded one.
    ui::drag(*d.HScroll1, {300});
    operatorDoes = [](ui::Form& window) {
        auto& shown = static_cast<HighPassSetup&>(window);
        EXPECT_EQ(shown.HScroll1->Value(), 300);
        shown.OKButton->click();
    };
    // The opener runs the dialog modally, which calls operatorDoes; OK unloads it while the
    // dragged cutoff stays stored.
    main->Command23->click();
    EXPECT_EQ(modalShown, std::vector<std::string>{"OHPFSetup"});
    EXPECT_FALSE(ui::Windows::isLoaded("OHPFSetup"));
    EXPECT_EQ(Settings.OutputHpfCutoff, 300);
}

} // namespace
