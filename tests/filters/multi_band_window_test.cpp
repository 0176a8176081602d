// The multiple notch and multiple slot windows, headless: one table row per
// twin where both behave alike.
#include "filters/multi_band_window.h"

#include "link/update_driver.h"
#include "panel_state.h"
#include "stage_window_fixture.h"
#include "settings/clamp.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/message_box.h"
#include "ui/ui_script.h"
#include "folders.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Short alias for the global settings model that the windows read and store into.
SettingsModel& S = Settings;

// One twin: how to load it, and its tables.
struct Twin {
    // Form name, used both to unload the window and to check through ui::Windows::find that it has
    // closed.
    const char* name;
    // Chooses which settings tables multiBandWidth and multiBandFrequency index, so the same
    // checks run against notch storage and slot storage.
    MultiBandKind kind;
    // Returns the window by its concrete type; the window it gives is not shown, as the isVisible
    // check below relies on.
    std::function<MultiBandWindow&()> load;
    // Title the Destroy confirmation box must carry for this twin.
    const char* destroyTitle;
};

// Index 0 is the notch window and index 1 the slot window; tests that need only one twin pick it
// by index.
const Twin kTwins[] = {
    {"CtlMNotch", MultiBandKind::Notch, [] () -> MultiBandWindow& { return ui::Windows::get<CtlMNotch>(); },
     "Multiple Notch Destroy"},
    {"CtlMSlot", MultiBandKind::Slot, [] () -> MultiBandWindow& { return ui::Windows::get<CtlMSlot>(); },
     "Multiple Slot Destroy"},
};

// Stage 2 of a mono setup is the one the windows are loaded for.
class MultiBandWindowTest : public StageWindowTest {
protected:
    // Runs the base fixture's set-up first, then fixes the processor state and a bandwidth-0 setup
    // for every test.
    void SetUp() override
    {
        StageWindowTest::SetUp();
        recordUpdateRuns();
        // ProcessorIn 1 is the case in which Build may switch a bypassed stage in; the In/Out test
        // below varies it.
        S.ProcessorIn = 1;
        useBandwidth(0);
    }

    // The index is the setup's bandwidth index, which sets S.MaxFrequency and so the top of every
    // frequency slider; stage 2 is a multiple notch after a lowpass in configuration 0.
    void useBandwidth(int16_t index)
    {
        useSetup(0, index, {FilterType::Lowpass, FilterType::MultipleNotch});
        // Windows read the current stage as they load, so this must be set before any load.
        Panel.CurrentStage = 2;
    }

    // Clears every stage mark and the send countdown, so a later check sees only what the action
    // under test marked.
    static void clearMarks()
    {
        Synthesis.StageChanged.fill(0);
        Panel.SettingsSendCountdown = 0;
    }
};

TEST_F(MultiBandWindowTest, WidthAndFrequencyLabels)
{
    struct Case {
        int16_t bandwidth;
        int16_t position;
        const char* width;
    };
    // Position p stores the width 2p + 1 (1 gives 3, 10 gives 21, 200 gives 401); the label grows
    // with both position and bandwidth index: 22 at position 1 for index 0, but 106 for index 5.
    const Case cases[] = {{0, 1, "22"}, {0, 10, "148"}, {5, 200, "14098"}, {5, 1, "106"}};
    for (const Twin& twin : kTwins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << twin.name << " bandwidth " << c.bandwidth << " position " << c.position);
            useBandwidth(c.bandwidth);
            MultiBandWindow& w = twin.load();
            // Sliders pair up per band: HScroll(2n - 1) is band n's frequency and HScroll(2n) its
            // width, so 31 and 32 belong to band 16.
            w.HScroll(32)->setValue(c.position);
            EXPECT_EQ(w.WidthLabel(16)->text(), c.width);
            EXPECT_EQ(multiBandWidth(twin.kind, 2, 16), 2 * c.position + 1);
            w.HScroll(31)->setValue(0);
            // A frequency of 0 takes the band out and reads "(Out)"; any other frequency is shown
            // after a leading space.
            EXPECT_EQ(w.FrequencyLabel(16)->text(), "(Out)");
            w.HScroll(31)->setValue(1000);
            EXPECT_EQ(w.FrequencyLabel(16)->text(), " 1000");
            EXPECT_EQ(multiBandFrequency(twin.kind, 2, 16), 1000);
            // Unloading makes the next case load a fresh window for its own bandwidth.
            ui::Windows::unload(twin.name);
        }
    }
}

