// The parametric windows: CtlParEq edits a tri-parametric filter stage (three
// substages shown, a fourth control set in the never-shown box Frame3D4),
// CtPar2Eq a dual parametric equalizer (two substages, slot equalizer + 8).
// One class: the twins differ only by the table below (ParametricDifferences), and
// each is a thin subclass registered under its own name.
//
// Each substage has its own controls (arrays indexed by the substage): the
// centre frequency (CenterText, CenterScroll), the bandwidth typed in hertz
// and kept as a width ratio (RatioText, RatioScroll, whose ends run reversed:
// 600 at the left, the lowest ratio the centre allows at the right), the
// boost or cut (BoostText, BoostScroll) and StageInOutButton. One input
// attenuator (InputGainScroll, InputGainLabel, ZeroButton) sits in front.
// Every edit is stored at once and marked for sending; the text boxes commit
// on Enter and when they lose the focus (ui::CommitBox), limiting what was
// typed to the sliders' ranges; text that is not a finite number changes
// nothing and the box is rewritten. The load runs the same commits and change
// handlers, so every load stores and marks, also hidden.
//
// The level meter of the "Output Level" frame is ParametricMeter.
#ifndef PANEL_EQUALIZERS_PARAMETRIC_WINDOWS_H
#define PANEL_EQUALIZERS_PARAMETRIC_WINDOWS_H

#include "equalizers/parametric_meter.h"
#include "filters/stage_window.h"

#include <QGroupBox>
#include <QVector>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
namespace ui {
class CommitBox;
class ScrollBar;
} // namespace ui

// A frame whose click the window answers (the focus move).
class ClickableFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// What tells the twins apart.
struct ParametricDifferences {
    const char* formName;
    ParametricWindowKind kind;
    int controlSets;     // substage control sets built (the filter window's fourth is hidden)
    int shownSubstages;  // substages shown and loaded
    int clientWidth, clientHeight;
    int substageLeft;    // left edge of the controls inside a substage frame
    int substageWidth;
    const int* substageFrameLefts;
    const char* const* substageCaptions;
    int inputFrameHeight;
    int inputGainLabelLeft, inputGainScrollLeft, zeroButtonLeft;
    int inOutTop;
    int outputFrameLeft, outputFrameWidth;
    const char* suggestion;
    int suggestionLeft, suggestionWidth;
};

class ParametricWindow : public StageWindow {
    Q_OBJECT
public:
    explicit ParametricWindow(const ParametricDifferences& differences);

    const ParametricDifferences& differences() const { return differences_; }

    // Handlers (s: the substage).
    void CenterScroll_Change(int s);
    void RatioScroll_Change(int s);
    void BoostScroll_Change(int s);
    void InputGainScroll_Change();
    void CenterText_LostFocus(int s);
    void RatioText_LostFocus(int s);
    void BoostText_LostFocus(int s);
    void StageInOutButton_Click(int s);
    void ZeroButton_Click();
    void InOutButton_Click();
    void OKButton_Click();
    void Form_Click();
    void Frame_Click(int frame);
    void Timer1_Timer();

    QVector<ui::CommitBox*> CenterText;
    QVector<ui::ScrollBar*> CenterScroll;
    QVector<ui::CommitBox*> RatioText;
    QVector<ui::ScrollBar*> RatioScroll;
    QVector<ui::CommitBox*> BoostText;
    QVector<ui::ScrollBar*> BoostScroll;
    QVector<QPushButton*> StageInOutButton;
    ui::ScrollBar* InputGainScroll = nullptr;
    QLabel* InputGainLabel = nullptr;
    QPushButton* ZeroButton = nullptr;
    QPushButton* InOutButton = nullptr;
    QPushButton* OKButton = nullptr;
    // The filter window's box of the fourth control set, never shown.
    QWidget* Frame3D4 = nullptr;
    QVector<ClickableFrame*> frames;
    ParametricMeter* meter = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void loadStep() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The served entries of the twin's tables.
    float& centre(int s);
    float& ratio(int s);
    int16_t& boost(int s);
    int16_t& substageIn(int s);
    int16_t& inputAtten();
    float sampleFrequency() const;
    void buildSubstage(int s, QWidget& frame);

    const ParametricDifferences& differences_;
};

class CtlParEq : public ParametricWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtlParEq";
    CtlParEq();
};

class CtPar2Eq : public ParametricWindow {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "CtPar2Eq";
    CtPar2Eq();
};

#endif
