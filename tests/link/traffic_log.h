// The simulated unit's record of what it received, as short names that a
// table of expected traffic can spell out: "LP<n>" for data packet n,
// "<command>:<value in four hex digits>" for a command packet ("90:2003").
// Every packet's checksum is checked on the way.
#ifndef TESTS_LINK_TRAFFIC_LOG_H
#define TESTS_LINK_TRAFFIC_LOG_H

#include "sim_unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> trafficLog(const sim::SimUnit& unit)
{
    std::vector<std::string> log;
    for (const sim::Received& r : unit.traffic()) {
        EXPECT_TRUE(r.isData ? r.data.checksumOk : r.command.checksumOk);
        if (r.isData) {
            log.push_back("LP" + std::to_string(r.data.number));
        } else {
            char text[16];
            std::snprintf(text, sizeof text, "%d:%04X", r.command.command, r.command.value);
            log.push_back(text);
        }
    }
    return log;
}

// Data packets first to last - 1, in order.
inline std::vector<std::string> dataPacketNames(int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n < last; ++n)
        names.push_back("LP" + std::to_string(n));
    return names;
}

#endif
