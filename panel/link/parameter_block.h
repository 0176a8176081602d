// The parameter block of an on-board synthesis: 96 bytes, built afresh for
// every synthesis from the device values of one coefficient slot, then sent as
// two data packets (bytes 0..47 as packet 0, 48..95 as packet 1) before the
// synthesize command. Plain functions over values; link/onboard_synthesis.h
// reads the slot's tables and sends.
//
// Words are 16 bits and longs 32 bits, low byte first; a value goes out as its
// two's complement. A word takes -32768..65535 (the compressor's ratio word of
// a 1:1 ratio is 32768, 0x8000), a long the signed 32-bit range; anything
// beyond, or a result that is not a number, throws core::OverflowError for
// the synthesis's error trap. Bytes no layout names are 0.
#ifndef PANEL_LINK_PARAMETER_BLOCK_H
#define PANEL_LINK_PARAMETER_BLOCK_H

#include "link/data_packets.h"
#include "settings/slot_codes.h"

#include <array>
#include <cstdint>

namespace protocol {

inline constexpr size_t kParameterBlockLength = 96;
using ParameterBlock = std::array<uint8_t, kParameterBlockLength>;

// Type 8: the gain word of band b at bytes 2b, 2b + 1, from the band's
// attenuation in dB: round(32767 x 10^(-dB / 20)).
ParameterBlock graphicBlock(const std::array<int16_t, 20>& attenuations);

// One substage of a parametric slot.
struct ParametricSubstage {
    float center = 0; // fraction of the sample frequency
    float width = 0;  // width ratio
    int16_t boost = 0; // whole dB, a cut when negative
    int16_t in = 0;    // non-zero: switched in
};

// The substage as a second-order band-pass section: A = 2^30 b0, D = -A,
// B = -2^30 a2, C = -2^29 a1 (31-bit values), and G the boost as a linear gain
// minus one, scaled by 4096 (0 while the substage is switched out).
struct SubstageCoefficients {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    int16_t g = 0;
};
SubstageCoefficients substageCoefficients(const ParametricSubstage& substage);

// Type 9: the input level word from the input attenuation control (192 is
// 0 dB), then four 14-byte substage records from byte 2.
ParameterBlock parametricBlock(int16_t inputAttenuation, const std::array<ParametricSubstage, 4>& substages);

// Type 11: the compressor/expander of one slot.
struct CompressorExpander {
    int16_t maxFrequency = 0;   // frequency limit of the bandwidth, Hz
    int16_t attack = 0;
    int16_t release = 0;
    int16_t limitThreshold = 0; // dB
    int16_t compThreshold = 0;  // dB
    float compRatio = 1;
    float expRatio = 1;
};
ParameterBlock compressorExpanderBlock(const CompressorExpander& settings);
// The threshold word of a level in dB: round(256 x log2(32768 x 10^(dB / 20)) + 0.5).
int32_t thresholdWord(int16_t dB);

// Types 1 to 7 and 10: the slot's four parameter words.
ParameterBlock classicBlock(const std::array<int16_t, 4>& parameters);

// Packet 0 carries bytes 0..47, packet 1 bytes 48..95.
DataPacket parameterPacket(const ParameterBlock& block, uint8_t number);

// The value of the synthesize command (192): bits 12-15 the slot - 1, bits
// 0-11 the synthesis type, the compressor/expander (11) sent as 9.
uint16_t synthesizeCommandValue(int16_t slot, int16_t synthesisType);

} // namespace protocol

#endif
