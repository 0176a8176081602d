// The limiter/compressor/expander windows: CtlLCE edits a filter stage of the
// compressor/expander type, CtlLCE_EQ an equalizer of that type. They are one
// class on the stage window frame (whose rows give their captions, help
// topics, In/Out captions and marking); a row of differences of their own says
// which tables they use and where a few controls sit.
//
// Six parameters are edited three ways: a spin control with its text box each,
// the preset button, and dragging the transfer curve drawn on Picture1 (output
// level against input level, 0..6000 units on both axes, 60 units per dB).
// Every redraw of the curve stores all six working values and asks for an
// update run; only the named moments draw (activation, an edit, a release),
// and the picture keeps its image when covered.
//
// The live meters (bars, gain, the marker on the curve) are a component of
// their own (equalizers/dynamics_meter.h) that reads the thresholds and knees
// through DynamicsMeterWindow.
#ifndef PANEL_EQUALIZERS_DYNAMICS_WINDOW_H
#define PANEL_EQUALIZERS_DYNAMICS_WINDOW_H

#include "equalizers/dynamics_curve.h"
#include "equalizers/dynamics_meter.h"
#include "filters/stage_window.h"

#include <QColor>

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class LimitedTextBox;
class Picture;
class UpDown;
} // namespace ui

// What tells the two windows apart beyond the frame's row.
struct DynamicsWindowDifferences {
    const char* formName;
    DynamicsWindowKind kind;
    int filterControlLeft, filterControlWidth;
    int okLeft, okWidth;
    int gainLabelLeft;
};

class DynamicsWindow : public StageWindow, public DynamicsMeterWindow {
    Q_OBJECT
public:
    const DynamicsWindowDifferences& differences() const { return differences_; }

    // Procedures of the window.
    void CalculateLCECurve();
    // mode 0 no highlight, 1 expansion, 2 compression, 3 limiting segment.
    void DrawTransferCurve(int16_t mode);
    // mode 0 no highlight, 4 compression marker, 5 limiting marker.
    void DrawThresholdMarkers(int16_t mode);
    void LoadLCESettings();
    void StoreLCESettings();

    // Handlers.
    void Form_Click();
    void OKButton_Click();
    void FilterControl_Click();
    void NagraButton_Click();
    // Picture1's mouse, in its units: button 1 left, 2 right, 4 middle.
    void Picture1_MouseDown(int button, int shift, double x, double y);
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void Picture1_MouseUp(int button, int shift, double x, double y);
    void LimitThreshUpDown_Change();
    void CompThreshUpDown_Change();
    void CompRatioUpDown_Change();
    void ExpRatioUpDown_Change();
    void AttackUpDown_Change();
    void ReleaseUpDown_Change();
    void LimitThreshText_KeyUp();
    void LimitThreshText_LostFocus();
    void CompThreshText_KeyUp();
    void CompThreshText_LostFocus();
    void CompRatioText_KeyUp();
    void CompRatioText_LostFocus();
    void ExpRatioText_KeyUp();
    void ExpRatioText_LostFocus();
    void AttackText_KeyUp();
    void AttackText_LostFocus();
    void ReleaseText_KeyUp();
    void ReleaseText_LostFocus();
    void LCE_Timer_Timer();

    // What the meters read.
    int16_t meterSlot() const override;
    int16_t compThreshold() const override { return CompThreshold; }
    int16_t limitThreshold() const override { return LimitThreshold; }
    int32_t kneeBY() const override { return Points.B.y; }
    int32_t kneeCY() const override { return Points.C.y; }
    ui::Picture& transferPicture() override { return *Picture1; }

    // The working values as one record.
    dynamics::Values workingValues() const;
    // Which drag flag is set (None when none is).
    dynamics::Drag currentDrag() const;

    // Controls.
    ui::Picture* Picture1;
    ui::UpDown* ExpRatioUpDown;
    ui::LimitedTextBox* ExpRatioText;
    ui::UpDown* CompRatioUpDown;
    ui::LimitedTextBox* CompRatioText;
    ui::UpDown* LimitThreshUpDown;
    ui::LimitedTextBox* LimitThreshText;
    ui::UpDown* CompThreshUpDown;
    ui::LimitedTextBox* CompThreshText;
    ui::UpDown* AttackUpDown;
    ui::LimitedTextBox* AttackText;
    ui::UpDown* ReleaseUpDown;
    ui::LimitedTextBox* ReleaseText;
    QPushButton* NagraButton;
    QGroupBox* Frame1;
    QPushButton* FilterControl;
    QPushButton* OKButton;
    DynamicsMeter* Meters;

    // Window state, zero in every new window.
    int16_t DragTiedKnee = 0;
    int16_t DragCompKnee = 0;
    int16_t DragLimitKnee = 0;
    int16_t DragCompNearKnee = 0;
    int16_t DragCompNearLimit = 0;
    int16_t DragExpLow = 0;
    int16_t DragExpHigh = 0;
    int16_t DragLimitLevel = 0;
    dynamics::TransferCurve Points;
    dynamics::TransferCurve PreviousPoints;
    int16_t CompThreshold = 0;
    int16_t LimitThreshold = 0;
    float CompRatio = 0;
    float ExpRatio = 0;
    int16_t AttackTime = 0;
    int16_t ReleaseTime = 0;
    int16_t Busy = 0;
    QColor Yellow, Green, Red, White, Black, LightRed, DarkGrey, Cyan, GridGreen;

protected:
    explicit DynamicsWindow(const DynamicsWindowDifferences& differences);

    // Form_Load after the frame's centring; activation (the frame's Form_Activate).
    void loadStep() override;
    void activationStep() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void clearDragFlags();
    void setDragFlag(dynamics::Drag drag);
    dynamics::Values storedValues() const;
    ui::UpDown* spinOf(dynamics::Spin spin) const;
    void drawSegment(double x1, double y1, double x2, double y2, const QColor& colour);
    void drawVertical(double x, const QColor& colour);
    // Typed text into a spin control; false when refused.
    bool takeRatio(ui::LimitedTextBox& box, ui::UpDown& spin);
    bool takeLimitThreshold();
    bool takeCompThreshold();
    bool takeTime(ui::LimitedTextBox& box, ui::UpDown& spin);

    const DynamicsWindowDifferences& differences_;
};

class CtlLCE : public DynamicsWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlLCE";
    CtlLCE();
};

class CtlLCE_EQ : public DynamicsWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlLCE_EQ";
    CtlLCE_EQ();
};

#endif
