// The spectral inverse filter window CtlSIF ("Spectral Inverse Filter"): the
// control window of a stage of filter type 11. It shows the live averaged
// spectrum of the signal entering its stage beside the stage's filter shape,
// sets the band, range, gain, operation and output shape of the filter, drives
// the analyzer, builds the filter from the spectrum shown (Build), and stores
// or recalls the result in the spectral inverse curve memories.
//
// While loaded the window takes the analyzer over (DisplayMode 3, its own
// averaging, gain and input); it keeps the six values it found and gives them
// back at unload, also after a hidden load. The limit, range, gain, operation
// and shape controls only store: they take effect at the next Build or recall.
//
// The poll step draws into SpectrumDisplay through SifSpectrumWindow.
#ifndef PANEL_ADAPTIVE_SIF_WINDOW_H
#define PANEL_ADAPTIVE_SIF_WINDOW_H

#include "filters/stage_window.h"
#include "link/sif_window.h"
#include "ui/controls.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class Picture;
}

class CtlSIF : public StageWindow, public SifSpectrumWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlSIF";
    CtlSIF();
    ~CtlSIF() override;

    int16_t stage() const { return servedIndex(); }

    void HScroll1_Change();
    void HScroll1_Scroll();
    void HScroll2_Change();
    void HScroll2_Scroll();
    void HScroll3_Change();
    void HScroll3_Scroll();
    void HScroll4_Change();
    void HScroll4_Scroll();
    void ModeSelect_Click(int index);
    void ROSSelect_Click(int index);
    void YellowTraceGainControl_Change();
    void YellowTraceGainControl_Scroll();
    void Command3_Click();  // "+"
    void Command4_Click();  // "-"
    void AveragerClearButton_Click();
    void AveragerOnOffButton_Click();
    void Command6_Click();  // Filter In / Filter Out
    void Command2_Click();  // Build
    void Command5_Click();  // Store
    void Command7_Click();  // Recall
    void Command1_Click();  // OK

    void RefreshSIFControls();
    void RefreshAnalyzerControls();

    // SifSpectrumWindow
    void DrawSIFSpectrumGrid() override;
    void UpdateSIFLabels() override;
    void SpectrumDisplayLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& color) override;
    void sifLabelsChanged() override;

    ui::Picture* SpectrumDisplay = nullptr;
    QLabel* AxesLabel[10] = {};
    QLabel* AnalyzerBandwidth = nullptr;
    QLabel* YellowMarkerLabel = nullptr;
    QLabel* BlueMarkerLabel = nullptr;
    QGroupBox* Frame3 = nullptr;
    ui::ScrollBar* HScroll1 = nullptr;
    QLabel* AttackLo = nullptr;
    QGroupBox* Frame4 = nullptr;
    ui::ScrollBar* HScroll4 = nullptr;
    QLabel* AttackHi = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::ScrollBar* HScroll2 = nullptr;
    QLabel* DRange = nullptr;
    ui::ScrollBar* HScroll3 = nullptr;
    QLabel* FilterGain = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::OptionGroup ModeSelect;  // 1 Attack Noise, 0 Equalize Voice
    QGroupBox* Frame7 = nullptr;
    ui::OptionGroup ROSSelect;   // 0 Flat, 1 Pink, 2 Voice
    QGroupBox* Frame6 = nullptr;
    ui::ScrollBar* YellowTraceGainControl = nullptr;
    QLabel* YellowTraceGainDisplay = nullptr;
    QLabel* YellowTraceOVLDisplay = nullptr;
    QLabel* NumAveragesDisplay = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* AveragerClearButton = nullptr;
    QPushButton* AveragerOnOffButton = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command1 = nullptr;

    // The points at which the two band markers were last drawn.
    int16_t SIFMarkerXLo = 0;
    int16_t SIFMarkerXHi = 0;

protected:
    void loadStep() override;
    void unloadStep() override;
    void activationStep() override;

private:
    void buildControls();
    void setBuildButtonsEnabled(bool enabled);

    // The analyzer values found at load, given back at unload.
    struct Kept {
        int16_t NumAveragesExp = 0;
        int16_t AveragerMode = 0;
        int16_t YellowTraceGain = 0;
        int16_t YellowSignalSelect = 0;
        int16_t TraceSelect = 0;
        int16_t DisplayMode = 0;
    };
    Kept kept_;
    bool loaded_ = false;
};

// The yellow-trace signal that shows the input of a stage: stereo stage 1 the
// left input (0), 2 the left filter 1 output (6), 3 the right input (1), 4 the
// right filter 1 output (7); mono stage 1 the input (0), stage n the output of
// filter n - 1 (n + 2).
int16_t sifYellowSignalForStage(int16_t configuration, int16_t stage);

#endif
