// Data packets: the 53-byte packets that carry filter taps and on-board
// synthesis parameters to the unit, and the encoding of one tap. Plain
// functions over bytes; the exchanges (link/download.h) put them on the line.
#ifndef PANEL_LINK_DATA_PACKETS_H
#define PANEL_LINK_DATA_PACKETS_H

#include <array>
#include <cstdint>
#include <span>

namespace protocol {

// "?LP", packet number, 48 payload bytes, checksum.
inline constexpr size_t kDataPacketLength = 53;
inline constexpr size_t kDataPayloadLength = 48;
using DataPacket = std::array<uint8_t, kDataPacketLength>;
using DataPayload = std::array<uint8_t, kDataPayloadLength>;

// Two's complement of the packet number plus the payload bytes, so that bytes
// 4 to 53 add up to 0 modulo 256; the three letters are not counted.
uint8_t dataChecksum(uint8_t number, std::span<const uint8_t, kDataPayloadLength> payload);
DataPacket buildDataPacket(uint8_t number, std::span<const uint8_t, kDataPayloadLength> payload);

// One tap as the unit takes it: 24-bit two's complement, 1.0 = 8388607.
// The product is formed in single precision; above full scale gives 8388607,
// below -8388608 gives -8388608, anything else is rounded, halves to even.
// A tap that is not a number goes out as 0: it can only come from a design
// that failed, and silence is the one harmless value.
int32_t tapToDeviceValue(float tap);
// The low 24 bits of the device value, high byte first.
std::array<uint8_t, 3> encodeTap(float tap);

// A coefficient packet carries 16 taps, three bytes each, in tap order.
inline constexpr int kTapsPerPacket = 16;
DataPayload coefficientPayload(std::span<const float, kTapsPerPacket> taps);

} // namespace protocol

#endif
