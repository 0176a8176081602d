// Names and visibility of the per-stage controls follow the channel
// configuration and the stage count: the main window's filter and equalizer
// frames and meter labels, and the coefficient display's filter options. The
// captions themselves come from settings/channel_labels.h.
#ifndef PANEL_MAIN_CHANNEL_LABELS_H
#define PANEL_MAIN_CHANNEL_LABELS_H

// Relabels the main window's frames and meter labels and the coefficient
// display's options for the present ChannelConfiguration and DspStageCount,
// after re-initialising both displays.
void LabelChannelControls();

// Makes the coefficient display show stage CurrentStage (a stage window has
// just become active); nothing when it shows that stage already.
void ShowStageInCoefDisplay();

#endif
