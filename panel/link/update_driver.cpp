#include "link/update_driver.h"

#include "core/process_state.h"
#include "link/device_commands.h"
#include "link/device_shadow.h"
#include "link/download.h"
#include "link/exchange.h"
#include "link/onboard_synthesis.h"
#include "link/display_windows.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "link/link_busy.h"
#include "ui/busy.h"
#include "ui/error_trap.h"

#include <cstdint>

namespace {

using devicecommand::PerSlot4;

// prepareRun writes this length into slots 9 and 10 before every run. The 9/10 length pair
// therefore goes out only when its copy differs, as after a shadow reset.
constexpr int16_t kEqualizerSlotLength = 245;  // the equalizer slots always run 246 taps
// The tap count handed to DonwloadCoeff for each stage slot that the PC synthesizes.
constexpr int16_t kStageTaps = 1024;

// Every command of an update goes through here with the same time-out. Local copies are passed, so
// nothing TransmitVELQCommand does to its arguments reaches the caller; the value is widened to 32
// bits and keeps its 0..65535 range.
void send(int16_t command, uint16_t value)
{
    int16_t cmd = command;
    int32_t v = value;
    int16_t timeout = kUpdateCommandTimeout;
    TransmitVELQCommand(cmd, v, timeout);
}

// Slots 1..4 in order, the form the four-slot command encoders take.
PerSlot4 slotValues(const IntegerTable<1, 4>& table)
{
    return {table(1), table(2), table(3), table(4)};
}

// Compares a value with its copy and brings the copy up to date; true when
// they differed.
template <class T>
bool takeIfChanged(const T& current, T& copy)
{
    if (current == copy)
        return false;
    copy = current;
    return true;
}

// How the unit builds an equalizer's slot: parametric (2), compressor/expander
// (3), every other type as a graphic (1).
int16_t equalizerSlotMode(int16_t equalizerType)
{
    // The result is written into DevSlotMode 9 and 10 by sendSlotModes.
    if (equalizerType == typeCode(EqualizerType::DualParametric))
        return 2;
    if (equalizerType == typeCode(EqualizerType::CompressorExpander))
        return 3;
    return 1;
}

void sendPanelFlags()
{
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;
    // All six panel and headphone values are compared, though the command carries only the three
    // enable flags. A change of balance, volume or listen-to alone still resends the flags
    // unchanged, and all six copies are then updated.
    if (s.PanelLevelControlsEnabled == c.SentPanelLevelControlsEnabled &&
        s.PanelHeadphoneEnabled == c.SentPanelHeadphoneEnabled &&
        s.PanelHeadphoneEnabled2 == c.SentPanelHeadphoneEnabled2 &&
        s.HeadphoneBalance == c.SentHeadphoneBalance && s.HeadphoneVolume == c.SentHeadphoneVolume &&
        s.HeadphoneListenTo == c.SentHeadphoneListenTo)
        return;
    send(CmdSetPanelFlags, devicecommand::panelFlagsValue(s.PanelLevelControlsEnabled, s.PanelHeadphoneEnabled,
                                                          s.PanelHeadphoneEnabled2));
    c.SentPanelLevelControlsEnabled = s.PanelLevelControlsEnabled;
    c.SentPanelHeadphoneEnabled = s.PanelHeadphoneEnabled;
    c.SentPanelHeadphoneEnabled2 = s.PanelHeadphoneEnabled2;
    c.SentHeadphoneBalance = s.HeadphoneBalance;
    c.SentHeadphoneVolume = s.HeadphoneVolume;
    c.SentHeadphoneListenTo = s.HeadphoneListenTo;
}

// One length command carries two slots. A stage slot whose length is resent
// must be re-initialised in the unit before it runs again.
void sendLengthPair(int16_t command, int first, int second, bool restartsSlots)
{
    const PerSlot& length = Device.DevFilterLength;
    PerSlot& copy = DeviceShadow.SentFilterLength;
    if (length(first) == copy(first) && length(second) == copy(second))
        return;
    send(command, devicecommand::filterLengthsValue(length(first), length(second)));
    // Both lengths go out together when either differs, but only a slot whose length really
    // changed is flagged for re-initialisation. For example, slot 1 going from 512 to 1024 with
    // slot 2 unchanged sends one command and sets only SlotLengthChanged(1). The 9/10 pair passes
    // false and is never flagged.
    for (const int slot : {first, second}) {
        if (takeIfChanged(length(slot), copy(slot)) && restartsSlots)
            Device.SlotLengthChanged(slot) = 1;
    }
}

// The first command 74. A spectral inverse bit about to rise stays 0, and its
// copy as it was, until the slot's taps are loaded: the unit would otherwise
// run the new filter over the taps of the old one. The second command 74
// raises it.
void sendStageFlagsBeforeTaps()
{
    const DeviceValuesModel& d = Device;
    DeviceShadowModel& c = DeviceShadow;
    bool differs = false;
    // True when any of the four stages differs in adapt mode or spectral inverse flag.
    for (int n = 1; n <= 4; ++n)
        differs = differs || d.DevAdaptMode(n) != c.SentAdaptMode(n) || d.DevStageSIF(n) != c.SentStageSIF(n);
    if (!differs)
        return;
    // Zero-initialised, so a held-back inverse bit goes out as 0.
    PerSlot4 modes{};
    PerSlot4 spectralInverse{};
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        modes[i] = d.DevAdaptMode(n);
        c.SentAdaptMode(n) = d.DevAdaptMode(n);
        // An equal or lower flag is sent as it is and its copy updated. A higher one stays 0 in
        // the command, and its copy keeps the old value, so sendStageFlagsAfterTaps still sees the
        // difference. For example, copy 0 and new 1 sends 0 and leaves the copy at 0. Adapt modes
        // are always synced here.
        if (d.DevStageSIF(n) <= c.SentStageSIF(n)) {
            spectralInverse[i] = d.DevStageSIF(n);
            c.SentStageSIF(n) = d.DevStageSIF(n);
        }
    }
    send(CmdSetStageFlags, devicecommand::stageFlagsValue(modes, spectralInverse));
}

