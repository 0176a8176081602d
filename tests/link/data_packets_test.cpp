// Data packets and the tap encoding, as bytes.
#include "link/data_packets.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const protocol::DataPacket& packet)
{
    return Bytes(packet.begin(), packet.end());
}

struct TapCase {
    float tap;
    std::array<uint8_t, 3> bytes;
};

class TapEncoding : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapEncoding, GoesOutAs24BitsHighByteFirst)
{
    EXPECT_EQ(protocol::encodeTap(GetParam().tap), GetParam().bytes) << "tap " << GetParam().tap;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Taps, TapEncoding,
    ::testing::Values(TapCase{1.0f, {0x7F, 0xFF, 0xFF}}, TapCase{-1.0f, {0x80, 0x00, 0x01}},
                      TapCase{0.5f, {0x40, 0x00, 0x00}}, TapCase{-0.5f, {0xC0, 0x00, 0x00}},
                      TapCase{1.5f, {0x7F, 0xFF, 0xFF}}, TapCase{-1.5f, {0x80, 0x00, 0x00}},
                      TapCase{2.0f, {0x7F, 0xFF, 0xFF}}, TapCase{-2.0f, {0x80, 0x00, 0x00}},
                      TapCase{0.0f, {0x00, 0x00, 0x00}},
                      // Just beyond full scale either way: limited, not wrapped.
                      TapCase{1.0000001f, {0x7F, 0xFF, 0xFF}}, TapCase{-1.0000002f, {0x80, 0x00, 0x00}},
                      // One step of the 24-bit scale each way.
                      TapCase{1.0f / 8388607.0f, {0x00, 0x00, 0x01}},
                      TapCase{-1.0f / 8388607.0f, {0xFF, 0xFF, 0xFF}},
                      // Not finite: a failed design must not reach the unit as garbage.
                      TapCase{std::numeric_limits<float>::quiet_NaN(), {0x00, 0x00, 0x00}},
                      TapCase{kInfinity, {0x7F, 0xFF, 0xFF}}, TapCase{-kInfinity, {0x80, 0x00, 0x00}}));

TEST(TapEncoding, RoundsTheSinglePrecisionProductHalvesToEven)
{
    // This tap times 8388607 is 12.5 exactly in single precision (12.5000004
    // in double): a double product, or halves away from zero, would send 13.
    const float tap = std::bit_cast<float>(0x35C80002u);
    EXPECT_EQ(protocol::tapToDeviceValue(tap), 12);
    // 4194303.5 in single precision: to the even 4194304.
    EXPECT_EQ(protocol::tapToDeviceValue(0.5f), 4194304);
}

TEST(DataPacket, ChecksumMakesNumberAndPayloadAddUpToZero)
{
    const protocol::DataPayload zeros{};
    Bytes expected{0x3F, 0x4C, 0x50, 0x00};
    expected.resize(52, 0x00);
    expected.push_back(0x00);
    EXPECT_EQ(bytesOf(protocol::buildDataPacket(0, zeros)), expected);

    EXPECT_EQ(protocol::buildDataPacket(1, zeros).back(), 0xFF);

    std::array<float, 16> taps{};
    taps[0] = 1.0f;
    const protocol::DataPacket third = protocol::buildDataPacket(3, protocol::coefficientPayload(taps));
    Bytes payload(third.begin() + 4, third.begin() + 52);
    Bytes expectedPayload{0x7F, 0xFF, 0xFF};
    expectedPayload.resize(48, 0x00);
    EXPECT_EQ(payload, expectedPayload);
    EXPECT_EQ(third[3], 3);
    EXPECT_EQ(third.back(), 0x80);
}

TEST(DataPacket, CoefficientPayloadKeepsTapOrder)
{
    std::array<float, 16> taps{};
    for (size_t i = 0; i < taps.size(); ++i)
        taps[i] = static_cast<float>(i) / 8388607.0f;
    const protocol::DataPayload payload = protocol::coefficientPayload(taps);
    for (size_t i = 0; i < taps.size(); ++i) {
        EXPECT_EQ(payload[3 * i], 0);
        EXPECT_EQ(payload[3 * i + 1], 0);
        EXPECT_EQ(payload[3 * i + 2], i) << "tap " << i;
    }
}

} // namespace
