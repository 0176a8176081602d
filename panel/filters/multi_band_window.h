// The multiple notch and multiple slot windows: one class, two names. Each
// edits a list of sixteen bands (centre frequency, width) of the stage it was
// loaded for, shown eight at a time on two pages. The sliders only edit the
// list; Build has the stage's response computed on the PC from it and
// downloaded at once, Destroy empties it and asks for a clear of the stage.
#ifndef PANEL_FILTERS_MULTI_BAND_WINDOW_H
#define PANEL_FILTERS_MULTI_BAND_WINDOW_H

#include "core/tables.h"
#include "filters/multi_band_labels.h"
#include "filters/stage_window.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class ScrollBar;
}

// What differs between the twins.
struct MultiBandDifferences {
    const char* formName;
    MultiBandKind kind;
    const char* bandName;      // "Notch": frames "Notch1 Freq/Width", labels Notch1Freq ...
    const char* destroyTitle;  // the Destroy question's title
    int clientWidth;           // twips
    int clientHeight;
};

class MultiBandWindow : public StageWindow {
    Q_OBJECT
public:
    // Slider 2n - 1 is band n's frequency, slider 2n its width position.
    void HScroll_Change(int16_t index);
    void HScroll_Scroll(int16_t index);
    void SynthButton_Click();  // Build
    void Command2_Click();     // Destroy
    void Command4_Click();     // page
    // The OK and In/Out clicks are the frame's (finishFilterWindow).

    core::Table<QGroupBox*, 1, kMultiBandCount> Frame;
    core::Table<ui::ScrollBar*, 1, 2 * kMultiBandCount> HScroll;
    core::Table<QLabel*, 1, kMultiBandCount> FrequencyLabel;  // Notch1Freq .. (SlotNFreq)
    core::Table<QLabel*, 1, kMultiBandCount> WidthLabel;      // Notch1Width .. (SlotNWidth)
    QPushButton* SynthButton = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    explicit MultiBandWindow(const MultiBandDifferences& differences);
    void loadStep() override;

private:
    void showPage(int page);

    const MultiBandDifferences& differences_;
};

class CtlMNotch : public MultiBandWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlMNotch";
    CtlMNotch();
};

class CtlMSlot : public MultiBandWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlMSlot";
    CtlMSlot();
};

#endif
