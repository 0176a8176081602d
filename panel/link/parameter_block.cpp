/*
 * Builds the 96-byte parameter block of each synthesis type from one slot's device values and cuts
 * it into the two data packets that precede the synthesize command. Every layout function starts
 * from a zeroed block and writes little-endian words and longs through putWord and putLong, whose
 * at() stops any write past byte 95. The parametric layout first turns each substage into 31-bit
 * filter coefficients and then stores only selected 15- and 16-bit pieces of them.
 */
#include "link/parameter_block.h"

#include "core/errors.h"
#include "core/numbers.h"

#include <cmath>
#include <string>

namespace protocol {
namespace {

constexpr double kPi = 3.1415926535; // the unit's firmware works with this value
constexpr double kCoefficientLimit = 1073741824.0; // 31-bit coefficients: -2^30 .. 2^30 - 1

// The range test runs before the cast, so -1 and 65535 both become bytes FF FF, while 65536 throws
// rather than wrapping to 0.
void putWord(ParameterBlock& block, size_t offset, int32_t value)
{
    if (value < -32768 || value > 65535)
        throw core::OverflowError(std::to_string(value) + " does not fit a parameter word");
    const auto bits = static_cast<uint16_t>(value);
    block.at(offset) = static_cast<uint8_t>(bits & 0xFF);
    block.at(offset + 1) = static_cast<uint8_t>(bits >> 8);
}

// Any int32 fits, so there is no range test; -1 becomes FF FF FF FF.
void putLong(ParameterBlock& block, size_t offset, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i)
        block.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
}

// floor(x + 0.5), limited to the 31-bit range.
int32_t coefficient(double x)
{
    // Rounds halves upward: 2.5 gives 3 and -2.5 gives -2. An infinite result is clamped to a
    // limit, and only NaN throws.
    double v = std::floor(x + 0.5);
    if (std::isnan(v))
        throw core::OverflowError("substage coefficient is not a number");
    if (v < -kCoefficientLimit)
        v = -kCoefficientLimit;
    if (v > kCoefficientLimit - 1)
        v = kCoefficientLimit - 1;
    return static_cast<int32_t>(v);
}

int32_t limitCoefficient(int64_t x)
{
    // Negating a = -2^30 gives 2^30, which is clamped to 2^30 - 1.
    const auto limit = static_cast<int64_t>(kCoefficientLimit);
    return static_cast<int32_t>(x < -limit ? -limit : (x > limit - 1 ? limit - 1 : x));
}

// Bits 15 to 30 of a 31-bit value, as a word (bit 15 set for a negative value).
int32_t highWord(int32_t x)
{
    return x >> 15;
}

// Bits 0 to 14; bit 15 of the low word is always clear.
int32_t lowWord(int32_t x)
{
    return x & 0x7FFF;
}

} // namespace

ParameterBlock graphicBlock(const std::array<int16_t, 20>& attenuations)
{
    ParameterBlock block{};
    for (size_t b = 0; b < attenuations.size(); ++b)
        putWord(block, 2 * b, core::toInt32(32767.0 * std::pow(10.0, -attenuations[b] / 20.0)));
    return block;
}

SubstageCoefficients substageCoefficients(const ParametricSubstage& substage)
{
    const double center = substage.center;
    const double width = substage.width;
    double g = 0;
    if (substage.in != 0)
        g = (std::pow(10.0, substage.boost / 20.0) - 1.0) * 4096.0;
    // A zero width gives t = 0. If den is also 0, a, b and c stay 0, and so does d.
    const double t = width != 0 ? std::tan(kPi * center / width) : 0.0;
    const double k = std::tan(kPi * center);
    const double den = k * k + 1.0 + t;
    const double n1 = 2.0 * (k * k - 1.0);
    const double n2 = k * k + 1.0 - t;
    SubstageCoefficients c;
    if (den != 0) {
        c.a = coefficient(kCoefficientLimit * t / den);
        c.b = coefficient(-kCoefficientLimit * n2 / den);
        c.c = coefficient(-536870912.0 * n1 / den);
    }
    c.d = limitCoefficient(-static_cast<int64_t>(c.a));
    // Limited first, then rounded: a limited gain is a whole number already.
    if (g < -32768.0)
        g = -32768.0;
    if (g > 32767.0)
        g = 32767.0;
    c.g = core::toInt16(g);
    return c;
}

