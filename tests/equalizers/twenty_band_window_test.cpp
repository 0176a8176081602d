// The twenty-band graphic windows, headless: the equalizer's (CtlEq) and the
// filter stage's (Ctl20Ban), one table row per twin where both behave alike.
#include "equalizers/twenty_band_window.h"

#include "folders.h"
#include "main/mem_select.h"
#include "panel_state.h"
#include "stage_window_fixture.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// S is a short alias for the global Settings; row(), isIn() and setIn() all read and write the
// settings through it.
SettingsModel& S = Settings;

// Describes one of the two windows so each test can loop over both: equalizer picks which settings
// row and which in-flag the helpers use, and pageStep is the LargeChange the sliders are expected
// to have.
struct Twin {
    const char* name;
    bool equalizer;
    std::function<TwentyBandWindow&()> load;
    const char* outCaption;  // the In/Out caption while bypassed
    int pageStep;
};

// The order matters: later tests index kTwins[0] for CtlEq and kTwins[1] for Ctl20Ban directly,
// and the page steps of 1 and 5 decide the PageUp and PageDown expectations in the Keys test.
const Twin kTwins[] = {
    {"CtlEq", true, [] () -> TwentyBandWindow& { return ui::Windows::get<CtlEq>(); }, "Equalizer Out", 1},
    {"Ctl20Ban", false, [] () -> TwentyBandWindow& { return ui::Windows::get<Ctl20Ban>(); }, "Filter Out", 5},
};

// Stage 2 and equalizer 1 of a mono setup at 8 kHz are the ones the windows
// are loaded for; memories go to a folder of the test's own.
class TwentyBandWindowTest : public StageWindowTest {
protected:
    // The work folder is checked before the base setup runs. ProcessorIn is set before setIn()
    // because setIn() enables the main window's buttons from it. The setup puts the twenty-band
    // graphic at stage 2, behind a lowpass.
    void SetUp() override
    {
        // If this assertion fails it returns from SetUp, so the base setup never runs without the
        // test's own folder.
        ASSERT_TRUE(work_.entered());
        StageWindowTest::SetUp();
        recordUpdateRuns();
        S.ProcessorIn = 1;
        useSetup(0, 3, {FilterType::Lowpass, FilterType::TwentyBandGraphic}, {EqualizerType::TwentyBandGraphic});
        // These are the indices the windows load for; row() and isIn() hard-code the same stage 2
        // and equalizer 1.
        Panel.CurrentStage = 2;
        Panel.CurrentEqualizer = 1;
        setIn(true);
    }

    // Stage 2 and equalizer 1 in or bypassed, as the main window shows them.
    static void setIn(bool in)
    {
        // Keeps the main window's captions and button states in step with the settings flags,
        // because the windows take their In/Out state from them.
        RavazaControl& main = ui::Windows::get<RavazaControl>();
        main.FilterOutButton(2)->setText(in ? QStringLiteral("Filter In") : QStringLiteral("Filter Out"));
        main.FilterOutButton(2)->setEnabled(S.ProcessorIn != 0);
        main.EqInOutButton(1)->setText(in ? QStringLiteral("Equalizer In") : QStringLiteral("Equalizer Out"));
        main.EqInOutButton(1)->setEnabled(S.ProcessorIn != 0);
        // The two flags use different encodings for "in": -1 for the stage filter and 1 for the
        // equalizer; isIn() mirrors this.
        S.StageFilterIn(2) = in ? -1 : 0;
        S.EqualizerIn(1) = in ? 1 : 0;
    }
    static bool isIn(const Twin& twin) { return twin.equalizer ? S.EqualizerIn(1) == 1 : S.StageFilterIn(2) == -1; }

    // Returns a reference so a test can both seed a band before a load and read back what a
    // handler stored; the equalizer's gains live in GraphicGains row 9, the filter's in
    // TwentyBandGain for stage 2.
    static int16_t& row(const Twin& twin, int band)
    {
        return twin.equalizer ? S.GraphicGains(9, band) : S.TwentyBandGain(2, band);
    }
    // Zeroes every change mark and the send countdown, so a check made after an action sees only
    // what that action set.
    static void clearMarks()
    {
        Synthesis.StageChanged.fill(0);
        Synthesis.EqualizerChanged.fill(0);
        Panel.SettingsSendCountdown = 0;
    }

private:
    // A member, so the folder lives as long as the test and is entered before anything is stored.
    WorkFolder work_;
};

