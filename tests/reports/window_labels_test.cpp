// The label functions the report reads against the windows that show the same
// labels: for every registered stage and equalizer window that may be loaded
// hidden, over a table of settings (values in range, at the ends, and out of
// range so that the window's load normalises them), the texts the functions
// give before the load are the texts the window shows after it. The curve
// windows and the spectral inverse filter window are not loaded hidden (their
// load takes the analyzer or the curve); the parametric windows are apart,
// below.
#include "adaptive/adaptive_labels.h"
#include "adaptive/adaptive_window.h"
#include "equalizers/dynamics_labels.h"
#include "equalizers/dynamics_window.h"
#include "equalizers/parametric_labels.h"
#include "equalizers/parametric_windows.h"
#include "equalizers/twenty_band_labels.h"
#include "equalizers/twenty_band_window.h"
#include "filters/band_window.h"
#include "filters/bandpass_labels.h"
#include "filters/comb_labels.h"
#include "filters/comb_window.h"
#include "filters/lowpass_labels.h"
#include "filters/lowpass_window.h"
#include "filters/multi_band_labels.h"
#include "filters/multi_band_window.h"
#include "filters/notch_labels.h"
#include "filters/notch_window.h"

#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings_spread.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/commit_box.h"
#include "ui/controls.h"
#include "ui/limited_text_box.h"
#include "ui/ui_script.h"

#include "../core/qstring_print.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <limits>

namespace {

constexpr int16_t kStage = kSpreadStage;
constexpr int16_t kEqualizer = kSpreadEqualizer;
constexpr int16_t kEqualizerSlot = kEqualizer + 8;

struct WindowCase {
    const char* window;
    int16_t filterType;     // the stage's type; -1: an equalizer window
    int16_t equalizerType;  // the equalizer's type for an equalizer window
    std::function<QStringList()> fromFunctions;
    std::function<QStringList(ui::Form&)> fromWindow;
};

QStringList bandEdgeTexts(ui::Form& f)
{
    auto& w = dynamic_cast<BandEdgeWindow&>(f);
    return {w.Cutoff->text(), w.Slope->text(), w.Atten->text()};
}

QStringList bandTexts(const BandLabels& l)
{
    return {l.LoCutoff, l.HiCutoff, l.Slope1, l.Slope2, l.Atten};
}

QStringList bandWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<BandWindow&>(f);
    return {w.LoCutoff->text(), w.HiCutoff->text(), w.Slope1->text(), w.Slope2->text(), w.Atten->text()};
}

QStringList narrowWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<NarrowWindow&>(f);
    return {w.Freq->text(), w.WidthLabel->text(), w.Atten->text()};
}

QStringList combFunctionTexts(CombKind kind)
{
    const CombLabels l = combLabels(kind, kStage);
    return {l.Freq, l.Limit, l.Depth, l.Harmonic};
}

QStringList combWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<CombWindow&>(f);
    const int selected = w.Harmonic.selected();
    return {w.Freq->text(), w.Limit->text(), w.Depth->text(),
            selected >= 0 ? w.Harmonic.button(selected)->text() : QString()};
}

QStringList multiBandFunctionTexts(MultiBandKind kind)
{
    QStringList texts;
    for (int n = 1; n <= kMultiBandCount; ++n)
        texts << multiBandFrequencyLabel(kind, kStage, n) << multiBandWidthLabel(kind, kStage, n);
    return texts;
}

QStringList multiBandWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<MultiBandWindow&>(f);
    QStringList texts;
    for (int n = 1; n <= kMultiBandCount; ++n)
        texts << w.FrequencyLabel(n)->text() << w.WidthLabel(n)->text();
    return texts;
}

QStringList twentyBandWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<TwentyBandWindow&>(f);
    QStringList texts;
    for (int b = 0; b < kTwentyBands; ++b)
        texts << w.Gain(b)->text();
    return texts;
}

QStringList parametricFunctionTexts(bool equalizer)
{
    QStringList texts;
    const int16_t substages = equalizer ? 2 : 3;
    for (int16_t s = 0; s < substages; ++s) {
        const ParametricSubstageTexts t = equalizer ? dualParametricSubstageTexts(kEqualizer, s)
                                                    : triParametricSubstageTexts(kStage, s);
        texts << t.CenterText << t.RatioText << t.BoostText << t.StageInOutCaption;
    }
    texts << (equalizer ? dualParametricAttenuationText(kEqualizer) : triParametricAttenuationText(kStage));
    return texts;
}

QStringList parametricWindowTexts(ui::Form& f, int substages)
{
    auto& w = dynamic_cast<ParametricWindow&>(f);
    QStringList texts;
    for (int s = 0; s < substages; ++s)
        texts << w.CenterText[s]->text() << w.RatioText[s]->text() << w.BoostText[s]->text()
              << w.StageInOutButton[s]->text();
    texts << w.InputGainLabel->text();
    return texts;
}

