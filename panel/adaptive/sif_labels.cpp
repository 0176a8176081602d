#include "adaptive/sif_labels.h"

#include "core/numbers.h"
#include "settings/settings.h"

#include <algorithm>

int16_t sifModeOption(int16_t stored)
{
    return static_cast<int16_t>(std::clamp<int>(stored, 0, 1));
}

int16_t sifOutputShapeOption(int16_t stored)
{
    return static_cast<int16_t>(std::clamp<int>(stored, 0, 2));
}

QString sifModeCaption(int16_t mode)
{
    return mode == 1 ? QStringLiteral("Attack Noise") : QStringLiteral("Equalize Voice");
}

QString sifOutputShapeCaption(int16_t shape)
{
    switch (shape) {
    case 1:
        return QStringLiteral("Pink");
    case 2:
        return QStringLiteral("Voice");
    default:
        return QStringLiteral("Flat");
    }
}

QString sifRangeFrameCaption(int16_t mode)
{
    return mode == 1 ? QStringLiteral("Attack Range/Gain") : QStringLiteral("EQ Range/Gain");
}

QString sifLowerFrameCaption(int16_t mode)
{
    return mode == 1 ? QStringLiteral("Lower Noise Limit") : QStringLiteral("Lower Voice Limit");
}

QString sifUpperFrameCaption(int16_t mode)
{
    return mode == 1 ? QStringLiteral("Upper Noise Limit") : QStringLiteral("Upper Voice Limit");
}

QString sifPointFrequencyText(int point, float sampleFrequency)
{
    // Single precision throughout, as the label has always computed it.
    const float hertz = static_cast<float>(point + 1) * sampleFrequency / 1024.0F;
    return core::formatNumber(hertz, "0");
}

QString sifAnalyzerBandwidthText(int16_t bandwidthIndex)
{
    switch (bandwidthIndex) {
    case 1:
        return QStringLiteral("5391");
    case 2:
        return QStringLiteral("6469");
    case 3:
        return QStringLiteral("8086");
    case 4:
        return QStringLiteral("10781");
    case 5:
        return QStringLiteral("16172");
    default:
        return QStringLiteral("3234");
    }
}

SifLabels sifLabels(int16_t stage)
{
    const int16_t mode = sifModeOption(Settings.SifMode(stage));
    const int16_t shape = sifOutputShapeOption(Settings.SifOutputShape(stage));
    const int lower = std::clamp<int>(Settings.SifLowerLimit(stage), 0, kSifLastLowerPoint);
    const int upper = std::clamp<int>(Settings.SifUpperLimit(stage), 0, kSifLastUpperPoint);
    const int range = std::clamp<int>(Settings.SifRange(stage), kSifLowestRange, kSifHighestRange);
    const int gain = std::clamp<int>(Settings.SifGain(stage), 0, kSifHighestGain);
    SifLabels labels;
    labels.ModeSelect = sifModeCaption(mode);
    labels.ROSSelect = sifOutputShapeCaption(shape);
    labels.Frame1 = sifRangeFrameCaption(mode);
    labels.Frame3 = sifLowerFrameCaption(mode);
    labels.Frame4 = sifUpperFrameCaption(mode);
    labels.AttackLo = sifPointFrequencyText(lower, Settings.SampleFrequency);
    labels.AttackHi = sifPointFrequencyText(upper, Settings.SampleFrequency);
    labels.DRange = core::plainNumber(range);
    labels.FilterGain = core::plainNumber(gain);
    labels.AnalyzerBandwidth = sifAnalyzerBandwidthText(Settings.BandwidthIndex);
    return labels;
}
