/*
 * Turns stored adaptive filter settings into panel text: counts, times from counts and the sample
 * frequency, the adapt rate's shown value, and captions picked by index from fixed tables.
 * adaptiveValueLabels combines these for one stage, first pulling each stored value into its
 * allowed range so a bad setting never yields out-of-range text.
 */
#include "adaptive/adaptive_labels.h"

#include "core/numbers.h"
#include "settings/channel_labels.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kSmallestFilterSize = 4;
constexpr int kLargestAdaptRate = 2047;

// An index outside the table gives an empty string instead of reading past its end.
QString captionAt(const auto& captions, int index)
{
    if (index < 0 || index >= static_cast<int>(captions.size()))
        return {};
    return QLatin1String(captions[static_cast<size_t>(index)]);
}

} // namespace

QString adaptiveCountText(int value)
{
    return core::plainNumber(value);
}

// Time is count × 1000 divided by the sample frequency; at 48000, a count of 96 gives 0002.000.
QString adaptiveTimeText(int count)
{
    return core::formatNumber(static_cast<double>(count) * 1000.0 / Settings.SampleFrequency, "0000.000");
}

// Piecewise map whose pieces meet at 256 and at 1024 (1792): steps of 1 up to 256, of 2 up to
// 1792, of 4 beyond; for example 300 shows 344 and 2047 shows 5884.
int adaptRateShown(int v)
{
    if (v <= 256)
        return v;
    if (v <= 1024)
        return 2 * v - 256;
    return 4 * v - 2304;
}

QString adaptRateText(int v)
{
    return core::plainNumber(adaptRateShown(v));
}

QString thresholdText(int thresholdDb)
{
    return core::plainNumber(thresholdDb);
}

QString filterSizeFrameCaption(int maxSize)
{
    return QStringLiteral("Filt Size (") + core::plainNumber(maxSize) + QStringLiteral(" taps max)");
}

QString adaptModeCaption(int index)
{
    static constexpr std::array kCaptions = {"Fixed", "Auto"};
    return captionAt(kCaptions, index);
}

QString adaptSelectCaption(int code)
{
    static constexpr std::array kCaptions = {"Always",
                                             "If Input>Threshold",
                                             "If Input<Threshold",
                                             "If Residue>Threshold",
                                             "If Residue<Threshold",
                                             "If Reference>Threshold",
                                             "If Reference<Threshold"};
    return captionAt(kCaptions, code);
}

QString processOutputCaption(AdaptiveKind kind, int index)
{
    static constexpr std::array kOneChannel = {"Residue", "Predict"};
    static constexpr std::array kTwoChannel = {"Residue", "Filter"};
    return kind == AdaptiveKind::OneChannel ? captionAt(kOneChannel, index) : captionAt(kTwoChannel, index);
}

QString delayChanCaption(int index)
{
    static constexpr std::array kCaptions = {"Input", "Reference"};
    return captionAt(kCaptions, index);
}

QString refSelectCaption(int index)
{
    static constexpr std::array kCaptions = {"Right", "Left", "Ref3", "Right"};
    return captionAt(kCaptions, index);
}

// Stages 3 and up take reference 1 unless the configuration is mono; every other case gets 0.
int16_t referenceForStage(int16_t configuration, int16_t stage)
{
    return configuration != kMono && stage >= 3 ? int16_t{1} : int16_t{0};
}

// Too small becomes 4; too large becomes the maximum, rounded down to a multiple of 16 when that
// maximum is 120 or more, so a maximum of 250 gives 240.
int loadedFilterSize(int stored, int maxSize)
{
    if (stored < kSmallestFilterSize)
        return kSmallestFilterSize;
    if (stored > maxSize)
        return maxSize >= 120 ? (maxSize & 0x7FF0) : maxSize;
    return stored;
}

AdaptiveValueLabels adaptiveValueLabels(AdaptiveKind kind, int16_t stage)
{
    const SettingsModel& S = Settings;
    const bool one = kind == AdaptiveKind::OneChannel;
    const int size = loadedFilterSize(one ? S.OneChFilterSize(stage) : S.TwoChFilterSize(stage),
                                      S.StageMaxFilterSize(stage));
    // A negative stage maximum clamps the span to 0; the labels show span + 1.
    const int span = std::clamp<int>(one ? S.OneChPredictionSpan(stage) : S.TwoChDelay(stage), 0,
                                     std::max<int>(0, S.StageMaxDelay(stage)));
    const int rate = std::clamp<int>(one ? S.OneChAdaptRate(stage) : S.TwoChAdaptRate(stage), 1, kLargestAdaptRate);
    return {adaptiveCountText(size), adaptiveTimeText(size), adaptiveCountText(span + 1), adaptiveTimeText(span + 1),
            adaptRateText(rate)};
}
