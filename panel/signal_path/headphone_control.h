// The headphone monitor dialog: the source of each headphone amplifier, which
// ears listen, balance and volume, and "Enable Panel Controls", which hands
// the headphone controls to the unit's front panel and greys the dialog's
// own. The main window's Settings item works through that check box
// (main/headphone_panel_switch.h).
#ifndef PANEL_SIGNAL_PATH_HEADPHONE_CONTROL_H
#define PANEL_SIGNAL_PATH_HEADPHONE_CONTROL_H

#include "core/tables.h"
#include "main/headphone_panel_switch.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QStringList>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The amplifier sources of a configuration (0 mono, else stereo) and stage
// count, in code order: item i is source code i - 4. The last code is 5 + N
// in mono and 7 + 2N in stereo.
QStringList headphoneSourceItems(int16_t channelConfiguration, int16_t stageCount);

class HeadphoneControl : public ui::Form, public HeadphonePanelSwitch {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kHeadphoneControlWindow;

    HeadphoneControl();
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QCheckBox& ControlEnableBox() override { return *ControlEnable; }
    void ControlEnable_Click() override;

    void LeftAmpCombo_Click();
    void RightAmpCombo_Click();
    void SignalSelect_Click(int index);
    void BalanceScroll_Change();
    void BalanceScroll_Scroll();
    void Command1_Click();  // "Center"
    void VolumeScroll_Change();
    void VolumeScroll_Scroll();
    void ZeroButton_Click();
    void CloseButton_Click();

    QFrame* Frame3D1 = nullptr;
    QLabel* LeftAmpLabel = nullptr;
    QComboBox* LeftAmpCombo = nullptr;
    QLabel* RightAmpLabel = nullptr;
    QComboBox* RightAmpCombo = nullptr;
    QLabel* SelectLabel = nullptr;
    ui::OptionGroup SignalSelect;  // 0..2
    QLabel* VolumeScrollLabel = nullptr;
    ui::ScrollBar* VolumeScroll = nullptr;
    QLabel* VolumeLabel = nullptr;
    QPushButton* ZeroButton = nullptr;
    QLabel* BalanceScrollLabel = nullptr;
    QLabel* BalanceLeftLabel = nullptr;
    ui::ScrollBar* BalanceScroll = nullptr;
    QLabel* BalanceRightLabel = nullptr;
    QPushButton* Command1 = nullptr;
    QCheckBox* ControlEnable = nullptr;
    QPushButton* CloseButton = nullptr;
};

#endif
