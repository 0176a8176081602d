// What the multiple notch and multiple slot windows show, as pure functions of
// the settings: the window's labels use them, and so does the setup report,
// which never loads the window.
//
// A band's width W counts bins of the stage's filter, each
// SampleFrequency / SlotLength hertz wide; the window's width slider holds a
// position p = 1..200 and stores W = 2p + 1, so the band reaches p bins on each
// side of its centre bin.
#ifndef PANEL_FILTERS_MULTI_BAND_LABELS_H
#define PANEL_FILTERS_MULTI_BAND_LABELS_H

#include <QString>

#include <cstdint>

// The two twins edit different tables of the same shape.
enum class MultiBandKind { Notch, Slot };

inline constexpr int kMultiBandCount = 16;
inline constexpr int16_t kMinWidthPosition = 1;
inline constexpr int16_t kMaxWidthPosition = 200;

// "(Out)" for a band not in use (0 Hz), else the frequency with a blank for
// its sign (" 1000").
QString multiBandFrequencyText(int16_t frequency);

// The width in hertz, rounded up: W x sampleFrequency / slotLength + 0.5 with
// W taken as a single, shown as a whole number.
QString multiBandWidthText(int16_t width, float sampleFrequency, float slotLength);

// Where the width slider stands for a stored width: (W - 1) / 2 rounded to the
// nearest whole number (halves to even), kept within 1..200.
int16_t widthPositionOf(int16_t storedWidth);
// The width a slider position stores.
int16_t widthAtPosition(int16_t position);

// The stored entries of band n (1..16) of a stage.
int16_t& multiBandFrequency(MultiBandKind kind, int16_t stage, int n);
int16_t& multiBandWidth(MultiBandKind kind, int16_t stage, int n);

// The labels of band n of a stage as the window shows them after it loaded:
// a frequency beyond the slider's end shows as that end, and the width as the
// odd width its slider position stores.
QString multiBandFrequencyLabel(MultiBandKind kind, int16_t stage, int n);
QString multiBandWidthLabel(MultiBandKind kind, int16_t stage, int n);

#endif
