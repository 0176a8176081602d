/*
 * Turns the simulated unit's traffic log into comparable SentPacket values, builds the expected
 * sequence of a coefficient download, and computes the magnitude response of stored taps.
 */
#include "sent_packets.h"

#include <complex>
#include <cstddef>
#include <numbers>

std::ostream& operator<<(std::ostream& out, const SentPacket& s)
{
    // Command values print in hex; std::dec puts the stream back for later output.
    return s.data ? out << "data " << s.number : out << "command " << s.number << " " << std::hex << s.value << std::dec;
}

std::vector<SentPacket> sentPackets(const sim::SimUnit& unit)
{
    std::vector<SentPacket> out;
    for (const sim::Received& r : unit.traffic())
        out.push_back(r.isData ? SentPacket{true, r.data.number, 0}
                               : SentPacket{false, r.command.command, r.command.value});
    return out;
}

std::vector<SentPacket> coefficientDownload(std::initializer_list<int> slotBases)
{
    std::vector<SentPacket> sends;
    // The data packets go first, numbered 0 to 63.
    for (int n = 0; n < 64; ++n)
        sends.push_back({true, n, 0});
    for (const int base : slotBases) {
        // Each slot base adds four commands 90, one per block: a base of 8 gives values 8, 9, 10
        // and 11.
        for (int b = 0; b < 4; ++b)
            sends.push_back({false, 90, base + b});
    }
    return sends;
}

double tapResponse(const std::vector<int32_t>& taps, int count, double frequency, double sampleFrequency)
{
    std::complex<double> sum = 0;
    for (int k = 0; k < count; ++k) {
        const double phase = -2.0 * std::numbers::pi * frequency * k / sampleFrequency;
        // Each tap is scaled to full scale and turned by its phase; at frequency 0 every phase is
        // 0, so the result is the sum of the taps divided by 8388607.
        sum += static_cast<double>(taps[static_cast<std::size_t>(k)]) / 8388607.0 * std::polar(1.0, phase);
    }
    return std::abs(sum);
}
