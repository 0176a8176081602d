/*
 * Produces the texts the twenty-band graphic windows show, and the new band values of their bulk
 * edits, without touching any window. Gain labels read the stored attenuation from Settings and
 * clamp it to the slider's 0..40 first, so they match what a loaded slider displays. Frequency
 * labels come from a fixed table of centre texts with one column per bandwidth index. The bulk
 * edits return a new curve and leave storing to the caller.
 */
#include "equalizers/twenty_band_labels.h"

#include "core/numbers.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

// Band centres per bandwidth index 0..5 (3.2, 5.4, 6.5, 8, 11 and 16 kHz).
constexpr const char* kBandCentres[kTwentyBands][6] = {
    {"40", "67", "80", "100", "133", "200"},
    {"120", "200", "240", "300", "400", "600"},
    {"200", "333", "400", "500", "667", "1.0K"},
    {"280", "467", "560", "700", "933", "1.4K"},
    {"360", "600", "720", "900", "1.2K", "1.8K"},
    {"440", "733", "880", "1.1K", "1.5K", "2.2K"},
    {"520", "867", "1.0K", "1.3K", "1.7K", "2.6K"},
    {"600", "1.0K", "1.2K", "1.5K", "2.0K", "3.0K"},
    {"680", "1.1K", "1.4K", "1.7K", "2.3K", "3.4K"},
    {"740", "1.3K", "1.5K", "1.9K", "2.5K", "3.8K"},
    {"880", "1.5K", "1.8K", "2.2K", "2.9K", "4.4K"},
    {"1.1K", "1.8K", "2.2K", "2.7K", "3.6K", "5.4K"},
    {"1.3K", "2.1K", "2.6K", "3.2K", "4.3K", "6.4K"},
    {"1.5K", "2.5K", "3.0K", "3.8K", "5.1K", "7.6K"},
    {"1.8K", "2.9K", "3.5K", "4.4K", "5.9K", "8.8K"},
    {"2.0K", "3.3K", "4.0K", "5.0K", "6.7K", "10K"},
    {"2.2K", "3.7K", "4.4K", "5.6K", "7.5K", "11K"},
    {"2.5K", "4.1K", "5.0K", "6.2K", "8.3K", "12K"},
    {"2.7K", "4.5K", "5.4K", "6.8K", "9.1K", "14K"},
    {"3.0K", "4.9K", "5.9K", "7.4K", "9.9K", "15K"},
};

int16_t onSlider(int16_t value)
{
    // Gives the value a loaded slider would hold: -3 becomes 0 and 55 becomes 40.
    return std::clamp<int16_t>(value, 0, kMaxBandAttenuation);
}

} // namespace

QString twentyBandGainText(int16_t attenuation)
{
    // The attenuation is negated for display: 12 gives -12.
    return core::plainNumber(-static_cast<int>(attenuation));
}

QString twentyBandFrequencyText(int16_t bandwidthIndex, int band)
{
    // Index 0, and any index outside 1..5, reads column 0.
    const int column = bandwidthIndex >= 1 && bandwidthIndex <= 5 ? bandwidthIndex : 0;
    return QLatin1String(kBandCentres[band][column]);
}

QString graphicEqualizerGainLabel(int16_t equalizer, int band)
{
    // The equalizer's gains live at slot equalizer + 8 of GraphicGains.
    return twentyBandGainText(onSlider(Settings.GraphicGains(equalizer + 8, band)));
}

QString twentyBandFilterGainLabel(int16_t stage, int band)
{
    return twentyBandGainText(onSlider(Settings.TwentyBandGain(stage, band)));
}

TwentyBandCurve flattenedCurve()
{
    return TwentyBandCurve{};
}

TwentyBandCurve normalizedCurve(const TwentyBandCurve& curve)
{
    // The least attenuated band; the windows start the search at 100, above
    // any value a slider holds.
    int16_t smallest = 100;
    // For example 3, 5 and 7 give a smallest of 3, so the result is 0, 2 and 4.
    for (int16_t value : curve)
        smallest = std::min(smallest, value);
    TwentyBandCurve result{};
    for (std::size_t b = 0; b < curve.size(); ++b)
        result[b] = static_cast<int16_t>(curve[b] - smallest);
    return result;
}

TwentyBandCurve oneDbDownCurve(const TwentyBandCurve& curve)
{
    TwentyBandCurve result = curve;
    for (int16_t& value : result) {
        // A band already at 40 stays there; the others gain 1 dB of attenuation.
        if (value < kMaxBandAttenuation)
            ++value;
    }
    return result;
}