void sendStageFlagsAfterTaps()
{
    const DeviceValuesModel& d = Device;
    DeviceShadowModel& c = DeviceShadow;
    // Only the spectral inverse flags are compared, since the first command already synced the
    // adapt modes. When a flag was held back, both tables go out whole and are copied.
    bool differs = false;
    for (int n = 1; n <= 4; ++n)
        differs = differs || d.DevStageSIF(n) != c.SentStageSIF(n);
    if (!differs)
        return;
    send(CmdSetStageFlags, devicecommand::stageFlagsValue(slotValues(d.DevAdaptMode), slotValues(d.DevStageSIF)));
    c.SentAdaptMode = d.DevAdaptMode;
    c.SentStageSIF = d.DevStageSIF;
}

void sendAdaptiveParameters()
{
    const DeviceValuesModel& d = Device;
    DeviceShadowModel& c = DeviceShadow;

    // Prediction span, threshold and rate are each sent only for the stages whose value changed,
    // while the four adapt conditions share one command.
    for (int n = 1; n <= 4; ++n) {
        if (takeIfChanged(d.DevStageDelay(n), c.SentStageDelay(n)))
            send(predictionSpanCommand(n), devicecommand::predictionSpanValue(n, d.DevStageDelay(n)));
    }

    if (c.SentAdaptCondition != d.DevAdaptCondition) {
        send(CmdSetAdaptConditions, devicecommand::adaptConditionsValue(slotValues(d.DevAdaptCondition)));
        c.SentAdaptCondition = d.DevAdaptCondition;
    }

    for (int n = 1; n <= 4; ++n) {
        if (takeIfChanged(d.DevAdaptThreshold(n), c.SentAdaptThreshold(n)))
            send(adaptThresholdCommand(n), devicecommand::adaptThresholdValue(d.DevAdaptThreshold(n)));
    }

    for (int n = 1; n <= 4; ++n) {
        if (d.DevAdaptBlockCode(n) == c.SentAdaptBlockCode(n) && d.DevAdaptRate(n) == c.SentAdaptRate(n))
            continue;
        // The freeze flag and the global AdaptEnabled are packed into the rate command but not
        // compared, so a change of them alone does not resend it. prepareRun resets SentAdaptRate
        // for stages whose AdaptationResendDue is set, to force this resend.
        send(adaptRateCommand(n), devicecommand::adaptRateValue(d.DevAdaptBlockCode(n), d.DevAdaptRate(n),
                                                                d.DevStageFreeze(n), Settings.AdaptEnabled));
        c.SentAdaptBlockCode(n) = d.DevAdaptBlockCode(n);
        c.SentAdaptRate(n) = d.DevAdaptRate(n);
    }
}

