/*
 * Builds a notch or slot window from its table of differences and keeps its three sliders in step
 * with the served stage's per-stage entries. Each change handler writes its slider's value into
 * the stage's table, relabels and marks the change. loadStep narrows the design ranges to the
 * current settings, sets the sliders from the tables and writes the labels. Table pointers are
 * applied to the global Settings through table(), so the window and the report read the same
 * entries.
 */
#include "filters/notch_window.h"

#include "core/numbers.h"
#include "filters/filter_labels.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/labelled_slider.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const NarrowWindowDifferences notch = {
    .formName = CtlNotch::kFormName,
    .kind = NarrowKind::Notch,
    .frequencyCaption = "Notch Frequency",
    .depthCaption = "Notch Depth",
    .widthCaption = "Notch Width",
    .widthLabelName = "NWidth",
    .widthUnitName = "Label4",
    .widthUnitWidth = 615,
    .clientWidth = 4680,
    .clientHeight = 2505,
    .buttonLeft = 3000,
};

const NarrowWindowDifferences slot = {
    .formName = CtlSlot::kFormName,
    .kind = NarrowKind::Slot,
    .frequencyCaption = "Slot Frequency",
    .depthCaption = "Stopband Attenuation",
    .widthCaption = "Slot Width",
    .widthLabelName = "SWidth",
    .widthUnitName = "Label2",
    .widthUnitWidth = 375,
    .clientWidth = 4665,
    .clientHeight = 2490,
    .buttonLeft = 3240,
};

// Where the sliders stand before loading.
constexpr int kFrequencyBeforeLoading = 100;
constexpr int kWidthBeforeLoading = 0;
constexpr int kDepthBeforeLoading = 10;

} // namespace

NarrowWindow::NarrowWindow(const NarrowWindowDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences),
      tables_(narrowTables(differences.kind))
{
    dialogframe::setClientTwips(*this, differences.clientWidth, differences.clientHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    // The frequency's design range runs to 20000 Hz until the load narrows
    // it to the bandwidth's; the width's takes any 16-bit value until the load
    // narrows it, so that a stored W above 463 arrives below the left end and
    // is moved (and stored) by the narrowing.
    const ui::LabelledSlider frequency = ui::makeLabelledSlider(
        this, {"Frame3", differences.frequencyCaption, 120, 120, 2175, 1095},
        {"HScroll1", Qt::Horizontal, tables_.lowestFrequency, 20000, 1, 50, 120, 600, 1935, 375},
        {"Freq", 240, 360, 855, 255}, {"Label1", "Hz", 1200, 360, 375, 255});
    const ui::LabelledSlider depth = ui::makeLabelledSlider(
        this, {"Frame2", differences.depthCaption, 2400, 120, 2175, 1095},
        {"HScroll3", Qt::Horizontal, kAttenuationSliderMin, kAttenuationSliderMax, 1, 3, 120, 600, 1935, 375},
        {"Atten", 240, 360, 855, 255}, {"Label7", "dB", 1200, 360, 375, 255});
    const ui::LabelledSlider width = ui::makeLabelledSlider(
        this, {"Frame1", differences.widthCaption, 120, 1320, 2415, 1095},
        {"HScroll2", Qt::Horizontal, -32768, 32767, 1, 64, 120, 600, 2175, 375},
        {differences.widthLabelName, 420, 360, 855, 255},
        {differences.widthUnitName, "Hz", 1380, 360, differences.widthUnitWidth, 255});
    Frame3 = frequency.frame;
    HScroll1 = frequency.slider;
    Freq = frequency.value;
    Label1 = frequency.unit;
    Frame2 = depth.frame;
    HScroll3 = depth.slider;
    Atten = depth.value;
    Label7 = depth.unit;
    Frame1 = width.frame;
    HScroll2 = width.slider;
    WidthLabel = width.value;
    WidthUnit = width.unit;
    WidthLabel->setText(QStringLiteral("9999.9"));
    HScroll1->setValue(kFrequencyBeforeLoading);
    HScroll2->setValue(kWidthBeforeLoading);
    HScroll3->setValue(kDepthBeforeLoading);

    finishThreeSliderWindow(*this, differences.buttonLeft);
}

void NarrowWindow::loadStep()
{
    const int16_t stage = servedIndex();
    // The lower end stays at the twin's lowest frequency. The upper end is set before the value,
    // so a stored 5000 with MaxFrequency 4000 stands at 4000.
    HScroll1->setRange(HScroll1->Min(), Settings.MaxFrequency);
    HScroll1->setValue(table(tables_.frequency)(stage));
    // Written here too, since the change handler runs only when the slider actually moves.
    Freq->setText(core::plainNumber(HScroll1->Value()));
    // Still in its design range, the width slider takes 4096 - W for any W;
    // the narrowing then brings a W above 463 (below the left end) to 463.
    HScroll2->setValue(core::toInt16(widthSliderValue(table(tables_.width)(stage))));
    // The value is placed before the ends close in, so the narrowing does the clamping. Its move
    // runs the handler that stores the clamped W: 3596 (W 500) goes to 3633, storing 463.
    HScroll2->setRange(kWidthSliderLeft, HScroll2->Max());
    // Then the right end: 4095 (W 1) goes to 4093, storing W 3.
    HScroll2->setRange(HScroll2->Min(), kWidthSliderRight);
    // Reads the stored W, which any handler run by the moves above has already updated.
    WidthLabel->setText(widthText());
    HScroll3->setValue(table(tables_.depth)(stage));
    Atten->setText(attenuationText(HScroll3->Value()));
    loadInOutButton();
}

QString NarrowWindow::widthText() const
{
    // Takes W from the table rather than the slider; the two agree once a handler has run.
    return narrowWidthText(differences_.kind, table(tables_.width)(servedIndex()), Settings.SampleFrequency);
}

void NarrowWindow::HScroll1_Change()
{
    table(tables_.frequency)(servedIndex()) = core::toInt16(HScroll1->Value());
    Freq->setText(core::plainNumber(HScroll1->Value()));
    // Runs on every move, including the moves loadStep causes.
    markChange();
}

void NarrowWindow::HScroll2_Change()
{
    // Slider 3633 stores W 463; slider 4093 stores W 3.
    table(tables_.width)(servedIndex()) = core::toInt16(widthFromSlider(HScroll2->Value()));
    WidthLabel->setText(widthText());
    markChange();
}

void NarrowWindow::HScroll3_Change()
{
    table(tables_.depth)(servedIndex()) = core::toInt16(HScroll3->Value());
    Atten->setText(attenuationText(HScroll3->Value()));
    markChange();
}

// The differences are namespace statics, so the reference the window keeps stays valid.
CtlNotch::CtlNotch() : NarrowWindow(notch) {}

CtlSlot::CtlSlot() : NarrowWindow(slot) {}
