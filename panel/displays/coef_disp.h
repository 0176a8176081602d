// The live coefficient display: the taps of one filter stage as the unit runs
// it, with a marker reading out one coefficient's index, time and value, a
// choice of how many coefficients the plot spans and a vertical magnification.
//
// The window never talks to the unit: while DisplayMode is 1 the main window's
// poll step reads the taps of stage CoefFilterSelect + 1 into
// LiveData.CoefBuffer, and this window's 100 ms timer draws what is there.
// The trace is drawn by the device-link library onto the retained image of the
// black picture under the controls; grid and marker go onto the same image.
//
// Its layout (minimum size, proportion, fonts, Hide Controls) is the live
// displays' layout engine (displays/display_layout.h) with this window's table.
#ifndef PANEL_DISPLAYS_COEF_DISP_H
#define PANEL_DISPLAYS_COEF_DISP_H

#include "displays/display_window.h"
#include "displays/trace_image_surface.h"
#include "link/display_windows.h"
#include "main/control_windows.h"
#include "reports/print_views.h"
#include "core/tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/picture.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// The coefficient display's layout table (the engine's differences).
const displaylayout::DisplayLayoutTable& coefDisplayLayoutTable();

class CoefDisp : public displaylayout::LiveDisplayWindow,
                 public CoefDisplayLabelling,
                 public LiveDisplayButtons,
                 public reports::CoefDisplayPrintView {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kCoefDisplayWindow;

    // Display units of the window (its user scale) and the plot's geometry.
    static constexpr double kScaleWidth = 8400;
    static constexpr double kScaleHeight = 6285;
    static constexpr int kDesignClientWidthTwips = 8610;
    static constexpr int kDesignClientHeightTwips = 6285;
    static constexpr int kLastColumn = 512;

    CoefDisp();
    ~CoefDisp() override;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;

    // What the labelling and the main window need.
    void pressDisplayInit() override;
    ui::OptionGroup& FilterSelectControl() override { return FilterSelectControl_; }
    void repaintDisplay() override;
    void setCloseAndPrintEnabled(bool enabled) override;
    // What its printout reads.
    reports::CoefDisplayPrintState coefDisplayPrintState() const override;

    // Handlers.
    void CoefTimer_Timer();
    void Command1_Click();
    void DisplayInit_Click();
    void FilterSelectControl_Click(int index);
    void ZoomControl_Click(int index);
    void VScaleControl_Click(int index);
    void HScroll1_Change();
    void HScroll1_Scroll();
    void FindPeak_Click();
    // Print: the printer dialog, then the coefficient printout on a page of its own.
    void PrintButton_Click();
    void CloseButton_Click();
    void HideControls_Click();

    void DrawCoefGrid();
    void UpdateCoefMarker();

    // Controls, under their names.
    QGroupBox* Frame1 = nullptr;     // "Scale"
    QGroupBox* Frame2 = nullptr;     // "Filter Select"
    QGroupBox* Frame3 = nullptr;     // "Coefficients to Display"
    ui::OptionGroup ZoomControl;     // 0..12
    ui::OptionGroup VScaleControl;   // 0..7
    ui::ScrollBar* HScroll1 = nullptr;
    QPushButton* FindPeak = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* Command1 = nullptr;     // hidden "Full"
    QPushButton* DisplayInit = nullptr;  // hidden "Display Init"
    QTimer* CoefTimer = nullptr;
    QLabel* XAxisMinLabel = nullptr;
    QLabel* XAxisMaxLabel = nullptr;
    QLabel* MarkerXLabel = nullptr;
    QLabel* CoefNumberLabel = nullptr;
    QLabel* MarkerYLabel = nullptr;
    QLabel* YAxisMaxLabel = nullptr;
    QLabel* YAxisZeroLabel = nullptr;
    QLabel* YAxisMinLabel = nullptr;
    core::Table<QLabel*, 1, 7> AxesLabel;
    QLabel* Label1 = nullptr;
    QLabel* ScaleMessage = nullptr;  // hidden

    // Window state.
    std::array<int16_t, kLastColumn + 1> CoefPointX{};
    std::array<int16_t, kLastColumn + 1> CoefPixelX{};
    std::array<int16_t, kLastColumn + 1> CoefTraceY{};
    double PixelsPerUnitY = 1;
    double VerticalScale = 1;
    double CoefsPerColumn = 1;
    int16_t LastWindowState = 0;

    bool largePlot() const;
    // The window length of the present zoom, or the filter's length when shorter.
    int windowLength() const;

private:
    void buildControls();
    void connectHandlers();
    void resetTraceTables();
    void drawCoefs();
    void drawMarkerLine(int column, const QColor& colour);
    void moveMarkerByMouse(int button, double x) override;

    ui::OptionGroup FilterSelectControl_;  // 0..7
};

#endif
