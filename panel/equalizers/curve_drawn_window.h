// The two windows that draw a magnitude response point by point with the
// mouse: CtlHiRes ("Hi-Res Graphic", the Hi-Res curve of a filter stage) and
// CtlEDGE ("Spectral Graphic", the spectral graphic curve of an equalizer).
// They are one class; their row of differences says which curve they edit
// and where the few places differ. EDGEDrop asks, for the Edit button of
// both, how far the curve is lowered before a part of it is redrawn.
//
// The edit works on the window's own copy of the curve (equalizers/curve_edit.h);
// the shared table only receives a finished curve, at completion, Normalize
// or a recall, and is then sent to the unit at once.
#ifndef PANEL_EQUALIZERS_CURVE_DRAWN_WINDOW_H
#define PANEL_EQUALIZERS_CURVE_DRAWN_WINDOW_H

#include "core/process_state.h"
#include "equalizers/curve_commit.h"
#include "equalizers/curve_edit.h"
#include "filters/stage_window.h"
#include "ui/controls.h"

#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QMouseEvent;
class QPushButton;
class QRadioButton;
namespace ui {
class Picture;
}

// The drop dialog's results, read by the caller after it has closed.
inline int16_t DropProceed = 0;   // 1 Proceed, 0 Cancel (also any other close)
inline float DropDecibels = 0;    // 0, 5 .. 35 dB
inline const core::ResetRegistration DropDialogReset{"DropProceed/DropDecibels", [] {
    DropProceed = 0;
    DropDecibels = 0;
}};

class EDGEDrop : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "EDGEDrop";
    EDGEDrop();

    void Form_Load() override;
    void DropSelect_Click(int index);
    void Command1_Click();
    void Command2_Click();

    QLabel* Label1 = nullptr;
    ui::OptionGroup DropSelect;  // 0..7: 0 to 35 dB
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// What differs between the two curve windows.
struct CurveWindowDifferences {
    const char* formName;
    curve_edit::CurveOwner owner;
    int clientHeight;   // twips
    int firstAxisY;     // y of the "-10" label in the plot
    const char* dropCaption;  // the drop dialog's caption, nullptr: its own
};

class CurveDrawnWindow : public StageWindow {
    Q_OBJECT
public:
    explicit CurveDrawnWindow(const CurveWindowDifferences& differences);

    const CurveWindowDifferences& differences() const { return differences_; }
    const curve_edit::CurveEdit& edit() const { return edit_; }
    curve_edit::CurveTarget target() const { return {differences_.owner, servedIndex()}; }

    // Redraws the plot: full non-zero the whole curve, 0 the edit view.
    void DrawCurvePlot(int16_t full);
    // Hands the curve to the unit.
    void CommitCurve();

    void FilterDisplay_MouseDown(int button, int shift, double x, double y);
    void FilterDisplay_MouseMove(int button, int shift, double x, double y);
    void FilterDisplay_MouseUp(int button, int shift, double x, double y);
    void NewButton_Click();
    void EditButton_Click();
    void AutoScaleButton_Click();
    void AbortButton_Click();
    void StoreButton_Click();
    void RecallButton_Click();
    void InOutButton_Click() { pressInOut(); }
    void OKButton_Click() { closeWindow(); }

    // x of point i in the plot.
    double pointX(int i) const;

    QPushButton* NewButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* AutoScaleButton = nullptr;
    QPushButton* StoreButton = nullptr;
    QPushButton* RecallButton = nullptr;
    QPushButton* InOutButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* AbortButton = nullptr;
    QLabel* DCClickLabel = nullptr;
    ui::Picture* FilterDisplay = nullptr;
    std::array<QLabel*, 13> AxesLabel{};
    QLabel* MarkerXLabel = nullptr;
    QLabel* MarkerYLabel = nullptr;
    QLabel* Bandwidth = nullptr;

    bool inOutAllowed() const { return inOutAllowed_; }
    double cursorX() const { return cursorX_; }

protected:
    void loadStep() override;
    void unloadStep() override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showReadout(double x, double y);
    void showPoint(int16_t point, float level);
    void complete(int16_t point);
    void abortEdit();
    void setEditButtons(bool idle);
    void backup();
    void removeCursor();
    void refreshFromTable();
    int16_t recallOrStore(int16_t mode);

    const CurveWindowDifferences& differences_;
    curve_edit::CurveEdit edit_;
    bool inOutAllowed_ = false;
    // A finished curve waits for its commit while pending events run.
    bool completing_ = false;
    double cursorX_ = -999;
};

class CtlHiRes : public CurveDrawnWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlHiRes";
    CtlHiRes();
};

class CtlEDGE : public CurveDrawnWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlEDGE";
    CtlEDGE();
};

#endif
