// The lowpass and highpass windows (CtlLPF, CtlHPF): one stage's cutoff,
// transition slope and stopband attenuation on three sliders. The twins are
// one class; a small table of differences (the tables, the cutoff range, the
// highpass "(Out)" and half-frequency slope text, the sizes) tells them apart.
//
// No loading flag: each slider that the load moves runs its change handler,
// which stores the value back (a slope above 463 is stored as 463), marks all
// stages changed and sets the countdown. A load of a stage at 100 Hz, slope 6
// and 10 dB, where the sliders stand before loading, runs none.
#ifndef PANEL_FILTERS_LOWPASS_WINDOW_H
#define PANEL_FILTERS_LOWPASS_WINDOW_H

#include "filters/filter_labels.h"
#include "filters/stage_window.h"
#include "settings/settings.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class ScrollBar;
}

struct BandEdgeDifferences {
    const char* formName;
    BandEdge edge;
    PerStage SettingsModel::*cutoffTable;
    PerStage SettingsModel::*slopeTable;
    PerStage SettingsModel::*attenuationTable;
    int clientHeight;  // twips; the width is 4680 for both
    int buttonLeft;    // twips, of Command3 and Command1
};

class BandEdgeWindow : public StageWindow {
    Q_OBJECT
public:
    explicit BandEdgeWindow(const BandEdgeDifferences& differences);

    // Each slider's Change and Scroll (the thumb dragged) run its change
    // handler; the OK and In/Out clicks are the frame's (finishFilterWindow).
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();

    QGroupBox* Frame3 = nullptr;
    ui::ScrollBar* HScroll1 = nullptr;  // cutoff, Hz
    QLabel* Cutoff = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::ScrollBar* HScroll3 = nullptr;  // attenuation, dB
    QLabel* Atten = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::ScrollBar* HScroll2 = nullptr;  // slope parameter N
    QLabel* Slope = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command3 = nullptr;    // In/Out
    QPushButton* Command1 = nullptr;    // OK

protected:
    void loadStep() override;

private:
    PerStage& table(PerStage SettingsModel::*which) const { return Settings.*which; }
    QString slopeLabel() const;

    const BandEdgeDifferences& differences_;
};

class CtlLPF : public BandEdgeWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlLPF";
    CtlLPF();
};

class CtlHPF : public BandEdgeWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlHPF";
    CtlHPF();
};

#endif
