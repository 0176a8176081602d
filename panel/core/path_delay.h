// The input path delays in their three forms: the position of a delay slider
// (-32768..32767, one step per 8 samples), samples (a multiple of 8 within
// 0..524280) and milliseconds at the unit's sample frequency. A delay typed
// in milliseconds, or stored in a setup file that way, becomes samples the
// one way the path-delay dialog takes a typed value: as the text it shows
// ("0.00"), read forgivingly (core::leadingNumber), limited to the slider's
// reach and rounded to the nearest 8-sample step, an exact half to the even
// step.
#ifndef PANEL_CORE_PATH_DELAY_H
#define PANEL_CORE_PATH_DELAY_H

#include <QString>
#include <QStringView>

#include <cstdint>

namespace core {

inline constexpr int32_t kMaxPathDelaySamples = 524280;  // 8 x 65535

// The unit's sample frequency of a bandwidth index (7200, 12000, 14400, 18000,
// 24000, 36000 Hz for 0..5); any other index counts as 7200.
float pathDelaySampleFrequency(int16_t bandwidthIndex);

// Samples of a slider position: (position + 32768) x 8.
int32_t pathDelaySamplesAtPosition(int position);

// Milliseconds of a delay in samples: samples x (1000 / fs), both single
// precision, the quotient rounded to single before the product.
float pathDelayMs(int32_t samples, float sampleFrequency);

// The text the dialog shows for a delay in milliseconds ("0.00").
QString pathDelayText(float ms);

// The slider position of a typed delay in milliseconds.
int16_t pathDelayPositionOfText(QStringView text, float sampleFrequency);

// The samples a delay stored in milliseconds stands for: its shown text taken
// as typed.
int32_t pathDelaySamplesOfMs(float ms, float sampleFrequency);

} // namespace core

#endif
