// The protocol's byte-level rules, without a port.
#include <gtest/gtest.h>

#include "link/packets.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the fixed-size packet into a vector so that whole packets compare with EXPECT_EQ and
// print on failure.
Bytes asBytes(const protocol::CommandPacket& packet)
{
    return Bytes(packet.begin(), packet.end());
}

TEST(CommandPacket, BytesAndChecksum)
{
    struct Case {
        uint8_t command;
        uint16_t value;
        Bytes expected;
    };
    // Each packet is the three header bytes, then the command, then the value low byte first, then
    // a checksum. For 91 with value 300 (0x012C), the value goes as 0x2C, 0x01, and 0x5B + 0x2C +
    // 0x01 + 0x78 = 0x100.
    const Case cases[] = {
        {130, 0, {0x3F, 0x4D, 0x50, 0x82, 0x00, 0x00, 0x7E}},
        {129, 64, {0x3F, 0x4D, 0x50, 0x81, 0x40, 0x00, 0x3F}},
        {91, 300, {0x3F, 0x4D, 0x50, 0x5B, 0x2C, 0x01, 0x78}},
        {232, 0, {0x3F, 0x4D, 0x50, 0xE8, 0x00, 0x00, 0x18}},
        {128, 65535, {0x3F, 0x4D, 0x50, 0x80, 0xFF, 0xFF, 0x82}},
        {0, 0, {0x3F, 0x4D, 0x50, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const Bytes packet = asBytes(protocol::buildCommandPacket(c.command, c.value));
        EXPECT_EQ(packet, c.expected) << "command " << int(c.command) << " value " << c.value;
        // The cast keeps the sum to eight bits, so 0x82 + 0x7E = 0x100 reads as 0. Command 0 with
        // value 0 therefore needs checksum 0 itself.
        EXPECT_EQ(static_cast<uint8_t>(packet[3] + packet[4] + packet[5] + packet[6]), 0);
    }
}

TEST(Replies, AcknowledgeAndRetryRequests)
{
    struct Case {
        std::string reply;
        bool acknowledge;
        bool retry;
    };
    // Acknowledge and retry are judged separately, and no case here makes both true. NUL filler
    // after "!OK" still leaves it an acknowledge.
    const Case cases[] = {
        {"!OK", true, false},
        {std::string("!OK") + std::string(20, '\0'), true, false},
        {"!RT", false, true},
        {"xRT", false, true}, // R and T in the second and third byte, whatever the first
        {"!R", false, true},
        {"!T", false, true},
        {std::string("\0!T", 3), false, true},
        {"ORT", false, true},
        {"OK", false, false}, // neither: a failed try without the pause
        {"!NO", false, false},
        {"!O", false, false},
        {"", false, false},
        {std::string(10, '\0'), false, false},
        {"R T", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol::isAcknowledge(c.reply), c.acknowledge) << c.reply;
        EXPECT_EQ(protocol::asksForRetry(c.reply), c.retry) << c.reply;
    }
}

TEST(VersionReply, TakenOnlyWhole)
{
    struct Case {
        std::string reply;
        bool read;
        std::string bootRom;
        std::string firmware;
    };
    // There are 1089 NUL bytes after the reply. A whole tag with six digits still parses, while a
    // reply one digit short fails because the NUL in sixth place is no digit.
    const std::string padding(1089, '\0');
    // Six digits split as d.dd then d.dd, so 102331 gives 1.02 and 3.31. Anything after the six
    // digits is ignored, but the tag must start the reply.
    const Case cases[] = {
        {"!VER102331", true, "1.02", "3.31"}, // boot ROM digits come first
        {"!VER102331" + padding, true, "1.02", "3.31"},
        {"!VER100330", true, "1.00", "3.30"},
        {"!VER999400", true, "9.99", "4.00"},
        {"!VER102331!OK", true, "1.02", "3.31"},
        {"!VER" + padding, false, "", ""},      // the bare tag, NUL filler after it
        {"!VER10233", false, "", ""},           // one digit short
        {"!VER10233" + padding, false, "", ""},
        {"!VER10X331", false, "", ""},
        {"!VER102 31", false, "", ""},
        {"!VER1023-1", false, "", ""},
        {"!VEX102331", false, "", ""},
        {" !VER102331", false, "", ""},
        {"!RT", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto versions = protocol::parseVersionReply(c.reply);
        // ASSERT ends the test on a wrong presence, so the fields are read only when a value
        // exists. Only 12 characters print, which keeps the padded replies short.
        ASSERT_EQ(versions.has_value(), c.read) << c.reply.substr(0, 12);
        if (versions) {
            EXPECT_EQ(versions->bootRom, c.bootRom);
            EXPECT_EQ(versions->firmware, c.firmware);
        }
    }
}

TEST(VersionReply, MinimumFirmwareIs331)
{
    // 3.31 is the first version not below the minimum; 3.30 and every lower version report below.
    const std::pair<const char*, bool> cases[] = {
        {"3.30", true}, {"3.31", false}, {"3.32", false}, {"4.00", false},
        {"0.00", true}, {"2.99", true},  {"9.99", false},
    };
    for (const auto& [version, below] : cases)
        EXPECT_EQ(protocol::firmwareBelowMinimum(version), below) << version;
}

// A 46-byte "!MG" block, zero except for the given (position, byte) pairs;
// positions count from 1 at the tag.
Bytes blockWith(std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    // Every other byte stays zero, so a field under test reads only the bytes a case sets.
    Bytes block(46, 0);
    block[0] = '!';
    block[1] = 'M';
    block[2] = 'G';
    // Positions count from 1, so position 16 lands at index 15.
    for (const auto& [position, value] : bytes)
        block[static_cast<size_t>(position - 1)] = value;
    return block;
}

TEST(StatusHead, FieldsByPosition)
{
    // Status word: positions 16-17, low byte first.
    const std::tuple<uint8_t, uint8_t, int32_t> words[] = {
        {0x00, 0x02, 512}, {0xFF, 0xFD, 65023}, {0x34, 0x12, 4660}, {0xFF, 0xFF, 65535}};
    // 0xFF at 16 and 0xFD at 17 give 0xFDFF = 65023, read unsigned.
    for (const auto& [low, high, value] : words)
        EXPECT_EQ(protocol::parseStatusHead(blockWith({{16, low}, {17, high}})).unitStatusWord, value);

    // Meter words drop bit 7 of the high byte.
    const auto meters = protocol::parseStatusHead(
        blockWith({{4, 0xFF}, {5, 0xFF}, {6, 0x00}, {7, 0x80}, {8, 0x53}, {9, 0x50}, {14, 0x01}, {15, 0x02}}));
    // There are six words from positions 4 to 15. 0xFFFF becomes 0x7FFF = 32767, 0x8000 becomes 0,
    // 0x5053 = 20563 keeps its value, and 0x01, 0x02 at 14-15 give 0x0201.
    EXPECT_EQ(meters.meterLevels, (std::array<int16_t, 6>{32767, 0, 20563, 0, 0, 0x201}));

    // Slot level words keep all sixteen bits, no sign.
    const auto levels = protocol::parseStatusHead(blockWith({{20, 0x78}, {21, 0xFC}, {26, 0x01}, {27, 0x80}}));
    // Four words start at position 20. 0xFC78 = 64632 and 0x8001 = 32769 stay as they are, where
    // the meter rule would have cleared the top bit.
    EXPECT_EQ(levels.slotLevels, (std::array<int32_t, 4>{64632, 0, 0, 32769}));

    const auto overload = protocol::parseStatusHead(blockWith({{18, 0x00}, {19, 0xC0}}));
    EXPECT_EQ(overload.overloadStatus, 0xC000);
    // Dividing by 0x4000 leaves the top two bits of the overload word, here both set.
    EXPECT_EQ(overload.overloadStatus / 0x4000, 3);
}

TEST(StatusHead, OverloadBytesArePairSwappedNibbles)
{
    // Position 36 carries slot 2, 37 slot 1, ... 44 slot 10, 45 slot 9; only
    // the low four bits count.
    const auto head = protocol::parseStatusHead(blockWith({{36, 0x0F},
                                                           {37, 0x31},
                                                           {38, 0xF4},
                                                           {39, 0x03},
                                                           {40, 0x06},
                                                           {41, 0x05},
                                                           {42, 0x08},
                                                           {43, 0x07},
                                                           {44, 0x2A},
                                                           {45, 0x99}}));
    // Only low nibbles count. 0x31 at 37 gives slot 1 the value 1, 0x0F at 36 gives slot 2 the
    // value 15, and 0x2A at 44 gives slot 10 the value 10.
    EXPECT_EQ(head.slotOverloadBits, (std::array<int16_t, 10>{1, 15, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(StatusHead, NeedsFortyFiveBytes)
{
    Bytes block = blockWith({});
    // 45 bytes reach position 45, the last slot-overload byte; one byte fewer makes the read
    // throw.
    block.resize(45);
    EXPECT_NO_THROW(protocol::parseStatusHead(block));
    block.resize(44);
    EXPECT_THROW(protocol::parseStatusHead(block), std::out_of_range);
}

TEST(PortSettings, BaudByIndexAndDtr)
{
    const std::pair<int16_t, uint16_t> rates[] = {{0, 9600}, {1, 14400}, {2, 19200}, {3, 38400},
                                                  {7, 38400}, {-1, 38400}};
    // Indices 0 to 3 pick their rate; any other index, including 7 and -1, falls back to 38400.
    for (const auto& [index, baud] : rates)
        EXPECT_EQ(protocol::baudRateForIndex(index), baud) << index;

    // Index 1 gives 14400. The port id passes through unchanged, with 8 data bits, no parity, a
    // CTS timeout of 2000 and both flow limits at 10.
    const DCB16 on = protocol::buildPortSettings(5, 1, true);
    EXPECT_EQ(on.Id, 5);
    EXPECT_EQ(on.BaudRate, 14400);
    EXPECT_EQ(on.ByteSize, 8);
    EXPECT_EQ(on.Parity, 0);
    EXPECT_EQ(on.StopBits, 0);
    EXPECT_EQ(on.RlsTimeout, 0);
    EXPECT_EQ(on.CtsTimeout, 2000);
    EXPECT_EQ(on.DsrTimeout, 0);
    EXPECT_EQ(on.Flags, 1);
    EXPECT_EQ(on.XonLim, 10);
    EXPECT_EQ(on.XoffLim, 10);
    EXPECT_EQ(on.XonChar + on.XoffChar + on.PeChar + on.EofChar + on.EvtChar + on.TxDelay, 0);
    // Turning DTR off adds 128 to the flags, so 1 becomes 129.
    EXPECT_EQ(protocol::buildPortSettings(5, 1, false).Flags, 129);
}

} // namespace
