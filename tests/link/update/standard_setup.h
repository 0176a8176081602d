// The setup the update tests and the update benchmark start from, on top of
// the factory defaults: mono at 3.2 kHz with four stages - a 1-channel
// adaptive filter of 256 taps, a lowpass, a notch and a tri-parametric filter
// - the equalizer a 20-band graphic, the AGC in and linked, and the values the
// DSP setup derives for it (one memory block per stage), clamped.
#ifndef TESTS_UPDATE_STANDARD_SETUP_H
#define TESTS_UPDATE_STANDARD_SETUP_H

void useStandardSetup();

#endif
