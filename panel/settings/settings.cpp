/*
 * Holds the bodies of the settings model's procedures: the two modem-text setters, the reset to
 * program start, and InitSettings, which writes the factory defaults in a fixed order of numbered
 * steps. Each default goes through the error trap on its own, so a failing assignment costs only
 * itself. The curve-window x positions come from one helper that spreads a curve's points across
 * the plot width.
 */
#include "settings/settings.h"

#include "core/numbers.h"
#include "core/text.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "ui/error_trap.h"

void setModemPhoneNumber(const QString& text)
{
    Settings.ModemPhoneNumber = core::trimAndCut(text, kModemPhoneNumberMaxLength);
}

void setModemInit(const QString& text)
{
    Settings.ModemInit = core::trimAndCut(text, kModemInitMaxLength);
}

void resetToProgramStart()
{
    // Reassigns the three process-wide objects whole, so every field and table returns to its zero
    // or empty initial value.
    Settings = SettingsModel{};
    Panel = PanelState{};
    Link = LinkState{};
}

namespace {

// x of point i of a curve window: the points spread over the 6400 units from
// x = 500.
int16_t curvePointX(int i, double pointsAcross)
{
    // The offset is converted before 500 is added: for i = 230 of 460, 230 * 6400 / 460 = 3200,
    // giving x = 3700. Point 460 gives 6900.
    return core::toInt16(core::toInt16(i * 6400.0 / pointsAcross) + 500);
}

} // namespace

