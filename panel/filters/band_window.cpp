/*
 * Builds the bandpass and bandstop windows on one class from a differences record, and moves
 * values between four sliders and the served stage's four per-stage tables, reached through the
 * member pointers of the BandTables that bandTables gives for the kind. loadStep narrows the
 * slider ranges and reads the tables into the sliders. Each change handler writes its slider back
 * into the same table and calls markChange. showSlopes recomputes both slope labels whenever the
 * slope or a cutoff moves.
 */
#include "filters/band_window.h"

#include "core/numbers.h"
#include "filters/filter_labels.h"
#include "settings/panel_state.h"
#include "ui/beep.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/labelled_slider.h"
#include "ui/make_control.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The constructor keeps a reference to the record it is given, so each record must outlive its
// windows; namespace-scope constants do.
const BandWindowDifferences bandpass = {
    .formName = CtlBPF::kFormName,
    .kind = BandKind::Bandpass,
    .clientWidth = 6075,
    .clientHeight = 2730,
    .edgeLabelWidth = 735,
    .lowerUnitWidth = 1095,
    .upperUnitName = "Label6",
    .upperUnitWidth = 975,
};

const BandWindowDifferences bandstop = {
    .formName = CtlBSF::kFormName,
    .kind = BandKind::Bandstop,
    .clientWidth = 6105,
    .clientHeight = 2760,
    .edgeLabelWidth = 855,
    .lowerUnitWidth = 975,
    .upperUnitName = "Label8",
    .upperUnitWidth = 1095,
};

// Where the sliders stand before loading.
constexpr int kLowerBeforeLoading = 0;
// The upper slider starts at the top of its design range; the load's setRange then brings it down
// to Settings.MaxFrequency.
constexpr int kUpperBeforeLoading = 20000;
constexpr int kSlopeBeforeLoading = 6;
constexpr int kAttenuationBeforeLoading = 10;

// SlidersLoading set for the positioning of the cutoff sliders, and cleared
// again also when a step of it fails.
class SlidersLoadingScope {
public:
    SlidersLoadingScope() { Panel.SlidersLoading = 1; }
    ~SlidersLoadingScope() { Panel.SlidersLoading = 0; }
    // Not copyable, so no second destructor can clear the flag while the guarded block is still
    // running.
    SlidersLoadingScope(const SlidersLoadingScope&) = delete;
    SlidersLoadingScope& operator=(const SlidersLoadingScope&) = delete;
};

} // namespace

// bandTables returns function-local statics, so tables_ stays valid for the window's whole life.
BandWindow::BandWindow(const BandWindowDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences),
      tables_(bandTables(differences.kind))
{
    dialogframe::setClientTwips(*this, differences.clientWidth, differences.clientHeight);
    // The controls made below are children of the window and take this bold font.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    // The cutoffs' design ranges run to 19990 and 20000 Hz until the load
    // narrows them to the bandwidth's; the slope's takes any 16-bit value
    // until the load narrows it to 3..463, so that a larger stored slope
    // arrives and is moved (and stored) by the narrowing.
    const ui::LabelledSlider lower = ui::makeLabelledSlider(
        this, {"Frame3", "Lower Cutoff Frequency", 120, 120, 2295, 1095},
        {"HScroll1", Qt::Horizontal, 0, 19990, 1, 50, 120, 600, 2055, 375}, {"LoCutoff", 240, 360, 855, 255},
        {"Label1", "Hz", 1200, 360, 375, 255});
    const ui::LabelledSlider upper = ui::makeLabelledSlider(
        this, {"Frame4", "Upper Cutoff Frequency", 2520, 120, 2295, 1095},
        {"HScroll4", Qt::Horizontal, 0, 20000, 1, 50, 120, 600, 2055, 375}, {"HiCutoff", 240, 360, 855, 255},
        {"Label5", "Hz", 1200, 360, 375, 255});
    const ui::LabelledSlider slope = ui::makeLabelledSlider(
        this, {"Frame1", "Transition Slope", 120, 1320, 3495, 1335},
        {"HScroll2", Qt::Horizontal, -32768, 32767, 1, 64, 120, 840, 3255, 375}, {"Slope1", 1080, 360, 975, 255},
        {"Label2", "dB/Octave", 2160, 360, differences.lowerUnitWidth, 255});
    const ui::LabelledSlider attenuation = ui::makeLabelledSlider(
        this, {"Frame2", "Stopband Attenuation", 3720, 1320, 2295, 1335},
        {"HScroll3", Qt::Horizontal, kAttenuationSliderMin, kAttenuationSliderMax, 1, 3, 120, 840, 2055, 375},
        {"Atten", 240, 480, 855, 255}, {"Label7", "dB", 1200, 480, 375, 255});
    Frame3 = lower.frame;
    HScroll1 = lower.slider;
    LoCutoff = lower.value;
    Label1 = lower.unit;
    Frame4 = upper.frame;
    HScroll4 = upper.slider;
    HiCutoff = upper.value;
    Label5 = upper.unit;
    Frame1 = slope.frame;
    HScroll2 = slope.slider;
    Slope1 = slope.value;
    Label2 = slope.unit;
    Label3 = ui::make<QLabel>(Frame1, "Label3", "Lower:", 360, 360, differences.edgeLabelWidth, 255);
    Label4 = ui::make<QLabel>(Frame1, "Label4", "Upper:", 360, 600, differences.edgeLabelWidth, 255);
    // Slope2 starts empty; the load's showSlopes fills it.
    Slope2 = ui::make<QLabel>(Frame1, "Slope2", QString(), 1080, 600, 975, 255);
    UpperSlopeUnit =
        ui::make<QLabel>(Frame1, differences.upperUnitName, "dB/Octave", 2160, 600, differences.upperUnitWidth, 255);
    Frame2 = attenuation.frame;
    HScroll3 = attenuation.slider;
    Atten = attenuation.value;
    Label7 = attenuation.unit;
    HScroll1->setValue(kLowerBeforeLoading);
    HScroll4->setValue(kUpperBeforeLoading);
    HScroll2->setValue(kSlopeBeforeLoading);
    HScroll3->setValue(kAttenuationBeforeLoading);

    // The four sliders and their change handlers are handed over together. Of the frame's buttons,
    // only In/Out and OK are kept.
    const FilterButtons buttons =
        finishFilterWindow({4920, 840, 1095, 375}, {4920, 120, 1095, 615}, {HScroll1, HScroll4, HScroll2, HScroll3},
                           {STAGE_SLIDER_STEPS(HScroll1, HScroll1), STAGE_SLIDER_STEPS(HScroll4, HScroll4),
                            STAGE_SLIDER_STEPS(HScroll2, HScroll2), STAGE_SLIDER_STEPS(HScroll3, HScroll3)});
    Command3 = buttons.inOut;
    Command1 = buttons.ok;
}

