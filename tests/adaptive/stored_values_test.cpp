// Every slider that a hidden load (or the main window's rebuild) sets from a
// stored value, with the stored value at each end of what a setup file may
// hold after its clamp and one value outside the slider's final range: after
// the load the setting is what the slider shows, the label reads it, and the
// slider's own change handler, run again, finds nothing to correct (so the
// next update run sends what the window shows). A value the final range holds
// is left as it was.
#include "adaptive_fixture.h"

#include "signal_path/headphone_control.h"
#include "signal_path/path_correction.h"
#include "adaptive/sif_window.h"
#include "displays/spectrum_analyzer.h"
#include "equalizers/parametric_windows.h"
#include "equalizers/twenty_band_window.h"
#include "filters/lowpass_window.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/controls.h"

#include <QCoreApplication>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace {

struct StoredValue {
    // The value written into the setting before the window loads.
    int stored;
    // When true, the setting must still equal the stored value after the load. When false, the
    // load must have changed it.
    bool kept;  // the slider's final range holds it
};

// One slider under test: how to set up its stage, reach its setting, load its window, find the
// slider and its label, and which stored values to try.
struct SliderRow {
    std::string name;
    std::function<void()> prepare;          // the stage's type and setup, before the loads
    // Returns a reference into the settings, so the test can write the stored value through it and
    // read back what the load left there.
    std::function<int16_t&()> setting;
    std::function<ui::Form&()> load;        // the hidden load or the rebuild
    std::function<ui::ScrollBar&(ui::Form&)> slider;
    // Maps the slider's shown value to the setting it should produce. For example, with negated a
    // threshold stored as -50 is expected to show 50.
    std::function<int(int)> settingOfValue; // what the slider's value stores
    std::function<QLabel*(ui::Form&)> label; // nullptr: the slider has none
    std::vector<StoredValue> values;
};

// Unloads any existing W and flushes pending deferred deletes, so a form queued with deleteLater
// is destroyed before get<W>() builds the next one. Each load therefore starts from a new window
// and reads the stored setting again.
template <class W>
ui::Form& freshHiddenLoad(int16_t stage)
{
    ui::Windows::unload(W::kFormName);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The stage is set before get<W>() so it is already in place when the load runs.
    Panel.CurrentStage = stage;
    return ui::Windows::get<W>();
}

// Unchecked downcast: the caller must pass a form that really is a W.
template <class W>
W& as(ui::Form& form)
{
    return static_cast<W&>(form);
}

// Identity mapping, used where the slider's value is the stored setting itself.
int same(int v)
{
    return v;
}

// Used where the slider runs opposite to the setting: the threshold and the two trace gains.
int negated(int v)
{
    return -v;
}

} // namespace

