// A clock for the link tests that runs faster than real time, so that the
// protocol's waits (2.45 s per silent try, 3 s per status try) cost a fraction
// of that. It replaces the library's WaitHundredths through the test seam.
//
// Time races (`factor` times real time) only while the test's quiet test says
// that the unit has nothing left to say; while the unit still owes an answer it
// runs at real speed, so a busy machine that is slow to run the simulated unit
// cannot turn a reply into a time-out. Nor can a machine that holds the
// panel's thread back between two readings: such a gap counts as 2 ms at most.
// Readings start ten seconds before midnight, so the longer cases also cross
// the day boundary. Every pause (a call with n > 0) is recorded.
#ifndef TESTS_LINK_FAST_CLOCK_H
#define TESTS_LINK_FAST_CLOCK_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace fastclock {

void install(int factor, std::function<bool()> quiet);
void uninstall(); // back to the library's own clock

// Pauses asked for since install() or clearPauses(), in hundredths.
std::vector<int16_t> pauses();
void clearPauses();
// The current reading, as the panel would see it.
int32_t now();
// Real time that lasts the given number of hundredths while time races.
std::chrono::microseconds realTimeFor(int32_t hundredths);

} // namespace fastclock

#endif
