// Feeds what the unit "sent" to the exchanges that read its short replies:
// the acknowledge of a command and of the data packets of a coefficient
// download, the version reply, the connect-time status block, and the two
// short polls (status block, equalizer levels). The first byte chooses the
// procedure and the situation; the rest is the unit's script of answers
// (scripted_unit.h):
//   bits 0-2  0 a command (the hello), 1 the version query, 2 the status read,
//             3 the status poll, 4 the equalizer-level poll, 5 a download of
//             256 taps (sixteen data packets, one store command); 6 and 7 as 0 and 1
//   bit 3     a poll reply is outstanding and already arriving when it starts
//   bit 4     the link completed its start-up at the 11 kHz bandwidth, so a
//             change of the unit's status flag applies the DSP setup again
//             (stood in for by one command exchange)
// Besides crashes and sanitizer reports it checks that no reply makes a
// run-time error, that a packet is tried at most five times, and that the
// link's bookkeeping and what it decoded stay within their ranges.
#include "fuzz_checks.h"
#include "scripted_unit.h"

#include "link/device_commands.h"
#include "link/download.h"
#include "link/exchange.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "link/link_busy.h"
#include "ui/ui_script.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace {

// Enough calls for every answer of a long script to be sent for and waited
// out (a short reply is given up after 20 calls).
constexpr int kMostPollCalls = 3000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const int procedure = (choice & 7) % 6;
    const bool pollBefore = (choice & 8) != 0;
    // A poll collects its own reply; the other procedures meet a status
    // block that the status poll asked for before them.
    int16_t pending = 0;
    if (pollBefore)
        pending = procedure == 4 ? int16_t{8} : int16_t{46};
    scriptedunit::startWithLinkUp(std::span(data + 1, size - 1), pending);
    if ((choice & 16) != 0)
        scriptedunit::startedAtElevenKilohertz();

    ui::UiScript script;
    // Each exchange tries its packet at most five times.
    std::optional<size_t> mostPackets;
    switch (procedure) {
    case 0: {
        int16_t command = CmdPresence;
        int32_t value = 0;
        int16_t timeout = 2;
        TransmitVELQCommand(command, value, timeout);
        mostPackets = 5;
        break;
    }
    case 1:
        GetVELQVersion();
        mostPackets = 5;
        break;
    case 2: {
        int16_t timeout = 2;
        GrabInitialVELQStatus(timeout);
        mostPackets = 5;
        break;
    }
    case 3:
        scriptedunit::pollUntilDone(kMostPollCalls, RequestBargraphData);
        break;
    case 4:
        scriptedunit::pollUntilDone(kMostPollCalls, RequestEQData);
        break;
    default: {
        int16_t slot = 9;
        int16_t taps = 256;
        DonwloadCoeff(slot, taps);
        mostPackets = (16 + 1) * 5;
        break;
    }
    }
    scriptedunit::stopFollowingSampleRate();
    fuzzchecks::requireNoErrorTrap(script);
    fuzzchecks::require(!mostPackets || scriptedunit::packetsWritten() <= *mostPackets,
                        "a packet is tried at most five times");
    fuzzchecks::require(!LinkBusy::active(), "the link is not left busy");
    scriptedunit::requireLinkStateInRange();
    return 0;
}
