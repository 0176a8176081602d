/*
 * Brings a filter slot's taps up to date in one of two ways. Either the unit synthesizes them from
 * a parameter block, or the spectral graphic's taps are designed here and downloaded.
 * parameterBlockOf lays the block out by the slot's DevSlotType, and synthesizeWithAttempts sends
 * the block's two packets and command 192 through the shared exchange steps.
 */
#include "link/onboard_synthesis.h"

#include "core/numbers.h"
#include "link/device_commands.h"
#include "link/download.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_messages.h"
#include "link/packets.h"
#include "link/parameter_block.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"

#include <cmath>

namespace {

protocol::ParameterBlock parameterBlockOf(int16_t slot)
{
    // Each case copies the slot's settings into its type's block layout; any other type falls back
    // to the classic block of four device parameters.
    switch (Device.DevSlotType(slot)) {
    case slottype::kTwentyBandGraphic: {
        std::array<int16_t, 20> attenuations{};
        for (int b = 0; b < 20; ++b)
            attenuations[static_cast<size_t>(b)] = Settings.GraphicGains(slot, b);
        return protocol::graphicBlock(attenuations);
    }
    case slottype::kTriParametric: {
        std::array<protocol::ParametricSubstage, 4> substages{};
        for (int k = 0; k < 4; ++k)
            substages[static_cast<size_t>(k)] = {Settings.DualParCenter(slot, k), Settings.DualParWidth(slot, k),
                                                 Settings.DualParBoost(slot, k), Settings.DualParSubstageIn(slot, k)};
        return protocol::parametricBlock(Settings.DualParInputAtten(slot), substages);
    }
    case slottype::kCompressorExpander: {
        protocol::CompressorExpander c;
        c.maxFrequency = Settings.MaxFrequency;
        c.attack = Settings.LceEqAttack(slot);
        c.release = Settings.LceEqRelease(slot);
        c.limitThreshold = Settings.LceEqLimitThreshold(slot);
        c.compThreshold = Settings.LceEqCompThreshold(slot);
        c.compRatio = Settings.LceEqCompRatio(slot);
        c.expRatio = Settings.LceEqExpRatio(slot);
        return protocol::compressorExpanderBlock(c);
    }
    default:
        return protocol::classicBlock({Device.DevSlotParam1(slot), Device.DevSlotParam2(slot),
                                       Device.DevSlotParam3(slot), Device.DevSlotParam4(slot)});
    }
}

// A command 192 that is not accepted is never resent alone: every attempt
// sends both parameter packets again first, each with five tries of its own.
void synthesizeWithAttempts(ui::ErrorTrap& trap, int16_t slot, const protocol::ParameterBlock& block)
{
    // giveUpLink closes the link, so any later exchange in the same attempt ends NoLink instead of
    // showing a second box.
    const auto giveUp = [&] {
        exchange::giveUpLink(trap, [] {
            return linkmessages::synthesisFailed(exchange::programTitle(), exchange::portName());
        });
    };
    const auto sendParameters = [&] {
        // When one parameter packet gives up, the link is closed, so the next packet and the
        // command find it closed and end NoLink, and only one box is shown.
        for (uint8_t number = 0; number < 2; ++number)
            if (exchange::exchangeDataPacket(protocol::parameterPacket(block, number)) == exchange::Outcome::GaveUp)
                giveUp();
    };
    const protocol::CommandPacket command = protocol::buildCommandPacket(
        CmdSynthesizeSlot, protocol::synthesizeCommandValue(slot, Device.DevSlotType(slot)));
    // Command 192 waits for its acknowledge as a command with time-out 2.
    const exchange::Outcome outcome =
        exchange::sendWithTries(command, exchange::commandRules(2), exchange::acknowledged, sendParameters);
    if (outcome == exchange::Outcome::GaveUp)
        giveUp();
}

float pointGain(float dB)
{
    // The negated test also takes NaN to 0 dB, so no point yields a gain above 1.
    if (!(dB <= 0.0f))
        dB = 0.0f;
    // Example: -20 dB gives 10^(-1) = 0.1, -6 dB about 0.501, and 0 dB exactly 1.
    return static_cast<float>(std::pow(10.0, static_cast<double>(dB) / 20.0));
}

} // namespace

void SynthesizeOnboard(int16_t& slot)
{
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("SynthesizeOnboard"));
    protocol::ParameterBlock block{};
    trap.run([&] { block = parameterBlockOf(slot); });
    trap.run([] { exchange::discardPendingPollReply(); });
    trap.run([&] { synthesizeWithAttempts(trap, slot, block); });
}

void UpdateChannelEqualizer(int16_t& equalizer, int16_t& equalizerType)
{
    // Example: equalizer 1 uses slot 9, and equalizer 2 uses slot 10.
    int16_t slot = static_cast<int16_t>(equalizer + 8);
    // A code no type has is built as the 20-band graphic.
    const EqualizerTypeRow& type =
        equalizerTypeRow(equalizerTypeOf(equalizerType).value_or(EqualizerType::TwentyBandGraphic));
    if (type.pcDesigned) {
        // The spectral graphic's curve.
        for (int i = 0; i <= 114; ++i)
            Synthesis.SynthesisBuffer(0, i) = pointGain(Settings.SpectralGraphicCurve(equalizer, i));
        for (int i = 115; i <= 128; ++i)
            Synthesis.SynthesisBuffer(0, i) = 0;
        // 246 taps, designed at 256 points; the design's result is not needed.
        const auto length = core::toInt16(core::wholePart(Device.SlotLength(slot)));
        velq::lib().CalculateIFFT(length, 1, &Synthesis.SynthesisBuffer(0, 0));
        // All 256 buffer entries go to the slot's table after the transform, including those past
        // point 128.
        for (int i = 0; i <= 255; ++i)
            Synthesis.CoefficientTable(slot, i) = Synthesis.SynthesisBuffer(0, i);
        int16_t taps = 256;
        DonwloadCoeff(slot, taps);
        return;
    }
    // DevSlotType must be set before SynthesizeOnboard, because the block and the command are both
    // built from it.
    Device.DevSlotType(slot) = type.onBoardCode;
    SynthesizeOnboard(slot);
}
