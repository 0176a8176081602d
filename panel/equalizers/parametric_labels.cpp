/*
 * Computes the parametric windows' texts and slider positions as pure functions. It also replays a
 * window's load on a model of its sliders to find the texts a substage shows afterwards.
 * loadedSubstageTexts drives SliderModel values in the load's order: each value is written to its
 * box as text, parsed back into a position, and only a position that moves reruns the matching
 * change handler. The tri and dual wrappers read the stored values from Settings, with dual
 * equalizers in slots equalizer + 8, and nothing is written back.
 */
#include "equalizers/parametric_labels.h"

#include "core/numbers.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

// Only a strictly positive boost gets "+", so 0 prints "0.0".
QString parametricBoostText(int16_t boost)
{
    const QString text = core::formatNumber(static_cast<double>(boost), "0.0");
    return boost > 0 ? QStringLiteral("+") + text : text;
}

QString parametricAttenuationText(int16_t position)
{
    if (position == 192)
        return QStringLiteral("0dB");
    // Each step from 192 is half a dB. Position 72 gives (72 - 192) / 2 = -60, shown as "-60.0dB";
    // 192 returns early, without a decimal.
    const QString text = core::formatNumber((position - 192) / 2.0, "0.0") + QStringLiteral("dB");
    return position > 192 ? QStringLiteral("+") + text : text;
}

QString parametricCentreText(float sampleFrequency, float centre)
{
    // The centre is a fraction of the sample frequency: 48000 x 0.1 = 4800 gives "4800". A NaN or
    // infinite product gives an empty text.
    const double hertz = static_cast<double>(sampleFrequency) * static_cast<double>(centre);
    return std::isfinite(hertz) ? core::formatNumber(hertz, "0") : QString();
}

QString parametricRatioText(float sampleFrequency, float centre, float ratio)
{
    // Example: 48000 x 0.1 / 2 = 2400 gives "2400.00". A ratio of 0 divides to infinity and so
    // yields an empty text.
    const double bandwidth =
        static_cast<double>(sampleFrequency) * static_cast<double>(centre) / static_cast<double>(ratio);
    return std::isfinite(bandwidth) ? core::formatNumber(bandwidth, "0.00") : QString();
}

QString parametricSubstageCaption(int16_t inFlag)
{
    return inFlag != 0 ? QStringLiteral("Substage In") : QStringLiteral("Substage Out");
}

int parametricRatioBuiltPosition(int substage)
{
    return substage % 2 == 0 ? kParametricRatioNarrowest : kParametricRatioWide;
}

int parametricLowestRatio(float centre)
{
    // Three times the centre, x 100, rounded half to even. Centre 0.05 gives 15, raised to 29; 0.1
    // gives 30; anything from 2 up gives 600.
    const double n = core::roundHalfEven(static_cast<double>(centre) * 3 * 100);
    if (!(n >= kParametricRatioNarrowest)) // also a centre that is not a number
        return kParametricRatioNarrowest;
    return n > kParametricRatioWide ? kParametricRatioWide : static_cast<int>(n);
}

int parametricCentreLeftEnd(int16_t bandwidthIndex)
{
    // Any index other than 4 or 5, negatives included, gives 20.
    return bandwidthIndex == 4 ? 30 : bandwidthIndex == 5 ? 40 : 20;
}

int parametricCentreRightEnd(float sampleFrequency)
{
    // 48000 gives 21600 and 44100 gives 19845.
    return core::toInt16(static_cast<double>(sampleFrequency) * 0.45);
}

void limitParametricLoadValues(float& centre, float& ratio)
{
    // The negated tests send NaN to the low end, because every comparison with NaN is false.
    // +infinity is caught by the upper test. Both bounds are inclusive.
    if (ratio > 6.0f)
        ratio = 6.0f;
    else if (!(ratio >= 0.29f))
        ratio = 0.29f;
    if (centre > 0.45f)
        centre = 0.45f;
    else if (!(centre >= 0.0f))
        centre = 0.0f;
}

std::optional<int> parametricCentrePosition(QStringView typed)
{
    const std::optional<double> x = core::parseNumber(typed);
    if (!x)
        return std::nullopt;
    // Clamping first keeps the value handed to toInt16 within 16 bits: "4800" gives 4800 and
    // "100000" gives 32767.
    return core::toInt16(std::clamp(*x, static_cast<double>(kParametricSliderLowest),
                                    static_cast<double>(kParametricSliderHighest)));
}