TEST_F(MultiBandWindowTest, SliderEndsAndStepsFollowTheBandwidth)
{
    for (const int16_t bandwidth : {int16_t{0}, int16_t{5}}) {
        useBandwidth(bandwidth);
        MultiBandWindow& w = kTwins[0].load();
        for (int16_t i = 1; i <= 32; i += 2) {
            // Only the notch twin is checked here: frequency sliders reach S.MaxFrequency at
            // either bandwidth, and width sliders run over positions 1 to 200.
            EXPECT_EQ(w.HScroll(i)->Max(), S.MaxFrequency);
            EXPECT_EQ(w.HScroll(i + 1)->Min(), 1);
            EXPECT_EQ(w.HScroll(i + 1)->Max(), 200);
        }
        // A page moves a frequency slider by 50 Hz and a width slider by 10 positions, which is 20
        // in stored width.
        EXPECT_EQ(w.HScroll(1)->LargeChange(), 50);
        EXPECT_EQ(w.HScroll(2)->LargeChange(), 10);
        EXPECT_EQ(w.HScroll(2)->SmallChange(), 1);
        ui::Windows::unload(kTwins[0].name);
    }
}

// A hidden load (the rebuild, the report) makes every width the odd width of
// its slider position, keeps the frequencies, and marks nothing.
TEST_F(MultiBandWindowTest, LoadingNormalisesTheWidthsAndMarksNothing)
{
    // Each pair matches a position p of (w - 1) / 2, rounded half to even and held to 1..200, then
    // stored as 2p + 1. So 4 gives 1.5, then 2, then 5; 6 gives 2.5, then 2, then 5; 0 gives p 1,
    // then 3; 500 gives 249.5, held to 200, then 401.
    const int16_t stored[] = {0, 4, 6, 200, 500, 3, 401, 21};
    const int16_t loaded[] = {3, 5, 5, 201, 401, 3, 401, 21};
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        // Sixteen bands cycle the eight widths twice; frequencies of 100 to 1600 Hz tell the bands
        // apart.
        for (int n = 1; n <= 16; ++n) {
            multiBandWidth(twin.kind, 2, n) = stored[(n - 1) % 8];
            multiBandFrequency(twin.kind, 2, n) = static_cast<int16_t>(100 * n);
        }
        // A width of 4 in stage 3 would load as 5; it must stay 4, because the load touches only
        // the current stage.
        multiBandWidth(twin.kind, 3, 1) = 4;
        // Marks are cleared after the settings are written, so only the load's effect is measured.
        clearMarks();
        MultiBandWindow& w = twin.load();
        for (int n = 1; n <= 16; ++n) {
            EXPECT_EQ(multiBandWidth(twin.kind, 2, n), loaded[(n - 1) % 8]) << "band " << n;
            EXPECT_EQ(multiBandFrequency(twin.kind, 2, n), 100 * n);
            EXPECT_EQ(w.FrequencyLabel(n)->text(), multiBandFrequencyText(static_cast<int16_t>(100 * n)));
            EXPECT_EQ(w.WidthLabel(n)->text(), multiBandWidthLabel(twin.kind, 2, n));
        }
        // Another stage's list, and nothing is marked or counted down.
        EXPECT_EQ(multiBandWidth(twin.kind, 3, 1), 4);
        EXPECT_EQ(Synthesis.StageChanged(2), 0);
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        // twin.load() gives a hidden window, the way the rebuild and the report use it.
        EXPECT_FALSE(w.isVisible());

        // Moving any slider stores without marking or counting down.
        w.HScroll(5)->setValue(2500);
        // Band 3's frequency and width (HScroll 5 and 6), then band 4's width by a drag: position
        // 50 stores 101, and a drag ending at 12 stores 25.
        w.HScroll(6)->setValue(50);
        ui::drag(*w.HScroll(8), {10, 11, 12});
        EXPECT_EQ(multiBandFrequency(twin.kind, 2, 3), 2500);
        EXPECT_EQ(multiBandWidth(twin.kind, 2, 3), 101);
        EXPECT_EQ(multiBandWidth(twin.kind, 2, 4), 25);
        for (int16_t stage = 1; stage <= 4; ++stage)
            EXPECT_EQ(Synthesis.StageChanged(stage), 0);
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        ui::Windows::unload(twin.name);
    }
}

