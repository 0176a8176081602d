// Feeds what the unit "sent" to the polls that read its long replies: the
// 815-byte "!CV" coefficient block, the 1070-byte "!SY"/"!SB" spectrum replies,
// and the same spectrum reply as the spectral inverse filter's window reads it.
// The status head is the panel's decoding, the block and the frame the
// device-link library's own grabs. The first byte chooses the poll and the
// situation; the rest is the unit's script of answers (scripted_unit.h):
//   bits 0-1  0 the coefficient poll, 1 the spectrum poll, 2 the spectral
//             inverse filter's poll; 3 as 1
//   bits 2-3  Settings.TraceSelect 0..3 (0 blue, 1 yellow, the others both)
//   bits 4-5  the stage 1..4 whose coefficients are asked for
//   bit 6     that stage's filter is 8192 taps long, not 1024
//   bit 7     a reply is outstanding and already arriving when the polls start
// Besides crashes and sanitizer reports it checks that no reply makes a
// run-time error and that the link's bookkeeping and what it decoded (the
// coefficients among it) stay within their ranges.
#include "fuzz_checks.h"
#include "scripted_unit.h"

#include "link/polls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "ui/busy.h"
#include "ui/ui_script.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace {

// Enough calls for a few long replies to be sent for and waited out (each is
// given up after 200 calls).
constexpr int kMostPollCalls = 2000;

void pollUntilDone(const std::function<void()>& poll)
{
    for (int call = 0; call < kMostPollCalls && Link.PortOpen == -1; ++call) {
        if (Link.PollReplyPending == 0 && scriptedunit::scriptDone())
            return;
        poll();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const int which = (choice & 3) == 3 ? 1 : choice & 3;
    const int16_t replyLength = which == 0 ? int16_t{815} : int16_t{1070};
    scriptedunit::startWithLinkUp(std::span(data + 1, size - 1), (choice & 128) != 0 ? replyLength : int16_t{0});
    Settings.TraceSelect = static_cast<int16_t>((choice >> 2) & 3);
    int16_t stage = static_cast<int16_t>(1 + ((choice >> 4) & 3));
    Device.StageFilterLength(stage) = (choice & 64) != 0 ? int16_t{8191} : int16_t{1023};

    ui::UiScript script;
    int16_t block = 0;
    switch (which) {
    case 0:
        pollUntilDone([&] { RequestCoefData(stage, block); });
        fuzzchecks::require(block >= 0 && block * 256 <= Device.StageFilterLength(stage),
                            "the block asked for starts within the filter");
        break;
    case 1:
        pollUntilDone(RequestSpectrumData);
        break;
    default:
        pollUntilDone(RequestSIFData);
        break;
    }

    fuzzchecks::requireNoErrorTrap(script);
    fuzzchecks::require(!ui::LinkBusy::active(), "the link is not left busy");
    fuzzchecks::require(SifLabels.YellowTraceOVLDisplayCaption == QLatin1String("OVL") ||
                            SifLabels.YellowTraceOVLDisplayCaption == QLatin1String("Gain"),
                        "the overload display reads OVL or Gain");
    scriptedunit::requireLinkStateInRange();
    return 0;
}
