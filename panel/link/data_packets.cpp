/*
 * Builds the unit's data packets byte by byte and turns floating-point taps into the three-byte
 * values they carry. buildDataPacket writes the three-letter header and the packet number, copies
 * the payload, and closes with the checksum. coefficientPayload fills a payload from 16 taps
 * through encodeTap, which relies on tapToDeviceValue for scaling, clamping and rounding.
 */
#include "link/data_packets.h"

#include "core/numbers.h"

#include <cmath>

namespace protocol {

uint8_t dataChecksum(uint8_t number, std::span<const uint8_t, kDataPayloadLength> payload)
{
    unsigned sum = number;
    for (uint8_t byte : payload)
        sum += byte;
    // For example, with packet number 1 and a payload of zeros the sum is 1, and 0 - 1 truncates
    // to 255; then 1 + 255 = 256, which is 0 modulo 256.
    return static_cast<uint8_t>(0u - sum);
}

DataPacket buildDataPacket(uint8_t number, std::span<const uint8_t, kDataPayloadLength> payload)
{
    DataPacket packet{};
    packet[0] = '?';
    packet[1] = 'L';
    packet[2] = 'P';
    packet[3] = number;
    for (size_t i = 0; i < kDataPayloadLength; ++i)
        packet[4 + i] = payload[i];
    packet[kDataPacketLength - 1] = dataChecksum(number, payload);
    return packet;
}

int32_t tapToDeviceValue(float tap)
{
    constexpr float kFullScale = 8388607.0f;
    // Kept in single precision: the unit's taps have always been scaled so,
    // and a double product would round some taps to the other neighbour.
    const float x = tap * kFullScale;
    if (std::isnan(x))
        return 0;
    if (x > kFullScale)
        return 8388607;
    if (x < -8388608.0f)
        return -8388608;
    // For example, a tap of 0.5 gives 4194303.5, and rounding the half to even gives 4194304.
    return static_cast<int32_t>(core::roundHalfEven(x));
}

std::array<uint8_t, 3> encodeTap(float tap)
{
    const auto bits = static_cast<uint32_t>(tapToDeviceValue(tap));
    // For example, -1.0 gives -8388607, whose bits are 0xFF800001; the three bytes are 0x80, 0x00,
    // 0x01, and the sign-extension byte is dropped.
    return {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

DataPayload coefficientPayload(std::span<const float, kTapsPerPacket> taps)
{
    DataPayload payload{};
    for (size_t i = 0; i < taps.size(); ++i) {
        const auto bytes = encodeTap(taps[i]);
        // Tap i fills bytes 3i to 3i + 2, so 16 taps fill all 48 payload bytes.
        payload[3 * i] = bytes[0];
        payload[3 * i + 1] = bytes[1];
        payload[3 * i + 2] = bytes[2];
    }
    return payload;
}

} // namespace protocol
