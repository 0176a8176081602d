// The texts the spectral inverse filter window (CtlSIF) shows for a stage once
// it has loaded, as functions of the settings alone: its load brings the mode,
// the shape, the range, the gain and the band limits into the ranges of its
// controls, and the labels read those values. The setup report and the
// response printout call these instead of loading the window, which would take
// over the analyzer while it is loaded.
#ifndef PANEL_ADAPTIVE_SIF_LABELS_H
#define PANEL_ADAPTIVE_SIF_LABELS_H

#include <QString>

#include <cstdint>

// Ranges of the window's controls.
inline constexpr int kSifLowestRange = 10;
inline constexpr int kSifHighestRange = 50;
inline constexpr int kSifHighestGain = 40;
inline constexpr int kSifLastLowerPoint = 449;
inline constexpr int kSifLastUpperPoint = 459;

// The operation and output shape a load selects for a stored code: a mode of
// 2 or more is 1 (Attack Noise), below 0 is 0; a shape of 3 or more is 2,
// below 0 is 0.
int16_t sifModeOption(int16_t stored);
int16_t sifOutputShapeOption(int16_t stored);
// "Attack Noise" (1) or "Equalize Voice" (0); "Flat", "Pink", "Voice".
QString sifModeCaption(int16_t mode);
QString sifOutputShapeCaption(int16_t shape);
// The frame captions that follow the operation (1 noise, 0 voice).
QString sifRangeFrameCaption(int16_t mode);  // Frame1
QString sifLowerFrameCaption(int16_t mode);  // Frame3
QString sifUpperFrameCaption(int16_t mode);  // Frame4
// The frequency of an analyzer point, (point + 1) x sampleFrequency / 1024, in
// whole hertz.
QString sifPointFrequencyText(int point, float sampleFrequency);
// The analyzer's top frequency at a bandwidth index ("3234" .. "16172").
QString sifAnalyzerBandwidthText(int16_t bandwidthIndex);

struct SifLabels {
    QString ModeSelect;  // caption of the selected operation
    QString ROSSelect;   // caption of the selected output shape
    QString Frame1;
    QString Frame3;
    QString Frame4;
    QString AttackLo;
    QString AttackHi;
    QString DRange;
    QString FilterGain;
    QString AnalyzerBandwidth;
};
// Every label of the window as a load for stage (1..4) leaves it.
SifLabels sifLabels(int16_t stage);

#endif
