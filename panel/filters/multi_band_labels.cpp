/*
 * Reads the multiple notch and slot lists through references that pick the table by kind. It turns
 * the stored entries into the texts the window shows after a load, so a caller gets the same
 * labels without opening the window.
 */
#include "filters/multi_band_labels.h"

#include "core/library.h"
#include "core/numbers.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"

#include <algorithm>

QString multiBandFrequencyText(int16_t frequency)
{
    if (frequency == 0)
        return QStringLiteral("(Out)");
    return core::plainNumber(frequency);
}

QString multiBandWidthText(int16_t width, float sampleFrequency, float slotLength)
{
    const float hertz = static_cast<float>(width) * sampleFrequency / slotLength;
    return core::formatNumber(static_cast<double>(hertz) + 0.5, "0");
}

int16_t widthPositionOf(int16_t storedWidth)
{
    // Stored 6 gives 2.5, which rounds to position 2, and that position stores width 5. Stored 0
    // gives 0 after rounding, which is raised to position 1, width 3.
    const int16_t half = core::toInt16((static_cast<double>(storedWidth) - 1.0) / 2.0);
    return velq::lib().MinMax(half, kMinWidthPosition, kMaxWidthPosition);
}

int16_t widthAtPosition(int16_t position)
{
    return static_cast<int16_t>(2 * position + 1);
}

int16_t& multiBandFrequency(MultiBandKind kind, int16_t stage, int n)
{
    return kind == MultiBandKind::Notch ? Settings.MultiNotchFrequency(stage, n) : Settings.MultiSlotFrequency(stage, n);
}

int16_t& multiBandWidth(MultiBandKind kind, int16_t stage, int n)
{
    return kind == MultiBandKind::Notch ? Settings.MultiNotchWidth(stage, n) : Settings.MultiSlotWidth(stage, n);
}

QString multiBandFrequencyLabel(MultiBandKind kind, int16_t stage, int n)
{
    const int16_t stored = multiBandFrequency(kind, stage, n);
    // The upper end is kept at 0 or more so that the clamp's lower bound never exceeds its upper
    // one.
    return multiBandFrequencyText(std::clamp<int16_t>(stored, 0, std::max<int16_t>(Settings.MaxFrequency, 0)));
}

QString multiBandWidthLabel(MultiBandKind kind, int16_t stage, int n)
{
    const int16_t width = widthAtPosition(widthPositionOf(multiBandWidth(kind, stage, n)));
    return multiBandWidthText(width, Settings.SampleFrequency, Device.SlotLength(stage));
}