void sendRouting()
{
    const DeviceValuesModel& d = Device;
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;

    // Each stage's input, output and reference nodes travel in one command and are compared
    // together.
    for (int n = 1; n <= 4; ++n) {
        if (d.DevStageInputNode(n) == c.SentStageInputNode(n) && d.DevStageNode(n) == c.SentStageNode(n) &&
            d.DevStageRefNode(n) == c.SentStageRefNode(n))
            continue;
        send(stageRoutingCommand(n),
             devicecommand::stageRoutingValue(d.DevStageInputNode(n), d.DevStageNode(n), d.DevStageRefNode(n)));
        c.SentStageInputNode(n) = d.DevStageInputNode(n);
        c.SentStageNode(n) = d.DevStageNode(n);
        c.SentStageRefNode(n) = d.DevStageRefNode(n);
    }

    // Both tap-select commands are sent when any of the two chain output nodes or two trace taps
    // changed, each pairing one chain output node with one trace tap (A with yellow, B with blue).
    if (c.SentChainOutputNode != d.ChainOutputNode || c.SentYellowSignalTap != s.YellowSignalTap ||
        c.SentBlueSignalTap != s.BlueSignalTap) {
        send(CmdSetTapSelectA, devicecommand::tapSelectValue(d.ChainOutputNode(1), s.YellowSignalTap));
        send(CmdSetTapSelectB, devicecommand::tapSelectValue(d.ChainOutputNode(2), s.BlueSignalTap));
        c.SentChainOutputNode = d.ChainOutputNode;
        c.SentYellowSignalTap = s.YellowSignalTap;
        c.SentBlueSignalTap = s.BlueSignalTap;
    }

    // SentProcessorIn is left for the AGC command, which carries the
    // processor switch too and must follow a change of it.
    if (c.SentChannelOutputNode != d.ChannelOutputNode || c.SentProcessorIn != s.ProcessorIn ||
        c.SentInputHpfIn != s.InputHpfIn || c.SentOutputHpfIn != s.OutputHpfIn) {
        // ChannelConfiguration is encoded in the output routing value but is not among the
        // compared copies here.
        send(CmdSetOutputRouting, devicecommand::outputRoutingValue(d.ChannelOutputNode(1), d.ChannelOutputNode(2),
                                                                    s.ChannelConfiguration));
        send(CmdSetHpfSwitches, devicecommand::hpfSwitchesValue(s.ProcessorIn, s.InputHpfIn, s.OutputHpfIn));
        // The two control words are written only while the processor is switched in, and only in a
        // run where this block fires.
        if (s.ProcessorIn != 0) {
            send(CmdSetControlWord6, devicecommand::kControlWord);
            send(CmdSetControlWord7, devicecommand::kControlWord);
        }
        c.SentChannelOutputNode = d.ChannelOutputNode;
        c.SentInputHpfIn = s.InputHpfIn;
        c.SentOutputHpfIn = s.OutputHpfIn;
    }
}

