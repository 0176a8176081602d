// The wording of the limiter and AGC settings: the captions of the options
// of the two dialogs, in index order, and the caption that stands for a
// stored setting. The setup report prints these; it calls the functions below
// instead of loading the dialogs.
//
// A stored index the dialogs do not offer is worded as their load leaves it:
// a release, threshold or maximum-gain index outside the options as index 0,
// a link other than 0 as "Linked".
#ifndef PANEL_SIGNAL_PATH_SIGNAL_PATH_LABELS_H
#define PANEL_SIGNAL_PATH_SIGNAL_PATH_LABELS_H

#include <QString>
#include <QStringList>

#include <cstdint>

// Option captions, index 0 first.
QStringList limiterThresholdCaptions();  // "-6dB" .. "-15dB"
QStringList limiterReleaseCaptions();    // "0.125 seconds" .. "1.0 seconds"
QStringList agcMaxGainCaptions();        // "5dB" .. "35dB"
QStringList agcReleaseCaptions();        // "400 milliseconds" .. "50 milliseconds"
QStringList linkCaptions();              // "Independent", "Linked"

// What the dialogs' loads make of a stored setting: the option index shown.
int16_t limiterThresholdOption(int16_t stored);
int16_t limiterReleaseOption(int16_t stored);
int16_t agcMaxGainOption(int16_t stored);
int16_t agcReleaseOption(int16_t stored);
int16_t linkOption(int16_t stored);

// The caption of a stored setting.
QString limiterThresholdCaption(int16_t limiterThresholdIndex);
QString limiterReleaseCaption(int16_t limiterReleaseIndex);
QString limiterLinkCaption(int16_t limiterLink);
QString agcMaxGainCaption(int16_t agcMaxGainIndex);
QString agcReleaseCaption(int16_t agcReleaseIndex);
QString agcLinkCaption(int16_t agcLink);

#endif
