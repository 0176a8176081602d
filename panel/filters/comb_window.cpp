#include "filters/comb_window.h"

#include "core/numbers.h"
#include "filters/filter_labels.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/labelled_slider.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const CombWindowDifferences comb = {
    .formName = CtlComb::kFormName,
    .kind = CombKind::Comb,
    .frequencyCaption = "Comb Frequency",
    .limitCaption = "Notch Limit",
    .depthCaption = "Notch Depth",
    .harmonicsCaption = "Notch Harmonics",
    .frequencySliderName = "FreqScroll",
    .limitSliderName = "LimitScroll",
    .limitStep = 1,
};

const CombWindowDifferences inverseComb = {
    .formName = CtlSpcht::kFormName,
    .kind = CombKind::InverseComb,
    .frequencyCaption = "Fundamental Frequency",
    .limitCaption = "Harmonic Limit",
    .depthCaption = "Attenuation",
    .harmonicsCaption = "Enhance Harmonics",
    .frequencySliderName = "HScroll1",
    .limitSliderName = "HScroll2",
    .limitStep = 50,
};

// Where the sliders stand before loading: the frequency slider at D = 795,
// the limit slider at 100 (units of 25 Hz in the comb window, Hz in the
// inverse comb window), the depth at 10 dB.
constexpr int kFrequencyBeforeLoading = 5;
constexpr int kLimitBeforeLoading = 100;
constexpr int kDepthBeforeLoading = 10;
constexpr int kLowestInverseLimit = 100;

} // namespace

CombWindow::CombWindow(const CombWindowDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences)
{
    dialogframe::setClientTwips(*this, 5640, 2505);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    const ui::LabelledSlider frequency = ui::makeLabelledSlider(
        this, {"Frame1", differences.frequencyCaption, 120, 120, 3135, 1095},
        {differences.frequencySliderName, Qt::Horizontal, 0, combSliderValue(kShortestCombDelay), 1, 20, 120, 600,
         2895, 375},
        {"Freq", 120, 360, 1215, 255}, {"Label2", "Hz", 1440, 360, 615, 255});
    // The limit's design range runs to 20000 until the load sets the
    // window's own.
    const ui::LabelledSlider limit = ui::makeLabelledSlider(
        this, {"Frame3", differences.limitCaption, 3360, 120, 2175, 1095},
        {differences.limitSliderName, Qt::Horizontal, 0, 20000, differences.limitStep, differences.limitStep, 120,
         600, 1935, 375},
        {"Limit", 240, 360, 855, 255}, {"Label1", "Hz", 1200, 360, 375, 255});
    const ui::LabelledSlider depth = ui::makeLabelledSlider(
        this, {"Frame2", differences.depthCaption, 120, 1320, 2055, 1095},
        {"HScroll3", Qt::Horizontal, kAttenuationSliderMin, kAttenuationSliderMax, 1, 3, 120, 600, 1815, 375},
        {"Depth", 240, 360, 855, 255}, {"Label7", "dB", 1200, 360, 375, 255});
    Frame1 = frequency.frame;
    FrequencySlider = frequency.slider;
    Freq = frequency.value;
    Label2 = frequency.unit;
    Frame3 = limit.frame;
    LimitSlider = limit.slider;
    Limit = limit.value;
    Label1 = limit.unit;
    Frame2 = depth.frame;
    HScroll3 = depth.slider;
    Depth = depth.value;
    Label7 = depth.unit;
    FrequencySlider->setValue(kFrequencyBeforeLoading);
    LimitSlider->setValue(kLimitBeforeLoading);
    HScroll3->setValue(kDepthBeforeLoading);

    // "Even" stands right of "All" and "Odd" below it; the index is the code
    // all the same. None is selected before loading.
    Frame4 = ui::make<QGroupBox>(this, "Frame4", differences.harmonicsCaption, 2280, 1320, 2055, 1095);
    QRadioButton* all = ui::make<QRadioButton>(Frame4, "Harmonic(0)", "All", 240, 360, 615, 255);
    QRadioButton* even = ui::make<QRadioButton>(Frame4, "Harmonic(2)", "Even", 1080, 360, 855, 255);
    QRadioButton* odd = ui::make<QRadioButton>(Frame4, "Harmonic(1)", "Odd", 240, 720, 735, 255);
    Harmonic.add(0, all);
    Harmonic.add(1, odd);
    Harmonic.add(2, even);

    // The comb window's frequency and limit handlers hold the fundamental
    // within the limit; the inverse comb window's store what they are given.
    const bool comb = differences.kind == CombKind::Comb;
    const FilterButtons buttons = finishFilterWindow(
        {4440, 1320, 1095, 375}, {4440, 1920, 1095, 495}, {FrequencySlider, LimitSlider, HScroll3, all, even, odd},
        {comb ? STAGE_SLIDER_STEPS(FrequencySlider, FreqScroll) : STAGE_SLIDER_STEPS(FrequencySlider, HScroll1),
         comb ? STAGE_SLIDER_STEPS(LimitSlider, LimitScroll) : STAGE_SLIDER_STEPS(LimitSlider, HScroll2),
         STAGE_SLIDER_STEPS(HScroll3, HScroll3)});
    Command3 = buttons.inOut;
    Command1 = buttons.ok;
    UI_CONNECT_TRAPPED(&Harmonic, &ui::OptionGroup::onClick, this, Harmonic_Click);
}

