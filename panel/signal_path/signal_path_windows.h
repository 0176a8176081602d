// Registers the signal-path dialogs: IHPFSetup, OHPFSetup, LimiterSetup,
// AGCSetup, PathCorrection, HeadphoneControl and DSPSetup.
#ifndef PANEL_SIGNAL_PATH_SIGNAL_PATH_WINDOWS_H
#define PANEL_SIGNAL_PATH_SIGNAL_PATH_WINDOWS_H

void registerSignalPathWindows();

#endif
