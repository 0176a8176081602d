// The adaptive filter windows: Ctl1CH ("1-Channel Adaptive", filter type 1, a
// one-channel adaptive predictor) and Ctl2CH ("2-CH Adaptive", type 0, a
// two-channel canceller with a reference input). They are twins: one class
// configured by a row of differences, each on its own per-stage tables.
//
// The windows keep no setting of their own. Each handler writes the stage's
// table entry, marks the stages changed and sets the send countdown; the Clear,
// In/Out and Freeze buttons act through the main window's per-stage buttons,
// so those states live in one place. A window works on the stage it was loaded
// for, whatever CurrentStage says by the time a handler runs (a DSP setup
// applied while the window is open walks CurrentStage through every stage).
//
// The window also shows a 42-cell level meter of its stage, redrawn every
// 100 ms from the status poll's level words, also while it is loaded hidden.
#ifndef PANEL_ADAPTIVE_ADAPTIVE_WINDOW_H
#define PANEL_ADAPTIVE_ADAPTIVE_WINDOW_H

#include "adaptive/adaptive_labels.h"
#include "filters/stage_window.h"
#include "ui/controls.h"

#include <cstdint>

class MeterBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// What the two windows do differently.
struct AdaptiveWindowDifferences {
    AdaptiveKind kind;
    const StageWindowRow* row;  // the frame's row: name, design caption, keys, activation
    int16_t lastCondition;      // AdaptSelect 0..lastCondition
};

class AdaptiveFilterWindow : public StageWindow {
    Q_OBJECT
public:
    explicit AdaptiveFilterWindow(const AdaptiveWindowDifferences& differences);
    ~AdaptiveFilterWindow() override;

    const AdaptiveWindowDifferences& differences() const { return differences_; }
    // The stage the window was loaded for.
    int16_t stage() const { return servedIndex(); }

    void AdaptMode_Click(int index);
    void AdaptSelect_Click(int index);
    void ProcessOutput_Click(int index);
    void DelayChan_Click(int index);
    void RefSelect_Click(int index);
    void HScroll1_Change();
    void HScroll1_Scroll();
    void HScroll2_Change();
    void HScroll2_Scroll();
    void HScroll3_Change();
    void HScroll3_Scroll();
    void Threshold_Scroll_Change();
    void Threshold_Scroll_Scroll();
    void FreezeButton_Click();
    void Command1_Click();  // OK
    void Command2_Click();  // Clear
    void Command3_Click();  // Filter In / Filter Out
    void Command4_Click();  // Adjust Maximum Size
    void Timer1_Timer();

    QGroupBox* FSizeFrame = nullptr;
    ui::ScrollBar* HScroll1 = nullptr;
    QLabel* FilterSize = nullptr;
    QLabel* FilterSizeTime = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* Frame2 = nullptr;       // "Prediction Span" or "Delay"
    ui::ScrollBar* HScroll2 = nullptr;
    QLabel* SpanLabel = nullptr;       // PSpan or Delay
    QLabel* SpanTimeLabel = nullptr;   // PSpanTime or DelayTime
    QGroupBox* Frame3 = nullptr;
    ui::ScrollBar* HScroll3 = nullptr;
    QLabel* AdaptRate = nullptr;
    ui::OptionGroup AdaptMode;         // 0 Fixed, 1 Auto
    QGroupBox* Frame5 = nullptr;
    ui::OptionGroup ProcessOutput;     // 1 Predict or Filter, 0 Residue
    QGroupBox* ConditionFrame = nullptr;  // "Conditional Adaptation"
    ui::OptionGroup AdaptSelect;       // 0..4, or 0..6
    ui::ScrollBar* Threshold_Scroll = nullptr;
    QLabel* Threshold = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* FreezeButton = nullptr;
    QTimer* Timer1 = nullptr;
    MeterBox* Bargraph1 = nullptr;
    // Two-channel window only (nullptr in the other).
    QGroupBox* Frame4 = nullptr;        // "Reference Select", hidden at load
    ui::OptionGroup RefSelect;          // 0..3
    QGroupBox* DelayChannelFrame = nullptr;  // "Delay Channel"
    ui::OptionGroup DelayChan;          // 1 Reference, 0 Input

    // The frame named Frame6: the conditions in the one-channel window, the
    // delay channel in the two-channel one.
    QGroupBox* Frame6() const;

    // The re-entry guard of the filter-size slider (0 or 1).
    int16_t FilterSizeUpdating = 0;

    // Meter geometry in the meter's own units.
    static constexpr int kMeterCellBox = 121;  // height of each lit cell's box

protected:
    void loadStep() override;
    void unloadStep() override;
    // The coefficient display shows the window's stage, and that stage is
    // current again: what the window opens (the maximum size dialog) and the
    // display read CurrentStage.
    void activationStep() override;

private:
    bool oneChannel() const { return differences_.kind == AdaptiveKind::OneChannel; }
    int16_t& filterSizeSetting() const;
    int16_t& spanSetting() const;
    int16_t& rateSetting() const;
    int16_t& modeSetting() const;
    int16_t& outputSetting() const;
    int16_t& conditionSetting() const;
    int16_t& thresholdSetting() const;
    void showFilterSize(int value);
    void centre();
    void drawMeter(int darkCells);
    void buildControls();

    AdaptiveWindowDifferences differences_;
};

// The two windows under their names.
class Ctl1CH : public AdaptiveFilterWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Ctl1CH";
    Ctl1CH();
};

class Ctl2CH : public AdaptiveFilterWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Ctl2CH";
    Ctl2CH();
};

// The level word the meter of a stage shows, from LevelArray: in stereo linked
// the louder of the stage pair's slots 2s - 1 and 2s, otherwise the stage's
// own slot (mono s; stereo independent 1, 3, 2, 4 for stages 1..4). A word
// below 1 is stored back as 1; the level is the word's low 15 bits, at least 1.
int32_t adaptiveMeterLevel(int16_t configuration, int16_t stage);

// The dark cells of the meter (0..42) for a level word.
int16_t adaptiveMeterDarkCells(int32_t level);

#endif
