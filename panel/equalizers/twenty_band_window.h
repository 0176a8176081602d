// The twenty-band graphic windows: CtlEq edits equalizer type 0 (the curve of
// the equalizer's coefficient slot, GraphicGains row eq + 8), Ctl20Ban a
// filter stage of type 13 (TwentyBandGain row of the stage). One class, two
// names, both registered by this folder (equalizers/equalizer_windows.h): the
// filter stage's twin lives beside the equalizer's, since this layer sees the
// filter windows' frame and not the other way round.
#ifndef PANEL_EQUALIZERS_TWENTY_BAND_WINDOW_H
#define PANEL_EQUALIZERS_TWENTY_BAND_WINDOW_H

#include "core/tables.h"
#include "equalizers/twenty_band_labels.h"
#include "filters/stage_window.h"

#include <cstdint>

class QLabel;
class QPushButton;

namespace ui {
class ScrollBar;
}

// What differs between the twins.
struct TwentyBandDifferences {
    const char* formName;
    bool equalizer;          // CtlEq: an equalizer's curve; Ctl20Ban: a stage's
    int pageStep;            // what a click on a slider's track moves
    int16_t curveMemoryKind; // the memory chooser's kind
    int clientWidth;         // twips
    int clientHeight;
    int recallLeft;          // place of "Recall"
    int recallWidth;
};

class TwentyBandWindow : public StageWindow {
    Q_OBJECT
public:
    void GainSlider_Change(int16_t band);
    void GainSlider_Scroll(int16_t band);
    void Command1_Click();  // Make All 0dB
    void Command6_Click();  // Normalize
    void Command7_Click();  // All Down 1dB
    void Command3_Click();  // Store
    void Command4_Click();  // Recall
    void Command5_Click();  // In/Out
    void Command2_Click();  // OK

    core::Table<ui::ScrollBar*, 0, kTwentyBands - 1> GainSlider;
    core::Table<QLabel*, 0, kTwentyBands - 1> Gain;
    core::Table<QLabel*, 0, kTwentyBands - 1> Frequency;
    QPushButton* Command6 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    explicit TwentyBandWindow(const TwentyBandDifferences& differences);
    void loadStep() override;

private:
    // The whole load again, for the stage or equalizer this window serves.
    void reload();
    // The served row's value of a band.
    int16_t& stored(int band);
    // Sets the sliders one by one, each change running its handler, then
    // switches a bypassed equalizer or stage in once more.
    void applyBulkEdit(const TwentyBandCurve& curve);
    TwentyBandCurve sliderValues() const;

    const TwentyBandDifferences& differences_;
    // Set while the load positions the sliders: their handlers then do nothing.
    int16_t loading_ = 0;
};

class CtlEq : public TwentyBandWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlEq";
    CtlEq();
};

class Ctl20Ban : public TwentyBandWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Ctl20Ban";
    Ctl20Ban();
};

#endif
