// The main window's signal-path switches: In/Out of each filter stage and
// equalizer, of the input and output high-pass filters, the limiter and the
// AGC; Freeze/Adapt and Clear of the adaptive stages with their two global
// counterparts; the processor bypass; and the buttons that open the
// signal-path dialogs.
//
// A switch keeps its state in its caption: a press reads the caption, writes
// the other one and the matching setting, and sets SettingsSendCountdown to 5
// (the poll step's next update run sends it). The control windows and
// signal-path dialogs have no switch states of their own: their In/Out and
// Clear buttons press these buttons (ui::press), so a switch behaves the same
// from wherever it is pressed. While the processor is bypassed the In/Out
// buttons read "Out" and are disabled, but the stored switch settings keep
// their values, so leaving bypass shows them again.
#ifndef PANEL_MAIN_STAGE_SWITCHES_H
#define PANEL_MAIN_STAGE_SWITCHES_H

#include <cstdint>

class RavazaControl;

// stage 1..4, eq 1..2.
void FilterOutButton_Click(RavazaControl& main, int16_t stage);
void EqInOutButton_Click(RavazaControl& main, int16_t eq);
void InputHPFButton_Click(RavazaControl& main);
void OutputHPFButton_Click(RavazaControl& main);
void LimiterButton_Click(RavazaControl& main);
void AGCButton_Click(RavazaControl& main);
void ProcessBypassButton_Click(RavazaControl& main);
void FreezeButton_Click(RavazaControl& main, int16_t stage);
void AdaptFreezeButton_Click(RavazaControl& main);
void StageClear_Click(RavazaControl& main, int16_t stage);
// Clears every stage of an adaptive type (2CH or 1CH Adaptive), whatever the
// stage count.
void FilterClearButton_Click(RavazaControl& main);

// The signal-path dialogs: AGCSetup and LimiterSetup loaded afresh, the two
// high-pass dialogs (IHPFSetup, OHPFSetup) shown as they stand.
void AGCSetupButton_Click(RavazaControl& main);
void LimiterSetupButton_Click(RavazaControl& main);
void Command22_Click(RavazaControl& main);
void Command23_Click(RavazaControl& main);

// Connects the buttons above to their handlers and gives them their tool
// tips; the main window calls it once, when its controls exist.
void connectStageSwitches(RavazaControl& main);

#endif
