#include "equalizers/parametric_labels.h"

#include "core/numbers.h"
#include "settings/settings.h"

#include <cmath>

QString parametricBoostText(int16_t boost)
{
    const QString text = core::formatNumber(static_cast<double>(boost), "0.0");
    return boost > 0 ? QStringLiteral("+") + text : text;
}

QString parametricAttenuationText(int16_t position)
{
    if (position == 192)
        return QStringLiteral("0dB");
    const QString text = core::formatNumber((position - 192) / 2.0, "0.0") + QStringLiteral("dB");
    return position > 192 ? QStringLiteral("+") + text : text;
}

QString parametricCentreText(float sampleFrequency, float centre)
{
    const double hertz = static_cast<double>(sampleFrequency) * static_cast<double>(centre);
    return std::isfinite(hertz) ? core::formatNumber(hertz, "0") : QString();
}

QString parametricRatioText(float sampleFrequency, float centre, float ratio)
{
    const double bandwidth =
        static_cast<double>(sampleFrequency) * static_cast<double>(centre) / static_cast<double>(ratio);
    return std::isfinite(bandwidth) ? core::formatNumber(bandwidth, "0.00") : QString();
}

QString parametricSubstageCaption(int16_t inFlag)
{
    return inFlag != 0 ? QStringLiteral("Substage In") : QStringLiteral("Substage Out");
}

namespace {

template <class Centre, class Width, class Boost, class In>
ParametricSubstageTexts substageTexts(const Centre& centre, const Width& width, const Boost& boost, const In& in,
                                      int16_t row, int16_t substage)
{
    const float fs = Settings.SampleFrequency;
    return {parametricCentreText(fs, centre(row, substage)),
            parametricRatioText(fs, centre(row, substage), width(row, substage)),
            parametricBoostText(boost(row, substage)), parametricSubstageCaption(in(row, substage))};
}

} // namespace

ParametricSubstageTexts triParametricSubstageTexts(int16_t stage, int16_t substage)
{
    return substageTexts(Settings.TriParCenter, Settings.TriParWidth, Settings.TriParBoost, Settings.TriParSubstageIn,
                         stage, substage);
}

ParametricSubstageTexts dualParametricSubstageTexts(int16_t equalizer, int16_t substage)
{
    return substageTexts(Settings.DualParCenter, Settings.DualParWidth, Settings.DualParBoost,
                         Settings.DualParSubstageIn, static_cast<int16_t>(equalizer + 8), substage);
}

QString triParametricAttenuationText(int16_t stage)
{
    return parametricAttenuationText(Settings.TriParInputAtten(stage));
}

QString dualParametricAttenuationText(int16_t equalizer)
{
    return parametricAttenuationText(Settings.DualParInputAtten(static_cast<int16_t>(equalizer + 8)));
}