// For every row and every stored value, the test writes the setting, loads the window, and checks
// that the setting matches the slider. It then runs the slider's change handler and checks that
// nothing moves.
TEST_F(AdaptiveWindowTest, EverySliderALoadSetsStoresWhatItShowsAndShowsWhatItStores)
{
    // Short alias that the row lambdas capture by reference.
    SettingsModel& S = Settings;
    // Prepare step for rows whose window needs no particular stage filter type.
    const auto noPreparation = [] {};
    // Builds a prepare step that sets the stage's filter type code and applies the setup. This
    // lets the window for that stage type load against it.
    const auto stageType = [this](int16_t stage, FilterType type) {
        return [this, stage, type] {
            Settings.StageFilterType(stage) = typeCode(type);
            applySetup();
        };
    };
    // Stage 1 is a 1-channel, stage 4 a 2-channel adaptive stage.
    const int maxSize = S.StageMaxFilterSize(1);
    // The stored values for span and filter size are built from these limits, including values
    // past them, so both limits must be positive for those rows to make sense.
    const int maxDelay = S.StageMaxDelay(1);
    ASSERT_GT(maxSize, 120);
    ASSERT_GT(maxDelay, 0);
    // The RavazaControl rows load through the main window's rebuild rather than a hidden load. The
    // returned form is the main window itself.
    auto rebuild = [this]() -> ui::Form& {
        mainWindow().ConfigRavazaControl();
        return mainWindow();
    };

    std::vector<SliderRow> rows;
    // Adds the same four slider rows for the 1-channel window on stage 1 and the 2-channel window
    // on stage 4. one picks the window class and the setting accessor.
    for (const bool one : {true, false}) {
        const int16_t stage = one ? 1 : 4;
        const std::string w = one ? "Ctl1CH." : "Ctl2CH.";
        // The template argument must be fixed at compile time, so each branch names its own window
        // class.
        const auto load = [one, stage]() -> ui::Form& {
            return one ? freshHiddenLoad<Ctl1CH>(stage) : freshHiddenLoad<Ctl2CH>(stage);
        };
        // Both window classes are reached through their shared AdaptiveFilterWindow base, so one
        // slider and label lambda serves both.
        const auto window = [](ui::Form& f) -> AdaptiveFilterWindow& { return static_cast<AdaptiveFilterWindow&>(f); };
        // A stored 0 lies outside the adapt-rate slider's final range, so the load must change it.
        // 1 and 2047 must survive unchanged.
        rows.push_back({w + "HScroll3 (adapt rate)", noPreparation,
                        [one, stage]() -> int16_t& { return one ? Settings.OneChAdaptRate(stage) : Settings.TwoChAdaptRate(stage); },
                        load, [window](ui::Form& f) -> ui::ScrollBar& { return *window(f).HScroll3; }, same,
                        [window](ui::Form& f) { return window(f).AdaptRate; },
                        {{0, false}, {1, true}, {2047, true}}});
        // On the 2-channel window this slider stores TwoChDelay instead of a prediction span.
        rows.push_back({w + "HScroll2 (span)", noPreparation,
                        [one, stage]() -> int16_t& { return one ? Settings.OneChPredictionSpan(stage) : Settings.TwoChDelay(stage); },
                        load, [window](ui::Form& f) -> ui::ScrollBar& { return *window(f).HScroll2; }, same,
                        [window](ui::Form& f) { return window(f).SpanLabel; },
                        {{0, true}, {maxDelay, true}, {maxDelay + 7, false}}});
        // 4 and maxSize must survive. maxSize + 100 is past the range, so the load must change it.
        rows.push_back({w + "HScroll1 (filter size)", noPreparation,
                        [one, stage]() -> int16_t& { return one ? Settings.OneChFilterSize(stage) : Settings.TwoChFilterSize(stage); },
                        load, [window](ui::Form& f) -> ui::ScrollBar& { return *window(f).HScroll1; }, same,
                        [window](ui::Form& f) { return window(f).FilterSize; },
                        {{4, true}, {maxSize, true}, {maxSize + 100, false}}});
        // Threshold settings are negative while the slider shows the positive value, so -50 must
        // show 50 and -1 must show 1.
        rows.push_back({w + "Threshold_Scroll", noPreparation,
                        [one, stage]() -> int16_t& { return one ? Settings.OneChThreshold(stage) : Settings.TwoChThreshold(stage); },
                        load, [window](ui::Form& f) -> ui::ScrollBar& { return *window(f).Threshold_Scroll; }, negated,
                        [window](ui::Form& f) { return window(f).Threshold; },
                        // The file clamp keeps the threshold within the slider's range.
                        {{-50, true}, {-1, true}}});
    }
    // LevelSlider(0) and LevelSlider(1) store into InputLevel(1) and InputLevel(2).
    for (int16_t i = 0; i <= 1; ++i) {
        // A stored 0 is outside the level slider's final range and must be changed by the rebuild.
        rows.push_back({"RavazaControl.LevelSlider(" + std::to_string(i) + ")", noPreparation,
                        [i]() -> int16_t& { return Settings.InputLevel(i + 1); }, rebuild,
                        [i](ui::Form& f) -> ui::ScrollBar& { return *as<RavazaControl>(f).LevelSlider(i); }, same,
                        [i](ui::Form& f) { return as<RavazaControl>(f).GainLabel(i); },
                        {{255, true}, {0, false}, {96, true}, {192, true}}});
    }
    // HeadphoneVolume is shared with the PathCorrection row below. Each row writes it again before
    // its own load, so neither depends on the other.
    rows.push_back({"HeadphoneControl.VolumeScroll", noPreparation, [&S]() -> int16_t& { return S.HeadphoneVolume; },
                    [] () -> ui::Form& { return freshHiddenLoad<HeadphoneControl>(1); },
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<HeadphoneControl>(f).VolumeScroll; }, same,
                    [](ui::Form& f) { return as<HeadphoneControl>(f).VolumeLabel; },
                    {{0, false}, {255, true}, {192, true}}});
    // The balance slider has no label, so the label text checks are skipped for it.
    rows.push_back({"HeadphoneControl.BalanceScroll", noPreparation, [&S]() -> int16_t& { return S.HeadphoneBalance; },
                    [] () -> ui::Form& { return freshHiddenLoad<HeadphoneControl>(1); },
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<HeadphoneControl>(f).BalanceScroll; }, same,
                    [](ui::Form&) -> QLabel* { return nullptr; }, {{-60, true}, {60, true}, {0, true}}});
    // The same volume setting, loaded through a different window and also without a label.
    rows.push_back({"PathCorrection.VolumeScroll", noPreparation, [&S]() -> int16_t& { return S.HeadphoneVolume; },
                    [] () -> ui::Form& { return freshHiddenLoad<PathCorrection>(1); },
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<PathCorrection>(f).VolumeScroll; }, same,
                    [](ui::Form&) -> QLabel* { return nullptr; }, {{0, false}, {255, true}, {192, true}}});
    // The SIF rows use stage 2, whose prepare step first sets the spectral inverse type.
    const auto sif = [] () -> ui::Form& { return freshHiddenLoad<CtlSIF>(2); };
    rows.push_back({"CtlSIF.HScroll2 (range)", stageType(2, FilterType::SpectralInverse),
                    [&S]() -> int16_t& { return S.SifRange(2); }, sif,
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<CtlSIF>(f).HScroll2; }, same,
                    [](ui::Form& f) { return as<CtlSIF>(f).DRange; }, {{10, true}, {50, true}}});
    rows.push_back({"CtlSIF.HScroll3 (gain)", stageType(2, FilterType::SpectralInverse),
                    [&S]() -> int16_t& { return S.SifGain(2); }, sif,
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<CtlSIF>(f).HScroll3; }, same,
                    [](ui::Form& f) { return as<CtlSIF>(f).FilterGain; }, {{0, true}, {40, true}}});
    // Only the first and last of the twenty bands are checked.
    const auto twentyBand = [] () -> ui::Form& { return freshHiddenLoad<Ctl20Ban>(3); };
    for (int16_t band : {0, 19}) {
        rows.push_back({"Ctl20Ban.GainSlider(" + std::to_string(band) + ")", stageType(3, FilterType::TwentyBandGraphic),
                        [&S, band]() -> int16_t& { return S.TwentyBandGain(3, band); }, twentyBand,
                        [band](ui::Form& f) -> ui::ScrollBar& { return *as<Ctl20Ban>(f).GainSlider(band); }, same,
                        [band](ui::Form& f) { return as<Ctl20Ban>(f).Gain(band); }, {{0, true}, {40, true}}});
    }
    const auto parametric = [] () -> ui::Form& { return freshHiddenLoad<CtlParEq>(3); };
    // 192 and 72 must survive. 10 and 300 lie outside the slider's final range and must be moved.
    rows.push_back({"CtlParEq.InputGainScroll", stageType(3, FilterType::TriParametric),
                    [&S]() -> int16_t& { return S.TriParInputAtten(3); }, parametric,
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<CtlParEq>(f).InputGainScroll; }, same,
                    [](ui::Form& f) { return as<CtlParEq>(f).InputGainLabel; },
                    // Not checked by the file clamp: the slider's narrowing takes it in.
                    {{192, true}, {72, true}, {10, false}, {300, false}}});
    // Shared by the three analyzer rows. Each load still unloads and rebuilds the window.
    const auto analyzer = [] () -> ui::Form& { return freshHiddenLoad<SpecDisp>(1); };
    rows.push_back({"SpecDisp.YellowTraceGainControl", noPreparation, [&S]() -> int16_t& { return S.YellowTraceGain; },
                    analyzer, [](ui::Form& f) -> ui::ScrollBar& { return *as<SpecDisp>(f).YellowTraceGainControl; },
                    negated, [](ui::Form& f) { return as<SpecDisp>(f).YellowTraceGainDisplay; },
                    {{0, true}, {40, true}}});
    rows.push_back({"SpecDisp.BlueTraceGainControl", noPreparation, [&S]() -> int16_t& { return S.BlueTraceGain; },
                    analyzer, [](ui::Form& f) -> ui::ScrollBar& { return *as<SpecDisp>(f).BlueTraceGainControl; },
                    negated, [](ui::Form& f) { return as<SpecDisp>(f).BlueTraceGainDisplay; },
                    {{40, true}, {0, true}}});
    rows.push_back({"SpecDisp.NumAveragesScroll", noPreparation, [&S]() -> int16_t& { return S.NumAveragesExp; },
                    analyzer, [](ui::Form& f) -> ui::ScrollBar& { return *as<SpecDisp>(f).NumAveragesScroll; }, same,
                    [](ui::Form& f) { return as<SpecDisp>(f).NumAveragesDisplay; }, {{0, true}, {15, true}}});
    const auto lowpass = [] () -> ui::Form& { return freshHiddenLoad<CtlLPF>(2); };
    // The cutoff row below uses S.MaxFrequency, read while the rows are built, as its upper stored
    // value.
    rows.push_back({"CtlLPF.HScroll3 (attenuation)", stageType(2, FilterType::Lowpass),
                    [&S]() -> int16_t& { return S.LowpassAttenuation(2); }, lowpass,
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<CtlLPF>(f).HScroll3; }, same,
                    [](ui::Form& f) { return as<CtlLPF>(f).Atten; }, {{10, true}, {60, true}}});
    rows.push_back({"CtlLPF.HScroll1 (cutoff)", stageType(2, FilterType::Lowpass),
                    [&S]() -> int16_t& { return S.LowpassCutoff(2); }, lowpass,
                    [](ui::Form& f) -> ui::ScrollBar& { return *as<CtlLPF>(f).HScroll1; }, same,
                    [](ui::Form& f) { return as<CtlLPF>(f).Cutoff; }, {{100, true}, {S.MaxFrequency, true}}});

    for (const SliderRow& row : rows) {
        // Runs once per row, before any of its stored values, so the stage type is in place for
        // every load of that row.
        row.prepare();
        for (const StoredValue& v : row.values) {
            // Tags any failure below with the row and the stored value under test.
            SCOPED_TRACE(row.name + " stored " + std::to_string(v.stored));
            row.setting() = static_cast<int16_t>(v.stored);
            ui::Form& window = row.load();
            ui::ScrollBar& slider = row.slider(window);
            // Read once, right after the load, and reused for every later comparison.
            const int shown = slider.Value();
            // The load must leave the setting equal to what the shown slider value stores, whether
            // or not the stored value was kept.
            EXPECT_EQ(row.setting(), row.settingOfValue(shown));
            if (v.kept) {
                EXPECT_EQ(row.setting(), v.stored);
            } else {
                EXPECT_NE(row.setting(), v.stored);
            }
            QLabel* label = row.label(window);
            // The label text is captured before the handler runs so it can be compared afterwards.
            // An empty string stands in when there is no label.
            const QString text = label != nullptr ? label->text() : QString();
            // The handler run again on the value shown changes nothing.
            ASSERT_TRUE(slider.onChange);
            // Runs the handler as a user change would. If the load left any gap between slider,
            // setting and label, the handler would move one of them and the checks below would
            // fail.
            slider.onChange();
            EXPECT_EQ(slider.Value(), shown);
            EXPECT_EQ(row.setting(), row.settingOfValue(shown));
            if (label != nullptr) {
                EXPECT_EQ(label->text(), text);
            }
        }
        // Called once per row, after all of that row's stored values have been checked.
        clearSendState();
    }
}
