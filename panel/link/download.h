// The coefficient download: filter taps computed on the PC (Multiple Notch,
// Multiple Slot, Spectral Inverse, Hi-Res Graphic stages and the Spectral
// Graphic equalizer) reach the unit as numbered data packets of 16 taps each,
// then one store command (90) per 256-tap block names the slot.
#ifndef PANEL_LINK_DOWNLOAD_H
#define PANEL_LINK_DOWNLOAD_H

#include <cstdint>

// Sends taps 0..tapCount-1 of CoefficientTable(slot) and stores them in the
// slot (1..10); tapCount is a multiple of 256, at most 1024 (1024 for the
// filter stage slots, 256 for the equalizer slots 9 and 10). Neither argument
// is changed.
//
// In Stereo, Linked the right channel's twin slot (the even one) is never
// downloaded itself: a call for it returns at once, and the download of the
// odd slot before it stores the same taps into it as well.
//
// A packet that fails five tries ends the link (the box names the packet) and
// nothing more is sent; a failed store command is told by the command
// exchange. The caller learns of a failure only through Link.PortOpen. With
// no link open nothing is sent and nothing shown. A slot outside 1..10 or a
// tap beyond 1023 goes to the error trap "DonwloadCoeff_Err".
void DonwloadCoeff(int16_t& slot, int16_t& tapCount);

#endif
