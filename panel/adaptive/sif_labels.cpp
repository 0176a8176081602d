/*
 * Turns a spectral inverse stage's stored settings into the texts its window shows. The sifLoaded
 * functions bring stored values into the ranges the window's controls accept. sifValueLabels
 * passes each stored value of a stage through them before formatting, so a report reads what the
 * loaded window would. The limit and range captions depend only on whether the mode is 1.
 */
#include "adaptive/sif_labels.h"

#include "core/numbers.h"
#include "settings/analyzer_bandwidth.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

// The frame captions test only for this value, so mode 0 and any other value give the voice and EQ
// captions.
constexpr int16_t kAttackNoise = 1;
constexpr int16_t kLastShape = 2;

// The value is widened to int for the clamp, and the result always fits back into int16_t because
// both bounds do.
int16_t clampValue(int16_t value, int low, int high)
{
    return static_cast<int16_t>(std::clamp<int>(value, low, high));
}

} // namespace

QString sifPointFrequencyText(int point)
{
    // Single precision, as the label has always been computed.
    const float hertz = static_cast<float>(point + 1) * Settings.SampleFrequency / 1024.0F;
    // Point 459 at 7200 Hz: 460 x 7200 / 1024 = 3234.375, shown as "3234".
    return core::formatNumber(hertz, "0");
}

QString sifValueText(int value)
{
    return core::plainNumber(value);
}

QString sifRangeFrameCaption(int mode)
{
    return mode == kAttackNoise ? QStringLiteral("Attack Range/Gain") : QStringLiteral("EQ Range/Gain");
}

QString sifLowerFrameCaption(int mode)
{
    return mode == kAttackNoise ? QStringLiteral("Lower Noise Limit") : QStringLiteral("Lower Voice Limit");
}

QString sifUpperFrameCaption(int mode)
{
    return mode == kAttackNoise ? QStringLiteral("Upper Noise Limit") : QStringLiteral("Upper Voice Limit");
}

QString sifModeCaption(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("Attack Noise");
    case 0:
        return QStringLiteral("Equalize Voice");
    default:
        return {};
    }
}

QString sifOutputShapeCaption(int shape)
{
    switch (shape) {
    case 0:
        return QStringLiteral("Flat");
    case 1:
        return QStringLiteral("Pink");
    case 2:
        return QStringLiteral("Voice");
    default:
        return {};
    }
}

QString sifAveragesText(int exponent)
{
    // The exponent is clamped to 0..7, so the text ranges from 1 to 128: -3 gives 1 and 9 gives
    // 128.
    return core::plainNumber(1 << std::clamp(exponent, 0, 7));
}

QString sifYellowGainText(int gainDb)
{
    return core::plainNumber(gainDb) + QStringLiteral("dB");
}

int16_t sifLoadedMode(int16_t stored)
{
    // Every stored mode therefore ends up as 0 or 1, and the mode caption is never empty after
    // loading.
    if (stored >= 2)
        return kAttackNoise;
    return stored < 0 ? int16_t{0} : stored;
}

int16_t sifLoadedShape(int16_t stored)
{
    if (stored > kLastShape)
        return kLastShape;
    return stored < 0 ? int16_t{0} : stored;
}

int16_t sifLoadedRange(int16_t stored)
{
    return clampValue(stored, 10, 50);
}

int16_t sifLoadedGain(int16_t stored)
{
    return clampValue(stored, 0, 40);
}

int16_t sifLoadedLowerLimit(int16_t stored)
{
    return clampValue(stored, 0, 449);
}

int16_t sifLoadedUpperLimit(int16_t stored)
{
    return clampValue(stored, 0, 459);
}

// The mode is resolved once and drives three captions, so all of them agree with the selected
// operation.
SifValueLabels sifValueLabels(int16_t stage)
{
    const int16_t mode = sifLoadedMode(Settings.SifMode(stage));
    SifValueLabels labels;
    labels.AttackLo = sifPointFrequencyText(sifLoadedLowerLimit(Settings.SifLowerLimit(stage)));
    labels.AttackHi = sifPointFrequencyText(sifLoadedUpperLimit(Settings.SifUpperLimit(stage)));
    labels.DRange = sifValueText(sifLoadedRange(Settings.SifRange(stage)));
    labels.FilterGain = sifValueText(sifLoadedGain(Settings.SifGain(stage)));
    // The bandwidth does not depend on the stage; it comes from the global BandwidthIndex.
    labels.AnalyzerBandwidth = analyzerBandwidthText(Settings.BandwidthIndex);
    labels.Frame3 = sifLowerFrameCaption(mode);
    labels.Frame4 = sifUpperFrameCaption(mode);
    labels.ModeSelect = sifModeCaption(mode);
    labels.ROSSelect = sifOutputShapeCaption(sifLoadedShape(Settings.SifOutputShape(stage)));
    return labels;
}
