/*
 * Holds the notch's and the slot's table pointers and turns stored values into label texts.
 * narrowLabels passes each value through the range its slider keeps after a load, so the texts
 * match what a loaded window shows.
 */
#include "filters/notch_labels.h"

#include "core/numbers.h"

#include <algorithm>

const NarrowTables& narrowTables(NarrowKind kind)
{
    // Built once, on the first call. The window keeps a reference to these tables, so they must
    // last for the program's life, as statics do.
    static const NarrowTables notch{&SettingsModel::NotchFrequency, &SettingsModel::NotchWidth,
                                    &SettingsModel::NotchDepth, 100};
    static const NarrowTables slot{&SettingsModel::SlotFrequency, &SettingsModel::SlotWidth,
                                   &SettingsModel::SlotAttenuation, 10};
    return kind == NarrowKind::Notch ? notch : slot;
}

QString notchWidthText(int16_t width, float sampleFrequency)
{
    const int16_t widthPlusOne = core::toInt16(width + 1);
    // For W 3 at 8000 Hz: 8000 x 3 / 8 + 0.5 = 3000.5, before formatting.
    const double hertz = static_cast<double>(sampleFrequency) * 3 / (static_cast<double>(widthPlusOne) * 2) + 0.5;
    return core::formatNumber(hertz, "0.0");
}

QString slotWidthText(int16_t width, float sampleFrequency)
{
    constexpr float kSlotWidthFactor = 1.709f;
    const double hertz = static_cast<double>(sampleFrequency) * static_cast<double>(kSlotWidthFactor) /
                             ((static_cast<double>(width) + 1) * 2) +
                         0.5;
    return core::formatNumber(core::toSingle(hertz), "0.0");
}

QString narrowWidthText(NarrowKind kind, int16_t width, float sampleFrequency)
{
    return kind == NarrowKind::Notch ? notchWidthText(width, sampleFrequency)
                                     : slotWidthText(width, sampleFrequency);
}

NarrowLabels narrowLabels(NarrowKind kind, int16_t stage)
{
    const NarrowTables& t = narrowTables(kind);
    const int frequency = std::clamp<int>((Settings.*t.frequency)(stage), t.lowestFrequency, Settings.MaxFrequency);
    // Goes through the slider's positions and back. W 500 stands at 3596, is held at 3633 and
    // becomes 463. W 1 stands at 4095, is held at 4093 and becomes 3.
    const int sliderValue = std::clamp(widthSliderValue((Settings.*t.width)(stage)), kWidthSliderLeft, kWidthSliderRight);
    const auto width = static_cast<int16_t>(widthFromSlider(sliderValue));
    const int depth = std::clamp<int>((Settings.*t.depth)(stage), 10, 60);
    return {core::plainNumber(frequency), narrowWidthText(kind, width, Settings.SampleFrequency),
            core::plainNumber(depth)};
}
