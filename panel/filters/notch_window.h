// The notch and slot windows (CtlNotch, CtlSlot): one stage's centre
// frequency, width and depth on three sliders. The twins are one class; a
// small table of differences (the tables, the lowest centre frequency, the
// width's conversion into hertz, the captions, the sizes and the width
// label's name) tells them apart.
//
// The width slider stands at 4096 - W and runs against W: its left end is
// W = 463, the narrowest. It stands at 0 before loading, so every load runs
// its handler: every load marks all stages changed and sets the countdown,
// and stores the values back as they were (a stored W above 463, only from a
// setup file, as 463).
#ifndef PANEL_FILTERS_NOTCH_WINDOW_H
#define PANEL_FILTERS_NOTCH_WINDOW_H

#include "filters/notch_labels.h"
#include "filters/stage_window.h"
#include "settings/settings.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class ScrollBar;
}

struct NarrowWindowDifferences {
    const char* formName;
    NarrowKind kind;
    const char* frequencyCaption;  // Frame3
    const char* depthCaption;      // Frame2
    const char* widthCaption;      // Frame1
    const char* widthLabelName;    // NWidth, SWidth
    const char* widthUnitName;     // Label4, Label2
    int widthUnitWidth;
    int clientWidth, clientHeight;  // twips
    int buttonLeft;                 // Command3 and Command1
};

class NarrowWindow : public StageWindow {
    Q_OBJECT
public:
    explicit NarrowWindow(const NarrowWindowDifferences& differences);

    // Each slider's Change and Scroll (the thumb dragged) run its change
    // handler; the OK and In/Out clicks are the frame's (finishFilterWindow).
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();

    QGroupBox* Frame3 = nullptr;
    ui::ScrollBar* HScroll1 = nullptr;  // centre frequency, Hz
    QLabel* Freq = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::ScrollBar* HScroll3 = nullptr;  // depth (the slot's attenuation), dB
    QLabel* Atten = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::ScrollBar* HScroll2 = nullptr;  // 4096 - W
    QLabel* WidthLabel = nullptr;       // NWidth in the notch window, SWidth in the slot window
    QLabel* WidthUnit = nullptr;        // Label4 in the notch window, Label2 in the slot window
    QPushButton* Command3 = nullptr;    // In/Out
    QPushButton* Command1 = nullptr;    // OK

protected:
    void loadStep() override;

private:
    PerStage& table(PerStage SettingsModel::*which) const { return Settings.*which; }
    QString widthText() const;

    const NarrowWindowDifferences& differences_;
    const NarrowTables& tables_;
};

class CtlNotch : public NarrowWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlNotch";
    CtlNotch();
};

class CtlSlot : public NarrowWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlSlot";
    CtlSlot();
};

#endif
