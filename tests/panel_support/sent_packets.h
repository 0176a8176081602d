// What the simulated unit received, as the window tests compare it: data
// packets by number, command packets by command and value; and the response
// of the taps it stored.
#ifndef TESTS_PANEL_SUPPORT_SENT_PACKETS_H
#define TESTS_PANEL_SUPPORT_SENT_PACKETS_H

#include "sim_unit.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

struct SentPacket {
    bool data = false;
    int number = 0;  // packet number, or command
    int value = 0;   // command value
    bool operator==(const SentPacket&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SentPacket& s);

// Every packet the unit received, in order.
std::vector<SentPacket> sentPackets(const sim::SimUnit& unit);

// The 64 coefficient packets of one slot, then the store commands of the
// given slot bases (block b of a slot base v goes as v + b).
std::vector<SentPacket> coefficientDownload(std::initializer_list<int> slotBases);

// The response of the first `count` stored taps at a frequency, by a plain
// discrete Fourier sum (full scale 8388607).
double tapResponse(const std::vector<int32_t>& taps, int count, double frequency, double sampleFrequency);

#endif
