/*
 * Builds the captions of stage frames, equalizer frames and coefficient display options from a
 * frame or option number and the channel configuration code. The three functions share only the
 * caption table below and keep no state.
 */
#include "settings/channel_labels.h"

#include <array>

namespace {

// Indexed by frame number minus one in stereo independent, and directly by option index 0..3 in
// coefDisplayOptionCaption.
constexpr std::array<const char*, 4> kChannelStageCaptions = {"Left Filter 1", "Left Filter 2", "Right Filter 1",
                                                               "Right Filter 2"};

} // namespace

QString stageFrameCaption(int n, int16_t configuration)
{
    // For frames past 4, any code other than mono or stereo linked, stereo independent among them,
    // gets an empty text.
    if (n > 4) {
        if (configuration == kMono)
            return QStringLiteral("Filter %1").arg(n);
        if (configuration == kStereoLinked)
            return QStringLiteral("Not Available");
        return QString();
    }
    // In stereo independent frames 3 and 4 are the right channel's first and
    // second stages.
    if (configuration == kStereoLinked)
        return QStringLiteral("Left/Right Filt %1").arg(n);
    if (configuration == kStereoIndependent)
        return QLatin1String(kChannelStageCaptions[static_cast<std::size_t>(n - 1)]);
    return QStringLiteral("Filter %1").arg(n);
}

QString equalizerFrameCaption(int n, int16_t configuration)
{
    switch (configuration) {
    case kStereoLinked:
        return n == 1 ? QStringLiteral("Left/Right EQ") : QStringLiteral("Not Available");
    case kStereoIndependent:
        return n == 1 ? QStringLiteral("Left Equalizer") : QStringLiteral("Right Equalizer");
    default:
        return n == 1 ? QStringLiteral("Equalizer") : QStringLiteral("Not Available");
    }
}

QString coefDisplayOptionCaption(int i, int16_t configuration)
{
    // Stereo linked takes the per-channel names here, unlike its frame captions, so option 2 reads
    // Right Filter 1.
    if (configuration == kMono || i > 3)
        return QStringLiteral("Filter %1").arg(i + 1);
    return QLatin1String(kChannelStageCaptions[static_cast<std::size_t>(i)]);
}
