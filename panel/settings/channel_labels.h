// The captions of the per-channel controls, as the channel configuration
// (0 mono, 1 stereo linked, 2 stereo independent) names the stages and
// equalizers. The main window and the coefficient display show them; anything
// that prints the setup takes them from here too.
#ifndef PANEL_SETTINGS_CHANNEL_LABELS_H
#define PANEL_SETTINGS_CHANNEL_LABELS_H

#include <QString>

#include <cstdint>

enum ChannelConfigurationCode : int16_t { kMono = 0, kStereoLinked = 1, kStereoIndependent = 2 };

// The caption of the main window's frame of stage n (1..8). Frames 5..8 are
// never shown; in stereo independent they keep whatever caption they had, and
// this gives an empty text for them.
QString stageFrameCaption(int n, int16_t configuration);

// The caption of equalizer frame n (1..2).
QString equalizerFrameCaption(int n, int16_t configuration);

// The caption of the coefficient display's filter option i (0..7) in stereo:
// options 0 and 1 the left stages, 2 and 3 their right partners; in mono
// "Filter i + 1".
QString coefDisplayOptionCaption(int i, int16_t configuration);

#endif