std::optional<int> parametricRatioPosition(QStringView typed, float sampleFrequency, float centre, int wideEnd,
                                           int narrowEnd)
{
    const std::optional<double> width = core::parseNumber(typed);
    if (!width)
        return std::nullopt;
    // A width below 1 Hz counts as 1, so the division never divides by zero or a negative.
    const double w = std::max(*width, 1.0);
    double r = static_cast<double>(sampleFrequency) * static_cast<double>(centre) / w;
    // narrowEnd is the lower ratio bound and wideEnd the upper, matching the reversed slider. With
    // fs 48000 and centre 0.1, "2400.00" gives r = 2 and position 200.
    if (r < narrowEnd / 100.0)
        r = narrowEnd / 100.0;
    else if (r > wideEnd / 100.0)
        r = wideEnd / 100.0;
    // A NaN r passes both clamps untouched, so only this check rejects it.
    if (!std::isfinite(r))
        return std::nullopt;
    return core::toInt16(r * 100);
}

std::optional<int> parametricBoostPosition(QStringView typed)
{
    const std::optional<double> x = core::parseNumber(typed);
    if (!x)
        return std::nullopt;
    // Held to -60..16, the ends the boost slider gets at the load.
    return core::toInt16(
        std::clamp(*x, static_cast<double>(kParametricBoostLeft), static_cast<double>(kParametricBoostRight)));
}

namespace {

// A slider as the load moves it: its ends as given (either way round) and its
// value. Only a move that changes the value runs the window's Change handler,
// which stores the value and rewrites the boxes; a value that stays where it
// is leaves the stored one untouched.
struct SliderModel {
    int minEnd;
    int maxEnd;
    int value;