void sendSignalPath()
{
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;

    // Both cut-offs are sent when either of them changed.
    if (c.SentInputHpfCutoff != s.InputHpfCutoff || c.SentOutputHpfCutoff != s.OutputHpfCutoff) {
        send(CmdSetInputHpfCutoff, static_cast<uint16_t>(s.InputHpfCutoff));
        send(CmdSetOutputHpfCutoff, static_cast<uint16_t>(s.OutputHpfCutoff));
        c.SentInputHpfCutoff = s.InputHpfCutoff;
        c.SentOutputHpfCutoff = s.OutputHpfCutoff;
    }

    for (int input = 1; input <= 4; ++input) {
        // A changed path delay is split into a high and a low command, sent high first. The copy
        // is updated before sending.
        const int32_t delay = s.PathDelaySamples(input);
        if (!takeIfChanged(delay, c.SentPathDelay(input)))
            continue;
        send(pathDelayHighCommand(input), devicecommand::pathDelayHighValue(delay));
        send(pathDelayLowCommand(input), devicecommand::pathDelayLowValue(delay));
    }

    // Switch, link and release share one limiter control command.
    if (c.SentLimiterIn != s.LimiterIn || c.SentLimiterLink != s.LimiterLink ||
        c.SentLimiterReleaseIndex != s.LimiterReleaseIndex) {
        send(CmdSetLimiterControl,
             devicecommand::limiterControlValue(s.LimiterIn, s.LimiterLink, s.LimiterReleaseIndex));
        c.SentLimiterIn = s.LimiterIn;
        c.SentLimiterLink = s.LimiterLink;
        c.SentLimiterReleaseIndex = s.LimiterReleaseIndex;
    }

    if (takeIfChanged(s.LimiterThresholdIndex, c.SentLimiterThresholdIndex))
        send(CmdSetLimiterThreshold, devicecommand::limiterThresholdValue(s.LimiterThresholdIndex));
}

void sendMemoryLayout()
{
    const DeviceValuesModel& d = Device;
    DeviceShadowModel& c = DeviceShadow;
    // Whole-table comparisons: a change in any of stages 1..4 resends that table's single command.
    if (c.SentStageOversize != d.StageOversize) {
        send(CmdSetStageBlocks, devicecommand::stageBlocksValue(slotValues(d.StageOversize)));
        c.SentStageOversize = d.StageOversize;
    }
    if (c.SentStageAdaptive != d.DevStageAdaptive) {
        send(CmdSetAdaptiveStages, devicecommand::adaptiveStagesValue(slotValues(d.DevStageAdaptive)));
        c.SentStageAdaptive = d.DevStageAdaptive;
    }
}

// Input 1's command also carries headphone mute, the bandwidth index and the latched unit flag
// 200. Both reinitialiseSlots and sendInputLevels send it and update its copies.
uint16_t inputLevel1Value()
{
    return devicecommand::inputLevel1Value(Settings.InputLevel(1), Settings.HeadphoneMute, Settings.BandwidthIndex,
                                           DspSetup.UnitFlag200Latched);
}

// Every slot must be rebuilt after a re-initialisation.
void forgetSlotModesAndTypes()
{
    // Marking the copies with kShadowReset makes the later slot mode and coefficient steps resend
    // every slot.
    DeviceShadow.SentSlotType.fill(kShadowReset);
    DeviceShadow.SentSlotMode.fill(kShadowReset);
}