// All 20 sliders span 0 to 40 dB of attenuation, and a fresh load labels each band " 0", with a
// blank where a sign would be.
TEST_F(TwentyBandWindowTest, SlidersLabelsAndSteps)
{
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        TwentyBandWindow& w = twin.load();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(w.GainSlider(i)->Min(), 0);
            EXPECT_EQ(w.GainSlider(i)->Max(), 40);
            EXPECT_EQ(w.GainSlider(i)->LargeChange(), twin.pageStep);
            EXPECT_EQ(w.Gain(i)->text(), " 0");
        }
        // 0 dB at the top: the slider's Min end is its top.
        EXPECT_LT(w.GainSlider(0)->y(), w.Gain(0)->y() + 1000);
        // The two windows differ in their help topic.
        EXPECT_EQ(w.helpTopic(), twin.equalizer ? 33 : 50);
        // Unloading by name makes the next iteration load a fresh window.
        ui::Windows::unload(twin.name);
    }
}

// The keys on a slider: Down adds attenuation; Enter and Esc press OK.
TEST_F(TwentyBandWindowTest, Keys)
{
    // Each row gives the value band 6 reaches from 10 after one key. The twins differ only on the
    // page keys: PageDown gives 10 + 1 = 11 for the equalizer and 10 + 5 = 15 for the filter.
    struct Case {
        Qt::Key key;
        int equalizerValue;
        int filterValue;
    };
    const Case cases[] = {
        {Qt::Key_Down, 11, 11},    {Qt::Key_Up, 9, 9},      {Qt::Key_Right, 11, 11}, {Qt::Key_PageDown, 11, 15},
        {Qt::Key_PageUp, 9, 5},    {Qt::Key_End, 40, 40},   {Qt::Key_Home, 0, 0},
    };
    for (const Twin& twin : kTwins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << twin.name << " key " << c.key);
            // Seeded before the load, so the slider starts at 10.
            row(twin, 6) = 10;
            TwentyBandWindow& w = twin.load();
            // Cleared after the load, so the countdown of 5 checked below comes from the key
            // alone.
            clearMarks();
            // The key goes to the slider's focus proxy, which is the widget that takes its
            // keyboard input.
            QTest::keyClick(w.GainSlider(6)->focusProxy(), c.key);
            const int expected = twin.equalizer ? c.equalizerValue : c.filterValue;
            EXPECT_EQ(row(twin, 6), expected);
            // The label is compared with the same formatter, called for the expected value.
            EXPECT_EQ(w.Gain(6)->text(), twentyBandGainText(static_cast<int16_t>(expected)));
            EXPECT_EQ(Panel.SettingsSendCountdown, 5);
            ui::Windows::unload(twin.name);
        }
        // Return and Escape act on the shown window itself; find() returning nullptr shows the
        // window has left the registry.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            TwentyBandWindow& w = twin.load();
            w.show();
            QTest::keyClick(&w, key);
            EXPECT_EQ(ui::Windows::find(twin.name), nullptr) << twin.name << " key " << key;
            // Deferred deletes are flushed so the closed window is destroyed before the next load.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(TwentyBandWindowTest, BandLabelsFollowTheBandwidth)
{
    struct Case {
        int16_t bandwidth;
        const char* first;
        const char* last;
    };
    for (const Twin& twin : kTwins) {
        // Bandwidth indices 0 and 9 give the same band labels, while 5 shifts them to a range from
        // 200 to 15K.
        for (const Case c : {Case{0, "40", "3.0K"}, Case{5, "200", "15K"}, Case{9, "40", "3.0K"}}) {
            SCOPED_TRACE(testing::Message() << twin.name << " " << c.bandwidth);
            // Set before the load, because the window computes its labels while it loads.
            S.BandwidthIndex = c.bandwidth;
            TwentyBandWindow& w = twin.load();
            EXPECT_EQ(w.Frequency(0)->text(), c.first);
            EXPECT_EQ(w.Frequency(19)->text(), c.last);
            ui::Windows::unload(twin.name);
        }
    }
}

// A hidden load (the rebuild, the report) shows the curve and stores or marks
// nothing, a value beyond the sliders included.
TEST_F(TwentyBandWindowTest, AHiddenLoadChangesNothing)
{
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        // The window is bypassed first, so a load that wrongly switched it in would be seen by
        // isIn() below.
        setIn(false);
        for (int b = 0; b < 20; ++b)
            row(twin, b) = static_cast<int16_t>(2 * b);
        // Bands hold 0, 2, … 38, so band 5 reads "-10". Band 19 is then set to 55, beyond the
        // slider's 40, and shows "-40" while the stored 55 stays as it is.
        row(twin, 19) = 55;
        clearMarks();
        TwentyBandWindow& w = twin.load();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Gain(0)->text(), " 0");
        EXPECT_EQ(w.Gain(5)->text(), "-10");
        EXPECT_EQ(w.Gain(19)->text(), "-40");
        EXPECT_EQ(row(twin, 19), 55);
        EXPECT_EQ(Synthesis.StageChanged(1), 0);
        EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        EXPECT_FALSE(isIn(twin));
        // The In/Out button takes the bypassed caption from the settings flag.
        EXPECT_EQ(w.inOutButton()->text(), twin.outCaption);
        ui::Windows::unload(twin.name);
        setIn(true);
    }
}

