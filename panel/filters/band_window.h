// The bandpass and bandstop windows (CtlBPF, CtlBSF): one stage's two band
// edges, the transition slope of both and the stopband attenuation on four
// sliders. The twins are one class; a small table of differences (the
// tables, which edge's slope is computed from half its frequency, the sizes
// and the one label name that differs) tells them apart.
//
// The two cutoffs stay at least 10 Hz apart: a cutoff slider moved closer to
// the other edge's stored cutoff is set back to 10 Hz from it (its handler
// runs again, nested, and stores that), and the system beep sounds.
//
// SlidersLoading covers the load's positioning of the cutoff sliders: their
// handlers then only recompute the slope labels, so a load never stores,
// compares or beeps on the cutoffs although the upper slider is first pulled
// from 20000 Hz to the bandwidth's top. The slope and attenuation sliders
// have no such guard; a load that moves them stores the value back and marks.
#ifndef PANEL_FILTERS_BAND_WINDOW_H
#define PANEL_FILTERS_BAND_WINDOW_H

#include "filters/bandpass_labels.h"
#include "filters/stage_window.h"
#include "settings/settings.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class ScrollBar;
}

struct BandWindowDifferences {
    const char* formName;
    BandKind kind;
    int clientWidth, clientHeight;  // twips
    int edgeLabelWidth;             // Label3 "Lower:" and Label4 "Upper:"
    int lowerUnitWidth;             // Label2, the lower slope's "dB/Octave"
    const char* upperUnitName;      // the upper slope's "dB/Octave": Label6, Label8
    int upperUnitWidth;
};

class BandWindow : public StageWindow {
    Q_OBJECT
public:
    explicit BandWindow(const BandWindowDifferences& differences);

    // Each slider's Change and Scroll (the thumb dragged) run its change
    // handler; the OK and In/Out clicks are the frame's (finishFilterWindow).
    void HScroll1_Change();
    void HScroll4_Change();
    void HScroll2_Change();
    void HScroll3_Change();

    QGroupBox* Frame3 = nullptr;
    ui::ScrollBar* HScroll1 = nullptr;  // lower cutoff, Hz
    QLabel* LoCutoff = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    ui::ScrollBar* HScroll4 = nullptr;  // upper cutoff, Hz
    QLabel* HiCutoff = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::ScrollBar* HScroll2 = nullptr;  // slope parameter N of both edges
    QLabel* Label3 = nullptr;
    QLabel* Slope1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Slope2 = nullptr;
    QLabel* UpperSlopeUnit = nullptr;   // Label6 in the bandpass window, Label8 in the bandstop window
    QGroupBox* Frame2 = nullptr;
    ui::ScrollBar* HScroll3 = nullptr;  // attenuation, dB
    QLabel* Atten = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* Command1 = nullptr;    // OK
    QPushButton* Command3 = nullptr;    // In/Out

protected:
    void loadStep() override;

private:
    PerStage& table(PerStage SettingsModel::*which) const { return Settings.*which; }
    // Both slope labels from the sliders as they stand.
    void showSlopes();

    const BandWindowDifferences& differences_;
    const BandTables& tables_;
};

class CtlBPF : public BandWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlBPF";
    CtlBPF();
};

class CtlBSF : public BandWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlBSF";
    CtlBSF();
};

#endif
