/*
 * Encodes and decodes the unit's wire formats: command packets with their checksum, the
 * acknowledge and retry replies, the version reply, and the status head. It also builds the port
 * settings from a baud index. Malformed version or status input ends in an exception rather than a
 * partial result.
 */
#include "link/packets.h"

#include <charconv>
#include <stdexcept>

namespace protocol {

uint8_t commandChecksum(uint8_t command, uint8_t low, uint8_t high)
{
    // The unsigned wrap makes command + low + high + checksum a multiple of 256: command 91 with
    // value 0 gives 256 - 91 = 165.
    return static_cast<uint8_t>(0u - command - low - high);
}

CommandPacket buildCommandPacket(uint8_t command, uint16_t value)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    // The value travels low byte first: 300 gives low 44 and high 1.
    return {'?', 'M', 'P', command, low, high, commandChecksum(command, low, high)};
}

bool isAcknowledge(std::string_view reply)
{
    return reply.substr(0, 3) == "!OK";
}

bool asksForRetry(std::string_view reply)
{
    // A pattern may sit anywhere in the reply, NUL filler included, and not only at its start.
    for (std::string_view pattern : {"!RT", "!R", "!T", "RT"})
        if (reply.find(pattern) != std::string_view::npos)
            return true;
    return false;
}

namespace {

bool allDigits(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // An empty text passes the loop, but it is not taken as digits.
    return !text.empty();
}

std::string versionText(std::string_view digits)
{
    // "123" gives "1.23": one digit goes before the point and two after.
    return std::string(digits.substr(0, 1)) + "." + std::string(digits.substr(1, 2));
}

uint16_t word(std::span<const uint8_t> reply, size_t position)
{
    // Positions count from 1 at the first tag character.
    return static_cast<uint16_t>(reply[position - 1] | (reply[position] << 8));
}

} // namespace

std::optional<Versions> parseVersionReply(std::string_view reply)
{
    if (reply.size() < kVersionReplyLength || reply.substr(0, 4) != "!VER")
        return std::nullopt;
    const std::string_view digits = reply.substr(4, 6);
    if (!allDigits(digits))
        return std::nullopt;
    return Versions{versionText(digits.substr(0, 3)), versionText(digits.substr(3, 3))};
}

bool firmwareBelowMinimum(std::string_view version)
{
    // from_chars reads with a point whatever the process locale says.
    const auto read = [](std::string_view text) {
        float value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Any characters left after the number, as in "1.2x", make the text refused rather than
        // read as 1.2.
        if (error != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument("not a version number: " + std::string(text));
        return value;
    };
    return read(version) < read(kMinimumFirmware);
}

StatusHead parseStatusHead(std::span<const uint8_t> reply)
{
    if (reply.size() < kStatusHeadLength)
        throw std::out_of_range("status head shorter than 45 bytes");
    StatusHead head;
    for (size_t k = 1; k <= 6; ++k) {
        // Example: k = 1 reads position 4, which is bytes 3 and 4, and keeps their low 15 bits.
        const auto raw = word(reply, 2 * k + 2);
        head.meterLevels[k - 1] = static_cast<int16_t>(raw & 0x7FFF);
    }
    head.unitStatusWord = word(reply, 16);
    head.overloadStatus = word(reply, 18);
    for (size_t i = 1; i <= 4; ++i)
        head.slotLevels[i - 1] = word(reply, 2 * i + 18);
    for (size_t i = 1; i <= 5; ++i) {
        // Each byte pair fills its two slots in reverse order; i = 5 reads indexes 44 and 43, and
        // index 44 is the last of the 45 bytes required.
        head.slotOverloadBits[2 * i - 2] = static_cast<int16_t>(reply[2 * i + 35 - 1] & 0x0F);
        head.slotOverloadBits[2 * i - 1] = static_cast<int16_t>(reply[2 * i + 34 - 1] & 0x0F);
    }
    return head;
}

uint16_t baudRateForIndex(int16_t baudIndex)
{
    switch (baudIndex) {
    case 0: return 9600;
    case 1: return 14400;
    case 2: return 19200;
    default: return 38400;
    }
}

DCB16 buildPortSettings(int16_t portId, int16_t baudIndex, bool dtrOn)
{
    DCB16 dcb{};
    dcb.Id = static_cast<uint8_t>(portId);
    dcb.BaudRate = baudRateForIndex(baudIndex);
    dcb.ByteSize = 8;
    dcb.Parity = 0;
    dcb.StopBits = 0;
    dcb.RlsTimeout = 0;
    dcb.CtsTimeout = 2000;
    dcb.DsrTimeout = 0;
    dcb.Flags = dtrOn ? DCB16_BINARY : DCB16_BINARY | DCB16_DTR_DISABLE;
    dcb.XonLim = 10;
    dcb.XoffLim = 10;
    return dcb;
}

std::span<const uint8_t> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace protocol
