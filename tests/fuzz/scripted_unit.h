// The unit as a fuzz input plays it, for the targets that reach a reader only
// through the port. Installed through the panel's library seam, it stands in
// for the port functions and the clock: whatever the panel writes releases the
// next answer of the script into the receive queue, and the clock is virtual,
// so a silent unit costs a few looks at the queue instead of seconds.
//
// The script is a sequence of answers, one per packet the panel writes:
//
//   control byte, length low byte, length high byte, the answer's bytes
//
// The length counts 0..2047 (its upper bits are ignored) and is cut to what
// the input still holds. The control byte says how the answer arrives:
//   bits 0-1  the error word the next look at the port reports:
//             0 none, 1 a framing error, 2 an overrun, 3 the carrier lost
//   bits 2-3  how many bytes each look at the port finds newly arrived:
//             0 all at once, 1 one, 2 seven, 3 sixty-four
// Once the answers run out the unit is silent.
//
// The coefficient and spectrum grabs are the device-link library's own, linked
// in statically: they read through ReadComm, which this file defines in place
// of the library's port, so they take their bytes from the same queue.
#ifndef TESTS_FUZZ_SCRIPTED_UNIT_H
#define TESTS_FUZZ_SCRIPTED_UNIT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace scriptedunit {

// The id the stand-in port answers to.
inline constexpr int16_t kPortId = 7;

// A fresh program (default settings, no unit status, live data or link
// indicators) with the link up on the stand-in port and the script started:
// nothing arrives until the panel writes. With a pendingReplyLength above 0, a
// poll reply of that length is outstanding (20 calls left) and the first
// answer is arriving already, as the reply to a request sent before.
void startWithLinkUp(std::span<const uint8_t> script, int16_t pendingReplyLength);

// The link completed its start-up at the 11 kHz bandwidth, so a change of the
// unit's status flag applies the DSP setup again, in the middle of the poll
// that decoded it. The DSP setup's traffic is stood in for by one command.
void startedAtElevenKilohertz();

// Calls poll until the script is used up and no reply is outstanding, the
// link went down, or mostCalls calls were made.
void pollUntilDone(int mostCalls, const std::function<void()>& poll);
// Takes that away again.
void stopFollowingSampleRate();

// The promises the link keeps whatever the unit sent: the poll bookkeeping and
// the decoded unit status stay within their ranges.
void requireLinkStateInRange();

// Every answer of the script has been released.
bool scriptDone();
// Packets the panel wrote since the start.
size_t packetsWritten();

} // namespace scriptedunit

#endif
