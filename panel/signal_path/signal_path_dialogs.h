// The high-pass filter, limiter and AGC dialogs. Their handlers store each
// choice at once and set the send countdown; there is nothing to cancel, and
// OK only unloads. The in/out buttons never set a switch themselves: they
// press the main window's own button, whose handler keeps the one switch
// state and the main window's caption.
//
// Unloading (OK, the close box, or code) gives the main window and the live
// displays' Close and Print buttons back while a display is shown
// (restoreAfterControlWindow), and destroys the dialog, so the next use loads
// it afresh.
#ifndef PANEL_SIGNAL_PATH_SIGNAL_PATH_DIALOGS_H
#define PANEL_SIGNAL_PATH_SIGNAL_PATH_DIALOGS_H

#include "main/main_window_controls.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QString>

#include <cstdint>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
struct SettingsModel;

// What sets the input and the output high-pass dialog apart.
struct HighPassDifferences {
    const char* formName;
    const char* caption;
    int16_t SettingsModel::*cutoff;
    int16_t SettingsModel::*in;
    MainWindowControls::SignalSwitch mainSwitch;
    const char* inCaption;
    const char* outCaption;
};

// One high-pass filter's cutoff (a multiple of 10 within 100..500 Hz) and
// in/out switch.
class HighPassSetup : public ui::Form {
    Q_OBJECT
public:
    explicit HighPassSetup(const HighPassDifferences& differences);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void HScroll1_Change();
    void HScroll1_Scroll();
    void HPFInOutButton_Click();
    void OKButton_Click();

    // The cutoff a slider position stands for: 10 x round(position / 10),
    // an exact half to the even ten (105 -> 100, 115 -> 120).
    static int16_t cutoffAt(int position);

    QFrame* Frame3D1 = nullptr;
    QLabel* Label2 = nullptr;      // "Cutoff Frequency"
    QLabel* CutoffLabel = nullptr;
    QLabel* Label1 = nullptr;      // "Hz"
    ui::ScrollBar* HScroll1 = nullptr;
    QPushButton* HPFInOutButton = nullptr;
    QPushButton* OKButton = nullptr;

private:
    const HighPassDifferences& differences_;
};

class IHPFSetup : public HighPassSetup {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "IHPFSetup";
    IHPFSetup();
};

class OHPFSetup : public HighPassSetup {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "OHPFSetup";
    OHPFSetup();
};

// The limiter's threshold, release time and channel link.
class LimiterSetup : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "LimiterSetup";

    LimiterSetup();
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void LimiterTHButton_Click(int index);
    void LimiterTCButton_Click(int index);
    void LimiterLinkButton_Click(int index);
    void Command1_Click();  // OK
    void Command2_Click();  // in/out

    QGroupBox* Frame1 = nullptr;  // "Release Time"
    QGroupBox* Frame2 = nullptr;  // "Link"
    QGroupBox* Frame3 = nullptr;  // "Threshold"
    ui::OptionGroup LimiterTHButton;    // 0..3
    ui::OptionGroup LimiterTCButton;    // 0..3
    ui::OptionGroup LimiterLinkButton;  // 0..1
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The AGC's maximum gain, release time and channel link.
class AGCSetup : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "AGCSetup";

    AGCSetup();
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // Runs when the window itself (never one of its controls) loses the
    // focus. The window takes no focus of its own, so this practically never
    // happens; it is not the window's deactivation, which would hide a
    // modeless dialog as soon as the operator clicks a display.
    void Form_LostFocus();

    void AGCRangeButton_Click(int index);
    void AGCTCButton_Click(int index);
    void AGCLinkButton_Click(int index);
    void Command1_Click();  // OK
    void Command2_Click();  // in/out

    QGroupBox* Frame1 = nullptr;  // "Release Time"
    QGroupBox* Frame2 = nullptr;  // "Link"
    QGroupBox* Frame3 = nullptr;  // "Maximum Gain"
    ui::OptionGroup AGCRangeButton;  // 0..6
    ui::OptionGroup AGCTCButton;     // 0..3
    ui::OptionGroup AGCLinkButton;   // 0..1
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

#endif