TEST_F(TwentyBandWindowTest, ASliderChangeLabelsStoresSwitchesInAndMarks)
{
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        setIn(false);
        TwentyBandWindow& w = twin.load();
        clearMarks();
        // One setValue runs the handler end to end: it labels the band, stores 12, switches the
        // window in, sets the countdown to 5 and, for the equalizer only, marks equalizer 1.
        w.GainSlider(4)->setValue(12);
        EXPECT_EQ(w.Gain(4)->text(), "-12");
        EXPECT_EQ(row(twin, 4), 12);
        EXPECT_TRUE(isIn(twin));
        EXPECT_NE(w.inOutButton()->text(), twin.outCaption);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_EQ(Synthesis.EqualizerChanged(1), twin.equalizer ? -1 : 0);

        // With the stage already in, only the equalizer window leaves the
        // stages unmarked.
        clearMarks();
        w.GainSlider(4)->setValue(13);
        // Only the filter window marks StageChanged(1) on this second change.
        EXPECT_EQ(Synthesis.StageChanged(1), twin.equalizer ? 0 : -1);
        ui::Windows::unload(twin.name);
        setIn(true);
    }
}

TEST_F(TwentyBandWindowTest, TheEqualizerWindowWritesBothRowsWhenLinkedButMarksOnlyItsEqualizer)
{
    // Of the three channel configurations, only 1 makes the equalizer window write row 10 as well
    // as row 9.
    for (const int16_t configuration : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(configuration);
        S.ChannelConfiguration = configuration;
        S.GraphicGains(9, 7) = 0;
        S.GraphicGains(10, 7) = 0;
        TwentyBandWindow& w = kTwins[0].load();
        clearMarks();
        w.GainSlider(7)->setValue(9);
        EXPECT_EQ(S.GraphicGains(9, 7), 9);
        // Even when row 10 is written, EqualizerChanged(2) is checked to stay 0.
        EXPECT_EQ(S.GraphicGains(10, 7), configuration == 1 ? 9 : 0);
        EXPECT_EQ(Synthesis.EqualizerChanged(1), -1);
        EXPECT_EQ(Synthesis.EqualizerChanged(2), 0);
        ui::Windows::unload("CtlEq");
    }
}

TEST_F(TwentyBandWindowTest, BulkEdits)
{
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.name);
        for (int b = 0; b < 20; ++b)
            row(twin, b) = 20;
        row(twin, 0) = 3;
        row(twin, 1) = 5;
        row(twin, 2) = 10;
        TwentyBandWindow& w = twin.load();

        // Command6 subtracts the smallest gain from every band: with 3 the smallest, 3 becomes 0,
        // 5 becomes 2, 10 becomes 7 and the rest go from 20 to 17.
        ui::press(*w.Command6);
        EXPECT_EQ(row(twin, 0), 0);
        EXPECT_EQ(row(twin, 1), 2);
        EXPECT_EQ(row(twin, 2), 7);
        EXPECT_EQ(row(twin, 19), 17);
        EXPECT_EQ(w.Gain(0)->text(), " 0");
        EXPECT_EQ(w.Gain(1)->text(), "-2");
        EXPECT_EQ(w.Gain(2)->text(), "-7");

        // Command7 adds 1 dB to each band and stops at 40, so 40 presses bring even band 0, which
        // starts at 0, up to 40 everywhere.
        for (int press = 0; press < 40; ++press)
            ui::press(*w.Command7);
        for (int b = 0; b < 20; ++b) {
            EXPECT_EQ(row(twin, b), 40);
            EXPECT_EQ(w.Gain(b)->text(), "-40");
        }

        // A press that changes no slider still switches a bypassed stage in.
        setIn(false);
        // Form_Load runs again so the window takes up the bypass that setIn() just wrote.
        w.Form_Load();
        clearMarks();
        // With every band at 40, this press moves no slider.
        ui::press(*w.Command7);
        EXPECT_TRUE(isIn(twin));
        EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
        EXPECT_EQ(Synthesis.StageChanged(1), -1);  // the main window's button marks
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);

        // Command1 sets every band to 0.
        ui::press(*w.Command1);
        for (int b = 0; b < 20; ++b)
            EXPECT_EQ(row(twin, b), 0);

        // A flat curve: Make All 0dB and Normalize store and mark nothing, but
        // still switch a bypassed stage in.
        for (QPushButton* button : {w.Command1, w.Command6}) {
            setIn(false);
            w.Form_Load();
            clearMarks();
            // On the flat curve, Command1 has nothing to zero and Command6 has nothing to
            // subtract.
            ui::press(*button);
            EXPECT_TRUE(isIn(twin));
            EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
            EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        }
        // With the processor bypassed the button is disabled: nothing switches.
        S.ProcessorIn = 0;
        setIn(false);
        w.Form_Load();
        // setIn() disabled the main window's buttons because ProcessorIn is 0, so this press
        // cannot switch the stage in.
        ui::press(*w.Command1);
        EXPECT_FALSE(isIn(twin));
        S.ProcessorIn = 1;
        setIn(true);
        ui::Windows::unload(twin.name);
    }
}

