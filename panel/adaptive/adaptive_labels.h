// The texts the adaptive filter windows show, as functions of the settings
// alone. The windows write their labels and option captions through these,
// and the setup report calls them instead of loading a window to read it.
//
// A number shown by a label is written with one blank before it when it is not
// negative (the sign position): 1000 taps read " 1000".
#ifndef PANEL_ADAPTIVE_ADAPTIVE_LABELS_H
#define PANEL_ADAPTIVE_ADAPTIVE_LABELS_H

#include <QString>

#include <cstdint>

// The two adaptive filter types; each has its own window and per-stage tables.
enum class AdaptiveKind { OneChannel, TwoChannel };

// Filter size, span or delay as a label: the value with its sign position.
QString adaptiveCountText(int value);

// A count of taps or samples as time: count x 1000 / SampleFrequency
// milliseconds, written "0000.000" (1000 taps at 7200 Hz: "0138.889").
QString adaptiveTimeText(int count);

// The adapt rate as the window shows it (Mu = n x 2^-14) for slider value v:
// v up to 256, then 2v - 256 up to 1024, then 4v - 2304 (2047 shows 5884).
int adaptRateShown(int v);
QString adaptRateText(int v);

// The threshold label: the threshold in dB as text ("-20").
QString thresholdText(int thresholdDb);

// The filter-size frame: "Filt Size (" + the largest size + " taps max)".
QString filterSizeFrameCaption(int maxSize);

// Option captions by option index. Indexes without a caption give "".
QString adaptModeCaption(int index);                          // 0 Fixed, 1 Auto
QString adaptSelectCaption(int code);                          // 0..6
QString processOutputCaption(AdaptiveKind kind, int index);    // 1 Predict or Filter, 0 Residue
QString delayChanCaption(int index);                           // 1 Reference, 0 Input
// The reference options as the two-channel window shows them once loaded
// (0 "Right", 1 "Left", 2 "Ref3", 3 "Right"); the frame holding them is hidden.
QString refSelectCaption(int index);

// The reference the two-channel window sets at load: 0 in mono and for the
// left stages (1, 2) in stereo, 1 for the right stages (3, 4).
int16_t referenceForStage(int16_t configuration, int16_t stage);

// What the window's value labels read once it has loaded for a stage: the
// stored values as its controls hold them (a size above the stage's maximum
// as the maximum, rounded down to a multiple of 16 from 120 up; a span beyond
// the maximum delay as that delay; a rate beyond 1..2047 at its end).
struct AdaptiveValueLabels {
    QString FilterSize;
    QString FilterSizeTime;
    QString Span;      // PSpan (one channel) or Delay (two channel)
    QString SpanTime;  // PSpanTime or DelayTime
    QString AdaptRate;
};
AdaptiveValueLabels adaptiveValueLabels(AdaptiveKind kind, int16_t stage);

// The filter size the window's size slider settles on for a stored size:
// limited to 4..maxSize, a size cut down to the maximum rounded down to a
// multiple of 16 from 120 up. A size within the limits is kept as it is (a
// stored 130 stays 130).
int loadedFilterSize(int stored, int maxSize);

#endif
