// The parametric windows: the text commits and their limits, the centre's
// pull on the ratio, the load's normalisation (and that every load marks),
// the substage and In/Out buttons, the meter's wiring, and one edit followed
// through to the bytes the simulated unit receives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "equalizers/parametric_windows.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "stage_window_fixture.h"
#include "ui/commit_box.h"
#include "ui/controls.h"

namespace {

// Every window helper loads through the fixture's setup and then clears the marks the load leaves,
// so a case sees only what its own edit marks.
class ParametricWindowTest : public StageWindowTest {
protected:
    // The equalizer window of equalizer 1 (mono) at a bandwidth, loaded
    // hidden as the rebuild and the report load it, its load's marks cleared.
    CtPar2Eq& dualWindow(int16_t bandwidthIndex)
    {
        InitSettings(); // each case from the factory values
        // Equalizer 1's values sit at entry 9 of the dual tables, which is why the cases read
        // DualPar...(9, ...).
        useSetup(0, bandwidthIndex, {FilterType::Lowpass}, {EqualizerType::DualParametric});
        Panel.CurrentEqualizer = 1;
        CtPar2Eq& window = ui::Windows::get<CtPar2Eq>();
        // The load always marks, so the marks are cleared only once the window exists.
        clearMarks();
        return window;
    }
    CtlParEq& triWindow(int16_t bandwidthIndex, int16_t stage = 1)
    {
        InitSettings();
        useSetup(0, bandwidthIndex, {FilterType::TriParametric, FilterType::TriParametric});
        // CurrentStage picks whose tables the filter window edits; stage 2 reads TriPar...(2,
        // ...).
        Panel.CurrentStage = stage;
        CtlParEq& window = ui::Windows::get<CtlParEq>();
        clearMarks();
        return window;
    }
    static void clearMarks()
    {
        Synthesis.EqualizerChanged(1) = 0;
        Synthesis.EqualizerChanged(2) = 0;
        Panel.SettingsSendCountdown = 0;
    }
    // Unloads the parametric windows (the main window stays).
    static void closeWindows()
    {
        ui::Windows::unload(CtlParEq::kFormName);
        ui::Windows::unload(CtPar2Eq::kFormName);
        // Flushing deferred deletes makes the unloaded windows go away before the next case loads
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An edit counts as marked only when equalizer 1's changed flag is -1 and the send countdown
    // is 5.
    static bool marked() { return Synthesis.EqualizerChanged(1) == -1 && Panel.SettingsSendCountdown == 5; }
    static void leave(QWidget& box)
    {
        // Sending the focus-out event straight to the box stands for a Tab away without needing
        // real window focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
    }
};

enum class Box { Centre, Ratio, Boost };

TEST_F(ParametricWindowTest, TypedTextIsLimitedToTheSlidersAndNonNumbersChangeNothing)
{
    struct Case {
        int16_t bandwidthIndex;
        Box box;
        const char* typed;
        bool changes;
        double stored; // Hz for a centre, the ratio, or the boost
        const char* shown;
    };
    // At bandwidth 5 the centre spans 40 to 16200 Hz (0.45 x 36000). At bandwidth 0 the factory
    // centre is 0.25 x 7200 = 1800 Hz, and ratio 1.5 shows 1800 / 1.5 = 1200.00. Text that is not
    // a finite number, comma decimals included, keeps the value and restores its text. Boost
    // halves round to even, and typing 0 over a boost of 0 marks nothing.
    const std::vector<Case> cases = {
        {5, Box::Centre, "5", true, 40, "40"},
        {5, Box::Centre, "99999", true, 16200, "16200"},
        {5, Box::Centre, "-99999", true, 40, "40"},
        {0, Box::Centre, "1234.5", true, 1234, "1234"}, // halves to even
        {0, Box::Centre, " 2000 ", true, 2000, "2000"},
        {0, Box::Centre, "abc", false, 1800, "1800"},
        {0, Box::Centre, "", false, 1800, "1800"},
        {0, Box::Centre, "nan", false, 1800, "1800"},
        {0, Box::Centre, "inf", false, 1800, "1800"},
        {0, Box::Centre, "1e999", false, 1800, "1800"},
        {0, Box::Centre, "1,5", false, 1800, "1800"},
        // Width: a bandwidth in Hz; "0" counts as 1 Hz, the narrowest ratio 6.00.
        {0, Box::Ratio, "0", true, 6.0, "300.00"},
        {0, Box::Ratio, "900", true, 2.0, "900.00"},
        {0, Box::Ratio, "99999", true, 0.75, "2400.00"}, // wider than allowed at 1800 Hz: ratio 0.75
        {0, Box::Ratio, "nan", false, 1.5, "1200.00"},
        {0, Box::Ratio, "", false, 1.5, "1200.00"},
        {0, Box::Boost, "2.5", true, 2, "+2.0"},
        {0, Box::Boost, "3.5", true, 4, "+4.0"},
        {0, Box::Boost, "20", true, 16, "+16.0"},
        {0, Box::Boost, "-70", true, -60, "-60.0"},
        {0, Box::Boost, "0", false, 0, "0.0"},
        {0, Box::Boost, "-1e999", false, 0, "0.0"},
        {0, Box::Boost, "abc", false, 0, "0.0"},
    };
    for (const Case& c : cases) {
        CtPar2Eq& w = dualWindow(c.bandwidthIndex);
        // This is read after the window is built, because useSetup sets the sample frequency for
        // the bandwidth.
        const float fs = Settings.SampleFrequency;
        ui::CommitBox* box = c.box == Box::Centre ? w.CenterText[0] : c.box == Box::Ratio ? w.RatioText[0] : w.BoostText[0];
        box->setText(QString::fromLatin1(c.typed));
        if (c.box == Box::Centre)
            w.CenterText_LostFocus(0);
        else if (c.box == Box::Ratio)
            w.RatioText_LostFocus(0);
        else
            w.BoostText_LostFocus(0);
        const std::string what = std::string(c.typed) + " bw " + std::to_string(c.bandwidthIndex);
        EXPECT_EQ(box->text().toStdString(), c.shown) << what;
        EXPECT_EQ(marked(), c.changes) << what;
        if (c.box == Box::Centre)
            EXPECT_NEAR(Settings.DualParCenter(9, 0) * fs, c.stored, 0.01) << what;
        else if (c.box == Box::Ratio)
            EXPECT_FLOAT_EQ(Settings.DualParWidth(9, 0), static_cast<float>(c.stored)) << what;
        else
            EXPECT_EQ(Settings.DualParBoost(9, 0), c.stored) << what;
        // No input, however malformed, raises a message box.
        EXPECT_TRUE(script.messageBoxes().empty()) << what;
        // Closing makes the next case's dualWindow load a new window from factory values.
        closeWindows();
    }
}

TEST_F(ParametricWindowTest, CentreRaisesTheRatioToTheLowestItAllows)
{
    // The centre slider counts in hertz and the ratio slider in hundredths of the ratio, as 29
    // storing 0.29 shows.
    CtPar2Eq& w = dualWindow(0); // 7200 Hz
    w.CenterScroll[0]->setValue(500);
    w.RatioScroll[0]->setValue(29);
    ASSERT_FLOAT_EQ(Settings.DualParWidth(9, 0), 0.29f);
    // Moving the centre to 3000 Hz lifts the ratio's limit to 125, and the stored 0.29 is pulled
    // up to 1.25. It then shows as 3000 / 1.25 = 2400.00.
    w.CenterScroll[0]->setValue(3000);
    EXPECT_EQ(w.RatioScroll[0]->Max(), 125); // 3000 / 7200 x 300
    EXPECT_EQ(w.RatioScroll[0]->Value(), 125);
    EXPECT_FLOAT_EQ(Settings.DualParWidth(9, 0), 1.25f);
    EXPECT_EQ(w.RatioText[0]->text(), QStringLiteral("2400.00"));
    EXPECT_EQ(w.CenterText[0]->text(), QStringLiteral("3000"));

    // A typed bandwidth wider than allowed there takes the same lowest ratio.
    w.RatioScroll[0]->setValue(300);
    // 3000 / 5000 = 0.6 is below the 1.25 limit, so the ratio lands on 1.25 whatever the slider
    // held.
    w.RatioText[0]->setText(QStringLiteral("5000"));
    w.RatioText_LostFocus(0);
    EXPECT_EQ(w.RatioScroll[0]->Value(), 125);
    EXPECT_EQ(w.RatioText[0]->text(), QStringLiteral("2400.00"));
}

TEST_F(ParametricWindowTest, EnterCommitsOnceAndLeavingAfterwardsStoresNothingMore)
{
    CtPar2Eq& w = dualWindow(0);
    w.BoostText[1]->setText(QStringLiteral("5"));
    // Return commits the text once: 5 is stored, reformatted as +5.0 and marked.
    QTest::keyClick(w.BoostText[1], Qt::Key_Return);
    EXPECT_EQ(Settings.DualParBoost(9, 1), 5);
    EXPECT_EQ(w.BoostText[1]->text(), QStringLiteral("+5.0"));
    EXPECT_TRUE(marked());
    EXPECT_TRUE(ui::Windows::isLoaded(CtPar2Eq::kFormName)) << "Enter pressed no button";
    clearMarks();
    // The later focus-out finds nothing new to store, so the cleared marks stay cleared.
    leave(*w.BoostText[1]);
    EXPECT_EQ(Settings.DualParBoost(9, 1), 5);
    EXPECT_FALSE(marked());
    EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
}

TEST_F(ParametricWindowTest, LoadBringsStoredValuesIntoRangeAndAlwaysMarks)
{
    // Equalizer window: a ratio of 7.5, a centre of 0.6, attenuation 0.
    Settings.DualParWidth(9, 0) = 7.5f;
    Settings.DualParCenter(9, 1) = 0.6f;
    Settings.DualParInputAtten(9) = 0;
    // useSetup may clamp the values just written, so they are written again before the window
    // loads.
    useSetup(0, 0, {FilterType::Lowpass}, {EqualizerType::DualParametric});
    // The DSP setup's clamp may already have limited them; put them back.
    Settings.DualParWidth(9, 0) = 7.5f;
    Settings.DualParCenter(9, 1) = 0.6f;
    Settings.DualParInputAtten(9) = 0;
    clearMarks();
    Panel.CurrentEqualizer = 1;
    CtPar2Eq& w = ui::Windows::get<CtPar2Eq>();
    // Ratio 7.5 drops to 6.0 (slider 600), and centre 0.6 x 7200 = 4320 Hz drops to the slider's
    // 3240 Hz. Attenuation 0 rises to 72, which shows as (72 - 192) / 2 = -60.0dB.
    EXPECT_FLOAT_EQ(Settings.DualParWidth(9, 0), 6.0f);
    EXPECT_EQ(w.RatioScroll[0]->Value(), 600);
    EXPECT_FLOAT_EQ(Settings.DualParCenter(9, 1), 3240.0f / 7200.0f);
    EXPECT_EQ(w.CenterText[1]->text(), QStringLiteral("3240"));
    EXPECT_EQ(Settings.DualParInputAtten(9), 72);
    EXPECT_EQ(w.InputGainLabel->text(), QStringLiteral("-60.0dB"));
    EXPECT_TRUE(marked());
    EXPECT_TRUE(w.Timer1->isActive()) << "the meter runs in a window loaded hidden";
    EXPECT_EQ(w.CenterScroll[0]->Min(), 20);
    EXPECT_EQ(w.CenterScroll[0]->Max(), 3240);

    // Factory values load unchanged, and still mark.
    closeWindows();
    // At bandwidth 5 (36000 Hz) the factory centre 0.25 gives 9000 Hz, and width 1.5 gives 9000 /
    // 1.5 = 6000.00.
    InitSettings();
    useSetup(0, 5, {FilterType::Lowpass}, {EqualizerType::DualParametric});
    clearMarks();
    Panel.CurrentEqualizer = 1;
    CtPar2Eq& fresh = ui::Windows::get<CtPar2Eq>();
    EXPECT_TRUE(marked());
    EXPECT_FLOAT_EQ(Settings.DualParCenter(9, 0), 0.25f);
    EXPECT_FLOAT_EQ(Settings.DualParWidth(9, 0), 1.5f);
    EXPECT_EQ(fresh.CenterScroll[0]->Min(), 40);
    EXPECT_EQ(fresh.CenterText[0]->text(), QStringLiteral("9000"));
    EXPECT_EQ(fresh.RatioText[0]->text(), QStringLiteral("6000.00"));
    EXPECT_EQ(fresh.BoostText[0]->text(), QStringLiteral("0.0"));
    EXPECT_EQ(fresh.InputGainLabel->text(), QStringLiteral("0dB"));
    EXPECT_EQ(fresh.InOutButton->text(), QStringLiteral("Filter In"));
}

TEST_F(ParametricWindowTest, FilterWindowMovesOnlyTheHiddenCentreOfItsFourthSet)
{
    useSetup(0, 0, {FilterType::TriParametric});
    // A setup file may hold a width of 0 for the fourth set, which no clamp checks.
    Settings.TriParCenter(1, 3) = 0.3f;
    Settings.TriParWidth(1, 3) = 0.0f;
    Settings.TriParBoost(1, 3) = 7;
    Settings.TriParSubstageIn(1, 3) = 0;
    Panel.CurrentStage = 1;
    Panel.SettingsSendCountdown = 0;
    CtlParEq& w = ui::Windows::get<CtlParEq>();
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    // Only the centre moves: 0.3 x 7200 = 2160 Hz goes to the lowest, 20 Hz. Width, boost and flag
    // stay as set, the boost slider is pinned to 0..0, and the fourth frame stays hidden.
    EXPECT_FLOAT_EQ(Settings.TriParCenter(1, 3), 20.0f / 7200.0f);
    EXPECT_EQ(Settings.TriParWidth(1, 3), 0.0f);
    EXPECT_EQ(Settings.TriParBoost(1, 3), 7);
    EXPECT_EQ(Settings.TriParSubstageIn(1, 3), 0);
    EXPECT_EQ(w.CenterText[3]->text(), QStringLiteral("20"));
    EXPECT_TRUE(w.RatioText[3]->text().isEmpty()) << "an infinite bandwidth shows nothing";
    EXPECT_EQ(w.BoostScroll[3]->Min(), 0);
    EXPECT_EQ(w.BoostScroll[3]->Max(), 0);
    EXPECT_TRUE(w.Frame3D4->isHidden());
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(w.StageInOutButton[3]->text(), QStringLiteral("Substage Out"));
}

TEST_F(ParametricWindowTest, SubstageButtonTwiceRestoresCaptionAndFlag)
{
    for (int twin = 0; twin < 2; ++twin) {
        // Both windows share the ParametricWindow base, so one loop drives the tri window on stage
        // 2 and the dual window on equalizer 1.
        ParametricWindow& w = twin == 0 ? static_cast<ParametricWindow&>(triWindow(0, 2))
                                        : static_cast<ParametricWindow&>(dualWindow(0));
        // The reference lets each press be checked on the stored flag, which is -1 for In and 0
        // for Out.
        int16_t& flag = twin == 0 ? Settings.TriParSubstageIn(2, 1) : Settings.DualParSubstageIn(9, 1);
        ASSERT_EQ(w.StageInOutButton[1]->text(), QStringLiteral("Substage In"));
        ui::press(*w.StageInOutButton[1]);
        EXPECT_EQ(w.StageInOutButton[1]->text(), QStringLiteral("Substage Out"));
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        // The reset shows that the second press sets the countdown again.
        Panel.SettingsSendCountdown = 0;
        ui::press(*w.StageInOutButton[1]);
        EXPECT_EQ(w.StageInOutButton[1]->text(), QStringLiteral("Substage In"));
        EXPECT_EQ(flag, -1);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        closeWindows();
    }
}

TEST_F(ParametricWindowTest, AttenuatorLabelAndZeroButton)
{
    CtlParEq& w = triWindow(0);
    struct Step {
        int position;
        const char* label;
    };
    // Each slider position is stored straight into TriParInputAtten(1), and the label reads
    // (position - 192) / 2 dB.
    for (const Step& s : {Step{191, "-0.5dB"}, Step{72, "-60.0dB"}, Step{167, "-12.5dB"}}) {
        w.InputGainScroll->setValue(s.position);
        EXPECT_EQ(w.InputGainLabel->text().toStdString(), s.label);
        EXPECT_EQ(Settings.TriParInputAtten(1), s.position);
    }
    ui::press(*w.ZeroButton);
    EXPECT_EQ(w.InputGainLabel->text(), QStringLiteral("0dB"));
    EXPECT_EQ(Settings.TriParInputAtten(1), 192);
    clearMarks();
    // The zero button left the position at 192, so this second press stores and marks nothing.
    ui::press(*w.ZeroButton);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0) << "already at 0 dB: nothing stored or marked";
}

TEST_F(ParametricWindowTest, MeterTickOfEachWindowFlagsItsBoxes)
{
    struct Step {
        int16_t nibble;
        int redBox;
    };
    // Setting both slots 1 and 9 lets one nibble reach the tri window's stage 1 and the dual
    // window's equalizer 1.
    for (int twin = 0; twin < 2; ++twin) {
        ParametricWindow& w = twin == 0 ? static_cast<ParametricWindow&>(triWindow(0))
                                        : static_cast<ParametricWindow&>(dualWindow(0));
        // With 9, both windows redden box 0. With 4 or 6, only the tri window reddens box 1. With
        // 0, no box is red and the test label hides.
        const std::vector<Step> steps = twin == 0 ? std::vector<Step>{{9, 0}, {4, 1}, {6, 1}, {0, -1}}
                                                  : std::vector<Step>{{9, 0}, {4, -1}, {6, -1}, {0, -1}};
        for (const Step& s : steps) {
            Unit.SlotOverloadBits(1) = s.nibble;
            Unit.SlotOverloadBits(9) = s.nibble;
            // Calling the handler directly runs one meter tick without waiting on the timer.
            w.Timer1_Timer();
            EXPECT_EQ(!w.meter->TestLabel->isHidden(), s.nibble != 0);
            for (int box = 0; box < w.BoostText.size(); ++box)
                EXPECT_EQ(boxBackColor(*w.BoostText[box]) == QColor(255, 0, 0), box == s.redBox)
                    << twin << " nibble " << s.nibble << " box " << box;
        }
        closeWindows();
    }
}

TEST_F(ParametricWindowTest, InOutButtonMirrorsAndPressesTheEqualizerButton)
{
    CtPar2Eq& w = dualWindow(0);
    EXPECT_EQ(w.InOutButton->text(), QStringLiteral("Filter In"));
    // The test compares against the value held before the press instead of assuming the factory
    // flag's value.
    const int16_t before = Settings.EqualizerIn(1);
    ui::press(*w.InOutButton);
    EXPECT_EQ(w.InOutButton->text(), QStringLiteral("Filter Out"));
    EXPECT_NE(Settings.EqualizerIn(1), before);
    ui::press(*w.InOutButton);
    EXPECT_EQ(w.InOutButton->text(), QStringLiteral("Filter In"));
    EXPECT_EQ(Settings.EqualizerIn(1), before);
}

// The parameter block of a parametric slot, worked out here from the
// synthesis formulas: the input level word, then per substage the high word
// of D, B's low and high words, C's low and high words, A's high word and the
// gain word, each low byte first.
std::vector<uint8_t> parametricBlockStart(int16_t inputAtten, float centre, float width, int16_t boost, bool in)
{
    const double pi = 3.1415926535;
    std::vector<uint8_t> bytes;
    // Each word keeps its low 16 bits, so negatives wrap to two's complement, and is pushed low
    // byte first; 32767 becomes FF 7F.
    const auto word = [&bytes](long long w) {
        const auto u = static_cast<uint16_t>(w & 0xFFFF);
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    };
    const auto nearestEven = [](double x) { return static_cast<long long>(std::nearbyint(x)); };
    // At attenuation 192 the level is 10^0 x 32767 = 32767, the first bytes FF 7F; every 40 steps
    // below 192 divide it by ten.
    word(nearestEven(32767 * std::pow(10.0, (inputAtten - 192) / 40.0)));
    // The gain is (10^(boost/20) - 1) x 4096, or 0 with the substage out. Boost 2 gives about
    // 1060.6, rounded to 1061 = 0x0425, the last bytes 25 04.
    const double g = in ? (std::pow(10.0, boost / 20.0) - 1) * 4096 : 0;
    const double t = width != 0 ? std::tan(pi * centre / width) : 0;
    const double k = std::tan(pi * centre);
    const double den = k * k + 1 + t;
    // At centre 0.25, k = tan(pi/4) = 1, so n1 and c are 0. That is why four zero bytes sit in the
    // middle of the expected block.
    const double n1 = 2 * (k * k - 1);
    const double n2 = k * k + 1 - t;
    // Coefficients are scaled by 2^30 (2^29 for c) and rounded half up. With centre 0.25 and width
    // 1.5, t = tan(pi/6), about 0.577, and den is about 2.577, so a is about 240.5 million.
    const long long a = static_cast<long long>(std::floor(1073741824 * t / den + 0.5));
    const long long b = static_cast<long long>(std::floor(-1073741824 * n2 / den + 0.5));
    const long long c = static_cast<long long>(std::floor(-536870912 * n1 / den + 0.5));
    const long long d = -a;
    // high keeps the bits from 15 up and low the bottom 15 bits. For example, high(a) = 7340 =
    // 0x1CAC (AC 1C), and high(-a) = -7341 wraps to 0xE353 (53 E3).
    const auto high = [](long long x) { return x >> 15; };
    const auto low = [](long long x) { return x & 0x7FFF; };
    word(high(d));
    word(low(b));
    word(high(b));
    word(low(c));
    word(high(c));
    word(high(a));
    word(nearestEven(g));
    return bytes;
}

TEST_F(ParametricWindowTest, BoostTypedIntoTheEqualizerReachesTheUnit)
{
    useSetup(0, 0, {FilterType::Lowpass}, {EqualizerType::DualParametric});
    connectUnit();
    settleUnit();
    openEqualizerWindow(1, [this](ui::Form& window) {
        auto& w = dynamic_cast<CtPar2Eq&>(window);
        w.BoostText[0]->setText(QStringLiteral("2.5"));
        leave(*w.BoostText[0]); // Tab
        EXPECT_EQ(w.BoostText[0]->text(), QStringLiteral("+2.0"));
    });
    serveCountdown();
    ASSERT_EQ(Link.PortOpen, -1);

    // Factory values of equalizer 1: centre 0.25, width 1.5, attenuation 192,
    // substage in; the boost now 2.
    ASSERT_FLOAT_EQ(Settings.DualParCenter(9, 0), 0.25f);
    ASSERT_FLOAT_EQ(Settings.DualParWidth(9, 0), 1.5f);
    ASSERT_EQ(Settings.DualParInputAtten(9), 192);
    ASSERT_EQ(Settings.DualParBoost(9, 0), 2);
    const std::vector<uint8_t> expected = parametricBlockStart(192, 0.25f, 1.5f, 2, true);
    // The helper's output is pinned to literal bytes, so a slip in its arithmetic shows here and
    // not only as a mismatch with the unit.
    EXPECT_EQ(expected, (std::vector<uint8_t>{0xFF, 0x7F, 0x53, 0xE3, 0xAF, 0x55, 0x58, 0xB9, 0x00, 0x00, 0x00,
                                              0x00, 0xAC, 0x1C, 0x25, 0x04}));

    const std::optional<sim::Synthesis> last = lastSynthesis(9);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->type, 9);
    // Only the first 16 bytes are compared: the input level plus substage 0's words.
    EXPECT_EQ(std::vector<uint8_t>(last->block.begin(), last->block.begin() + 16), expected);
    // The command: 192 with value 0x8009 (slot 9, type 9).
    const sim::Bytes command = {'?', 'M', 'P', 192, 0x09, 0x80, static_cast<uint8_t>((0 - 192 - 0x09 - 0x80) & 0xFF)};
    bool sent = false;
    for (const sim::Bytes& packet : receivedPackets())
        sent = sent || packet == command;
    EXPECT_TRUE(sent);
}

} // namespace

