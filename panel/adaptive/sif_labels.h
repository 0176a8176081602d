// The texts the spectral inverse filter window shows, as functions of the
// settings alone. The window writes its labels and captions through these,
// and the setup report and the response printout call them instead of
// loading the window to read it.
//
// A number shown by a label is written with one blank before it when it is not
// negative (the sign position): a range of 20 reads " 20".
#ifndef PANEL_ADAPTIVE_SIF_LABELS_H
#define PANEL_ADAPTIVE_SIF_LABELS_H

#include <QString>

#include <cstdint>

// The frequency of analyzer point p, (p + 1) x SampleFrequency / 1024 Hz,
// rounded to whole hertz ("0" pattern): point 0 at 7200 Hz reads "7".
QString sifPointFrequencyText(int point);

// Range and gain labels: the value with its sign position.
QString sifValueText(int value);

// The frame captions by operation (1 Attack Noise, 0 Equalize Voice).
QString sifRangeFrameCaption(int mode);  // Frame1
QString sifLowerFrameCaption(int mode);  // Frame3
QString sifUpperFrameCaption(int mode);  // Frame4

// Option captions by index; an index without a caption gives "".
QString sifModeCaption(int mode);           // 1 "Attack Noise", 0 "Equalize Voice"
QString sifOutputShapeCaption(int shape);   // 0 "Flat", 1 "Pink", 2 "Voice"

// The number of averages for an exponent: 2^n as text (" 128" for 7).
QString sifAveragesText(int exponent);

// The analyzer gain label for a gain in dB: " 20dB".
QString sifYellowGainText(int gainDb);

// The stored mode, shape, range, gain and limits as the window's controls
// settle on them at load: mode 2 and up as 1, below 0 as 0; shape 3 and up as
// 2, below 0 as 0; range into 10..50, gain into 0..40, the lower limit into
// 0..449 and the upper into 0..459.
int16_t sifLoadedMode(int16_t stored);
int16_t sifLoadedShape(int16_t stored);
int16_t sifLoadedRange(int16_t stored);
int16_t sifLoadedGain(int16_t stored);
int16_t sifLoadedLowerLimit(int16_t stored);
int16_t sifLoadedUpperLimit(int16_t stored);

// What the window's labels and selected options read once it has loaded for
// a stage.
struct SifValueLabels {
    QString AttackLo;
    QString AttackHi;
    QString DRange;
    QString FilterGain;
    QString AnalyzerBandwidth;
    QString Frame3;
    QString Frame4;
    QString ModeSelect;  // the caption of the selected operation
    QString ROSSelect;   // the caption of the selected output shape
};
SifValueLabels sifValueLabels(int16_t stage);

#endif
