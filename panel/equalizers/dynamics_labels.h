// The texts of the six text boxes of the dynamics windows, as a window shows
// them right after loading for a stage or an equalizer: the setup report calls
// these instead of loading a window. They follow the load exactly, including
// its quirks: a ratio is shown as stored ("2.26") unless its spin handler
// rewrote it, and of two thresholds in the wrong order one is moved to the
// other by the handler that finds them so.
#ifndef PANEL_EQUALIZERS_DYNAMICS_LABELS_H
#define PANEL_EQUALIZERS_DYNAMICS_LABELS_H

#include "equalizers/dynamics_curve.h"

#include <QString>

namespace dynamics {

struct BoxTexts {
    QString LimitThreshText, CompThreshText, CompRatioText, ExpRatioText, AttackText, ReleaseText;
    bool operator==(const BoxTexts&) const = default;
};

// The spin controls' values as the windows are designed, before a load.
struct DesignSpins {
    static constexpr int ExpRatio = 10, CompRatio = 10, LimitThresh = -1, CompThresh = -40, Attack = 1, Release = 50;
};

// What a load makes of values read from the tables: the working values the
// window ends with and the texts it shows.
struct LoadResult {
    Values working;
    BoxTexts texts;
};
LoadResult loadedDynamics(const Values& stored);

// The stored values of a compressor/expander filter stage (1..4) or
// equalizer (1..2, slot equalizer + 8).
Values storedStageValues(int stage);
Values storedEqualizerValues(int equalizer);

// The six texts of the filter window for a stage, and of the equalizer window
// for an equalizer.
BoxTexts stageBoxTexts(int stage);
BoxTexts equalizerBoxTexts(int equalizer);

} // namespace dynamics

#endif
