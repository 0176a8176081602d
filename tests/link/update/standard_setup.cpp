/*
 * Writes the standard setup straight into the global Settings, DspSetup and Device models: the
 * channel layout, per-stage sizes, slot lengths, stage and equalizer types, and their parameters.
 * ClampSettings runs last, so it sees every value written here.
 */
#include "standard_setup.h"

#include "settings/clamp.h"
#include "settings/dsp_setup.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/type_table.h"

void useStandardSetup()
{
    SettingsModel& s = Settings;
    s.ChannelConfiguration = 0;
    s.BandwidthIndex = 0;
    s.DspStageCount = 4;
    s.SampleFrequency = 7200.0f;
    s.MaxFrequency = 3200;
    DspSetup.TapBlockSize = 1024;
    DspSetup.MaxFilterTaps = 1024;
    for (int stage = 1; stage <= 4; ++stage) {
        s.StageMaxTaps(stage) = 1024;
        s.StageMaxFilterSize(stage) = 1024;
        s.StageMaxDelay(stage) = 4095;
    }
    for (int slot = 1; slot <= 8; ++slot)
        Device.SlotLength(slot) = 1024.0f;
    // The equalizer slots 9 and 10 get 246 instead of the 1024 given to slots 1..8.
    Device.SlotLength(9) = 246.0f;
    Device.SlotLength(10) = 246.0f;

    // Filter and equalizer types are stored as codes, which typeCode gives for each enum value.
    s.StageFilterType(1) = typeCode(FilterType::OneChannelAdaptive);
    s.StageFilterType(2) = typeCode(FilterType::Lowpass);
    s.StageFilterType(3) = typeCode(FilterType::Notch);
    s.StageFilterType(4) = typeCode(FilterType::TriParametric);
    s.OneChFilterSize(1) = 256;
    s.OneChAdaptMode(1) = 1;
    s.LowpassCutoff(2) = 1000;
    s.LowpassSlope(2) = 24;
    s.LowpassAttenuation(2) = 10;
    s.NotchFrequency(3) = 600;
    s.NotchWidth(3) = 20;
    s.NotchDepth(3) = 30;
    s.EqualizerType(1) = typeCode(EqualizerType::TwentyBandGraphic);
    s.EqualizerType(2) = typeCode(EqualizerType::TwentyBandGraphic);
    s.AgcIn = 1;
    s.AgcLink = 1;
    ClampSettings();
}