// Keys on the sliders, which store as any change does; Enter and Esc press OK.
TEST_F(MultiBandWindowTest, Keys)
{
    struct Case {
        int16_t slider;
        Qt::Key key;
        int value;
    };
    // The frequency slider starts at 1000 Hz and the width slider at position 10 (width 21).
    // Arrows step by 1, pages by 50 Hz or 10 positions. End and Home go to 3200 Hz, the top at
    // bandwidth 0, or to 0 Hz; on the width slider they go to positions 200 or 1.
    const Case cases[] = {
        {1, Qt::Key_Right, 1001}, {1, Qt::Key_Left, 999},     {1, Qt::Key_PageDown, 1050}, {1, Qt::Key_PageUp, 950},
        {1, Qt::Key_End, 3200},   {1, Qt::Key_Home, 0},       {2, Qt::Key_PageDown, 20},   {2, Qt::Key_Right, 11},
        {2, Qt::Key_End, 200},    {2, Qt::Key_Home, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HScroll" << c.slider << " key " << c.key);
        // Reset for each case, since the previous key stored into the same band.
        S.MultiNotchFrequency(2, 1) = 1000;
        S.MultiNotchWidth(2, 1) = 21;
        MultiBandWindow& w = kTwins[0].load();
        // Keys go to the slider's focus proxy, the bar inside it that holds focus.
        QTest::keyClick(w.HScroll(c.slider)->focusProxy(), c.key);
        EXPECT_EQ(w.HScroll(c.slider)->Value(), c.value);
        if (c.slider == 1) {
            EXPECT_EQ(S.MultiNotchFrequency(2, 1), c.value);
        } else {
            // End on the width slider stores 401, and Home stores 3.
            EXPECT_EQ(S.MultiNotchWidth(2, 1), 2 * c.value + 1);
        }
        ui::Windows::unload(kTwins[0].name);
    }
    for (const Twin& twin : kTwins) {
        // Both Enter and Esc close the window as OK does, so find returns null afterwards.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            MultiBandWindow& w = twin.load();
            w.show();
            QTest::keyClick(&w, key);
            EXPECT_EQ(ui::Windows::find(twin.name), nullptr) << twin.name << " key " << key;
            // Carries out the pending deletion now, so the next load builds a new window rather
            // than meeting one still awaiting deletion.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(MultiBandWindowTest, ThePageButtonAlternatesThePages)
{
    // Uses the slot twin, whose frame titles are checked at the end.
    MultiBandWindow& w = kTwins[1].load();
    // True when page 1 shows frames 1 to 8 and hides 9 to 16, or page 2 does the reverse; any
    // frame hidden on its own page, or shown off it, fails.
    const auto pageShown = [&w](int page) {
        for (int n = 1; n <= 16; ++n) {
            if (w.Frame(n)->isHidden() == ((n <= 8) == (page == 1)))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(pageShown(1));
    // The caption names the page the next press will show.
    EXPECT_EQ(w.Command4->text(), "Control 9-16");
    ui::press(*w.Command4);
    EXPECT_TRUE(pageShown(2));
    EXPECT_EQ(w.Command4->text(), "Control 1-8");
    ui::press(*w.Command4);
    EXPECT_TRUE(pageShown(1));
    EXPECT_EQ(w.Command4->text(), "Control 9-16");
    // Tab passes by the sliders of the page not shown.
    w.show();
    // HScroll(16) is band 8's width, the last slider on page 1; Tab from it must skip page 2's
    // sliders and reach Build.
    w.HScroll(16)->focusProxy()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.HScroll(16)->focusProxy(), Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), w.SynthButton);
    QTest::keyClick(w.SynthButton, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.focusWidget(), w.HScroll(16)->focusProxy());
    // On page 2 the last slider is HScroll(32), band 16's width, and Backtab from Build must reach
    // it.
    ui::press(*w.Command4);
    w.SynthButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.SynthButton, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.focusWidget(), w.HScroll(32)->focusProxy());
    ui::press(*w.Command4);
    // Frames n and n + 8 share a place.
    EXPECT_EQ(w.Frame(3)->geometry(), w.Frame(11)->geometry());
    // Frames n and n + 8 share a place, so one page shows in the other's stead; the slot twin's
    // titles carry the band number.
    EXPECT_EQ(w.Frame(16)->title(), "Slot16 Freq/Width");
}

TEST_F(MultiBandWindowTest, DestroyAsksAndOnYesEmptiesTheListAndClearsTheStage)
{
    for (const Twin& twin : kTwins) {
        for (const ui::MessageAnswer answer : {ui::MessageAnswer::No, ui::MessageAnswer::Yes}) {
            const bool yes = answer == ui::MessageAnswer::Yes;
            SCOPED_TRACE(testing::Message() << twin.name << (yes ? " Yes" : " No"));
            for (int n = 1; n <= 16; ++n) {
                multiBandFrequency(twin.kind, 2, n) = 1000;
                multiBandWidth(twin.kind, 2, n) = 21;
            }
            // Starting values that a Yes must change: built at -1 and no clear request.
            Synthesis.StageBuilt(2) = -1;
            S.StageClearRequest(2) = 0;
            MultiBandWindow& w = twin.load();
            // Goes to page 2 first, so a Yes can be seen to bring page 1 back (Frame(1) shown),
            // while a No leaves it hidden.
            ui::press(*w.Command4);
            // Cleared after the page press, so only Destroy's marks are counted.
            clearMarks();
            script.clear();
            // The scripted answer goes to the next message box the window asks.
            script.answer(answer);

            ui::press(*w.Command2);

            ASSERT_EQ(script.messageBoxes().size(), 1u);
            const ui::MessageBoxRequest expected{QLatin1String(twin.destroyTitle),
                                                 "Are you sure that you wish to destroy the filter?",
                                                 ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 1};
            EXPECT_EQ(script.messageBoxes()[0], expected);
            for (int n = 1; n <= 16; ++n) {
                EXPECT_EQ(multiBandFrequency(twin.kind, 2, n), yes ? 0 : 1000);
                // On Yes every band is emptied: frequency 0, which reads "(Out)", and width 3, the
                // narrowest stored width.
                EXPECT_EQ(multiBandWidth(twin.kind, 2, n), yes ? 3 : 21);
                EXPECT_EQ(w.FrequencyLabel(n)->text(), yes ? "(Out)" : " 1000");
            }
            EXPECT_EQ(w.Frame(1)->isHidden(), !yes);
            EXPECT_EQ(Synthesis.StageBuilt(2), yes ? 0 : -1);
            EXPECT_EQ(S.StageClearRequest(2), yes ? -1 : 0);
            // Yes marks stage 1, not the destroyed stage 2, and sets the send countdown to 5.
            EXPECT_EQ(Synthesis.StageChanged(1), yes ? -1 : 0);
            EXPECT_EQ(Panel.SettingsSendCountdown, yes ? 5 : 0);
            ui::Windows::unload(twin.name);
        }
    }
}

// What Build has done when the update run starts, and what it does after.
TEST_F(MultiBandWindowTest, BuildMarksTheStageBuiltAndRunsTheUpdateWithItsButtonsDisabled)
{
    struct AtRun {
        int mode = -1;
        int16_t built = 0;
        int16_t changed = 0;
        bool busy = false;
        std::vector<bool> enabled;
    };
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        MultiBandWindow& w = twin.load();
        std::vector<AtRun> runs;
        // Replaces the update run, so the test sees the state Build leaves at the moment it calls
        // the run.
        updateRunStandInForTests().UpdateProcessor = [&](int16_t mode) {
            runs.push_back({mode, Synthesis.StageBuilt(2), Synthesis.StageChanged(4), ui::busyPointer(),
                            {w.SynthButton->isEnabled(), w.okButton()->isEnabled(), w.Command2->isEnabled(),
                             w.inOutButton()->isEnabled(), w.Command4->isEnabled()}});
            // The run ends as the real one does.
            ui::setBusyPointer(false);
            Panel.SettingsSendCountdown = 0;
        };
        clearMarks();
        // Built starts at 0, so a -1 inside the run shows that Build set it first.
        Synthesis.StageBuilt(2) = 0;

        ui::press(*w.SynthButton);

        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].mode, 0);
        EXPECT_EQ(runs[0].built, -1);
        EXPECT_EQ(runs[0].changed, -1);
        EXPECT_TRUE(runs[0].busy);
        // All five buttons are disabled for the whole run and enabled again afterwards.
        EXPECT_EQ(runs[0].enabled, std::vector<bool>(5, false));
        for (QPushButton* b : {w.SynthButton, w.okButton(), w.Command2, w.inOutButton(), w.Command4})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(ui::busyPointer());
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        ui::Windows::unload(twin.name);
    }
}

