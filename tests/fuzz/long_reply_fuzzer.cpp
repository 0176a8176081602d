// Feeds what the unit "sent" to the polls that read its long replies: the
// 815-byte "!CV" coefficient block, the 1070-byte "!SY"/"!SB" spectrum replies,
// and the same spectrum reply as the spectral inverse filter's window reads it.
// The status head is the panel's decoding, the block and the frame the
// device-link library's own grabs. The first byte chooses the poll and the
// situation; the rest is the unit's script of answers (scripted_unit.h):
//   bits 0-1  0 the coefficient poll, 1 the spectrum poll, 2 the spectral
//             inverse filter's poll, 3 all five polls by turns, one per call,
//             so that a poll meets the replies the others asked for (the poll
//             step switches between them as the windows and modes change)
//   bits 2-3  Settings.TraceSelect 0..3 (0 blue, 1 yellow, the others both)
//   bits 4-5  the stage 1..4 whose coefficients are asked for; the filters of
//             stages 1 and 2 are 1024 taps long, those of 3 and 4 8192
//   bit 6     the link completed its start-up at the 11 kHz bandwidth, so a
//             change of the unit's status flag applies the DSP setup again
//             (stood in for by one command exchange) in the middle of a poll
//   bit 7     a reply is outstanding and already arriving when the polls start
// Besides crashes and sanitizer reports it checks that no reply makes a
// run-time error and that the link's bookkeeping and what it decoded (the
// coefficients among it) stay within their ranges.
#include "fuzz_checks.h"
#include "scripted_unit.h"

#include "link/polls.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "link/link_busy.h"
#include "ui/ui_script.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>

namespace {

// Enough calls for a few long replies to be sent for and waited out (each is
// given up after 200 calls).
constexpr int kMostPollCalls = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const int which = choice & 3;
    const int16_t replyLength = which == 0 ? int16_t{815} : int16_t{1070};
    scriptedunit::startWithLinkUp(std::span(data + 1, size - 1), (choice & 128) != 0 ? replyLength : int16_t{0});
    Settings.TraceSelect = static_cast<int16_t>((choice >> 2) & 3);
    int16_t stage = static_cast<int16_t>(1 + ((choice >> 4) & 3));
    Device.StageFilterLength(stage) = stage <= 2 ? int16_t{1023} : int16_t{8191};
    if ((choice & 64) != 0)
        scriptedunit::startedAtElevenKilohertz();

    ui::UiScript script;
    int16_t block = 0;
    switch (which) {
    case 0:
        scriptedunit::pollUntilDone(kMostPollCalls, [&] { RequestCoefData(stage, block); });
        fuzzchecks::require(block >= 0 && block * 256 <= Device.StageFilterLength(stage),
                            "the block asked for starts within the filter");
        break;
    case 1:
        scriptedunit::pollUntilDone(kMostPollCalls, RequestSpectrumData);
        break;
    case 2:
        scriptedunit::pollUntilDone(kMostPollCalls, RequestSIFData);
        break;
    default: {
        const std::function<void()> polls[] = {RequestBargraphData, RequestEQData,
                                               [&] { RequestCoefData(stage, block); }, RequestSpectrumData,
                                               RequestSIFData};
        size_t turn = 0;
        scriptedunit::pollUntilDone(kMostPollCalls, [&] { polls[turn++ % std::size(polls)](); });
        break;
    }
    }

    scriptedunit::stopFollowingSampleRate();
    fuzzchecks::requireNoErrorTrap(script);
    fuzzchecks::require(!LinkBusy::active(), "the link is not left busy");
    fuzzchecks::require(SifLabels.YellowTraceOVLDisplayCaption == QLatin1String("OVL") ||
                            SifLabels.YellowTraceOVLDisplayCaption == QLatin1String("Gain"),
                        "the overload display reads OVL or Gain");
    scriptedunit::requireLinkStateInRange();
    return 0;
}
