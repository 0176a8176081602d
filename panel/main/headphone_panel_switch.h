// What the main window's Settings item "Enable Panel Headphone Controls"
// needs of the headphone dialog (HeadphoneControl), which implements it: the
// dialog's "Enable Panel Controls" check box and its public handler. The item
// works through the dialog so that the two headphone flags, the dialog's
// controls and the item's check mark are always set in one place.
#ifndef PANEL_MAIN_HEADPHONE_PANEL_SWITCH_H
#define PANEL_MAIN_HEADPHONE_PANEL_SWITCH_H

class QCheckBox;

inline constexpr char kHeadphoneControlWindow[] = "HeadphoneControl";
inline constexpr char kPathCorrectionWindow[] = "PathCorrection";

class HeadphonePanelSwitch {
public:
    virtual ~HeadphonePanelSwitch() = default;
    // The check box; setting it from code runs ControlEnable_Click when its
    // value changes.
    virtual QCheckBox& ControlEnableBox() = 0;
    virtual void ControlEnable_Click() = 0;
};

#endif