QStringList dynamicsTexts(const dynamics::BoxTexts& t)
{
    return {t.LimitThreshText, t.CompThreshText, t.CompRatioText, t.ExpRatioText, t.AttackText, t.ReleaseText};
}

QStringList dynamicsWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<DynamicsWindow&>(f);
    return {w.LimitThreshText->text(), w.CompThreshText->text(), w.CompRatioText->text(),
            w.ExpRatioText->text(),    w.AttackText->text(),     w.ReleaseText->text()};
}

QStringList adaptiveFunctionTexts(AdaptiveKind kind)
{
    const AdaptiveValueLabels l = adaptiveValueLabels(kind, kStage);
    return {l.FilterSize, l.FilterSizeTime, l.Span, l.SpanTime, l.AdaptRate};
}

QStringList adaptiveWindowTexts(ui::Form& f)
{
    auto& w = dynamic_cast<AdaptiveFilterWindow&>(f);
    return {w.FilterSize->text(), w.FilterSizeTime->text(), w.SpanLabel->text(), w.SpanTimeLabel->text(),
            w.AdaptRate->text()};
}

const std::vector<WindowCase>& windowCases()
{
    static const std::vector<WindowCase> cases = {
        {CtlLPF::kFormName, 2, 0,
         [] { return QStringList{lowpassCutoffLabel(kStage), lowpassSlopeLabel(kStage), lowpassAttenuationLabel(kStage)}; },
         bandEdgeTexts},
        {CtlHPF::kFormName, 3, 0,
         [] {
             return QStringList{highpassCutoffLabel(kStage), highpassSlopeLabel(kStage),
                                highpassAttenuationLabel(kStage)};
         },
         bandEdgeTexts},
        {CtlBPF::kFormName, 4, 0, [] { return bandTexts(bandLabels(BandKind::Bandpass, kStage)); }, bandWindowTexts},
        {CtlBSF::kFormName, 5, 0, [] { return bandTexts(bandLabels(BandKind::Bandstop, kStage)); }, bandWindowTexts},
        {CtlNotch::kFormName, 7, 0,
         [] {
             const NarrowLabels l = narrowLabels(NarrowKind::Notch, kStage);
             return QStringList{l.Freq, l.Width, l.Atten};
         },
         narrowWindowTexts},
        {CtlSlot::kFormName, 9, 0,
         [] {
             const NarrowLabels l = narrowLabels(NarrowKind::Slot, kStage);
             return QStringList{l.Freq, l.Width, l.Atten};
         },
         narrowWindowTexts},
        {CtlComb::kFormName, 6, 0, [] { return combFunctionTexts(CombKind::Comb); }, combWindowTexts},
        {CtlSpcht::kFormName, 15, 0, [] { return combFunctionTexts(CombKind::InverseComb); }, combWindowTexts},
        {CtlMNotch::kFormName, 8, 0, [] { return multiBandFunctionTexts(MultiBandKind::Notch); }, multiBandWindowTexts},
        {CtlMSlot::kFormName, 10, 0, [] { return multiBandFunctionTexts(MultiBandKind::Slot); }, multiBandWindowTexts},
        {Ctl20Ban::kFormName, 13, 0,
         [] {
             QStringList texts;
             for (int b = 0; b < kTwentyBands; ++b)
                 texts << twentyBandFilterGainLabel(kStage, b);
             return texts;
         },
         twentyBandWindowTexts},
        {CtlEq::kFormName, -1, 0,
         [] {
             QStringList texts;
             for (int b = 0; b < kTwentyBands; ++b)
                 texts << graphicEqualizerGainLabel(kEqualizer, b);
             return texts;
         },
         twentyBandWindowTexts},
        {CtlLCE::kFormName, 16, 0, [] { return dynamicsTexts(dynamics::stageBoxTexts(kStage)); }, dynamicsWindowTexts},
        {CtlLCE_EQ::kFormName, -1, 3, [] { return dynamicsTexts(dynamics::equalizerBoxTexts(kEqualizer)); },
         dynamicsWindowTexts},
        {Ctl1CH::kFormName, 1, 0, [] { return adaptiveFunctionTexts(AdaptiveKind::OneChannel); }, adaptiveWindowTexts},
        {Ctl2CH::kFormName, 0, 0, [] { return adaptiveFunctionTexts(AdaptiveKind::TwoChannel); }, adaptiveWindowTexts},
    };
    return cases;
}

// The parametric windows' load sends every stored value through its sliders
// (the ratio typed back in hertz and kept to hundredths, the boost and input
// gain held to their sliders' ends, the centre to the bandwidth's lowest
// frequency); the label functions follow that load.
const std::vector<WindowCase>& parametricWindowCases()
{
    static const std::vector<WindowCase> cases = {
        {CtlParEq::kFormName, 14, 0, [] { return parametricFunctionTexts(false); },
         [](ui::Form& f) { return parametricWindowTexts(f, 3); }},
        {CtPar2Eq::kFormName, -1, 2, [] { return parametricFunctionTexts(true); },
         [](ui::Form& f) { return parametricWindowTexts(f, 2); }},
    };
    return cases;
}

