// What the twenty-band graphic windows (the equalizer's and the filter
// stage's) show, and their bulk edits, as pure functions: the windows use
// them, and the setup report, which never loads a window, reads the same
// labels from them.
//
// A band's value is its attenuation in dB, 0..40; its gain is minus that.
#ifndef PANEL_EQUALIZERS_TWENTY_BAND_LABELS_H
#define PANEL_EQUALIZERS_TWENTY_BAND_LABELS_H

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kTwentyBands = 20;
inline constexpr int16_t kMaxBandAttenuation = 40;

using TwentyBandCurve = std::array<int16_t, kTwentyBands>;

// The gain of a band at this attenuation with a blank for a sign that is not
// negative: " 0" at 0 (never "-0"), "-12" at 12.
QString twentyBandGainText(int16_t attenuation);

// The centre of band 0..19 at a bandwidth ("40" .. "3.0K" at the narrowest,
// "200" .. "15K" at the widest); a bandwidth outside 1..5 reads as 0.
QString twentyBandFrequencyText(int16_t bandwidthIndex, int band);

// The gain labels as the windows show them after loading: the slider cannot
// leave 0..40, so a stored value beyond shows as the nearer end.
QString graphicEqualizerGainLabel(int16_t equalizer, int band);
QString twentyBandFilterGainLabel(int16_t stage, int band);

// The bulk edits, each giving every band's new value.
// "Make All 0dB": every band at 0.
TwentyBandCurve flattenedCurve();
// "Normalize": every band less the smallest, so the least attenuated is at 0.
TwentyBandCurve normalizedCurve(const TwentyBandCurve& curve);
// "All Down 1dB": one more dB of attenuation, up to 40.
TwentyBandCurve oneDbDownCurve(const TwentyBandCurve& curve);

#endif