void InitSettings()
{
    // The trap takes its error-box title from this name.
    ui::ErrorTrap trap(QStringLiteral("InitSettings"));
    // Each assignment on its own, so that after a failure and the operator's
    // No the next one still runs.
#define ASSIGN(...) trap.run([&] { __VA_ARGS__; })
    SettingsModel& S = Settings;

    // 1.
    ASSIGN(S.SampleFrequency = 36000);
    // 2.
    ASSIGN(S.LocalPortIndex = 1);
    ASSIGN(S.LocalBaudIndex = 3);
    ASSIGN(S.ModemPortIndex = 2);
    ASSIGN(S.ModemBaudIndex = 3);
    ASSIGN(S.RemoteMode = 0);
    // 3. The DSP setup is left for the files and the setup clamp to make legal.
    ASSIGN(S.DspStageCount = 0);
    ASSIGN(S.ChannelConfiguration = 0);
    ASSIGN(S.BandwidthIndex = 0);
    // 4.
    ASSIGN(S.AveragerClear = 1);
    ASSIGN(S.AnalyzerRunFlag = 1);
    ASSIGN(S.NumAveragesExp = 1);
    ASSIGN(S.AveragerMode = 0);
    ASSIGN(S.YellowSignalSelect = 0);
    ASSIGN(S.BlueSignalSelect = 2);
    // 5.
    ASSIGN(S.ProcessorIn = 1);
    ASSIGN(S.AdaptEnabled = 1);
    ASSIGN(S.InputHpfIn = 1);
    ASSIGN(S.OutputHpfIn = 1);
    // 6. (both set again in step 13)
    ASSIGN(S.PanelHeadphoneEnabled = -1);
    ASSIGN(S.PanelLevelControlsEnabled = -1);
    // 7.
    for (int e = 1; e <= 2; ++e)
        ASSIGN(S.EqualizerIn(e) = 1);
    // 8.
    for (int s = 1; s <= 4; ++s) {
        ASSIGN(S.StageResultNode(s) = 1);
        ASSIGN(S.StageFilterIn(s) = 1);
        ASSIGN(S.StageFreeze(s) = 1);
        ASSIGN(S.OneChAdaptCondition(s) = 0);
        ASSIGN(S.OneChAdaptRate(s) = 4);
        ASSIGN(S.TwoChAdaptRate(s) = 4);
        ASSIGN(S.OneChThreshold(s) = -10);
        ASSIGN(S.TwoChThreshold(s) = -10);
        ASSIGN(S.TwoChReference(s) = 0);
        ASSIGN(S.TriParInputAtten(s) = 192);
        // All four substages get width 1.0 here; step 18 widens substages 0..2 to 1.5 afterwards.
        for (int q = 0; q <= 3; ++q) {
            ASSIGN(S.TriParCenter(s, q) = 0.25f);
            ASSIGN(S.TriParWidth(s, q) = 1.0f);
            ASSIGN(S.TriParBoost(s, q) = 0);
            ASSIGN(S.TriParSubstageIn(s, q) = -1);
        }
    }
    // 9.
    for (int slot = 9; slot <= 10; ++slot) {
        // Only substages 0 and 1 of the equalizer slots are filled here. Substages 2 and 3 keep
        // zero until step 19 fills substage 2.
        for (int q = 0; q <= 1; ++q) {
            ASSIGN(S.DualParCenter(slot, q) = 0.25f);
            ASSIGN(S.DualParWidth(slot, q) = 1.0f);
            ASSIGN(S.DualParBoost(slot, q) = 0);
            ASSIGN(S.DualParSubstageIn(slot, q) = -1);
        }
        ASSIGN(S.DualParInputAtten(slot) = 192);
    }
    // 10.
    for (int s = 1; s <= 4; ++s) {
        // A zero SifShape leaves every point of the built shape at the 0 dB peak.
        for (int p = 0; p <= 512; ++p)
            ASSIGN(S.SifShape(s, p) = 0);
    }
    for (int e = 1; e <= 2; ++e) {
        for (int p = 0; p <= 128; ++p)
            ASSIGN(S.SpectralGraphicCurve(e, p) = 0);
    }
    for (int s = 1; s <= 4; ++s) {
        for (int p = 0; p <= 512; ++p)
            ASSIGN(S.HiResCurve(s, p) = 0);
    }
    // 11.
    for (int i = 1; i <= 4; ++i)
        ASSIGN(S.InputLevel(i) = 192);
    // 200 Hz lies inside the 100..500 range these cutoffs take in steps of 10.
    ASSIGN(S.InputHpfCutoff = 200);
    ASSIGN(S.OutputHpfCutoff = 200);
    for (int i = 1; i <= 4; ++i)
        ASSIGN(S.PathDelayMs(i) = 0);
    // 12.
    ASSIGN(S.HeadphoneLeftSource = 0);
    ASSIGN(S.HeadphoneRightSource = 1);
    // Code 192 is 0 dB: (192 - 192) / 2 = 0, the same centre the input levels and attenuators use.
    ASSIGN(S.HeadphoneVolume = 192);
    ASSIGN(S.HeadphoneBalance = 0);
    // 13.
    ASSIGN(S.PanelHeadphoneEnabled = 1);
    ASSIGN(S.PanelLevelControlsEnabled = 1);
    ASSIGN(S.PanelHeadphoneEnabled2 = 1);
    ASSIGN(S.HeadphoneListenTo = 0);
    // 14.
    for (int s = 1; s <= 4; ++s) {
        for (int b = 0; b <= 19; ++b)
            ASSIGN(S.TwentyBandGain(s, b) = 0);
    }
    // 15. Point 0 of the spectral inverse curve sits on point 1.
    for (int i = 1; i <= 512; ++i)
        ASSIGN(S.SIFPointX(i) = curvePointX(i, 460));
    ASSIGN(S.SIFPointX(0) = S.SIFPointX(1));
    for (int i = 0; i <= 114; ++i)
        ASSIGN(S.EdgePointX(i) = curvePointX(i, 114));
    for (int i = 0; i <= 459; ++i)
        ASSIGN(S.HiResPointX(i) = curvePointX(i, 459));
    // 16. The spectral inverse window starts with its traces on the bottom
    // line and the shape on the 0 dB line.
    ASSIGN(S.SIFDisplayCountdown = 16);
    for (int p = 0; p <= 512; ++p) {
        // LevelToGraphY(0) computes 208 * 2765 / 185 ≈ 3109, plus 100, which is past the bottom.
        // It is limited to 2865, so both traces start on the -70 dB line.
        ASSIGN(S.SIFSpectrumY(p) = LevelToGraphY(0));
        ASSIGN(S.SIFShapeTraceY(p) = LevelToGraphY(0));
        // 100 is kGraphTopY, the 0 dB line.
        ASSIGN(S.SIFShapeY(p) = 100);
    }
    // 17.
    ASSIGN(setModemPhoneNumber(QStringLiteral("5555555")));
    ASSIGN(setModemInit(QStringLiteral("ATZ0E0~")));
    // 18. Substages 0..2 get width 1.5 here; substage 3 keeps the 1.0 of step 8.
    for (int s = 1; s <= 4; ++s) {
        ASSIGN(S.LceCompThreshold(s) = 0);
        ASSIGN(S.LceLimitThreshold(s) = 0);
        ASSIGN(S.LceCompRatio(s) = 1.0f);
        ASSIGN(S.LceExpRatio(s) = 1.0f);
        ASSIGN(S.LceAttack(s) = 50);
        ASSIGN(S.LceRelease(s) = 200);
        // Repeats step 8's 192 (0 dB), so this step alone also leaves the attenuator at 0 dB.
        ASSIGN(S.TriParInputAtten(s) = 192);
        for (int q = 0; q <= 2; ++q) {
            ASSIGN(S.TriParWidth(s, q) = 1.5f);
            ASSIGN(S.TriParCenter(s, q) = 0.25f);
            ASSIGN(S.TriParBoost(s, q) = 0);
        }
    }
    // 19. Substage 2 gets centre and width but stays out; substage 3 stays zero.
    for (int slot = 9; slot <= 10; ++slot) {
        ASSIGN(S.LceEqCompThreshold(slot) = 0);
        ASSIGN(S.LceEqLimitThreshold(slot) = 0);
        ASSIGN(S.LceEqCompRatio(slot) = 1.0f);
        ASSIGN(S.LceEqExpRatio(slot) = 1.0f);
        ASSIGN(S.LceEqAttack(slot) = 50);
        ASSIGN(S.LceEqRelease(slot) = 200);
        ASSIGN(S.DualParInputAtten(slot) = 192);
        // Substage 2 gets values here, but DualParSubstageIn(slot, 2) was never set and keeps its
        // zero, so that substage stays out.
        for (int q = 0; q <= 2; ++q) {
            ASSIGN(S.DualParWidth(slot, q) = 1.5f);
            ASSIGN(S.DualParCenter(slot, q) = 0.25f);
            ASSIGN(S.DualParBoost(slot, q) = 0);
        }
    }
#undef ASSIGN
}