// A new sample rate, or a slot of a new length, needs the slots stopped (mode
// 7, unused) while the unit re-initialises them.
void reinitialiseSlots()
{
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;

    // A bandwidth change stops all ten slots and resends input level 1, which carries the
    // bandwidth index. It then resets all slots. Per-slot length flags are dropped because this
    // reset covers every slot, and the analyzer run copy is marked so sendAnalyzer resends it.
    if (s.BandwidthIndex != c.SentBandwidthIndex) {
        send(CmdSetSlotModes1to5, devicecommand::kAllSlotsUnused);
        send(CmdSetSlotModes6to10, devicecommand::kAllSlotsUnused);
        send(CmdSetInputLevel1, inputLevel1Value());
        c.SentBandwidthIndex = s.BandwidthIndex;
        c.SentInputLevel(1) = s.InputLevel(1);
        c.SentHeadphoneMute = s.HeadphoneMute;
        send(CmdResetSlots, devicecommand::kResetAllSlots);
        Device.SlotLengthChanged.fill(0);
        forgetSlotModesAndTypes();
        c.SentAnalyzerRunFlag = kShadowReset;
    }

    // After a bandwidth change this finds no flag, since they were just cleared. Otherwise only
    // the slots flagged by sendLengthPair are stopped and reset, named by the four-slot value.
    bool lengthChanged = false;
    for (const int16_t changed : Device.SlotLengthChanged)
        lengthChanged = lengthChanged || changed != 0;
    if (lengthChanged) {
        send(CmdSetSlotModes1to5, devicecommand::kAllSlotsUnused);
        send(CmdSetSlotModes6to10, devicecommand::kAllSlotsUnused);
        send(CmdResetSlots, devicecommand::resetSlotsValue(slotValues(Device.SlotLengthChanged)));
        Device.SlotLengthChanged.fill(0);
        forgetSlotModesAndTypes();
    }
}

void sendInputLevels()
{
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;
    // Mute is compared here because it travels in input 1's command.
    if (c.SentInputLevel(1) != s.InputLevel(1) || c.SentHeadphoneMute != s.HeadphoneMute) {
        send(CmdSetInputLevel1, inputLevel1Value());
        c.SentInputLevel(1) = s.InputLevel(1);
        c.SentHeadphoneMute = s.HeadphoneMute;
    }
    for (int input = 2; input <= 4; ++input) {
        // Inputs 2..4 use the commands that follow CmdSetInputLevel1; for example, input 3 uses
        // CmdSetInputLevel1 + 2.
        if (takeIfChanged(s.InputLevel(input), c.SentInputLevel(input)))
            send(static_cast<int16_t>(CmdSetInputLevel1 + input - 1), devicecommand::inputLevelValue(s.InputLevel(input)));
    }
}

void sendSlotModes()
{
    DeviceValuesModel& d = Device;
    DeviceShadowModel& c = DeviceShadow;

    bool differs = false;
    // Slots 1..5 are compared and copied, but the value carries modes 1..4 only. A change marks
    // the types of slots 1..4 unsent so that sendCoefficients rebuilds them.
    for (int slot = 1; slot <= 5; ++slot)
        differs = differs || d.DevSlotMode(slot) != c.SentSlotMode(slot);
    if (differs) {
        send(CmdSetSlotModes1to5, devicecommand::slotModes1to5Value(
                                      {d.DevSlotMode(1), d.DevSlotMode(2), d.DevSlotMode(3), d.DevSlotMode(4)}));
        for (int slot = 1; slot <= 5; ++slot)
            c.SentSlotMode(slot) = d.DevSlotMode(slot);
        for (int slot = 1; slot <= 4; ++slot)
            c.SentSlotType(slot) = kShadowReset;
    }

    // The equalizer slot modes are derived from the current equalizer types before the comparison.
    // Slot 10 is kSlotUnused in channel configuration 0.
    d.DevSlotMode(9) = equalizerSlotMode(Settings.EqualizerType(1));
    d.DevSlotMode(10) = Settings.ChannelConfiguration == 0 ? kSlotUnused
                                                           : equalizerSlotMode(Settings.EqualizerType(2));
    differs = false;
    for (int slot = 6; slot <= 10; ++slot)
        differs = differs || d.DevSlotMode(slot) != c.SentSlotMode(slot);
    if (differs) {
        // Slots 6..10 are compared and copied, but only modes 9 and 10 are encoded. A change marks
        // all ten slot types unsent.
        send(CmdSetSlotModes6to10, devicecommand::slotModes6to10Value(d.DevSlotMode(9), d.DevSlotMode(10)));
        for (int slot = 6; slot <= 10; ++slot)
            c.SentSlotMode(slot) = d.DevSlotMode(slot);
        c.SentSlotType.fill(kShadowReset);
    }
}