ParameterBlock parametricBlock(int16_t inputAttenuation, const std::array<ParametricSubstage, 4>& substages)
{
    ParameterBlock block{};
    // Each step of the control is 0.5 dB. At 152 the level is 10^-1, so 32767 x 0.1 gives 3277.
    putWord(block, 0, core::toInt32(32767.0 * std::pow(10.0, (inputAttenuation - 192) / 40.0)));
    for (size_t k = 0; k < substages.size(); ++k) {
        const SubstageCoefficients c = substageCoefficients(substages[k]);
        // Substage k starts at byte 2 + 14k; the last record ends at byte 57 and bytes 58..95 stay
        // 0. Only the high words of D and A are sent.
        const size_t at = 2 + 14 * k;
        putWord(block, at + 0, highWord(c.d));
        putWord(block, at + 2, lowWord(c.b));
        putWord(block, at + 4, highWord(c.b));
        putWord(block, at + 6, lowWord(c.c));
        putWord(block, at + 8, highWord(c.c));
        putWord(block, at + 10, highWord(c.a));
        putWord(block, at + 12, c.g);
    }
    return block;
}

int32_t thresholdWord(int16_t dB)
{
    return core::toInt32(256.0 * std::log2(32768.0 * std::pow(10.0, dB / 20.0)) + 0.5);
}

ParameterBlock compressorExpanderBlock(const CompressorExpander& settings)
{
    ParameterBlock block{};
    const double samplesPerMs = settings.maxFrequency / 1000.0;
    // Example: a maxFrequency of 20000 is 20 samples per ms, and an attack of 10 gives 2147483647
    // / 200, stored as 10737418.
    putLong(block, 0, core::toInt32(2147483647.0 / (samplesPerMs * settings.attack)));
    putLong(block, 4, core::toInt32(2147483647.0 / (samplesPerMs * settings.release)));
    putWord(block, 8, thresholdWord(settings.limitThreshold));
    // A ratio of 2 gives 16384; for the expander word at byte 14, a ratio of 2 gives 32.
    putWord(block, 10, core::toInt32(32768.0 / static_cast<double>(settings.compRatio)));
    putWord(block, 12, thresholdWord(settings.compThreshold));
    putWord(block, 14, core::toInt32(16.0 * static_cast<double>(settings.expRatio)));
    return block;
}

ParameterBlock classicBlock(const std::array<int16_t, 4>& parameters)
{
    ParameterBlock block{};
    for (size_t i = 0; i < parameters.size(); ++i)
        putWord(block, 2 * i, parameters[i]);
    return block;
}

DataPacket parameterPacket(const ParameterBlock& block, uint8_t number)
{
    // Packet 0 takes bytes 0..47, and every other number takes 48..95; the number itself goes into
    // the packet unchanged.
    const size_t from = number == 0 ? 0 : kDataPayloadLength;
    return buildDataPacket(number, std::span<const uint8_t, kDataPayloadLength>(block.data() + from,
                                                                                kDataPayloadLength));
}

uint16_t synthesizeCommandValue(int16_t slot, int16_t synthesisType)
{
    const int16_t sent = synthesisType == slottype::kCompressorExpander ? slottype::kTriParametric : synthesisType;
    // Example: slot 3, type 9 gives (2 << 12) + 9 = 0x2009.
    return static_cast<uint16_t>(((slot - 1) << 12) + (sent & 0x0FFF));
}

} // namespace protocol
