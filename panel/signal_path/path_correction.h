// The path delay dialog: the four input delays, typed in milliseconds or set
// with a slider in steps of 8 samples, and, so that the operator can align
// the references with the primary by ear, a pair of inputs routed to the
// headphones with their volume and mute. While it is open the headphone path
// is held in a fixed alignment state; its unload puts back what it saved
// (the volume and mute set here stay).
#ifndef PANEL_SIGNAL_PATH_PATH_CORRECTION_H
#define PANEL_SIGNAL_PATH_PATH_CORRECTION_H

#include "core/tables.h"
#include "main/headphone_panel_switch.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The volume label of the headphone volume code (192 = 0 dB, 0.5 dB a step):
// "+31.5dB", "0dB", "-48.0dB".
QString headphoneVolumeCaption(int code);

class PathCorrection : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kPathCorrectionWindow;

    PathCorrection();
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // index 1..4 for the delays, 0..2 for the monitor pairs.
    void DelayScroll_Change(int16_t index);
    void DelayScroll_Scroll(int16_t index);
    void DelayBox_LostFocus(int16_t index);
    void DelayBox_GotFocus(int16_t index);
    void DelayBox_KeyPress(int16_t index, int keyAscii);
    void MonitorSelect_Click(int index);
    void MuteSelect_Click();
    void VolumeScroll_Change();
    void VolumeScroll_Scroll();
    void VolumeZero_Click();
    void ZeroButton_Click();
    void OKButton_Click();

    QLabel* Label1 = nullptr;
    core::Table<QLabel*, 0, 3> DelayLabel;
    core::Table<QLineEdit*, 1, 4> DelayBox;
    core::Table<ui::ScrollBar*, 1, 4> DelayScroll;
    core::Table<QLabel*, 1, 4> UnitLabel;  // Label3, Label2, Label4, Label5: "milliseconds"
    QFrame* Frame3D1 = nullptr;
    ui::OptionGroup MonitorSelect;  // 0..2
    QCheckBox* MuteSelect = nullptr;
    ui::ScrollBar* VolumeScroll = nullptr;
    QLabel* VolumeScrollLabel = nullptr;
    QLabel* VolumeLabel = nullptr;
    QPushButton* VolumeZero = nullptr;
    QPushButton* ZeroButton = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The headphone path as it was before the load.
    int16_t savedPanelHeadphoneEnabled2_ = 0;
    int16_t savedLeftSource_ = 0;
    int16_t savedRightSource_ = 0;
    int16_t savedBalance_ = 0;
    int16_t savedListenTo_ = 0;
};

#endif
