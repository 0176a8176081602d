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

class RavazaControl;

// Connects the switch and setup buttons to their handlers (members of
// RavazaControl, defined in stage_switches.cpp) and gives them their tool
// tips; the main window calls it once, when its controls exist.
void connectStageSwitches(RavazaControl& main);

#endif