    bool setValue(int v)
    {
        // The clamp works whichever end is larger. With ends 600 and 29, a value of 700 becomes
        // 600. The return value tells the caller whether a real slider would have fired Change.
        v = std::clamp(v, std::min(minEnd, maxEnd), std::max(minEnd, maxEnd));
        if (v == value)
            return false;
        value = v;
        return true;
    }
    bool setRange(int newMin, int newMax)
    {
        // Moving an end re-clamps the current value, so a new narrow end can push the value, and
        // setRange reports that move.
        minEnd = newMin;
        maxEnd = newMax;
        return setValue(value);
    }
};

// The window's load of one shown substage, step by step as its loadStep and
// the handlers it runs take it, on the sliders as the window builds them: the
// texts the three boxes hold at its end.
ParametricSubstageTexts loadedSubstageTexts(float fs, int16_t bandwidthIndex, int substage, float centre, float ratio,
                                            int16_t boost, int16_t inFlag)
{
    // The starting values match the window as built. Centre and boost sit at 0 inside the 16-bit
    // range; the ratio starts at its built position, which depends on the substage's parity.
    SliderModel centreBar{kParametricSliderLowest, kParametricSliderHighest, 0};
    SliderModel ratioBar{kParametricRatioWide, kParametricRatioNarrowest, parametricRatioBuiltPosition(substage)};
    SliderModel boostBar{kParametricSliderLowest, kParametricSliderHighest, 0};
    // The In/Out caption does not involve any slider, so it is set once.
    ParametricSubstageTexts texts{QString(), QString(), QString(), parametricSubstageCaption(inFlag)};

    // RatioScroll_Change.
    const auto ratioChanged = [&] {
        // The slider holds the ratio x 100, so 200 stores 2.0. The box is then rewritten at the
        // current centre.
        ratio = static_cast<float>(ratioBar.value) / 100.0f;
        texts.RatioText = parametricRatioText(fs, centre, ratio);
    };
    // CenterScroll_Change: a narrower end may push the ratio up to it.
    const auto centreChanged = [&] {
        // The slider is in whole hertz, so the centre becomes a quantised fraction: 4800 / 48000 =
        // 0.1. The ratio's narrow end then follows the new lowest ratio.
        centre = static_cast<float>(centreBar.value) / fs;
        texts.CenterText = core::formatNumber(static_cast<double>(centreBar.value), "0");
        if (ratioBar.setRange(ratioBar.minEnd, parametricLowestRatio(centre)))
            ratioChanged();
        texts.RatioText = parametricRatioText(fs, centre, ratio);
    };

    // Limiting first keeps the slider arithmetic on bounded values.
    limitParametricLoadValues(centre, ratio);

    // A stored ratio that rounds to the built position stays unchanged. For example, substage 1 is
    // built at 600, so a stored 6.0 keeps its exact float. On substage 0, a stored 2.0 gives 200,
    // moves off 29, and is stored as 200 / 100.
    texts.RatioText = parametricRatioText(fs, centre, ratio);
    if (const std::optional<int> position =
            parametricRatioPosition(texts.RatioText, fs, centre, ratioBar.minEnd, ratioBar.maxEnd);
        position && ratioBar.setValue(*position))
        ratioChanged();
    // Rewritten whether or not the handler ran, so the box always matches the final ratio.
    texts.RatioText = parametricRatioText(fs, centre, ratio);

    texts.CenterText = parametricCentreText(fs, centre);
    // The centre slider starts at 0, so any non-zero centre moves it and runs centreChanged, which
    // can also move the ratio. Centre 0 gives "0" and leaves everything as it was.
    if (const std::optional<int> position = parametricCentrePosition(texts.CenterText);
        position && centreBar.setValue(*position))
        centreChanged();
    texts.CenterText = parametricCentreText(fs, centre);

    // BoostScroll_Change.
    const auto boostChanged = [&] {
        boost = core::toInt16(boostBar.value);
        texts.BoostText = parametricBoostText(boost);
    };
    // Example: a stored -22 gives "-22.0", which parses to -22 and runs the handler. A stored 40
    // is clamped to 16 by the parse.
    texts.BoostText = parametricBoostText(boost);
    if (const std::optional<int> position = parametricBoostPosition(texts.BoostText);
        position && boostBar.setValue(*position))
        boostChanged();
    texts.BoostText = parametricBoostText(boost);
    // Re-clamps the boost to its final ends and runs the handler only if that moves it.
    if (boostBar.setRange(kParametricBoostLeft, kParametricBoostRight))
        boostChanged();

    // The centre's ends: the right one first, then the left.
    if (centreBar.setRange(centreBar.minEnd, parametricCentreRightEnd(fs)))
        centreChanged();
    // The left end comes after the right. At bandwidth 4, a centre of 20 Hz is pushed to 30, and
    // centreChanged reruns with the new centre and lowest ratio.
    if (centreBar.setRange(parametricCentreLeftEnd(bandwidthIndex), centreBar.maxEnd))
        centreChanged();
    // Only the texts leave; the normalised centre, ratio and boost are discarded.
    return texts;
}

template <class Centre, class Width, class Boost, class In>
ParametricSubstageTexts substageTexts(const Centre& centre, const Width& width, const Boost& boost, const In& in,
                                      int16_t row, int16_t substage)
{
    // The accessors are called with (row, substage), where row is the stage, or the equalizer + 8.
    // The values pass by value, so the load's changes never reach Settings. SampleFrequency and
    // BandwidthIndex are read at call time.
    return loadedSubstageTexts(Settings.SampleFrequency, Settings.BandwidthIndex, substage, centre(row, substage),
                               width(row, substage), boost(row, substage), in(row, substage));
}

int16_t loadedAttenuation(int16_t position)
{
    // Set on the slider built between the 16-bit ends, then held to its own.
    return static_cast<int16_t>(std::clamp<int>(position, kParametricGainBottom, kParametricGainTop));
}

} // namespace

ParametricSubstageTexts triParametricSubstageTexts(int16_t stage, int16_t substage)
{
    return substageTexts(Settings.TriParCenter, Settings.TriParWidth, Settings.TriParBoost, Settings.TriParSubstageIn,
                         stage, substage);
}

ParametricSubstageTexts dualParametricSubstageTexts(int16_t equalizer, int16_t substage)
{
    // Equalizers 1 and 2 read slots 9 and 10.
    return substageTexts(Settings.DualParCenter, Settings.DualParWidth, Settings.DualParBoost,
                         Settings.DualParSubstageIn, static_cast<int16_t>(equalizer + 8), substage);
}

QString triParametricAttenuationText(int16_t stage)
{
    return parametricAttenuationText(loadedAttenuation(Settings.TriParInputAtten(stage)));
}

QString dualParametricAttenuationText(int16_t equalizer)
{
    return parametricAttenuationText(
        loadedAttenuation(Settings.DualParInputAtten(static_cast<int16_t>(equalizer + 8))));
}
