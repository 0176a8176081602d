// The live spectrum analyzer: the yellow and the blue trace as the unit
// measures them at the signal points the operator chooses, a frequency marker
// with level readouts, and the analyzer's averager controls.
//
// The window never talks to the unit: its handlers store the analyzer
// settings and ask the poll step to send them (SettingsSendCountdown 5);
// while DisplayMode is 2 the poll step fills LiveData.SpectrumBufferA (blue)
// and SpectrumBufferB (yellow), and this window's 100 ms timer draws what is
// there onto the retained image of the black picture under the controls,
// through the device-link library. Grid, marker and readouts follow on every
// fourth tick.
//
// Its layout (minimum size, proportion, fonts, Hide Controls and the tall
// plot) is the live displays' layout engine with this window's table.
#ifndef PANEL_DISPLAYS_SPECTRUM_ANALYZER_H
#define PANEL_DISPLAYS_SPECTRUM_ANALYZER_H

#include "displays/display_window.h"
#include "displays/trace_image_surface.h"
#include "link/display_windows.h"
#include "main/control_windows.h"
#include "main/view_menus.h"
#include "reports/print_views.h"
#include "settings/analyzer_bandwidth.h"
#include "core/tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/picture.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// The analyzer's layout table (the engine's differences).
const displaylayout::DisplayLayoutTable& analyzerLayoutTable();

// The entries of both signal lists for a channel configuration and a stage count.
QStringList analyzerSignalList(int16_t channelConfiguration, int16_t stageCount);

// The frequency the marker shows for a point at a sample frequency: "4" for
// point 0 at 7200 Hz.
QString analyzerMarkerFrequency(int point, float sampleFrequency);

// The level of a drawn row: dB as the readout shows it.
QString analyzerLevelReadout(int16_t pixelY, double pixelsPerUnit);

// Enables the analyzer's timer, loading the window hidden first when it is
// not loaded.
void StartSpectrumTimer();

class SpecDisp : public displaylayout::LiveDisplayWindow,
                 public AnalyzerLabelling,
                 public AnalyzerViewControls,
                 public LiveDisplayButtons,
                 public AnalyzerHandBack,
                 public reports::AnalyzerPrintView {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kAnalyzerWindow;

    static constexpr double kScaleWidth = 7440;
    static constexpr double kScaleHeight = 5835;
    static constexpr int kDesignClientWidthTwips = 7425;
    static constexpr int kDesignClientHeightTwips = 5895;
    static constexpr int kLastPoint = 919;
    static constexpr int kLastTableEntry = 1100;
    static constexpr double kTallFactor = 1.72;

    SpecDisp();
    ~SpecDisp() override;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;

    // What the labelling, the main window and the control windows need.
    void pressMarkerInitButton() override;
    void setAveragerModeCaption(const QString& caption) override;
    bool hideControlsChecked() const override;
    void setAveragesControlsVisible(bool visible) override;
    void selectYellowSignal(int16_t index) override;
    void selectBlueSignal(int16_t index) override;
    void setCloseAndPrintEnabled(bool enabled) override;
    // What the spectral inverse filter window gives back at its unload.
    void clearPicture() override;
    void showRunState() override;
    // What its printout reads.
    reports::AnalyzerPrintState analyzerPrintState() const override;

    // Handlers.
    void SpecTimer_Timer();
    void DisplayTraceControl_Click(int index);
    void YellowSignalSelectControl_Click();
    void BlueSignalSelectControl_Click();
    void YellowTraceGainControl_Change();
    void BlueTraceGainControl_Change();
    void AveragerModeButton_Click();
    void AveragerOnOffButton_Click();
    void AveragerClearButton_Click();
    void NumAveragesScroll_Change();
    void HScroll1_Change();
    void Command3_Click();  // Find Peak
    // Print: the printer dialog, then the analyzer printout on a page of its own.
    void Command1_Click();
    void Command4_Click();  // Close
    void MarkerInitButton_Click();
    void HideControls_Click();

    void DrawSpectrumGrid();
    void UpdateSpectrumMarker();

    // Controls, under their names.
    ui::OptionGroup DisplayTraceControl;  // 0 Blue, 1 Yellow, 2 Both
    QListWidget* YellowSignalSelectControl = nullptr;
    QListWidget* BlueSignalSelectControl = nullptr;
    ui::ScrollBar* YellowTraceGainControl = nullptr;
    ui::ScrollBar* BlueTraceGainControl = nullptr;
    QLabel* YellowTraceGainDisplay = nullptr;
    QLabel* BlueTraceGainDisplay = nullptr;
    QLabel* YellowTraceOVLDisplay = nullptr;
    QLabel* BlueTraceOVLDisplay = nullptr;
    QPushButton* AveragerModeButton = nullptr;
    QPushButton* AveragerOnOffButton = nullptr;
    QPushButton* AveragerClearButton = nullptr;
    ui::ScrollBar* NumAveragesScroll = nullptr;
    QLabel* NumAveragesDisplay = nullptr;
    ui::ScrollBar* HScroll1 = nullptr;
    QPushButton* Command3 = nullptr;  // "Find Peak "
    QPushButton* Command1 = nullptr;  // "Print"
    QPushButton* Command4 = nullptr;  // "Close"
    QPushButton* MarkerInitButton = nullptr;  // hidden
    QTimer* SpecTimer = nullptr;
    QLabel* MarkerXLabel = nullptr;
    QLabel* YellowMarkerLabel = nullptr;
    QLabel* BlueMarkerLabel = nullptr;
    QLabel* AnalyzerBandwidth = nullptr;
    QLabel* YellowMarkerdBLabel = nullptr;
    QLabel* BlueMarkerdBLabel = nullptr;
    core::Table<QLabel*, 0, 6> ControlLabel;
    core::Table<QLabel*, 0, 12> AxesLabel;

    // Window state.
    int16_t FormLoading = 0;
    std::array<int16_t, kLastTableEntry + 1> TracePointX{};
    std::array<int16_t, kLastTableEntry + 1> TracePixelX{};
    std::array<int16_t, kLastTableEntry + 1> BlueTraceY{};
    std::array<int16_t, kLastTableEntry + 1> YellowTraceY{};

    bool tallPlot() const;
    // Pixels per display unit down, the tall plot's enlargement included.
    double pixelsPerUnit() const;

private:
    void buildControls();
    void connectHandlers();
    void resetTraceTables();
    void refillSignalLists();
    void selectSignal(QListWidget& list, int16_t index, void (SpecDisp::*handler)());
    void signalChosen(QListWidget& list, int16_t& select, int16_t& gain, ui::ScrollBar& gainBar);
    void showGain(int16_t gain, QLabel& label);
    void showOverload();
    void drawTraces();
    // What the last drawing of the traces was given, and the picture's change
    // count after it.
    struct TraceDrawing {
        bool done = false;
        int16_t traceSelect = 0;
        double scale = 0;
        std::array<int16_t, kLastTableEntry + 1> blueY{};
        std::array<int16_t, kLastTableEntry + 1> yellowY{};
        std::array<int16_t, kLastTableEntry + 1> pixelX{};
        std::array<uint8_t, 1104> blueFrame{};
        std::array<uint8_t, 1104> yellowFrame{};
        quint64 pictureChanges = 0;
    };
    TraceDrawing lastDrawing_;
    void drawMarkerLine(int point, const QColor& colour);
    void showAveragerMode();
    void moveMarkerByMouse(int button, double x) override;
};

#endif