// Every curve value of the slot is compared and its copy brought up to date,
// without stopping at the first difference, so that the copies all match once
// the slot is synthesized.
bool slotCurvesChanged(int slot)
{
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;
    bool changed = false;
    for (int band = 0; band <= 19; ++band)
        changed = takeIfChanged(s.GraphicGains(slot, band), c.SentGraphicGains(slot, band)) || changed;
    for (int q = 0; q <= 3; ++q) {
        changed = takeIfChanged(s.DualParCenter(slot, q), c.SentDualParCenter(slot, q)) || changed;
        changed = takeIfChanged(s.DualParWidth(slot, q), c.SentDualParWidth(slot, q)) || changed;
        changed = takeIfChanged(s.DualParBoost(slot, q), c.SentDualParBoost(slot, q)) || changed;
        changed = takeIfChanged(s.DualParSubstageIn(slot, q), c.SentDualParSubstageIn(slot, q)) || changed;
    }
    changed = takeIfChanged(s.LceEqCompThreshold(slot), c.SentLceEqCompThreshold(slot)) || changed;
    changed = takeIfChanged(s.LceEqLimitThreshold(slot), c.SentLceEqLimitThreshold(slot)) || changed;
    changed = takeIfChanged(s.LceEqCompRatio(slot), c.SentLceEqCompRatio(slot)) || changed;
    changed = takeIfChanged(s.LceEqExpRatio(slot), c.SentLceEqExpRatio(slot)) || changed;
    changed = takeIfChanged(s.LceEqAttack(slot), c.SentLceEqAttack(slot)) || changed;
    changed = takeIfChanged(s.LceEqRelease(slot), c.SentLceEqRelease(slot)) || changed;
    changed = takeIfChanged(s.DualParInputAtten(slot), c.SentDualParInputAtten(slot)) || changed;
    return changed;
}

void sendCoefficients()
{
    const DeviceValuesModel& d = Device;
    DeviceShadowModel& c = DeviceShadow;

    for (int16_t slot = 1; slot <= 10; ++slot) {
        // Curves are compared first so that their copies are updated even when type or parameters
        // already differ. A slot of type 0 is never synthesized, but its type and parameter copies
        // are still updated.
        bool changed = slotCurvesChanged(slot);
        changed = changed || d.DevSlotType(slot) != c.SentSlotType(slot) ||
                  d.DevSlotParam1(slot) != c.SentSlotParam1(slot) || d.DevSlotParam2(slot) != c.SentSlotParam2(slot) ||
                  d.DevSlotParam3(slot) != c.SentSlotParam3(slot) || d.DevSlotParam4(slot) != c.SentSlotParam4(slot);
        if (changed && d.DevSlotType(slot) != 0) {
            int16_t s = slot;
            SynthesizeOnboard(s);
        }
        c.SentSlotType(slot) = d.DevSlotType(slot);
        c.SentSlotParam1(slot) = d.DevSlotParam1(slot);
        c.SentSlotParam2(slot) = d.DevSlotParam2(slot);
        c.SentSlotParam3(slot) = d.DevSlotParam3(slot);
        c.SentSlotParam4(slot) = d.DevSlotParam4(slot);
    }

    // Stages flagged for PC synthesis since prepareRun cleared the flags are downloaded with 1024
    // taps, and their flag is dropped.
    for (int16_t slot = 1; slot <= 4; ++slot) {
        if (Device.StageUsesPcSynthesis(slot) == 0)
            continue;
        int16_t s = slot;
        int16_t taps = kStageTaps;
        DonwloadCoeff(s, taps);
        Device.StageUsesPcSynthesis(slot) = 0;
    }

    // Each equalizer flagged as changed is rebuilt with its current type, then its flag is
    // cleared.
    for (int16_t e = 1; e <= 2; ++e) {
        if (Synthesis.EqualizerChanged(e) == 0)
            continue;
        int16_t equalizer = e;
        int16_t type = Settings.EqualizerType(e);
        UpdateChannelEqualizer(equalizer, type);
        Synthesis.EqualizerChanged(e) = 0;
    }
}