void CombWindow::loadStep()
{
    if (differences_.kind == CombKind::Comb)
        loadComb();
    else
        loadInverseComb();
    loadInOutButton();
}

void CombWindow::loadComb()
{
    const int16_t stage = servedIndex();
    const float fs = Settings.SampleFrequency;
    LimitSlider->setRange(LimitSlider->Min(), 32767);
    LimitSlider->setRange(-32768, LimitSlider->Max());
    // The frequency slider still stands at D = 795 here, so the limit handler
    // takes the stored limit, only rounded down to 25 Hz units.
    LimitSlider->setValue(Settings.CombLimit(stage) / kCombLimitUnit);
    LimitSlider->setRange(LimitSlider->Min(), Settings.MaxFrequency / kCombLimitUnit);
    LimitSlider->setRange(2, LimitSlider->Max());
    // A stored limit that the slider already stood for (2500..2524 Hz, at its
    // design position) ran no handler; the window keeps whole units of 25 Hz
    // all the same, in its label, its table and the unit.
    const int16_t shownLimit = core::toInt16(LimitSlider->Value() * kCombLimitUnit);
    if (Settings.CombLimit(stage) != shownLimit)
        Settings.CombLimit(stage) = shownLimit;
    Limit->setText(core::plainNumber(shownLimit));
    FrequencySlider->setValue(combSliderValue(Settings.CombDelay(stage)));
    Freq->setText(fundamentalText(Settings.CombDelay(stage), fs));
    HScroll3->setValue(Settings.CombDepth(stage));
    Depth->setText(attenuationText(HScroll3->Value()));
    Harmonic.select(Settings.CombHarmonics(stage));
}

void CombWindow::loadInverseComb()
{
    const int16_t stage = servedIndex();
    FrequencySlider->setValue(combSliderValue(Settings.CombDelay(stage)));
    Freq->setText(fundamentalText(Settings.CombDelay(stage), Settings.SampleFrequency));
    LimitSlider->setRange(LimitSlider->Min(), 32767);
    LimitSlider->setRange(-32768, LimitSlider->Max());
    LimitSlider->setValue(Settings.CombLimit(stage));
    // A comb limit of 50 or 75 Hz moves to 100 here, which the handler stores.
    LimitSlider->setRange(LimitSlider->Min(), Settings.MaxFrequency);
    LimitSlider->setRange(kLowestInverseLimit, LimitSlider->Max());
    Limit->setText(core::plainNumber(LimitSlider->Value()));
    HScroll3->setValue(Settings.CombDepth(stage));
    Depth->setText(attenuationText(HScroll3->Value()));
    Harmonic.select(Settings.CombHarmonics(stage));
}

void CombWindow::FreqScroll_Change()
{
    const float fs = Settings.SampleFrequency;
    const int delay = delayFromCombSlider(FrequencySlider->Value());
    const int16_t limit = core::toInt16(LimitSlider->Value() * kCombLimitUnit);
    if (!(combFundamental(delay, fs) > static_cast<float>(limit))) {
        const int16_t stage = servedIndex();
        Settings.CombDelay(stage) = core::toInt16(delay);
        Freq->setText(fundamentalText(Settings.CombDelay(stage), fs));
        markChange();
        return;
    }
    // Above the limit: the smallest delay within it, stored by the nested run.
    FrequencySlider->setValue(combSliderValue(smallestDelayWithin(limit, fs)));
}

void CombWindow::LimitScroll_Change()
{
    const int16_t limit = core::toInt16(LimitSlider->Value() * kCombLimitUnit);
    const int whole = wholeFundamental(delayFromCombSlider(FrequencySlider->Value()), Settings.SampleFrequency);
    if (limit < whole) {
        // Below the fundamental: up to the units that reach it, stored by the
        // nested run.
        LimitSlider->setValue(limitUnitsReaching(whole));
        return;
    }
    Settings.CombLimit(servedIndex()) = limit;
    Limit->setText(core::plainNumber(limit));
    markChange();
}

void CombWindow::HScroll1_Change()
{
    const int16_t stage = servedIndex();
    Settings.CombDelay(stage) = core::toInt16(delayFromCombSlider(FrequencySlider->Value()));
    Freq->setText(fundamentalText(Settings.CombDelay(stage), Settings.SampleFrequency));
    markChange();
}

void CombWindow::HScroll2_Change()
{
    Settings.CombLimit(servedIndex()) = core::toInt16(LimitSlider->Value());
    Limit->setText(core::plainNumber(LimitSlider->Value()));
    markChange();
}

void CombWindow::HScroll3_Change()
{
    Settings.CombDepth(servedIndex()) = core::toInt16(HScroll3->Value());
    Depth->setText(attenuationText(HScroll3->Value()));
    markChange();
}

void CombWindow::Harmonic_Click(int index)
{
    Settings.CombHarmonics(servedIndex()) = core::toInt16(index);
    markChange();
}

CtlComb::CtlComb() : CombWindow(comb) {}

CtlSpcht::CtlSpcht() : CombWindow(inverseComb) {}