// After the run, a bypassed stage is switched in where the In/Out button allows it.
TEST_F(MultiBandWindowTest, BuildSwitchesABypassedStageInWhenItsInOutButtonIsEnabled)
{
    struct Case {
        int16_t processorIn;
        bool bypassed;
        const char* caption;    // the window's In/Out after Build
        bool enabled;
        int16_t stageIn;
        int16_t countdown;
    };
    // Processor on and stage bypassed: the stage is switched in, StageFilterIn is -1 and the
    // countdown is 5. Already in: nothing more is sent. Processor off: the button stays disabled
    // and the stage stays out.
    const Case cases[] = {
        {1, true, "Filter In", true, -1, 5},
        {1, false, "Filter In", true, -1, 0},
        {0, true, "Filter Out", false, 0, 0},
    };
    updateRunStandInForTests().UpdateProcessor = [](int16_t) { Panel.SettingsSendCountdown = 0; };
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "processor " << c.processorIn << " bypassed " << c.bypassed);
        S.ProcessorIn = c.processorIn;
        S.StageFilterIn(2) = c.bypassed ? 0 : -1;
        // The caption and enabled state of the main window's stage 2 button describe the starting
        // state.
        main.FilterOutButton(2)->setText(c.bypassed ? QStringLiteral("Filter Out") : QStringLiteral("Filter In"));
        main.FilterOutButton(2)->setEnabled(c.processorIn != 0);
        MultiBandWindow& w = kTwins[0].load();
        clearMarks();

        ui::press(*w.SynthButton);

        EXPECT_EQ(w.inOutButton()->text(), c.caption);
        EXPECT_EQ(w.inOutButton()->isEnabled(), c.enabled);
        // With the processor off, the main window's button is not checked.
        if (c.processorIn != 0) {
            EXPECT_EQ(main.FilterOutButton(2)->text(), "Filter In");
        }
        EXPECT_EQ(S.StageFilterIn(2), c.stageIn);
        EXPECT_EQ(Panel.SettingsSendCountdown, c.countdown);
        ui::Windows::unload(kTwins[0].name);
    }
}

