/*
 * One class serves both the lowpass and the highpass window, with a differences table choosing the
 * edge, its three settings tables, the client height and the button position. The constructor
 * builds three labelled sliders at their pre-load positions. loadStep then narrows the ranges and
 * copies the stage's stored values into the sliders and their labels. Each change handler writes
 * its slider's value back into the served stage's table, refreshes the affected texts, and marks a
 * change.
 */
#include "filters/lowpass_window.h"

#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/labelled_slider.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The two tables differ only in the edge, the tables they point at, the client height, and the
// left offset passed to finishThreeSliderWindow.
const BandEdgeDifferences lowpass = {
    .formName = CtlLPF::kFormName,
    .edge = BandEdge::Lowpass,
    .cutoffTable = &SettingsModel::LowpassCutoff,
    .slopeTable = &SettingsModel::LowpassSlope,
    .attenuationTable = &SettingsModel::LowpassAttenuation,
    .clientHeight = 2490,
    .buttonLeft = 3120,
};

const BandEdgeDifferences highpass = {
    .formName = CtlHPF::kFormName,
    .edge = BandEdge::Highpass,
    .cutoffTable = &SettingsModel::HighpassCutoff,
    .slopeTable = &SettingsModel::HighpassSlope,
    .attenuationTable = &SettingsModel::HighpassAttenuation,
    .clientHeight = 2505,
    .buttonLeft = 3000,
};

// Where the sliders stand before loading.
constexpr int kCutoffBeforeLoading = 100;
constexpr int kSlopeBeforeLoading = 6;
constexpr int kAttenuationBeforeLoading = 10;

} // namespace

BandEdgeWindow::BandEdgeWindow(const BandEdgeDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences)
{
    dialogframe::setClientTwips(*this, 4680, differences.clientHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    // The cutoff's design range runs to 20000 Hz until the load narrows it
    // to the bandwidth's; the slope's takes any 16-bit value until the load
    // narrows it to 3..463, so that a larger stored slope arrives and is
    // moved (and stored) by the narrowing.
    const ui::LabelledSlider cutoff = ui::makeLabelledSlider(
        this, {"Frame3", "Cutoff Frequency", 120, 120, 2175, 1095},
        {"HScroll1", Qt::Horizontal, cutoffSliderMin(differences.edge), 20000, 1, 50, 120, 600, 1935, 375},
        {"Cutoff", 240, 360, 855, 255}, {"Label1", "Hz", 1200, 360, 375, 255});
    // The attenuation keeps the 10..60 range set here, and the load never changes it.
    const ui::LabelledSlider attenuation = ui::makeLabelledSlider(
        this, {"Frame2", "Stopband Attenuation", 2400, 120, 2175, 1095},
        {"HScroll3", Qt::Horizontal, kAttenuationSliderMin, kAttenuationSliderMax, 1, 3, 120, 600, 1935, 375},
        {"Atten", 240, 360, 855, 255}, {"Label7", "dB", 1200, 360, 375, 255});
    const ui::LabelledSlider slope = ui::makeLabelledSlider(
        this, {"Frame1", "Transition Slope", 120, 1320, 2175, 1095},
        {"HScroll2", Qt::Horizontal, -32768, 32767, 1, 64, 120, 600, 1935, 375}, {"Slope", 120, 360, 855, 255},
        {"Label2", "dB/Octave", 1080, 360, 975, 255});
    Frame3 = cutoff.frame;
    HScroll1 = cutoff.slider;
    Cutoff = cutoff.value;
    Label1 = cutoff.unit;
    Frame2 = attenuation.frame;
    HScroll3 = attenuation.slider;
    Atten = attenuation.value;
    Label7 = attenuation.unit;
    Frame1 = slope.frame;
    HScroll2 = slope.slider;
    Slope = slope.value;
    Label2 = slope.unit;
    HScroll1->setValue(kCutoffBeforeLoading);
    HScroll2->setValue(kSlopeBeforeLoading);
    HScroll3->setValue(kAttenuationBeforeLoading);

    finishThreeSliderWindow(*this, differences.buttonLeft);
}

void BandEdgeWindow::loadStep()
{
    const int16_t stage = servedIndex();
    // The cutoff's maximum is narrowed before the stored value is set, so the value lands within
    // the loaded range. The minimum stays the one from construction: 100 for lowpass, 0 for
    // highpass.
    HScroll1->setRange(HScroll1->Min(), cutoffSliderMax(differences_.edge, Settings.MaxFrequency));
    HScroll1->setValue(table(differences_.cutoffTable)(stage));
    // The text comes from the slider rather than the table, so it shows wherever the slider ended
    // up.
    Cutoff->setText(cutoffText(differences_.edge, HScroll1->Value()));
    HScroll2->setValue(table(differences_.slopeTable)(stage));
    // The maximum first, then the minimum: a slope above 463 moves to 463 (a
    // change, stored by the handler), one below 3 to 3.
    HScroll2->setRange(HScroll2->Min(), kSlopeSliderMax);
    HScroll2->setRange(kSlopeSliderMin, HScroll2->Max());
    // The slope text is written only after both the cutoff and the slope sliders hold their final
    // values, because it depends on both.
    Slope->setText(slopeLabel());
    HScroll3->setValue(table(differences_.attenuationTable)(stage));
    Atten->setText(attenuationText(HScroll3->Value()));
    loadInOutButton();
}

QString BandEdgeWindow::slopeLabel() const
{
    // This reads the live slider positions, not the tables, so it matches what the window shows.
    return slopeText(differences_.edge, HScroll2->Value(), HScroll1->Value(), Settings.SampleFrequency);
}

void BandEdgeWindow::HScroll1_Change()
{
    // The cast cannot lose the value, because the slider's maximum comes from the 16-bit
    // MaxFrequency.
    table(differences_.cutoffTable)(servedIndex()) = static_cast<int16_t>(HScroll1->Value());
    Cutoff->setText(cutoffText(differences_.edge, HScroll1->Value()));
    // The slope in dB per octave depends on the cutoff, so it is recomputed here as well. For
    // example, lowpass slope 6 at fs 8000 shows 17.5 at cutoff 1000 and 34.4 at cutoff 2000.
    Slope->setText(slopeLabel());
    markChange();
}

void BandEdgeWindow::HScroll2_Change()
{
    table(differences_.slopeTable)(servedIndex()) = static_cast<int16_t>(HScroll2->Value());
    Slope->setText(slopeLabel());
    markChange();
}

void BandEdgeWindow::HScroll3_Change()
{
    table(differences_.attenuationTable)(servedIndex()) = static_cast<int16_t>(HScroll3->Value());
    Atten->setText(attenuationText(HScroll3->Value()));
    markChange();
}

// The namespace-scope differences table outlives every window built from it.
CtlLPF::CtlLPF() : BandEdgeWindow(lowpass) {}

CtlHPF::CtlHPF() : BandEdgeWindow(highpass) {}
