// The spectral inverse filter's shape, computed from the spectrum the window
// shows: the spectrum inverted in dB, held within a range inside the band,
// given ramps at the band edges for the chosen operation, tilted by the output
// shape and normalised to a 0 dB peak.
//
// The computation works on 461 bins of a 1024-point transform (bin k stands
// for k x fs / 1024 Hz; analyzer point p is bin p + 1) in single precision,
// and gives all its points or none: a zero slot length or sample frequency, or
// a value that is not finite, is an error and nothing comes out.
#ifndef PANEL_ADAPTIVE_SIF_BUILD_H
#define PANEL_ADAPTIVE_SIF_BUILD_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr int kSifPoints = 460;

struct SifBuildInput {
    std::span<const int16_t, kSifPoints> spectrumY;  // graph y of analyzer points 0..459
    int16_t lowerLimit = 0;                          // analyzer points
    int16_t upperLimit = 0;
    int16_t range = 0;                               // dB
    int16_t mode = 0;                                // 0 Equalize Voice, any other Attack Noise
    int16_t outputShape = 0;                         // 1 Pink, 2 Voice, any other Flat
    float slotLength = 0;                            // FIR length of the synthesis
    float sampleFrequency = 0;                       // Hz
};

// The filter shape in dB for points 0..459 (peak 0 dB), or nothing when the
// computation fails. Mode 0 equalizes (the outside falls 40 dB below the
// band's top); any other mode attacks noise (the outside passes at the top).
// Limits outside the table's rules (lower 0..449, upper at most 459 and at
// least lower + 10) are brought into them first.
std::optional<std::array<float, kSifPoints>> buildSifShape(const SifBuildInput& input);

// Whole bins in the given number of hertz for a slot length and a sample
// frequency, rounded to the nearest, halves to even (300 Hz at 7200 Hz with
// 1024 points: 43); nothing for a zero sample frequency or a count that is not
// a finite 16-bit number.
std::optional<int> sifBinsIn(double hertz, float slotLength, float sampleFrequency);

#endif