// Loads the window hidden after `apply` has put the values in, and compares
// its texts with those the functions gave before the load.
void checkWindow(const WindowCase& w, const std::string& rowName, const std::function<void()>& apply)
{
    SCOPED_TRACE(std::string(w.window) + ", " + rowName);
    resetPanelState();
    useLaidOutMainWindow();
    updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
    ui::UiScript script;
    ASSERT_TRUE(ui::Windows::isRegistered(w.window));
    Settings.DspStageCount = 4;
    Settings.ChannelConfiguration = 1;
    if (w.filterType >= 0)
        Settings.StageFilterType(kStage) = w.filterType;
    else
        Settings.EqualizerType(kEqualizer) = w.equalizerType;
    ui::Windows::get<RavazaControl>();
    ApplyDSPSetup(1);
    apply();
    Panel.CurrentStage = kStage;
    Panel.CurrentEqualizer = kEqualizer;

    const QStringList expected = w.fromFunctions();
    ui::Form* window = ui::Windows::load(w.window);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(w.fromWindow(*window), expected);
    EXPECT_TRUE(script.messageBoxes().empty());
    ui::Windows::unload(w.window);
    forgetWindows();
    updateRunStandInForTests() = {};
}

void checkWindows(const std::vector<WindowCase>& windows)
{
    for (const WindowCase& w : windows)
        for (const SettingsRow& row : kSpreadRows)
            checkWindow(w, row.name, [&row] { applySpreadRow(row); });
}

TEST(WindowLabels, TheLabelFunctionsGiveWhatEachWindowShowsAfterItsLoad)
{
    checkWindows(windowCases());
}

TEST(WindowLabels, TheParametricLabelFunctionsGiveWhatTheWindowsShowAfterTheirLoad)
{
    checkWindows(parametricWindowCases());
}

// The steps of the parametric load where a label can part from a plain
// formatting of the stored values. Every substage gets the same values, so
// that the substages whose ratio slider starts at the narrow end (0 and 2)
// and the one that starts at the wide end (1) are both read.
TEST(WindowLabels, TheParametricLabelFunctionsFollowEachStepOfTheLoad)
{
    struct ParametricRow {
        const char* name;
        int16_t bandwidthIndex;
        float sampleFrequency;
        float centre, ratio;
        int16_t boost, inputAtten;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ParametricRow rows[] = {
        // The width typed back comes to 29 hundredths: no move on a slider
        // already there, so the ratio stays 0.292 there and becomes 0.29 on
        // the others.
        {"ratio on the narrow end as built", 5, 36000.0F, 0.05F, 0.292F, 0, 192},
        // The same at the wide end: 5.996 comes back as 600.
        {"ratio on the wide end as built", 5, 36000.0F, 0.05F, 5.996F, 0, 192},
        {"ratio raised to the lowest the centre allows", 3, 18000.0F, 0.4F, 0.5F, 3, 100},
        {"ratio rounded to hundredths", 2, 13000.0F, 0.123F, 1.2345F, -5, 150},
        {"centre below the bandwidth's lowest", 5, 36000.0F, 0.0005F, 1.0F, 16, 72},
        {"centre of 0", 4, 22000.0F, 0.0F, 2.0F, -60, 193},
        {"centre and ratio beyond their ends", 0, 7200.0F, 0.8F, 9.0F, 17, 71},
        {"centre and ratio that are not numbers", 1, 11000.0F, nan, nan, -61, -32768},
        {"negative centre and ratio", 3, 18000.0F, -0.1F, -1.0F, -32768, 32767},
    };
    for (const WindowCase& w : parametricWindowCases()) {
        for (const ParametricRow& row : rows) {
            checkWindow(w, row.name, [&row] {
                SettingsModel& S = Settings;
                S.BandwidthIndex = row.bandwidthIndex;
                S.SampleFrequency = row.sampleFrequency;
                for (int16_t s = 0; s <= 3; ++s) {
                    S.TriParCenter(kStage, s) = S.DualParCenter(kEqualizerSlot, s) = row.centre;
                    S.TriParWidth(kStage, s) = S.DualParWidth(kEqualizerSlot, s) = row.ratio;
                    S.TriParBoost(kStage, s) = S.DualParBoost(kEqualizerSlot, s) = row.boost;
                    S.TriParSubstageIn(kStage, s) = S.DualParSubstageIn(kEqualizerSlot, s) = s % 2;
                }
                S.TriParInputAtten(kStage) = S.DualParInputAtten(kEqualizerSlot) = row.inputAtten;
            });
        }
    }
}

} // namespace