// A width the window stores above 200 lives through the DSP setup's clamp and
// a setup file, and the next load shows it unchanged.
TEST_F(MultiBandWindowTest, AWideBandSurvivesTheClampAndASetupFile)
{
    // Runs in a work folder, so the setup file is written there.
    WorkFolder work;
    ASSERT_TRUE(work.entered());
    MultiBandWindow& w = kTwins[0].load();
    // Position 150 stores width 301, a width above 200.
    w.HScroll(2)->setValue(150);
    ui::Windows::unload(kTwins[0].name);
    ASSERT_EQ(S.MultiNotchWidth(2, 1), 301);
    // A slot width of 401 on stage 4, band 16, is set directly, to cover the slot table and the
    // last band too.
    S.MultiSlotWidth(4, 16) = 401;

    ClampSettings();
    EXPECT_EQ(S.MultiNotchWidth(2, 1), 301);
    ASSERT_TRUE(WriteSetupFile(QStringLiteral("wide.zrd"), 0));
    // Zeroed, so the values seen after the read can only have come from the file.
    S.MultiNotchWidth(2, 1) = 0;
    S.MultiSlotWidth(4, 16) = 0;
    ReadSetupFile(QStringLiteral("wide.zrd"), 0);
    ClampSetupSettings();
    // Takes up the setup again and clamps once more; neither step may cut the widths.
    useBandwidth(0);
    ClampSettings();
    EXPECT_EQ(S.MultiNotchWidth(2, 1), 301);
    EXPECT_EQ(S.MultiSlotWidth(4, 16), 401);

    MultiBandWindow& again = kTwins[0].load();
    // Position 150 again: width 301 maps back onto the slider unchanged.
    EXPECT_EQ(again.HScroll(2)->Value(), 150);
    EXPECT_EQ(S.MultiNotchWidth(2, 1), 301);
}

} // namespace
