// The unit's protocol as plain functions over bytes: building command packets,
// recognising acknowledges and retry requests, and reading the version reply and
// the status head. Nothing here touches a port, a window or a message box, so
// every rule is testable on its own; the exchange procedures call these.
#ifndef PANEL_LINK_PACKETS_H
#define PANEL_LINK_PACKETS_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "velqlib32.h"

namespace protocol {

// "?MP", command, value low byte, value high byte, checksum.
using CommandPacket = std::array<uint8_t, 7>;
inline constexpr size_t kCommandPacketLength = 7;

// Two's complement of the byte sum of command and value: bytes 4 to 7 of the
// packet add up to 0 modulo 256.
uint8_t commandChecksum(uint8_t command, uint8_t low, uint8_t high);
CommandPacket buildCommandPacket(uint8_t command, uint16_t value);

// The first three characters are "!OK".
bool isAcknowledge(std::string_view reply);
// The unit asks for a retry with "!RT"; a reply garbled on the line may keep
// only part of it, so "!R", "!T" or "RT" anywhere in the reply count as well.
bool asksForRetry(std::string_view reply);

// The 10-byte version reply: "!VER", then the boot ROM version and the firmware
// version, each as three digits (one before the point, two after).
inline constexpr size_t kVersionReplyLength = 10;
struct Versions {
    std::string bootRom;  // "1.02"
    std::string firmware; // "3.31"
};
// The versions of a reply that begins with "!VER" and carries six digits after
// it; nothing for anything else, short or garbled replies included (they are
// failed tries, not errors).
std::optional<Versions> parseVersionReply(std::string_view reply);

// The oldest firmware the panel works with in full.
inline constexpr std::string_view kMinimumFirmware = "3.31";
// A version text "d.dd" is below the minimum, compared as single-precision
// numbers the way the unit's releases have always been compared.
bool firmwareBelowMinimum(std::string_view version);

// The status head: the first 45 bytes of the "!MG", "!CV", "!SY" and "!SB"
// replies. Words come low byte first.
inline constexpr size_t kStatusHeadLength = 45;
inline constexpr size_t kStatusBlockLength = 46;
struct StatusHead {
    // Bit 7 of every high byte is dropped: 0..32767.
    std::array<int16_t, 6> meterLevels{};
    int32_t unitStatusWord = 0; // 0..65535
    int32_t overloadStatus = 0; // 0..65535
    // Coefficient slots 1..4, unsigned: 0..65535.
    std::array<int32_t, 4> slotLevels{};
    // Low four bits of each slot's overload byte, slots 1..10; the unit sends
    // each pair of slots swapped (position 36 carries slot 2, 37 slot 1, ...).
    std::array<int16_t, 10> slotOverloadBits{};
};
// Reads the head from the first 45 bytes; every byte value is accepted. Throws
// std::out_of_range when fewer than 45 bytes are given.
StatusHead parseStatusHead(std::span<const uint8_t> reply);
// The unit's status flag: bit 9 of the status word.
inline constexpr int32_t kUnitFlag200 = 0x200;

// The line settings of the open port: 8N1 at the rate of the baud index (0 9600,
// 1 14400, 2 19200, anything else 38400), DTR on only when dtrOn.
uint16_t baudRateForIndex(int16_t baudIndex);
DCB16 buildPortSettings(int16_t portId, int16_t baudIndex, bool dtrOn);

// The bytes of a reply text, one byte per character.
std::span<const uint8_t> bytesOf(std::string_view text);

} // namespace protocol

#endif
