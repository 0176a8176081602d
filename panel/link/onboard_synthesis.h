// On-board synthesis: the unit computes the taps of most filter types itself
// from a 96-byte parameter block (link/parameter_block.h). Both procedures are
// called by the update run only.
#ifndef PANEL_LINK_ONBOARD_SYNTHESIS_H
#define PANEL_LINK_ONBOARD_SYNTHESIS_H

#include <cstdint>

// Brings one coefficient slot (1..10, not changed) up to date: builds its
// parameter block from the slot's device values by its DevSlotType, sends the
// block as data packets 0 and 1, then the synthesize command 192 naming the
// slot and the type. Up to five attempts, each sending both packets (with
// their own five tries) again before the command. After the last failure the
// link is closed and the operator told; with no link open the block is built
// and nothing sent. Errors go to the trap "SynthesizeOnboard_Err".
void SynthesizeOnboard(int16_t& slot);

// Brings an equalizer's slot (equalizer + 8) up to date by its type (neither
// argument is changed): a Spectral Graphic curve (1) is designed into 256 taps
// on the PC and downloaded; a Dual Parametric (2), Compressor/Expander (3) or
// 20-Band Graphic (any other type) slot is given its synthesis type (9, 11,
// 8) and synthesized by the unit. Has no error trap of its own: an error
// reaches the caller.
//
// A curve point above 0 dB - the curve editor's "not drawn" marker 9999 among
// them, whose power would not fit a number - is taken as 0 dB, as the clamp of
// the settings takes it and as the curve window shows it.
void UpdateChannelEqualizer(int16_t& equalizer, int16_t& equalizerType);

#endif