namespace {

TEST_F(ParametricWindowTest, ClickOnTheWindowOrAFrameCommitsTheBoxBeingEdited)
{
    useSetup(0, 0, {FilterType::TriParametric});
    struct Case {
        bool processorIn;
        bool onFrame;
        bool commits;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, true}, Case{false, true, false},
                          Case{false, false, false}}) {
        // With the processor out, a click neither moves focus to the In/Out button nor stores the
        // typed 6.
        Settings.ProcessorIn = c.processorIn ? 1 : 0;
        Settings.TriParBoost(1, 0) = 0;
        openFilterWindow(1, [&c](ui::Form& window) {
            auto& w = dynamic_cast<CtlParEq&>(window);
            // Activating the window lets setFocus give the box real focus, which the assertion
            // checks.
            QApplication::setActiveWindow(&w);
            w.BoostText[0]->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(w.BoostText[0]->hasFocus());
            w.BoostText[0]->setText(QStringLiteral("6"));
            if (c.onFrame)
                QTest::mouseClick(w.frames[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            else
                QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            // A commit shows as focus on the In/Out button and as the typed 6 in TriParBoost(1,
            // 0).
            EXPECT_EQ(w.InOutButton->hasFocus(), c.commits);
            EXPECT_EQ(Settings.TriParBoost(1, 0), c.commits ? 6 : 0) << c.processorIn << c.onFrame;
        });
    }
}

} // namespace