// Recall through the chooser, the operator choosing a memory or Cancel.
TEST_F(TwentyBandWindowTest, RecallReloadsTheEqualizerAlwaysAndTheFilterOnlyAfterAChoice)
{
    // When choose is true the chooser's first memory is pressed, otherwise Cancel; result is the
    // CurveMemoryResult expected afterwards, 0 for the first memory and -1 for Cancel.
    struct Case {
        bool choose;
        int16_t result;
    };
    for (const Twin& twin : kTwins) {
        for (const Case c : {Case{true, 0}, Case{false, -1}}) {
            SCOPED_TRACE(testing::Message() << twin.name << " result " << c.result);
            // Memory "1" holds 6 dB in every band.
            for (int b = 0; b < 20; ++b)
                row(twin, b) = 6;
            TwentyBandWindow& w = twin.load();
            // Every chooser this opens is answered with the first memory, so pressing Command3
            // stores the curve of 6 dB into it.
            ui::setModalRunner([](ui::Form& form) { ui::press(*static_cast<MemSelect&>(form).Command1[0]); });
            ui::press(*w.Command3);
            for (int b = 0; b < 20; ++b)
                row(twin, b) = 1;
            // The rows are changed to 1 and shown, so a recall is visible as "-6" and a skipped
            // recall as "-1".
            w.Form_Load();
            setIn(false);
            w.Form_Load();
            clearMarks();

            // Captures CurveMemoryKind while the chooser is open: 1 for the equalizer and 4 for
            // the filter.
            int16_t kind = -1;
            ui::setModalRunner([&](ui::Form& form) {
                MemSelect& chooser = static_cast<MemSelect&>(form);
                kind = CurveMemoryKind;
                ui::press(c.choose ? *chooser.Command1[0] : *chooser.Command2);
            });
            ui::press(*w.Command4);
            // The runner is cleared so later modals are not answered automatically.
            ui::setModalRunner({});

            EXPECT_EQ(kind, twin.equalizer ? 1 : 4);
            EXPECT_EQ(CurveMemoryResult, c.result);
            // On Cancel the equalizer window still reloads its unchanged curve, switches in and
            // counts down, while the filter window does none of this.
            const bool reloaded = c.choose || twin.equalizer;
            EXPECT_EQ(row(twin, 3), c.choose ? 6 : 1);
            EXPECT_EQ(w.Gain(3)->text(), c.choose ? "-6" : "-1");
            EXPECT_EQ(isIn(twin), reloaded);
            EXPECT_EQ(Synthesis.EqualizerChanged(1), twin.equalizer ? -1 : 0);
            EXPECT_EQ(Panel.SettingsSendCountdown, reloaded ? 5 : 0);
            ui::Windows::unload(twin.name);
            setIn(true);
        }
    }
}

// A damaged filter memory cannot put a value beyond the sliders into the stage.
TEST_F(TwentyBandWindowTest, ADamagedFilterMemoryLoadsAtTheSliderEnds)
{
    // Writes the filter memory file (kind 4, current bandwidth, memory 0) with one value below the
    // sliders and one above them.
    QFile file(CurveMemoryFileName(4, S.BandwidthIndex, 0));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-10\r\n55\r\n");
    file.close();
    TwentyBandWindow& w = kTwins[1].load();
    ui::setModalRunner([](ui::Form& form) { ui::press(*static_cast<MemSelect&>(form).Command1[0]); });
    ui::press(*w.Command4);
    // The stored gains and the sliders agree at the clamped ends: -10 becomes 0 and 55 becomes 40.
    EXPECT_EQ(S.TwentyBandGain(2, 0), 0);
    EXPECT_EQ(S.TwentyBandGain(2, 1), 40);
    EXPECT_EQ(w.GainSlider(0)->Value(), 0);
    EXPECT_EQ(w.GainSlider(1)->Value(), 40);
    EXPECT_EQ(w.Gain(1)->text(), "-40");
}

} // namespace