void sendAgc()
{
    const SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;
    // The AGC control word carries the gain word, so a new gain resets SentAgcLink to make the
    // comparison below resend it.
    if (takeIfChanged(s.AgcMaxGainIndex, c.SentAgcMaxGainIndex)) {
        send(CmdSetAgcMaxGain, devicecommand::agcGainWord(s.AgcMaxGainIndex));
        // The control word carries the gain word in its low bits, so it
        // always follows.
        c.SentAgcLink = kShadowReset;
    }
    // This is the only place SentProcessorIn is updated. sendRouting still compares it, and runs
    // earlier, so a processor switch change reaches both commands in one run.
    if (c.SentProcessorIn == s.ProcessorIn && c.SentAgcIn == s.AgcIn && c.SentAgcLink == s.AgcLink &&
        c.SentAgcReleaseIndex == s.AgcReleaseIndex)
        return;
    send(CmdSetAgcControl, devicecommand::agcControlValue(s.ProcessorIn, s.AgcIn, s.AgcLink, s.AgcReleaseIndex,
                                                          s.AgcMaxGainIndex));
    c.SentProcessorIn = s.ProcessorIn;
    c.SentAgcIn = s.AgcIn;
    c.SentAgcLink = s.AgcLink;
    c.SentAgcReleaseIndex = s.AgcReleaseIndex;
}

void sendAnalyzer()
{
    SettingsModel& s = Settings;
    DeviceShadowModel& c = DeviceShadow;

    // The corrected mode is stored in the setting before sending, so the copy matches what the
    // unit received.
    if (c.SentNumAveragesExp != s.NumAveragesExp || c.SentAveragerMode != s.AveragerMode) {
        // A mode the unit does not know is no averaging, in the setting too.
        s.AveragerMode = devicecommand::correctedAveragerMode(s.AveragerMode);
        send(CmdSetAveraging, devicecommand::averagingValue(s.AveragerMode, s.NumAveragesExp));
        c.SentNumAveragesExp = s.NumAveragesExp;
        c.SentAveragerMode = s.AveragerMode;
    }

    // AveragerClear is a one-shot request: it forces the command even when the run flag is
    // unchanged, and it is cleared once sent.
    if (c.SentAnalyzerRunFlag != s.AnalyzerRunFlag || s.AveragerClear != 0) {
        send(CmdSetAnalyzerRun, devicecommand::analyzerRunValue(s.AnalyzerRunFlag, s.AveragerClear));
        c.SentAnalyzerRunFlag = s.AnalyzerRunFlag;
        s.AveragerClear = 0;
    }

    // Each trace gain has its own command and goes out only when its copy differs.
    if (c.SentBlueTraceGain != s.BlueTraceGain) {
        send(CmdSetBlueTraceGain, devicecommand::traceGainValue(s.BlueTraceGain));
        c.SentBlueTraceGain = s.BlueTraceGain;
    }
    if (c.SentYellowTraceGain != s.YellowTraceGain) {
        send(CmdSetYellowTraceGain, devicecommand::traceGainValue(s.YellowTraceGain));
        c.SentYellowTraceGain = s.YellowTraceGain;
    }
}

