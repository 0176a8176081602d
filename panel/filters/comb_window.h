// The comb and inverse comb windows (CtlComb, CtlSpcht): one stage's
// fundamental (as a delay D in samples), limit frequency, depth or
// attenuation, and the harmonics treated. The twins are one class; a small
// table of differences (captions, the frequency and limit sliders' names, the
// limit slider's unit and steps) tells them apart, and the comb window's
// handlers add the coupling of its two sliders:
//  - the frequency handler compares the exact fundamental fs / D with the
//    limit and, when it lies above, moves its slider to the smallest delay
//    within the limit (the handler runs again, nested, and stores that);
//  - the limit handler compares only the whole part of the fundamental and,
//    when the limit lies below it, moves its slider up to the next multiple
//    of 25 Hz that reaches it.
// The comb window's load positions the limit first, while the frequency
// slider still stands at its design position (D = 795), so the limit is never
// pushed by the stored delay; then the delay against that limit.
//
// Both windows share the stage's four comb tables. Every load selects the
// stored harmonic option, whose handler marks all stages changed and sets the
// countdown.
#ifndef PANEL_FILTERS_COMB_WINDOW_H
#define PANEL_FILTERS_COMB_WINDOW_H

#include "filters/comb_labels.h"
#include "filters/stage_window.h"
#include "ui/controls.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

struct CombWindowDifferences {
    const char* formName;
    CombKind kind;
    const char* frequencyCaption;  // Frame1
    const char* limitCaption;      // Frame3
    const char* depthCaption;      // Frame2
    const char* harmonicsCaption;  // Frame4
    const char* frequencySliderName;
    const char* limitSliderName;
    int limitStep;  // arrow and page step of the limit slider
};

class CombWindow : public StageWindow {
    Q_OBJECT
public:
    explicit CombWindow(const CombWindowDifferences& differences);

    // Each slider's Change and Scroll (the thumb dragged) run its change
    // handler; the OK and In/Out clicks are the frame's (finishFilterWindow).
    // The comb window's coupled sliders.
    void FreqScroll_Change();
    void LimitScroll_Change();
    // The inverse comb window's plain ones.
    void HScroll1_Change();
    void HScroll2_Change();
    // Both windows.
    void HScroll3_Change();
    void Harmonic_Click(int index);

    QGroupBox* Frame1 = nullptr;
    // 800 - D: FreqScroll in the comb window, HScroll1 in the inverse comb window.
    ui::ScrollBar* FrequencySlider = nullptr;
    QLabel* Freq = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    // The limit: LimitScroll in 25 Hz units in the comb window, HScroll2 in Hz
    // in the inverse comb window.
    ui::ScrollBar* LimitSlider = nullptr;
    QLabel* Limit = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::ScrollBar* HScroll3 = nullptr;  // depth (attenuation), dB
    QLabel* Depth = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* Frame4 = nullptr;
    ui::OptionGroup Harmonic;  // index = harmonic code: 0 "All", 1 "Odd", 2 "Even"
    QPushButton* Command3 = nullptr;  // In/Out
    QPushButton* Command1 = nullptr;  // OK

protected:
    void loadStep() override;

private:
    void loadComb();
    void loadInverseComb();
    void storeDepth();

    const CombWindowDifferences& differences_;
};

class CtlComb : public CombWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlComb";
    CtlComb();
};

class CtlSpcht : public CombWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlSpcht";
    CtlSpcht();
};

#endif
