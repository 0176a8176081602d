// A spread of stored settings over every stage and equalizer window's values
// (low, middle, high and beyond the ends, at three bandwidths), for tests
// that load every window over them.
#ifndef TESTS_PANEL_SUPPORT_SETTINGS_SPREAD_H
#define TESTS_PANEL_SUPPORT_SETTINGS_SPREAD_H

#include <cstdint>

// The stage and the equalizer the spread fills.
inline constexpr int16_t kSpreadStage = 2;
inline constexpr int16_t kSpreadEqualizer = 2;

struct SettingsRow {
    const char* name;
    int16_t bandwidthIndex;
    float sampleFrequency;
    int16_t maxFrequency;
    int value;  // a spread of values: low, middle, high, beyond the ends
};

inline constexpr SettingsRow kSpreadRows[] = {
    {"3.2 kHz, low values", 0, 7200.0F, 3200, 3},
    {"8 kHz, middle values", 3, 18000.0F, 8000, 40},
    {"16 kHz, high values", 5, 36000.0F, 16000, 90},
    {"3.2 kHz, values beyond the ends", 0, 7200.0F, 3200, 400},
};

// Puts the row's bandwidth and values into the settings of the spread's stage
// and equalizer.
void applySpreadRow(const SettingsRow& row);

#endif
