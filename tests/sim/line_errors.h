// Line errors for a panel that talks to the simulated unit. A pseudo-terminal
// carries no framing, parity or overrun errors and never loses its carrier
// while open, so a test that needs the panel to meet one injects it here: the
// panel's next look at its port's error word reports the injected flags
// besides what the port itself reports, once.
//
// The look goes through a stand-in for the library's GetCommError, which a
// test puts into the panel's binding of the library:
//
//   velq::libraryForTests().GetCommError = sim::errorWordWithLineErrors(velq::lib().GetCommError);
//   sim::injectLineErrors(COMM_FRAMING);
#ifndef TESTS_SIM_LINE_ERRORS_H
#define TESTS_SIM_LINE_ERRORS_H

#include "velqlib32.h"

#include <cstdint>

namespace sim {

using GetCommErrorFunction = int16_t (*)(int16_t id, COMSTAT16* status);

// Takes `port` as the source of the error word and returns the stand-in that
// adds the injected flags to what it reports. Flags still pending from an
// earlier test are forgotten.
GetCommErrorFunction errorWordWithLineErrors(GetCommErrorFunction port);

// Flags (COMM_FRAMING, COMM_OVERRUN, COMM_CARRIER_LOST ...) that the stand-in's
// next call reports; they add up until then. Safe from any thread.
void injectLineErrors(int16_t flags);

} // namespace sim

#endif