void prepareRun(int16_t mode)
{
    // A pending coefficient display reset is carried out if that window exists, and the request is
    // cleared either way.
    if (UpdateRun.CoefDisplayResetPending != 0) {
        if (CoefDisplayLabelling* display = coefDisplayForLabelling())
            display->pressDisplayInit();
        UpdateRun.CoefDisplayResetPending = 0;
    }

    Device.DevFilterLength(9) = kEqualizerSlotLength;
    Device.DevFilterLength(10) = kEqualizerSlotLength;
    Device.StageUsesPcSynthesis.fill(0);

    // Modes 1 and 2 reset the shadow so the whole setup is resent, and they fill StageBuilt with 0
    // in mode 1 and -1 in mode 2.
    if (mode == 1 || mode == 2) {
        ResetDeviceShadow();
        Synthesis.StageBuilt.fill(mode == 1 ? int16_t{0} : int16_t{-1});
    }

    SynthesizeChangedStages();
    // A due adaptation resend becomes a reset rate copy, which sendAdaptiveParameters then
    // resends. All four flags are cleared whether set or not.
    for (int16_t slot = 1; slot <= 4; ++slot) {
        if (Synthesis.AdaptationResendDue(slot) != 0)
            DeviceShadow.SentAdaptRate(slot) = kShadowReset;
        Synthesis.AdaptationResendDue(slot) = 0;
    }
}

void runSteps(int16_t mode)
{
    // The order matters. Lengths precede the first stage flags and reinitialiseSlots, which acts
    // on their SlotLengthChanged marks. Slot modes and coefficients follow the re-initialisation,
    // and the held-back inverse bits go out only after the taps.
    prepareRun(mode);
    sendPanelFlags();
    sendLengthPair(CmdSetFilterLengths12, 1, 2, true);
    sendLengthPair(CmdSetFilterLengths34, 3, 4, true);
    sendLengthPair(CmdSetFilterLengths910, 9, 10, false);
    sendStageFlagsBeforeTaps();
    sendAdaptiveParameters();
    sendRouting();
    sendSignalPath();
    sendMemoryLayout();
    reinitialiseSlots();
    sendInputLevels();
    sendSlotModes();
    sendCoefficients();
    sendStageFlagsAfterTaps();
    sendAgc();
    sendAnalyzer();
}

} // namespace

void UpdateProcessor(int16_t mode)
{
    // A failure box shown in the middle of the run runs a nested event loop;
    // no poll tick may start talking to the unit meanwhile.
    LinkBusy busy;
    ui::runTrapped(QStringLiteral("UpdateProcessor"), [mode] { runSteps(mode); });
    // Also after an error: the countdown is served (the poll step would
    // otherwise start the same failing run on every tick) and the pointer that
    // the DSP setup raised comes down.
    ui::setBusyPointer(false);
    Panel.SettingsSendCountdown = 0;
}

// A function-local static, created on first use. The reset registration below puts its hooks back
// to empty.
UpdateRunStandIn& updateRunStandInForTests()
{
    static UpdateRunStandIn standIn;
    return standIn;
}

namespace {
const core::ResetRegistration updateRunStandInReset{"update run stand-in",
                                                    [] { updateRunStandInForTests() = UpdateRunStandIn{}; }};
} // namespace

void runUpdateProcessor(int16_t mode)
{
    // An installed hook replaces the real run entirely, including its LinkBusy guard and countdown
    // reset.
    if (const auto& standIn = updateRunStandInForTests().UpdateProcessor) {
        standIn(mode);
        return;
    }
    UpdateProcessor(mode);
}

// The bandwidth index last sent to the unit, or the hook's value when a test has set one.
int16_t sentBandwidthIndex()
{
    if (const auto& standIn = updateRunStandInForTests().SentBandwidthIndex)
        return standIn();
    return DeviceShadow.SentBandwidthIndex;
}
