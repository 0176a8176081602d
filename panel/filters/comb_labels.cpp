#include "filters/comb_labels.h"

#include "core/numbers.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

// The sliders' positions before a load: the frequency slider at D = 795, the
// comb limit slider at 100 units, the inverse comb limit slider at 100 Hz,
// the depth slider at 10 dB.
constexpr int kFrequencySliderAtDesign = 5;
constexpr int kCombLimitUnitsAtDesign = 100;
constexpr int kInverseLimitAtDesign = 100;
constexpr int kDepthAtDesign = 10;

int wholeSampleFrequency(float sampleFrequency)
{
    return core::toInt32(static_cast<double>(sampleFrequency));
}

} // namespace

float combFundamental(int delay, float sampleFrequency)
{
    return sampleFrequency / static_cast<float>(delay);
}

QString fundamentalText(int delay, float sampleFrequency)
{
    return core::formatNumber(combFundamental(delay, sampleFrequency), "0.000");
}

int smallestDelayWithin(int limit, float sampleFrequency)
{
    const int fs = wholeSampleFrequency(sampleFrequency);
    int delay = static_cast<int>(core::truncatingDivide(fs, limit));
    if (static_cast<long long>(delay) * limit < fs)
        ++delay;
    return delay;
}

int wholeFundamental(int delay, float sampleFrequency)
{
    return static_cast<int>(core::truncatingDivide(wholeSampleFrequency(sampleFrequency), delay));
}

int limitUnitsReaching(int frequency)
{
    int units = frequency / kCombLimitUnit;
    if (units * kCombLimitUnit < frequency)
        ++units;
    return units;
}

QString harmonicCaption(int code)
{
    switch (code) {
    case 0: return QStringLiteral("All");
    case 1: return QStringLiteral("Odd");
    case 2: return QStringLiteral("Even");
    default: return {};
    }
}

// Follows the load step by step as the sliders and their handlers act on it,
// so the report prints what an opened window would show.
CombValues combValuesAfterLoad(CombKind kind, int delay, int limit, int depth, float sampleFrequency,
                               int maxFrequency)
{
    CombValues stored{delay, limit, depth};
    const int depthPosition = std::clamp(depth, 10, 60);
    if (depthPosition != kDepthAtDesign)
        stored.depth = depthPosition;

    if (kind == CombKind::InverseComb) {
        const int position = std::clamp(combSliderValue(delay), 0, combSliderValue(kShortestCombDelay));
        if (position != kFrequencySliderAtDesign)
            stored.delay = delayFromCombSlider(position);
        if (limit != kInverseLimitAtDesign)
            stored.limit = std::clamp(limit, 100, maxFrequency);
        return stored;
    }

    // The limit first, while the frequency slider still stands at its design
    // position: its whole fundamental is far below any limit of 50 Hz or more.
    const int designWhole = wholeFundamental(delayFromCombSlider(kFrequencySliderAtDesign), sampleFrequency);
    int units = kCombLimitUnitsAtDesign;
    const auto limitMoved = [&] {
        if (units * kCombLimitUnit < designWhole)
            units = limitUnitsReaching(designWhole);
        stored.limit = units * kCombLimitUnit;
    };
    if (limit / kCombLimitUnit != units) {
        units = limit / kCombLimitUnit;
        limitMoved();
    }
    const int narrowed = std::clamp(units, 2, maxFrequency / kCombLimitUnit);
    if (narrowed != units) {
        units = narrowed;
        limitMoved();
    }
    stored.limit = units * kCombLimitUnit;

    // Then the delay, against the limit as it now stands.
    const int position = std::clamp(combSliderValue(delay), 0, combSliderValue(kShortestCombDelay));
    if (position != kFrequencySliderAtDesign) {
        const int moved = delayFromCombSlider(position);
        const int unitsLimit = units * kCombLimitUnit;
        stored.delay = combFundamental(moved, sampleFrequency) <= static_cast<float>(unitsLimit)
                           ? moved
                           : smallestDelayWithin(unitsLimit, sampleFrequency);
    }
    return stored;
}

CombLabels combLabels(CombKind kind, int16_t stage)
{
    const float fs = Settings.SampleFrequency;
    const int maxFrequency = Settings.MaxFrequency;
    const CombValues after = combValuesAfterLoad(kind, Settings.CombDelay(stage), Settings.CombLimit(stage),
                                                 Settings.CombDepth(stage), fs, maxFrequency);
    const int limitShown = kind == CombKind::Comb ? after.limit : std::clamp(after.limit, 100, maxFrequency);
    return {fundamentalText(after.delay, fs), core::plainNumber(limitShown),
            core::plainNumber(std::clamp(after.depth, 10, 60)), harmonicCaption(Settings.CombHarmonics(stage))};
}