void BandWindow::loadStep()
{
    const int16_t stage = servedIndex();
    {
        // The block ends after the upper cutoff, so the guard covers only the two cutoff sliders.
        const SlidersLoadingScope loading;
        // The top leaves room for the minimum span. With MaxFrequency 20000 the range is 0..19990,
        // the same as the design range.
        HScroll1->setRange(HScroll1->Min(), Settings.MaxFrequency - kMinimumBandSpan);
        // Under the guard the handler stores nothing, so the table keeps its value even where the
        // slider shows it moved into range.
        HScroll1->setValue(table(tables_.lowerCutoff)(stage));
        LoCutoff->setText(lowerCutoffText(HScroll1->Value()));
        // The upper slider, standing at 20000, moves to the new top here.
        HScroll4->setRange(HScroll4->Min(), Settings.MaxFrequency);
        HScroll4->setValue(table(tables_.upperCutoff)(stage));
        HiCutoff->setText(core::plainNumber(HScroll4->Value()));
    }
    // The 16-bit design range takes any stored slope unchanged. Only the narrowing below can move
    // it.
    HScroll2->setValue(table(tables_.slope)(stage));
    // The maximum first, then the minimum: a slope above 463 moves to 463 (a
    // change, stored by the handler), one below 3 to 3.
    HScroll2->setRange(HScroll2->Min(), kSlopeSliderMax);
    HScroll2->setRange(kSlopeSliderMin, HScroll2->Max());
    // Called here because a slope that arrives unchanged runs no handler, and the cutoff handlers
    // above computed the slopes with the old slope position.
    showSlopes();
    HScroll3->setValue(table(tables_.attenuation)(stage));
    // Set here as well, so the label is filled even when the stored value equals the slider's
    // position.
    Atten->setText(attenuationText(HScroll3->Value()));
    loadInOutButton();
}

void BandWindow::showSlopes()
{
    // Both texts depend on the slope and on both cutoffs. This is why each cutoff handler ends
    // here, even while loading.
    const BandSlopeTexts texts = bandSlopeTexts(differences_.kind, HScroll2->Value(), HScroll1->Value(),
                                                HScroll4->Value(), Settings.SampleFrequency);
    Slope1->setText(texts.lower);
    Slope2->setText(texts.upper);
}

void BandWindow::HScroll1_Change()
{
    if (Panel.SlidersLoading == 0) {
        const int16_t stage = servedIndex();
        const int value = HScroll1->Value();
        // The limit comes from the stored upper cutoff, not the upper slider. Example: stored
        // upper 1000, slider moved to 995: accepted is 990, 990 is stored, and the slider is set
        // back to 990. That reruns this handler nested, which accepts 990 unchanged.
        const int accepted = acceptedLowerCutoff(value, table(tables_.upperCutoff)(stage));
        table(tables_.lowerCutoff)(stage) = core::toInt16(accepted);
        if (accepted != value) {
            HScroll1->setValue(accepted);
            ui::beep();
        }
        // Read from the slider after the nested run, so it shows the accepted value.
        LoCutoff->setText(lowerCutoffText(HScroll1->Value()));
        markChange();
    }
    showSlopes();
}

void BandWindow::HScroll4_Change()
{
    if (Panel.SlidersLoading == 0) {
        const int16_t stage = servedIndex();
        const int value = HScroll4->Value();
        // Example: stored lower 500, slider moved to 505: accepted is 510. It is stored and shown
        // before the slider is set back, and the nested run repeats both.
        const int accepted = acceptedUpperCutoff(value, table(tables_.lowerCutoff)(stage));
        table(tables_.upperCutoff)(stage) = core::toInt16(accepted);
        HiCutoff->setText(core::plainNumber(accepted));
        if (accepted != value) {
            HScroll4->setValue(accepted);
            ui::beep();
        }
        markChange();
    }
    showSlopes();
}

void BandWindow::HScroll2_Change()
{
    // No guard and no limit here. During a load this runs when the range narrowing moves the
    // slope, storing the narrowed value.
    table(tables_.slope)(servedIndex()) = core::toInt16(HScroll2->Value());
    showSlopes();
    markChange();
}

void BandWindow::HScroll3_Change()
{
    table(tables_.attenuation)(servedIndex()) = core::toInt16(HScroll3->Value());
    Atten->setText(attenuationText(HScroll3->Value()));
    markChange();
}

CtlBPF::CtlBPF() : BandWindow(bandpass) {}

CtlBSF::CtlBSF() : BandWindow(bandstop) {}
